#include "placement/centring.h"
#include "platform/column_flow.h"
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

// Pixels. Each size is halved on its own before the difference is taken, so
// an odd screen and an odd window each lose their half pixel.
INSTANTIATE_TEST_SUITE_P(
    Table, CentringTest,
    ::testing::Values(
        // 1280 x 1024; the main window with its frame, 171 x 111.
        CentringCase{"oddWindow", {1280, 1024}, {171, 111}, {640 - 85, 512 - 55}},
        CentringCase{"oddScreen", {1281, 1025}, {200, 100}, {640 - 100, 512 - 50}},
        CentringCase{"bothOdd", {5, 7}, {3, 5}, {2 - 1, 3 - 2}},
        CentringCase{"halvedApartNotTogether", {4, 4}, {1, 3}, {2, 1}},
        CentringCase{"exactHalves", {1280, 1024}, {258, 240}, {640 - 129, 512 - 120}},
        CentringCase{"fillsTheScreen", {1280, 1024}, {1280, 1024}, {0, 0}},
        CentringCase{"widerThanTheScreen", {640, 480}, {801, 200}, {320 - 400, 240 - 100}},
        CentringCase{"largerThanTheScreen", {640, 480}, {1334, 601}, {320 - 667, 240 - 300}}),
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
