/*
 * Checks, row by row, how Qt's platform name and the list of screen names together decide which
 * WindowSystem is reported.
 */
#include "platform/window_system.h"

#include "support/value_printers.h"

#include <gtest/gtest.h>

namespace huemark {
namespace {

struct SystemCase
{
    const char *name;
    const char16_t *platform;
    QStringList screens;
    WindowSystem system;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SystemCase. Failures then show the row's name instead of the raw bytes of the struct.
void PrintTo(const SystemCase &c, std::ostream *out)
{
    *out << c.name;
}

class WindowSystemTest : public ::testing::TestWithParam<SystemCase>
{
};

TEST_P(WindowSystemTest, ToldByQtsPlatformAndTheNamesOfItsScreens)
{
    EXPECT_EQ(windowSystemOf(GetParam().platform, GetParam().screens), GetParam().system);
}

// Screen names matter for xcb alone: XWAYLAND0 turns xcb into XWayland but leaves wayland as it
// is. With no screens, xcb counts as X11. The wayland-egl row shows that a variant of the platform
// name is still Wayland.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowSystemTest,
    ::testing::Values(
        SystemCase{"xServer", u"xcb", {QStringLiteral("HDMI-1"), QStringLiteral("DP-2")}, WindowSystem::X11},
        SystemCase{"xServerWithoutScreens", u"xcb", {}, WindowSystem::X11},
        SystemCase{"xWayland", u"xcb", {QStringLiteral("XWAYLAND0")}, WindowSystem::XWayland},
        SystemCase{"xWaylandSecondOutput", u"xcb", {QStringLiteral("XWAYLAND0"), QStringLiteral("XWAYLAND1")},
                   WindowSystem::XWayland},
        // An X server's own output of that name in another case is no sign.
        SystemCase{"lowerCaseOutput", u"xcb", {QStringLiteral("xwayland0")}, WindowSystem::X11},
        SystemCase{"wayland", u"wayland", {QStringLiteral("HEADLESS-1")}, WindowSystem::Wayland},
        SystemCase{"waylandEgl", u"wayland-egl", {}, WindowSystem::Wayland},
        SystemCase{"waylandNamingItsOutputsSo", u"wayland", {QStringLiteral("XWAYLAND0")}, WindowSystem::Wayland},
        SystemCase{"offscreen", u"offscreen", {QStringLiteral("offscreen")}, WindowSystem::Other},
        SystemCase{"framebuffer", u"linuxfb", {}, WindowSystem::Other}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace huemark
