#include "platform/qt_window_stacking.h"

#include "platform/x11.h"

#include <QWidget>
#include <QWindow>

namespace huemark {

namespace {

bool isTopLevel(const QWidget *window)
{
    return window && window->isWindow();
}

void setStaysOnTop(QWidget *window, bool on)
{
    QWindow *handle = window->windowHandle();
    if (!handle || !handle->handle()) {
        // No native window yet: it is made with the hint.
        window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
        return;
    }
    // QWidget::setWindowFlags would hide the window and make a new native
    // one at the next show; the native window takes the hint as it stands.
    Qt::WindowFlags flags = handle->flags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    if (flags == handle->flags())
        return;
    window->overrideWindowFlags(window->windowFlags().setFlag(Qt::WindowStaysOnTopHint, on));
    handle->setFlags(flags);
}

} // namespace

bool QtWindowStacking::keepAbove(QWidget *window, bool above)
{
    if (!isTopLevel(window) || m_system == WindowSystem::Wayland)
        return false;
    setStaysOnTop(window, above);
    // On X11 only a window manager keeps a window above the others.
    return !speaksX(m_system) || x11::windowManagerSupports("_NET_WM_STATE_ABOVE");
}

void QtWindowStacking::activate(QWidget *window)
{
    if (!isTopLevel(window) || m_system == WindowSystem::Wayland || !window->isVisible())
        return;
    window->raise();
    window->activateWindow();
}

} // namespace huemark
