#pragma once

#include "platform/window_stacking.h"

namespace huemark {

// Through Qt's stays-on-top hint: on X11 the window manager's above state,
// switched on the mapped window without making it anew, moving or resizing
// it.
class QtWindowStacking final : public WindowStacking
{
public:
    bool keepAbove(QWidget *window, bool above) override;
    void activate(QWidget *window) override;
};

} // namespace huemark
