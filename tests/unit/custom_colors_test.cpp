/*
 * Pins how custom colours move between three forms: a 64-character buffer of sixteen slots, the
 * Colors array that the dialog edits, and one stored value for each slot. Loading lays stored
 * values over a white buffer, and the trip to Colors and back keeps red, green and blue but sets
 * the fourth character to zero. Saving writes the slots it is given or finds changed, and they
 * stay pending in the store until the caller commits.
 */
#include "main_window/custom_colors.h"

#include "settings/settings.h"
#include "support/fakes.h"
#include "support/value_printers.h"

#include <gtest/gtest.h>

namespace huemark {
namespace {

using testing::FakeStore;

QString slotPath(int slot)
{
    return FakeStore::path(Settings::colorSlot(slot));
}

// White is three 0xFF characters and a zero; the length of 4 is what keeps the zero in the string.
const QString WhiteSlot = QString::fromLatin1("\xff\xff\xff\0", 4);

TEST(CustomColorsTest, StartsAsSixteenWhiteSlots)
{
    const QString buffer = CustomColors::whiteBuffer();
    ASSERT_EQ(buffer.size(), 64);
    for (int slot = 0; slot < 16; ++slot)
        EXPECT_EQ(buffer.mid(slot * 4, 4), WhiteSlot) << "slot " << slot;
}

constexpr Rgb White{255, 255, 255};

TEST(CustomColorsTest, EachSlotIsOneColourRedFirst)
{
    QString buffer = CustomColors::whiteBuffer();
    // Slot 2 begins at character 2 * 4 = 8.
    buffer.replace(8, 4, QString::fromLatin1("\x12\x34\x56\0", 4));
    const CustomColors::Colors colors = CustomColors::toColors(buffer);
    EXPECT_EQ(colors[2], (Rgb{0x12, 0x34, 0x56}));
    EXPECT_EQ(colors[0], White);
    EXPECT_EQ(colors[15], White);
}

TEST(CustomColorsTest, EveryByteValueOfAColourSurvivesTheTripToTheDialogsColoursAndBack)
{
    // A round fills 16 slots with 3 colour values each, 48 in all. The six rounds start at 0, 48,
    // 96, 144, 192 and 240; the last wraps past 255 to 0, so no byte value is left out.
    for (int base = 0; base < 256; base += 48) {
        // Red, green and blue of each slot; the fourth is zero.
        QString buffer;
        for (int i = 0; i < 48; ++i) {
            buffer.append(QChar((base + i) % 256));
            if (i % 3 == 2)
                buffer.append(QChar(0));
        }
        const QString back = CustomColors::fromColors(CustomColors::toColors(buffer));
        EXPECT_EQ(back, buffer);
    }
}

TEST(CustomColorsTest, AFourthByteIsNoPartOfTheColour)
{
    QString buffer = CustomColors::whiteBuffer();
    // Index 3 is the fourth character of slot 0.
    buffer[3] = QChar(0x41); // a hand's, which the dialog cannot show
    EXPECT_EQ(CustomColors::toColors(buffer), CustomColors::toColors(CustomColors::whiteBuffer()));
    // The way back always writes zero there, so the 0x41 is lost and the buffer is plain white
    // again.
    EXPECT_EQ(CustomColors::fromColors(CustomColors::toColors(buffer)), CustomColors::whiteBuffer());
}

TEST(CustomColorsTest, CharactersBeyondLatin1BecomeQuestionMarks)
{
    QString buffer = CustomColors::whiteBuffer();
    buffer[0] = QChar(0x20AC); // euro sign
    // Only red was replaced. Green and blue keep their 255, so one bad character does not disturb
    // the rest of its slot.
    EXPECT_EQ(CustomColors::toColors(buffer)[0], (Rgb{'?', 255, 255}));
}

struct LoadCase
{
    const char *name;
    QString stored;       // null: nothing stored
    QString expectedSlot; // slot 3 after the load
};

class SlotLoadTest : public ::testing::TestWithParam<LoadCase>
{
};

TEST_P(SlotLoadTest, ReplacesAsManyCharactersAsTheValueHasUpToFour)
{
    FakeStore store;
    // Tests for null, not for empty: an empty value that is not null is still inserted, so
    // "missing" and "empty" are two different loads.
    if (!GetParam().stored.isNull())
        store.stored.insert(slotPath(3), GetParam().stored);
    QString buffer = CustomColors::whiteBuffer();

    CustomColors::loadSlots(buffer, store);

    ASSERT_EQ(buffer.size(), 64);
    // Slot 3 covers characters 12 to 15, so its neighbours begin at 8 and 16.
    EXPECT_EQ(buffer.mid(12, 4), GetParam().expectedSlot);
    // Its neighbours stay white.
    EXPECT_EQ(buffer.mid(8, 4), WhiteSlot);
    EXPECT_EQ(buffer.mid(16, 4), WhiteSlot);
}

// "AB" replaces the first two characters and leaves white's 0xFF and zero behind it, while
// "ABCDEF" is cut to "ABCD" so that slot 4 is not touched.
INSTANTIATE_TEST_SUITE_P(
    Table, SlotLoadTest,
    ::testing::Values(
        LoadCase{"missing", QString(), WhiteSlot},
        LoadCase{"empty", QStringLiteral(""), WhiteSlot},
        LoadCase{"twoCharacters", QStringLiteral("AB"), QString::fromLatin1("AB\xff\0", 4)},
        LoadCase{"fourCharacters", QString::fromLatin1("\x12\x34\x56\0", 4), QString::fromLatin1("\x12\x34\x56\0", 4)},
        LoadCase{"sixCharacters", QStringLiteral("ABCDEF"), QStringLiteral("ABCD")}),
    [](const ::testing::TestParamInfo<LoadCase> &info) { return info.param.name; });

TEST(CustomColorsTest, TheLastSlotCannotSpillPastTheBuffer)
{
    FakeStore store;
    // Slot 15 begins at character 60. All 13 characters would reach index 72, beyond the buffer's
    // last index of 63, so only the first four may be taken.
    store.stored.insert(slotPath(15), QStringLiteral("WXYZ-too-long"));
    QString buffer = CustomColors::whiteBuffer();

    CustomColors::loadSlots(buffer, store);

    EXPECT_EQ(buffer.size(), 64);
    EXPECT_EQ(buffer.right(4), u"WXYZ");
}

TEST(CustomColorsTest, SavesTheSlotsAskedForAsFourCharactersEach)
{
    FakeStore store;
    QString buffer = CustomColors::whiteBuffer();
    // Character 20 is the start of slot 5. The value begins with a zero, so without the length it
    // would be an empty string.
    buffer.replace(20, 4, QString::fromLatin1("\0\x80\xff\0", 4));

    CustomColors::saveSlots(buffer, {0, 5, 15}, store);

    // The keys come back in text order, which puts slot 15 before slot 5.
    EXPECT_EQ(store.pending.keys(), (QStringList{slotPath(0), slotPath(15), slotPath(5)}));
    EXPECT_EQ(store.pending.value(slotPath(5)), QString::fromLatin1("\0\x80\xff\0", 4));
    EXPECT_EQ(store.pending.value(slotPath(0)), WhiteSlot);
    EXPECT_EQ(store.pending.value(slotPath(15)), WhiteSlot);
    EXPECT_EQ(store.commits, 0) << "the caller decides when the batch is written";
}

TEST(CustomColorsTest, AChangedSlotIsOneWhoseColourTheDialogChanged)
{
    CustomColors::Colors offered{};
    offered.fill(White);
    CustomColors::Colors left = offered;
    EXPECT_TRUE(CustomColors::changedSlots(offered, left).isEmpty());

    // One step of blue already makes a change. The result lists slot numbers in rising order, 0
    // and then 9.
    left[0] = Rgb{255, 255, 254};
    left[9] = Rgb{0x56, 0x34, 0x12};
    EXPECT_EQ(CustomColors::changedSlots(offered, left), (QList<int>{0, 9}));
}

TEST(CustomColorsTest, APickOffersTheStoredSlotsOverWhiteAndSavesOnlyWhatChanged)
{
    FakeStore store;
    store.stored.insert(slotPath(3), QString::fromLatin1("\x10\x20\x30\0", 4));
    // A slot of a hand's with a fourth byte the dialog cannot show: no
    // change of the user's, so it stays as stored.
    store.stored.insert(slotPath(4), QString::fromLatin1("\x01\x02\x03\x41", 4));
    const CustomColors::Colors offered = CustomColors::load(store);
    EXPECT_EQ(offered[3], (Rgb{0x10, 0x20, 0x30}));
    EXPECT_EQ(offered[4], (Rgb{1, 2, 3}));
    EXPECT_EQ(offered[0], White);

    CustomColors::Colors left = offered;
    left[7] = Rgb{0, 0x80, 0xFF};
    CustomColors::saveChanged(offered, left, store);
    // Slot 4 is not listed because the comparison is between the offered and the returned colours,
    // which are equal there. Writing it back would replace its stored 0x41 with zero.
    EXPECT_EQ(store.pending.keys(), QStringList{slotPath(7)});
    EXPECT_EQ(store.pending.value(slotPath(7)), QString::fromLatin1("\0\x80\xff\0", 4));
}

} // namespace
} // namespace huemark
