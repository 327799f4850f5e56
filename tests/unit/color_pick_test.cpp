/*
 * Runs whole colour picks against fakes: a scripted chooser takes the dialog's place, while the
 * clipboard, history and store record what the pick does to them. A test seeds the store and the
 * script, calls run, then reads the fakes back. Confirming puts the code on the clipboard and on
 * top of the history and commits the store; cancelling leaves all three as they were. Runs within
 * one test share the fixture's objects, so a second pick meets whatever the first left behind.
 */
#include "main_window/color_pick.h"

#include "main_window/history_model.h"
#include "settings/settings.h"
#include "support/fakes.h"
#include "support/value_printers.h"

#include <gtest/gtest.h>

namespace huemark {
namespace {

using namespace huemark::testing;

// Seeding and checking both go through Settings::colorSlot, so the tests hold no copy of the key's
// layout.
QString slotPath(int slot)
{
    return FakeStore::path(Settings::colorSlot(slot));
}

QStringList entries(const HistoryModel &history)
{
    QStringList texts;
    for (int row = 0; row < history.count(); ++row)
        texts.append(history.text(row));
    return texts;
}

class ColorPickTest : public ::testing::Test
{
protected:
    FakeStore store;
    FakeClipboard clipboard;
    HistoryModel history;
    ScriptedChooser dialog;
    // Declared last because members are built in declaration order: the four objects handed over
    // here already exist, and the pick is destroyed before them.
    ColorPick pick{dialog, clipboard, history, store};
};

TEST_F(ColorPickTest, OkPutsTheCodeOnTheClipboardAndOnTopOfTheList)
{
    history.prepend(QStringLiteral("#111111"));
    // 128 is 0x80 and 0 is padded to two digits, hence "#00FF80" below.
    dialog.answer = Rgb{0, 255, 128};

    pick.run();

    EXPECT_EQ(clipboard.text, u"#00FF80");
    // Set, not cleared first.
    EXPECT_EQ(clipboard.calls, QStringList{QStringLiteral("set #00FF80")});
    EXPECT_EQ(entries(history), (QStringList{QStringLiteral("#00FF80"), QStringLiteral("#111111")}));
}

TEST_F(ColorPickTest, OkStoresTheSlotsTheUserChangedAsTheDialogLeftThem)
{
    // The explicit length keeps the closing zero; without it the text would end after three
    // characters.
    store.stored.insert(slotPath(7), QString::fromLatin1("\x01\x02\x03\0", 4));
    dialog.editCustomColors = [](CustomColors::Colors &colors) {
        colors[2] = Rgb{0x12, 0x34, 0x56};
        // Only blue differs from the stored value, 4 instead of 3, and that is enough for the slot
        // to be written.
        colors[7] = Rgb{0x01, 0x02, 0x04};
    };

    pick.run();

    EXPECT_EQ(store.commits, 1);
    EXPECT_EQ(store.stored.keys(), (QStringList{slotPath(2), slotPath(7)}));
    EXPECT_EQ(store.stored.value(slotPath(2)), QString::fromLatin1("\x12\x34\x56\0", 4));
    EXPECT_EQ(store.stored.value(slotPath(7)), QString::fromLatin1("\x01\x02\x04\0", 4));
}

TEST_F(ColorPickTest, OkWithoutACustomColourChangedStoresNoSlot)
{
    store.stored.insert(slotPath(3), QString::fromLatin1("\x10\x20\x30\0", 4));
    dialog.answer = Rgb{1, 2, 3};

    pick.run();

    EXPECT_EQ(clipboard.text, u"#010203");
    EXPECT_EQ(store.stored.keys(), QStringList{slotPath(3)});
    // What an earlier failed save left goes with this one.
    EXPECT_EQ(store.commits, 1);
}

TEST_F(ColorPickTest, CancelChangesNothingEvenAfterEditedCustomColours)
{
    const QString before = QString::fromLatin1("\x01\x02\x03\0", 4);
    store.stored.insert(slotPath(0), before);
    history.prepend(QStringLiteral("#ABCDEF"));
    clipboard.text = QStringLiteral("kept");
    dialog.confirm = false;
    // Overwrites all the slots, so an edit that leaked from a cancelled dialog into the store
    // would show whichever slot it hit.
    dialog.editCustomColors = [](CustomColors::Colors &colors) { colors.fill(Rgb{0x42, 0x42, 0x42}); };

    pick.run();

    EXPECT_EQ(clipboard.text, u"kept");
    EXPECT_TRUE(clipboard.calls.isEmpty());
    EXPECT_EQ(entries(history), QStringList{QStringLiteral("#ABCDEF")});
    EXPECT_EQ(store.commits, 0);
    // A value that was set but not committed would show up here even with the commit count at 0.
    EXPECT_TRUE(store.pending.isEmpty());
    EXPECT_EQ(store.stored.size(), 1);
    EXPECT_EQ(store.stored.value(slotPath(0)), before);
}

TEST_F(ColorPickTest, TwoIdenticalPicksGiveTwoEntries)
{
    dialog.answer = Rgb{255, 0, 0};
    pick.run();
    pick.run();

    EXPECT_EQ(entries(history), (QStringList{QStringLiteral("#FF0000"), QStringLiteral("#FF0000")}));
}

TEST_F(ColorPickTest, EveryPickOpensOnBlackWithTheStoredSlots)
{
    store.stored.insert(slotPath(1), QString::fromLatin1("\x10\x20\x30\0", 4));
    dialog.answer = Rgb{200, 100, 50};
    pick.run();
    dialog.editCustomColors = nullptr;
    pick.run();

    ASSERT_EQ(dialog.seen.size(), 2u);
    for (const auto &seen : dialog.seen) {
        // The first pick returned 200, 100, 50; the second must still open on black rather than on
        // that colour.
        EXPECT_EQ(seen.openedOn, (Rgb{}));
        EXPECT_EQ(seen.customColors[1], (Rgb{0x10, 0x20, 0x30}));
        EXPECT_EQ(seen.customColors[0], (Rgb{0xFF, 0xFF, 0xFF})) << "unstored slots are white";
    }
}

TEST_F(ColorPickTest, CancelledEditsDoNotReachTheNextPick)
{
    dialog.confirm = false;
    dialog.editCustomColors = [](CustomColors::Colors &colors) { colors.fill(Rgb{}); };
    pick.run();

    dialog.confirm = true;
    dialog.editCustomColors = nullptr;
    pick.run();

    // Must be an ASSERT: the next line indexes the second entry, which would be out of range if a
    // pick had not reached the dialog.
    ASSERT_EQ(dialog.seen.size(), 2u);
    EXPECT_EQ(dialog.seen[1].customColors, CustomColors::toColors(CustomColors::whiteBuffer()));
}

TEST_F(ColorPickTest, TheSelectionStaysOnItsEntry)
{
    history.prepend(QStringLiteral("#000001"));
    history.prepend(QStringLiteral("#000002"));
    // Row 1 is "#000001", since the later prepend pushed it down. The pick adds another row on
    // top, so the same entry is expected at row 2.
    history.selection().select(history.index(1), QItemSelectionModel::ClearAndSelect);

    pick.run();

    EXPECT_EQ(history.selectedRow(), 2);
    EXPECT_EQ(history.selectedText(), u"#000001");
}

} // namespace
} // namespace huemark
