#pragma once

class QWidget;

namespace huemark {

// Puts the window in the middle of the whole screen it is on, by its outer
// size: frame, title bar and menu included. A window that is not shown yet
// is placed again just before it first appears, with the frame the window
// manager is going to give it, so it appears centred at once.
void CenterForm(QWidget *window);

} // namespace huemark
