#include "main_window/color_code.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace huemark {
namespace {

struct CodeCase
{
    ColorRef value;
    const char *code;
};

class ColorCodeTest : public ::testing::TestWithParam<CodeCase>
{
};

TEST_P(ColorCodeTest, ReadsRedGreenBlueFromTheLowBytesUp)
{
    EXPECT_EQ(colorCode(GetParam().value).toStdString(), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Table, ColorCodeTest,
                         ::testing::Values(CodeCase{0x000000FF, "#FF0000"}, // red
                                           CodeCase{0x00FF0000, "#0000FF"}, // blue
                                           CodeCase{0x00123456, "#563412"},
                                           CodeCase{0x00000000, "#000000"}, // black
                                           CodeCase{0x00FFFFFF, "#FFFFFF"}, // white
                                           CodeCase{colorRef(0, 255, 128), "#00FF80"},
                                           CodeCase{0x00000001, "#010000"}, // leading zeros kept
                                           CodeCase{0x00010000, "#000001"},
                                           CodeCase{0x0000AB00, "#00AB00"},
                                           CodeCase{0x00abcdef, "#EFCDAB"})); // upper case

TEST(ColorRefTest, PacksRedIntoTheLowestByte)
{
    EXPECT_EQ(colorRef(0x12, 0x34, 0x56), 0x00563412u);
}

} // namespace
} // namespace huemark
