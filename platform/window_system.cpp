/*
 * Gathers the platform and screen names afresh on each call and leaves the decision to
 * windowSystemOf.
 */
#include "platform/window_system.h"

#include <QGuiApplication>
#include <QScreen>

namespace huemark {

WindowSystem windowSystem()
{
    QStringList screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens.append(screen->name());
    return windowSystemOf(QGuiApplication::platformName(), screens);
}

} // namespace huemark
