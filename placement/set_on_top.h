#pragma once

class QWidget;

namespace huemark {

class WindowStacking;

// Makes the window topmost, above every window that is not, or takes that
// away. Either way it keeps its place and size and becomes the active
// window, as the one platform call that stacks a window does both.
void SetOnTop(WindowStacking &stacking, QWidget *window, bool topmost);

} // namespace huemark
