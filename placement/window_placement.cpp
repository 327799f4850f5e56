/*
 * Switches a window's topmost state through one SetWindowPos() call, with flag carrying the
 * request in and the answer out.
 */
#include "placement/window_placement.h"

#include <algorithm>
#include <limits>

namespace huemark {

void SetOnTop(WindowPlacement &placement, QWidget *window, qint16 &flag)
{
    // Set flag afresh for each call: an answer of 1 left in it asks for not topmost.
    const qintptr where = flag == -1 ? WindowPlacement::HWND_TOPMOST : WindowPlacement::HWND_NOTOPMOST;
    const int result = placement.SetWindowPos(window, where, 0, 0, 0, 0,
                                              WindowPlacement::SWP_NOMOVE | WindowPlacement::SWP_NOSIZE);
    // Narrowed so that a success never reads as 0.
    flag = qint16(std::clamp<int>(result, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
}

} // namespace huemark
