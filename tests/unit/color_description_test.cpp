/*
 * Compares the whole text of colorDescription() with a table, line breaks included: three
 * notations, then the contrast against white and against black.
 */
#include "main_window/color_description.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace huemark {
namespace {

// Without a catalogue installed, as the English interface has it. The
// Swedish text is read through the window (tests/widget/history_list_test).
struct DescriptionCase
{
    // Becomes the end of the test's name through the lambda below, so it must be unique in the
    // table and hold only letters, digits and underscores.
    const char *name;
    Rgb color;
    const char *text;
};

class ColorDescriptionTest : public ::testing::TestWithParam<DescriptionCase>
{
};

TEST_P(ColorDescriptionTest, TellsTheNotationsAndTheLevelsMetAgainstWhiteAndBlack)
{
    EXPECT_EQ(colorDescription(GetParam().color), QString::fromUtf8(GetParam().text));
}

// Ratios are cut to one decimal, not rounded: red against white is 3.998 and reads 3.9, which
// fails the 4.5 for normal text but passes the 3 for large. Percentages are rounded: 119 of 255 is
// 46.67 % and reads 47%.
INSTANTIATE_TEST_SUITE_P(
    Table, ColorDescriptionTest,
    ::testing::Values(
        DescriptionCase{"black", {0, 0, 0},
                        "#000000\nrgb(0, 0, 0)\nhsl(0, 0%, 0%)\n"
                        "Against white: 21.0:1 (normal text: AAA, large text: AAA)\n"
                        "Against black: 1.0:1 (normal text: fails, large text: fails)"},
        // Either side of 4.5 against white: AA for normal text, and not.
        DescriptionCase{"grey767676", {0x76, 0x76, 0x76},
                        "#767676\nrgb(118, 118, 118)\nhsl(0, 0%, 46%)\n"
                        "Against white: 4.5:1 (normal text: AA, large text: AAA)\n"
                        "Against black: 4.6:1 (normal text: AA, large text: AAA)"},
        DescriptionCase{"grey777777", {0x77, 0x77, 0x77},
                        "#777777\nrgb(119, 119, 119)\nhsl(0, 0%, 47%)\n"
                        "Against white: 4.4:1 (normal text: fails, large text: AA)\n"
                        "Against black: 4.6:1 (normal text: AA, large text: AAA)"},
        DescriptionCase{"red", {255, 0, 0},
                        "#FF0000\nrgb(255, 0, 0)\nhsl(0, 100%, 50%)\n"
                        "Against white: 3.9:1 (normal text: fails, large text: AA)\n"
                        "Against black: 5.2:1 (normal text: AA, large text: AAA)"}),
    [](const auto &info) { return info.param.name; });

} // namespace
} // namespace huemark
