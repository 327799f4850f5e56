#pragma once

#include <QtGlobal>

class QWidget;

namespace huemark {

// The one platform call that places a window in the stacking order, with
// Windows' argument shapes, so the rules above it read like the calls they
// make. Only what the program uses is defined.
class WindowPlacement
{
public:
    // Where in the stacking order: above every window that is not topmost,
    // or back among them.
    static constexpr qintptr HWND_TOPMOST = -1;
    static constexpr qintptr HWND_NOTOPMOST = -2;

    static constexpr quint32 SWP_NOSIZE = 0x1;
    static constexpr quint32 SWP_NOMOVE = 0x2;
    static constexpr quint32 SWP_NOACTIVATE = 0x10;

    virtual ~WindowPlacement() = default;

    // Moves (x, y), sizes (cx, cy, in pixels) and stacks the top-level
    // window, leaving out what the flags exclude; activates it unless told
    // not to. Nonzero when the platform did what was asked, 0 otherwise.
    virtual int SetWindowPos(QWidget *window, qintptr insertAfter, int x, int y, int cx, int cy, quint32 flags) = 0;
};

// Makes the window topmost when flag is -1; any other value takes that
// away. The window keeps its place and size and becomes active. flag then
// holds what the platform answered: nonzero on success.
void SetOnTop(WindowPlacement &placement, QWidget *window, qint16 &flag);

} // namespace huemark
