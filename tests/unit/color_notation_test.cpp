#include "main_window/color_notation.h"

#include "support/value_printers.h"

#include <gtest/gtest.h>

namespace huemark {
namespace {

struct NotationCase
{
    Rgb color;
    const char *hexUpper;
    const char *hexLower;
    const char *rgb;
    const char *hsl;
};

void PrintTo(const NotationCase &c, std::ostream *out)
{
    *out << c.hexUpper;
}

class NotationTest : public ::testing::TestWithParam<NotationCase>
{
};

TEST_P(NotationTest, WritesEachNotationAsStyleSheetsDo)
{
    const NotationCase &c = GetParam();
    EXPECT_EQ(notate(c.color, Notation::HexUpper).toStdString(), c.hexUpper);
    EXPECT_EQ(notate(c.color, Notation::HexLower).toStdString(), c.hexLower);
    EXPECT_EQ(notate(c.color, Notation::Rgb).toStdString(), c.rgb);
    EXPECT_EQ(notate(c.color, Notation::Hsl).toStdString(), c.hsl);
}

TEST_P(NotationTest, ReadsItsOwnCodeBack)
{
    EXPECT_EQ(fromCode(QString::fromLatin1(GetParam().hexUpper)), GetParam().color);
    EXPECT_EQ(fromCode(QString::fromLatin1(GetParam().hexLower)), GetParam().color);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NotationTest,
    ::testing::Values(
        NotationCase{{0, 0, 0}, "#000000", "#000000", "rgb(0, 0, 0)", "hsl(0, 0%, 0%)"},
        NotationCase{{255, 255, 255}, "#FFFFFF", "#ffffff", "rgb(255, 255, 255)", "hsl(0, 0%, 100%)"},
        NotationCase{{255, 0, 0}, "#FF0000", "#ff0000", "rgb(255, 0, 0)", "hsl(0, 100%, 50%)"},
        NotationCase{{0, 255, 0}, "#00FF00", "#00ff00", "rgb(0, 255, 0)", "hsl(120, 100%, 50%)"},
        NotationCase{{0, 0, 255}, "#0000FF", "#0000ff", "rgb(0, 0, 255)", "hsl(240, 100%, 50%)"},
        NotationCase{{0, 255, 128}, "#00FF80", "#00ff80", "rgb(0, 255, 128)", "hsl(150, 100%, 50%)"},
        // Lighter than half: saturation over what lies above the lightness.
        NotationCase{{255, 255, 128}, "#FFFF80", "#ffff80", "rgb(255, 255, 128)", "hsl(60, 100%, 75%)"},
        NotationCase{{0x76, 0x76, 0x76}, "#767676", "#767676", "rgb(118, 118, 118)", "hsl(0, 0%, 46%)"},
        // Exactly on an edge: hue 122.5 degrees and saturation 87.5 % go up,
        // where the conversion in floating point lands a hair below.
        NotationCase{{0, 120, 5}, "#007805", "#007805", "rgb(0, 120, 5)", "hsl(123, 100%, 24%)"},
        NotationCase{{7, 105, 7}, "#076907", "#076907", "rgb(7, 105, 7)", "hsl(120, 88%, 22%)"},
        // Lightness 4.51 % and 5.49 % both round to 5, not cut to 4.
        NotationCase{{23, 0, 0}, "#170000", "#170000", "rgb(23, 0, 0)", "hsl(0, 100%, 5%)"},
        NotationCase{{28, 0, 0}, "#1C0000", "#1c0000", "rgb(28, 0, 0)", "hsl(0, 100%, 5%)"},
        // Hue 359.76 degrees is a whole turn, written 0.
        NotationCase{{255, 0, 1}, "#FF0001", "#ff0001", "rgb(255, 0, 1)", "hsl(0, 100%, 50%)"}));

TEST(FromCodeTest, TakesOnlySevenCharactersOfHashAndHexDigits)
{
    for (const char *text : {"", "#", "FF0000", "#FF000", "#FF00000", "#GG0000", "# FF000", "#+F0000", "#-F0000",
                             "Kopierad", "#ff 000"})
        EXPECT_FALSE(fromCode(QString::fromLatin1(text)).has_value()) << text;
    // Full-width digits are digits to Unicode, not to a style sheet.
    EXPECT_FALSE(fromCode(QStringLiteral("#\uFF10\uFF10\uFF10\uFF10\uFF10\uFF10")).has_value());
}

struct ContrastCase
{
    Rgb color;
    const char *onWhite;
    const char *onBlack;
    ContrastLevel normalOnWhite;
    ContrastLevel largeOnWhite;
    ContrastLevel normalOnBlack;
    ContrastLevel largeOnBlack;
};

void PrintTo(const ContrastCase &c, std::ostream *out)
{
    PrintTo(c.color, out);
}

class ContrastTest : public ::testing::TestWithParam<ContrastCase>
{
};

constexpr Rgb White{255, 255, 255};
constexpr Rgb Black{0, 0, 0};

TEST_P(ContrastTest, AgainstWhiteAndBlack)
{
    const ContrastCase &c = GetParam();
    const double white = contrastRatio(c.color, White);
    const double black = contrastRatio(c.color, Black);
    EXPECT_EQ(contrastText(white).toStdString(), c.onWhite);
    EXPECT_EQ(contrastText(black).toStdString(), c.onBlack);
    EXPECT_EQ(normalTextLevel(white), c.normalOnWhite);
    EXPECT_EQ(largeTextLevel(white), c.largeOnWhite);
    EXPECT_EQ(normalTextLevel(black), c.normalOnBlack);
    EXPECT_EQ(largeTextLevel(black), c.largeOnBlack);
    // The same whichever colour comes first.
    EXPECT_DOUBLE_EQ(contrastRatio(White, c.color), white);
}

using L = ContrastLevel;
INSTANTIATE_TEST_SUITE_P(
    Table, ContrastTest,
    ::testing::Values(ContrastCase{Black, "21.0:1", "1.0:1", L::AAA, L::AAA, L::Fails, L::Fails},
                      ContrastCase{White, "1.0:1", "21.0:1", L::Fails, L::Fails, L::AAA, L::AAA},
                      // 3.998: shown as less than 4, and short of AA for normal text.
                      ContrastCase{{255, 0, 0}, "3.9:1", "5.2:1", L::Fails, L::AA, L::AA, L::AAA},
                      ContrastCase{{0, 255, 0}, "1.3:1", "15.3:1", L::Fails, L::Fails, L::AAA, L::AAA},
                      ContrastCase{{0, 0, 255}, "8.5:1", "2.4:1", L::AAA, L::AAA, L::Fails, L::Fails},
                      // The two greys either side of 4.5 against white: 4.54 and 4.48,
                      // and the latter is never shown as 4.5.
                      ContrastCase{{0x76, 0x76, 0x76}, "4.5:1", "4.6:1", L::AA, L::AAA, L::AA, L::AAA},
                      ContrastCase{{0x77, 0x77, 0x77}, "4.4:1", "4.6:1", L::Fails, L::AA, L::AA, L::AAA},
                      // Just past 7 against white, just short of 3 against black.
                      ContrastCase{{0x59, 0x59, 0x59}, "7.0:1", "2.9:1", L::AAA, L::AAA, L::Fails, L::Fails}));

TEST(RelativeLuminanceTest, RunsFromBlackToWhite)
{
    EXPECT_DOUBLE_EQ(relativeLuminance(Black), 0.0);
    EXPECT_DOUBLE_EQ(relativeLuminance(White), 1.0);
    // The weights of the three primaries.
    EXPECT_NEAR(relativeLuminance({255, 0, 0}), 0.2126, 1e-12);
    EXPECT_NEAR(relativeLuminance({0, 255, 0}), 0.7152, 1e-12);
    EXPECT_NEAR(relativeLuminance({0, 0, 255}), 0.0722, 1e-12);
}

} // namespace
} // namespace huemark
