#pragma once

#include "placement/window_placement.h"

namespace huemark {

// Topmost windows through Qt's stays-on-top hint: on X11 the window
// manager's "above" state, switched on the mapped window without
// recreating, moving or resizing it. Wayland has no such state; there the
// call reports failure and changes nothing.
class QtWindowPlacement final : public WindowPlacement
{
public:
    int SetWindowPos(QWidget *window, qintptr insertAfter, int x, int y, int cx, int cy, quint32 flags) override;
};

} // namespace huemark
