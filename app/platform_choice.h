#pragma once

#include <QByteArray>

namespace huemark {

// What decides the windowing platform before Qt starts.
struct PlatformEnvironment
{
    QByteArray qtPlatform;     // QT_QPA_PLATFORM
    QByteArray waylandDisplay; // WAYLAND_DISPLAY
    QByteArray display;        // DISPLAY
    QByteArray sessionType;    // XDG_SESSION_TYPE
    bool platformArgument = false; // -platform on the command line
};

// On a Wayland desktop with XWayland, Huemark runs through XWayland: the
// above state, bringing the running copy to the front and placing its
// windows exist there and not on Wayland. Native Wayland stays the fallback
// when XWayland does not answer, and a platform the user names wins.
// Returns the value for QT_QPA_PLATFORM, or nothing to leave Qt's own choice.
QByteArray preferredPlatform(const PlatformEnvironment &environment);

PlatformEnvironment currentPlatformEnvironment(int argc, const char *const *argv);

// Call before the application object is made.
void choosePlatform(int argc, const char *const *argv);

} // namespace huemark
