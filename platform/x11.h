#pragma once

#include <QMargins>
#include <QtGui/qwindowdefs.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>

// The few X11 calls the program makes beside Qt's own: the window manager's
// features and frames, a window's states, and the clipboard keeper's
// question for a clipboard manager.
namespace huemark::x11 {

// The program's connection to the X server; null on any other platform.
xcb_connection_t *connection();

// The atom of that name; XCB_NONE when the server gives none.
xcb_atom_t atom(xcb_connection_t *connection, const char *name);

// A reply of xcb, freed with it.
struct FreeReply
{
    void operator()(void *reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// Whether a running window manager announces the feature (an EWMH atom
// name such as "_NET_WM_STATE_ABOVE"). False without a window manager.
bool windowManagerSupports(const char *feature);

// The frame the window manager puts around a top-level window (its winId()),
// from the window's
// _NET_FRAME_EXTENTS; empty while it has none.
std::optional<QMargins> frameExtents(WId window);

// The frame the window will get, before it is first mapped: a window
// manager that supports _NET_REQUEST_FRAME_EXTENTS says so at once. Empty
// when it cannot be known until the window is framed.
std::optional<QMargins> requestFrameExtents(WId window);

} // namespace huemark::x11
