#pragma once

class QWidget;

namespace huemark {

// Where a top-level window stands among the desktop's windows.
class WindowStacking
{
public:
    virtual ~WindowStacking() = default;

    // Keeps the window above the windows of other programs, or lets it
    // stack as any other, without moving, resizing or making it anew. True
    // when the desktop keeps it so: on X11 only a window manager that
    // offers the above state does, and Wayland has no such state for a
    // program to ask for.
    virtual bool keepAbove(QWidget *window, bool above) = 0;

    // Raises a visible window and gives it the focus, where the desktop lets
    // a program do that itself (not on Wayland).
    virtual void activate(QWidget *window) = 0;
};

} // namespace huemark
