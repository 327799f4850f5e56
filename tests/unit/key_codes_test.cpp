/*
 * Checks how Qt's key values become the program's virtual key codes and how Qt's modifier flags
 * are packed into a small integer. The key codes run as a table through one parameterised test,
 * the modifiers as plain expectations in a test of their own.
 */
#include "app/key_codes.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace huemark {
namespace {

struct Key
{
    int qtKey;
    // Zero is the expected answer for a key that has no code, as for Key_Eacute and Key_VolumeUp
    // in the table.
    int code;
};

class KeyCodeTest : public ::testing::TestWithParam<Key>
{
};

TEST_P(KeyCodeTest, MapsQtsKeysToTheVirtualKeyCodes)
{
    EXPECT_EQ(KeyCode::fromQt(GetParam().qtKey), GetParam().code);
}

// Qt's values differ from the codes everywhere but letters and digits.
INSTANTIATE_TEST_SUITE_P(Table, KeyCodeTest,
                         ::testing::Values(Key{Qt::Key_A, 65}, Key{Qt::Key_C, KeyCode::C}, Key{Qt::Key_Z, 90},
                                           Key{Qt::Key_0, 48}, Key{Qt::Key_9, 57}, Key{Qt::Key_F1, 112},
                                           Key{Qt::Key_F12, 123}, Key{Qt::Key_Return, 13}, Key{Qt::Key_Enter, 13},
                                           Key{Qt::Key_Escape, 27}, Key{Qt::Key_Space, 32}, Key{Qt::Key_Left, 37},
                                           Key{Qt::Key_Down, 40}, Key{Qt::Key_Control, 17},
                                           Key{Qt::Key_Insert, 45}, Key{Qt::Key_Eacute, 0},
                                           Key{Qt::Key_VolumeUp, 0}));

TEST(ShiftBitsTest, OneBitPerModifier)
{
    EXPECT_EQ(shiftBits(Qt::NoModifier), 0);
    EXPECT_EQ(shiftBits(Qt::ShiftModifier), 1);
    EXPECT_EQ(shiftBits(Qt::ControlModifier), 2);
    EXPECT_EQ(shiftBits(Qt::AltModifier), 4);
    // The three bits add up, 1 + 2 + 4 = 7; the keypad flag must leave the sum alone.
    EXPECT_EQ(shiftBits(Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::KeypadModifier), 7);
}

} // namespace
} // namespace huemark
