/*
 * Checks how a screen colour pick is read from the desktop portal's answer, how a channel between
 * 0 and 1 becomes eight bits, and how the parent window is named to the portal. The answer table
 * pairs a response code and a result map with the expected pick, built by the small helpers ahead
 * of it. The channel table then tests the rounding on its own, apart from the map around it.
 */
#include "main_window/screen_pick.h"

#include "support/value_printers.h"

#include <gtest/gtest.h>

#include <limits>

namespace huemark {

// Found by gtest through the argument's namespace, so a failed comparison shows the outcome in
// words. The colour is printed only for a pick, as the other outcomes have none to show.
void PrintTo(const ScreenPick &pick, std::ostream *out)
{
    switch (pick.outcome) {
    case ScreenPick::Outcome::Picked:
        *out << "picked ";
        PrintTo(pick.color, out);
        return;
    case ScreenPick::Outcome::Cancelled:
        *out << "cancelled";
        return;
    case ScreenPick::Outcome::Failed:
        *out << "failed";
        return;
    }
}

namespace {

const ScreenPick Cancelled{ScreenPick::Outcome::Cancelled};
const ScreenPick Failed{ScreenPick::Outcome::Failed};

ScreenPick picked(Rgb color)
{
    return {ScreenPick::Outcome::Picked, color};
}

QVariantMap withColor(const QVariant &color)
{
    return {{QStringLiteral("color"), color}};
}

// Each element is stored as a double. That matters, because the table expects a list of whole
// numbers to be refused.
QVariantList channels(double red, double green, double blue)
{
    return {red, green, blue};
}

struct AnswerCase
{
    const char *name;
    // In the table 0 is a success, 1 a cancellation by the user, and 2 or an unknown code a
    // failure.
    uint response;
    QVariantMap results;
    ScreenPick pick;
};

// Prints the row's name, where gtest would otherwise fall back on dumping the bytes of the struct.
void PrintTo(const AnswerCase &c, std::ostream *out)
{
    *out << c.name;
}

class PortalAnswerTest : public ::testing::TestWithParam<AnswerCase>
{
};

TEST_P(PortalAnswerTest, GivesTheColourOnlyForASuccessWithThreeChannels)
{
    EXPECT_EQ(portalPickAnswer(GetParam().response, GetParam().results), GetParam().pick);
}

// The channels scale by 255: 0.2 gives 51 or 0x33, 0.4 gives 102 or 0x66, and 0.6 gives 153 or
// 0x99. The response code goes before the results, so a colour that comes with code 1 or 2 is not
// used. After a success, one bad channel fails the whole pick; it is not clamped into range.
INSTANTIATE_TEST_SUITE_P(
    Table, PortalAnswerTest,
    ::testing::Values(
        AnswerCase{"measuredUnderSway", 0, withColor(channels(0.2, 0.4, 0.6)), picked({0x33, 0x66, 0x99})},
        AnswerCase{"white", 0, withColor(channels(1.0, 1.0, 1.0)), picked({0xFF, 0xFF, 0xFF})},
        AnswerCase{"black", 0, withColor(channels(0.0, 0.0, 0.0)), picked({})},
        // The portal's other results are no concern of the pick.
        AnswerCase{"moreResults", 0,
                   {{QStringLiteral("color"), channels(1.0, 0.0, 0.0)}, {QStringLiteral("uri"), QStringLiteral("file:///x")}},
                   picked({0xFF, 0, 0})},
        AnswerCase{"cancelledByTheUser", 1, withColor(channels(0.2, 0.4, 0.6)), Cancelled},
        AnswerCase{"cancelledWithoutResults", 1, {}, Cancelled},
        AnswerCase{"endedAnotherWay", 2, {}, Failed},
        AnswerCase{"endedAnotherWayWithAColour", 2, withColor(channels(0.2, 0.4, 0.6)), Failed},
        AnswerCase{"unknownCode", 3, withColor(channels(0.2, 0.4, 0.6)), Failed},
        // A success that brings no colour it can read is never black.
        AnswerCase{"successWithoutColour", 0, {}, Failed},
        AnswerCase{"colourUnderAnotherName", 0, {{QStringLiteral("colour"), channels(0.2, 0.4, 0.6)}}, Failed},
        AnswerCase{"colourAsText", 0, withColor(QStringLiteral("#336699")), Failed},
        AnswerCase{"twoChannels", 0, withColor(channels(0.2, 0.4, 0.6).mid(0, 2)), Failed},
        AnswerCase{"fourChannels", 0, withColor(channels(0.2, 0.4, 0.6) << 1.0), Failed},
        AnswerCase{"wholeNumbers", 0, withColor(QVariantList{0, 0, 1}), Failed},
        AnswerCase{"numbersAsText", 0,
                   withColor(QVariantList{QStringLiteral("0.2"), QStringLiteral("0.4"), QStringLiteral("0.6")}), Failed},
        AnswerCase{"aboveOne", 0, withColor(channels(0.2, 1.5, 0.6)), Failed},
        AnswerCase{"belowZero", 0, withColor(channels(0.2, 0.4, -0.01)), Failed},
        AnswerCase{"notANumber", 0, withColor(channels(std::numeric_limits<double>::quiet_NaN(), 0.4, 0.6)), Failed},
        AnswerCase{"infinite", 0, withColor(channels(0.2, std::numeric_limits<double>::infinity(), 0.6)), Failed}),
    [](const ::testing::TestParamInfo<AnswerCase> &info) { return std::string(info.param.name); });

struct ChannelCase
{
    double unit;
    int channel;
};

void PrintTo(const ChannelCase &c, std::ostream *out)
{
    *out << c.unit;
}

class ChannelTest : public ::testing::TestWithParam<ChannelCase>
{
};

TEST_P(ChannelTest, RoundsToTheNearestStep)
{
    const std::optional<std::uint8_t> channel = channelFromUnit(GetParam().unit);
    // Stops the test before the optional is read, since reading an empty one is undefined.
    ASSERT_TRUE(channel.has_value());
    // Widened to int, because a std::uint8_t would be printed as a character when the check fails.
    EXPECT_EQ(int(*channel), GetParam().channel);
}

// By the same scale 0.999 is 254.745 and rounds up to 255, while 0.0039 is 0.9945 and rounds up to
// 1, where cutting would give 254 and 0.
INSTANTIATE_TEST_SUITE_P(
    Table, ChannelTest,
    ::testing::Values(ChannelCase{0.0, 0x00}, ChannelCase{0.2, 0x33}, ChannelCase{0.4, 0x66}, ChannelCase{0.6, 0x99},
                      ChannelCase{1.0, 0xFF},
                      // Each step of eight bits comes back as itself, as a
                      // portal that divides by 255 sends it.
                      ChannelCase{1.0 / 255, 1}, ChannelCase{128.0 / 255, 128}, ChannelCase{254.0 / 255, 254},
                      // Halfway between two steps goes up; just below stays.
                      ChannelCase{127.5 / 255, 128}, ChannelCase{127.49 / 255, 127},
                      // To the nearest, not cut: a value near the top of a
                      // step's range is the next step (0.998 is 254.49 of
                      // 255, which cut through 16 bits would give 255).
                      ChannelCase{0.998, 254}, ChannelCase{0.999, 255}, ChannelCase{0.0039, 1}));

TEST(ChannelTest, NothingOutsideZeroToOne)
{
    // The value 255.0 stands for a sender that has already scaled its channels; it is refused, not
    // taken as full. NaN compares false with everything, so a check that only asks for below 0 or
    // above 1 would let it through.
    for (const double unit : {-0.0001, 1.0001, 255.0, std::numeric_limits<double>::quiet_NaN(),
                              -std::numeric_limits<double>::infinity()})
        EXPECT_EQ(channelFromUnit(unit), std::nullopt) << unit;
}

TEST(PortalParentWindowTest, AnXWindowByItsIdInHexadecimalAndNoneNatively)
{
    // The id is written in lower case hexadecimal, with neither a 0x prefix nor leading zeros.
    EXPECT_EQ(portalParentWindow(WindowSystem::X11, 0x1a00007), u"x11:1a00007");
    EXPECT_EQ(portalParentWindow(WindowSystem::XWayland, 0x600003), u"x11:600003");
    // The same id that gives a name under XWayland gives an empty string here, so the window
    // system decides and not the number.
    EXPECT_EQ(portalParentWindow(WindowSystem::Wayland, 0x600003), QString());
    EXPECT_EQ(portalParentWindow(WindowSystem::Other, 0x600003), QString());
    // A window that has none yet is no window.
    EXPECT_EQ(portalParentWindow(WindowSystem::XWayland, 0), QString());
}

} // namespace
} // namespace huemark
