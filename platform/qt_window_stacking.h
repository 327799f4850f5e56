#pragma once

#include "platform/window_stacking.h"
#include "platform/window_system.h"

namespace huemark {

// Through Qt's stays-on-top hint: on X11 the window manager's above state,
// switched on the mapped window without making it anew, moving or resizing
// it. On Wayland it leaves every window alone.
class QtWindowStacking final : public WindowStacking
{
public:
    // on: the window system the windows are on, the running program's
    // unless told.
    explicit QtWindowStacking(WindowSystem on = windowSystem()) : m_system(on) {}

    bool keepAbove(QWidget *window, bool above) override;
    void activate(QWidget *window) override;

private:
    const WindowSystem m_system;
};

} // namespace huemark
