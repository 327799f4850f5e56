/*
 * Reads the environment and arguments into one record, decides from that record alone, and writes
 * the decision back to the environment for Qt to find.
 */
#include "app/platform_choice.h"

#include <QtGlobal>

#include <cstring>

namespace huemark {

QByteArray preferredPlatform(const PlatformEnvironment &environment)
{
    if (!environment.qtPlatform.isEmpty() || environment.platformArgument)
        return {};
    const bool wayland = !environment.waylandDisplay.isEmpty() || environment.sessionType == "wayland";
    // Both displays are needed: without DISPLAY there is no X server to reach, and outside Wayland
    // Qt's own choice stands.
    if (!wayland || environment.display.isEmpty())
        return {};
    // Qt tries the names in order, so wayland is used only when xcb fails to start.
    return QByteArrayLiteral("xcb;wayland");
}

PlatformEnvironment currentPlatformEnvironment(int argc, const char *const *argv)
{
    PlatformEnvironment environment{qgetenv("QT_QPA_PLATFORM"), qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY"),
                                    qgetenv("XDG_SESSION_TYPE")};
    // Qt takes both spellings.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            environment.platformArgument = true;
    }
    return environment;
}

void choosePlatform(int argc, const char *const *argv)
{
    const QByteArray platform = preferredPlatform(currentPlatformEnvironment(argc, argv));
    // An empty answer leaves the variable untouched, so a value set by the user survives.
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
}

} // namespace huemark
