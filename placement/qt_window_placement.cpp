#include "placement/qt_window_placement.h"

#include "platform/x11.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace huemark {

namespace {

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

int QtWindowPlacement::SetWindowPos(QWidget *window, qintptr insertAfter, int x, int y, int cx, int cy, quint32 flags)
{
    if (!window || !window->isWindow())
        return 0;
    if (insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST)
        return 0;
    if (QGuiApplication::platformName().startsWith(u"wayland"))
        return 0;

    if (!(flags & SWP_NOMOVE))
        window->move(x, y);
    if (!(flags & SWP_NOSIZE))
        window->resize(cx, cy);
    setStaysOnTop(window, insertAfter == HWND_TOPMOST);
    if (!(flags & SWP_NOACTIVATE) && window->isVisible()) {
        window->raise();
        window->activateWindow();
    }
    // On X11 only a window manager keeps a window above the others.
    return !x11::available() || x11::windowManagerSupports("_NET_WM_STATE_ABOVE") ? 1 : 0;
}

} // namespace huemark
