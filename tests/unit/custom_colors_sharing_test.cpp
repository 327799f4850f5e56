// Two copies of the program, on two displays, picking colours with one
// settings file: the real pick and the real store, the dialog a script.

#include "main_window/color_pick.h"
#include "main_window/history_model.h"
#include "settings/settings_store.h"
#include "support/fakes.h"

#include "support/value_printers.h"
#include "support/scoped_variable.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace huemark {
namespace {

using namespace huemark::testing;

const QString App = QStringLiteral("Huemark");

// One copy: its own store (reading the file when it first needs it), its
// own history and clipboard, and its user at the dialog.
struct Copy
{
    QtSettingsStore store{App};
    FakeClipboard clipboard;
    HistoryModel history;
    ScriptedChooser dialog;
    ColorPick pick{dialog, clipboard, history, store};

    // Started: it has read the store.
    Copy() { store.get(QStringLiteral("Option"), QStringLiteral("Language"), QString()); }

    void pickAddingToSlot(int slot, Rgb color)
    {
        dialog.editCustomColors = [=](CustomColors::Colors &colors) { colors[size_t(slot)] = color; };
        pick.run();
    }
    void pickWithoutAdding()
    {
        dialog.editCustomColors = nullptr;
        pick.run();
    }
};

class CustomColoursOfTwoCopiesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        config.set(QFile::encodeName(dir.path()));
    }

    // As a new process reads it from the file.
    QString storedSlot(int slot)
    {
        const QString copy = dir.filePath(QStringLiteral("read-%1.conf").arg(++reads));
        if (!QFile::copy(QtSettingsStore::fileName(App), copy))
            return QStringLiteral("<no file>");
        return QSettings(copy, QSettings::IniFormat).value(QStringLiteral("Colors/%1").arg(slot)).toString();
    }

    static QString slotText(Rgb color) { return CustomColors::fromColors({color}).left(4); }

    QTemporaryDir dir;
    testing::ScopedVariable config{"XDG_CONFIG_HOME", QByteArray()};
    int reads = 0;
};

TEST_F(CustomColoursOfTwoCopiesTest, APickWithoutAddingKeepsTheOtherCopysNewColour)
{
    for (const bool aFirst : {true, false}) {
        QFile::remove(QtSettingsStore::fileName(App));
        auto a = std::make_unique<Copy>();
        auto b = std::make_unique<Copy>();
        Copy &adds = aFirst ? *a : *b;
        Copy &picks = aFirst ? *b : *a;
        constexpr Rgb added{0x12, 0x34, 0x56};

        adds.pickAddingToSlot(4, added);
        picks.pickWithoutAdding();

        EXPECT_EQ(storedSlot(4), slotText(added)) << (aFirst ? "A added, B picked" : "B added, A picked");
        EXPECT_EQ(picks.clipboard.text, u"#000000");
    }
}

TEST_F(CustomColoursOfTwoCopiesTest, ColoursAddedByBothCopiesAreBothKept)
{
    Copy a, b;
    a.pickAddingToSlot(0, Rgb{0xA0, 0, 0});
    b.pickAddingToSlot(1, Rgb{0, 0xB0, 0});
    a.pickAddingToSlot(2, Rgb{0, 0, 0xA2});

    EXPECT_EQ(storedSlot(0), slotText(Rgb{0xA0, 0, 0}));
    EXPECT_EQ(storedSlot(1), slotText(Rgb{0, 0xB0, 0}));
    EXPECT_EQ(storedSlot(2), slotText(Rgb{0, 0, 0xA2}));
    // Each copy goes on with what it read at its start and what it set
    // itself; the next start sees all three.
    Copy next;
    next.pickWithoutAdding();
    ASSERT_EQ(next.dialog.seen.size(), 1u);
    EXPECT_EQ(next.dialog.seen[0].customColors[0], (Rgb{0xA0, 0, 0}));
    EXPECT_EQ(next.dialog.seen[0].customColors[1], (Rgb{0, 0xB0, 0}));
    EXPECT_EQ(next.dialog.seen[0].customColors[2], (Rgb{0, 0, 0xA2}));
}

} // namespace
} // namespace huemark
