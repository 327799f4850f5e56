/*
 * Checks which Qt platform is preferred for a given desktop environment, and how a platform option
 * is found among the command line arguments. The choice is tested on environments filled in by
 * hand, so the desktop the tests run on has no say in it. The second table goes through
 * currentPlatformEnvironment and looks at the argument flag alone.
 */
#include "app/platform_choice.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <vector>

namespace huemark {
namespace {

struct ChoiceCase
{
    const char *name;
    PlatformEnvironment environment;
    const char *platform; // "": Qt's own choice
};

class PreferredPlatformTest : public ::testing::TestWithParam<ChoiceCase>
{
};

TEST_P(PreferredPlatformTest, FollowsTheDesktop)
{
    // Converted to std::string so that the comparison with the C string goes by content.
    EXPECT_EQ(preferredPlatform(GetParam().environment).toStdString(), GetParam().platform);
}

// The list "xcb;wayland", which Qt tries in order, is expected only where a sign of Wayland,
// socket name or session type, meets an X display. Without the display, or once a platform has
// been named, the answer is empty.
INSTANTIATE_TEST_SUITE_P(
    Table, PreferredPlatformTest,
    ::testing::Values(
        ChoiceCase{"WaylandWithXWayland", {"", "wayland-1", ":0", "wayland"}, "xcb;wayland"},
        ChoiceCase{"WaylandSocketWithoutSessionType", {"", "wayland-0", ":1", ""}, "xcb;wayland"},
        ChoiceCase{"WaylandSessionWithoutSocketName", {"", "", ":0", "wayland"}, "xcb;wayland"},
        ChoiceCase{"WaylandWithoutXWayland", {"", "wayland-1", "", "wayland"}, ""},
        ChoiceCase{"X11", {"", "", ":0", "x11"}, ""},
        ChoiceCase{"X11WithoutSessionType", {"", "", ":0", ""}, ""},
        ChoiceCase{"NoDisplayAtAll", {"", "", "", ""}, ""},
        ChoiceCase{"PlatformNamedInTheEnvironment", {"wayland", "wayland-1", ":0", "wayland"}, ""},
        ChoiceCase{"PlatformNamedOnTheCommandLine", {"", "wayland-1", ":0", "wayland", true}, ""}),
    [](const auto &info) { return std::string(info.param.name); });

struct ArgumentCase
{
    std::vector<const char *> arguments;
    bool platformArgument;
};

class PlatformArgumentTest : public ::testing::TestWithParam<ArgumentCase>
{
};

TEST_P(PlatformArgumentTest, IsFoundInEitherSpellingAndOnlyAsAnOption)
{
    // The program's name takes the first place, as in a real argv, so even the case without
    // arguments has one element.
    std::vector<const char *> argv{"huemark"};
    argv.insert(argv.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    EXPECT_EQ(currentPlatformEnvironment(int(argv.size()), argv.data()).platformArgument, GetParam().platformArgument);
}

// "-platformtheme" starts with the same letters, so a match by prefix would fail here.
INSTANTIATE_TEST_SUITE_P(Table, PlatformArgumentTest,
                         ::testing::Values(ArgumentCase{{}, false}, ArgumentCase{{"-platform", "wayland"}, true},
                                           ArgumentCase{{"--platform", "xcb"}, true},
                                           ArgumentCase{{"-platformtheme", "gtk3"}, false},
                                           ArgumentCase{{"--version"}, false}));

} // namespace
} // namespace huemark
