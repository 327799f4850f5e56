#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace huemark {

// The window system the program is shown on, told apart where what the
// program can do differs.
enum class WindowSystem {
    X11,      // an X server of its own
    XWayland, // the X server of a Wayland desktop; the clipboard that
              // outlives the program is the compositor's
    Wayland,  // a Wayland compositor, natively
    Other,    // anything else: Qt's offscreen platform, a framebuffer
};

// What tells them apart: Qt's platform plug-in ("xcb"; "wayland",
// "wayland-egl", ...) and the names of its screens, which XWayland calls
// XWAYLAND0, XWAYLAND1, ...
inline WindowSystem windowSystemOf(QStringView platformName, const QStringList &screenNames)
{
    if (platformName.startsWith(u"wayland"))
        return WindowSystem::Wayland;
    if (platformName != u"xcb")
        return WindowSystem::Other;
    for (const QString &screen : screenNames) {
        if (screen.startsWith(u"XWAYLAND"))
            return WindowSystem::XWayland;
    }
    return WindowSystem::X11;
}

// The running program's; asks the application object, which must exist.
WindowSystem windowSystem();

// X's own calls reach the server, of its own or of a Wayland desktop.
constexpr bool speaksX(WindowSystem system)
{
    return system == WindowSystem::X11 || system == WindowSystem::XWayland;
}

// A Wayland desktop, natively or through XWayland.
constexpr bool onWaylandDesktop(WindowSystem system)
{
    return system == WindowSystem::Wayland || system == WindowSystem::XWayland;
}

} // namespace huemark
