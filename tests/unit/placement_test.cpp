#include "placement/centring.h"
#include "placement/column_flow.h"
#include "platform/version_info.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace huemark {
namespace {

struct CentringCase
{
    const char *name;
    QSize screen;
    QSize window;
    QPoint place;
};

class CentringTest : public ::testing::TestWithParam<CentringCase>
{
};

TEST_P(CentringTest, HalvesEachSizeDroppingTheRemainder)
{
    EXPECT_EQ(centredPlace(GetParam().screen, GetParam().window), GetParam().place);
}

// Twips. Each size is halved on its own before the difference is taken, so
// an odd screen and an odd window each lose their half twip.
INSTANTIATE_TEST_SUITE_P(
    Table, CentringTest,
    ::testing::Values(
        // 1280 x 1024 pixels; the main window with its frame, 171 x 111.
        CentringCase{"oddWindow", {19200, 15360}, {2565, 1665}, {9600 - 1282, 7680 - 832}},
        CentringCase{"oddScreen", {19201, 15361}, {2000, 1000}, {9600 - 1000, 7680 - 500}},
        CentringCase{"bothOdd", {5, 7}, {3, 5}, {2 - 1, 3 - 2}},
        CentringCase{"halvedApartNotTogether", {4, 4}, {1, 3}, {2, 1}},
        CentringCase{"exactHalves", {19200, 15360}, {3870, 3600}, {9600 - 1935, 7680 - 1800}},
        CentringCase{"fillsTheScreen", {19200, 15360}, {19200, 15360}, {0, 0}},
        CentringCase{"widerThanTheScreen", {9600, 7200}, {12001, 3000}, {4800 - 6000, 3600 - 1500}},
        CentringCase{"largerThanTheScreen", {9600, 7200}, {20000, 9001}, {4800 - 10000, 3600 - 4500}}),
    [](const auto &info) { return info.param.name; });

struct FlowCase
{
    const char *name;
    QList<Band> designed;
    QList<int> needed;
    int designedBottom;
    Column expected;
};

class ColumnFlowTest : public ::testing::TestWithParam<FlowCase>
{
};

TEST_P(ColumnFlowTest, GrowthUsesTheFreeSpaceBelowBeforeItMovesAnything)
{
    const FlowCase &flow = GetParam();
    EXPECT_EQ(flowColumn(flow.designed, flow.needed, flow.designedBottom), flow.expected);
}

// A column like the About box's: two labels that overlap by a pixel as
// designed, a gap of 10, a button, and 8 below it.
const QList<Band> Designed{{8, 25}, {32, 13}, {55, 20}};

INSTANTIATE_TEST_SUITE_P(
    Table, ColumnFlowTest,
    ::testing::Values(
        FlowCase{"asDesigned", Designed, {25, 13, 20}, 83, {Designed, 83}},
        FlowCase{"smallerStaysAsDesigned", Designed, {10, 0, 5}, 83, {Designed, 83}},
        FlowCase{"growthIntoTheGap", Designed, {25, 20, 20}, 83, {{{8, 25}, {32, 20}, {55, 20}}, 83}},
        FlowCase{"growthPastTheGap", Designed, {25, 30, 20}, 83, {{{8, 25}, {32, 30}, {62, 20}}, 90}},
        // Once the first reaches lower, the designed overlap goes too.
        FlowCase{"growthAtTheTop", Designed, {40, 13, 20}, 83, {{{8, 40}, {48, 13}, {61, 20}}, 89}},
        FlowCase{"lastGrows", Designed, {25, 13, 31}, 83, {{{8, 25}, {32, 13}, {55, 31}}, 94}},
        FlowCase{"missingNeedsAsDesigned", Designed, {}, 83, {Designed, 83}}),
    [](const auto &info) { return info.param.name; });

TEST(VersionTextTest, MajorDotMinorInDecimal)
{
    const struct
    {
        int major, minor;
        const char *text;
    } cases[] = {
        {3, 7, "Version 3.7"}, {1, 0, "Version 1.0"}, {0, 0, "Version 0.0"},
        {10, 5, "Version 10.5"}, {2, 10, "Version 2.10"}, {65535, 65535, "Version 65535.65535"},
    };
    for (const auto &version : cases) {
        VersionInfo info;
        info.majorVersion = version.major;
        info.minorVersion = version.minor;
        EXPECT_EQ(versionText(info), QString::fromLatin1(version.text));
    }
}

} // namespace
} // namespace huemark
