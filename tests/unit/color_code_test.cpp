/*
 * Checks colorCode() against a table of colours and the exact text expected for them, one test per
 * row.
 */
#include "main_window/color_notation.h"

#include "support/value_printers.h"

#include <gtest/gtest.h>

namespace huemark {
namespace {

struct CodeCase
{
    Rgb color;
    const char *code;
};

// gtest finds this through the namespace of CodeCase and names a failing row by its code instead
// of its raw bytes.
void PrintTo(const CodeCase &c, std::ostream *out)
{
    *out << c.code;
}

class ColorCodeTest : public ::testing::TestWithParam<CodeCase>
{
};

TEST_P(ColorCodeTest, TwoUpperCaseDigitsEachRedFirst)
{
    EXPECT_EQ(colorCode(GetParam().color).toStdString(), GetParam().code);
}

// Rows with unequal channels reveal a wrong order: 0x56, 0x34, 0x12 with red and blue swapped
// would read "#123456".
INSTANTIATE_TEST_SUITE_P(Table, ColorCodeTest,
                         ::testing::Values(CodeCase{{255, 0, 0}, "#FF0000"}, // red
                                           CodeCase{{0, 0, 255}, "#0000FF"}, // blue
                                           CodeCase{{0x56, 0x34, 0x12}, "#563412"},
                                           CodeCase{{0, 0, 0}, "#000000"},       // black
                                           CodeCase{{255, 255, 255}, "#FFFFFF"}, // white
                                           CodeCase{{0, 255, 128}, "#00FF80"},
                                           CodeCase{{1, 0, 0}, "#010000"}, // leading zeros kept
                                           CodeCase{{0, 0, 1}, "#000001"},
                                           CodeCase{{0, 0xAB, 0}, "#00AB00"},
                                           CodeCase{{0xEF, 0xCD, 0xAB}, "#EFCDAB"})); // upper case

} // namespace
} // namespace huemark
