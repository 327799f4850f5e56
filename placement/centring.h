#pragma once

#include <QPoint>
#include <QSize>

namespace huemark {

// The top-left corner that puts a window of the given outer size in the
// middle of a screen, in pixels from the screen's own corner. Each size is
// halved on its own, the remainder dropped; nothing keeps the window on the
// screen, so one larger than the screen gets a negative place.
constexpr QPoint centredPlace(QSize screen, QSize window)
{
    const int left = screen.width() / 2 - window.width() / 2;
    const int top = screen.height() / 2 - window.height() / 2;
    return QPoint(left, top);
}

} // namespace huemark
