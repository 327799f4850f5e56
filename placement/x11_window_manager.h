#pragma once

#include <QMargins>

#include <optional>

class QWidget;

namespace huemark::x11 {

// True when the program runs on an X server.
bool available();

// Whether a running window manager announces the feature (an EWMH atom
// name such as "_NET_WM_STATE_ABOVE"). False without a window manager.
bool windowManagerSupports(const char *feature);

// The frame the window manager puts around the window, from the window's
// _NET_FRAME_EXTENTS; empty while it has none.
std::optional<QMargins> frameExtents(QWidget *window);

// The frame the window will get, before it is first mapped: a window
// manager that supports _NET_REQUEST_FRAME_EXTENTS says so at once. Empty
// when it cannot be known until the window is framed.
std::optional<QMargins> requestFrameExtents(QWidget *window);

} // namespace huemark::x11
