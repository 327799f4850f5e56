/*
 * Asks the X server about window managers and window frames over the connection Qt already holds.
 * Each property query sends its request and waits for the reply, which a Reply frees. The public
 * functions start from connection() and give an empty or false result where it is null.
 * requestFrameExtents ties the rest together: it reads the property, checks that the window
 * manager takes the request, sends it, then polls the same property.
 */
#include "platform/x11.h"

#include "platform/window_system.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <cstring>

namespace huemark::x11 {

xcb_connection_t *connection()
{
    if (!speaksX(windowSystem()))
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    // The 0 lets the server create a name it does not know yet, so a null reply means that the
    // request failed.
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_NONE);
}

namespace {

// How long a window manager that promised frame extents may take to give
// them; past this the window is shown and placed again once framed.
constexpr int FrameExtentsPatienceMs = 250;

xcb_window_t rootWindow(xcb_connection_t *connection)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    return screen ? screen->root : xcb_window_t(XCB_WINDOW_NONE);
}

// The length counts units of 32 bits: 4 asks for at most 16 bytes. A property that is missing or
// of another type still gets a reply, but without a value, so callers check type, format and
// length before they read from it.
Reply<xcb_get_property_reply_t> property(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t name,
                                         xcb_atom_t type, uint32_t length)
{
    return Reply<xcb_get_property_reply_t>(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, name, type, 0, length), nullptr));
}

// The window manager's check window, when one runs: the root names it, and
// it names itself (a window manager that has gone leaves a stale name).
xcb_window_t windowManagerCheck(xcb_connection_t *connection)
{
    const xcb_atom_t check = atom(connection, "_NET_SUPPORTING_WM_CHECK");
    const auto checkOf = [&](xcb_window_t window) -> xcb_window_t {
        const auto reply = property(connection, window, check, XCB_ATOM_WINDOW, 1);
        if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
            return XCB_WINDOW_NONE;
        return *static_cast<const xcb_window_t *>(xcb_get_property_value(reply.get()));
    };
    const xcb_window_t named = checkOf(rootWindow(connection));
    // A stale name may lead to a window that is gone or reused; then the second read gives nothing
    // or something else, and no window manager is reported.
    return named != XCB_WINDOW_NONE && checkOf(named) == named ? named : xcb_window_t(XCB_WINDOW_NONE);
}

std::optional<QMargins> readFrameExtents(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t extents)
{
    const auto reply = property(connection, window, extents, XCB_ATOM_CARDINAL, 4);
    if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 16)
        return std::nullopt;
    // Left, right, top, bottom.
    const auto *value = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    // QMargins takes left, top, right, bottom, so the middle values trade places: 1, 2, 30, 4 from
    // the server become QMargins(1, 30, 2, 4).
    return QMargins(int(value[0]), int(value[2]), int(value[1]), int(value[3]));
}

} // namespace

bool windowManagerSupports(const char *feature)
{
    xcb_connection_t *x = connection();
    // The feature list on the root can outlive the window manager that wrote it, so a live one is
    // established first.
    if (!x || windowManagerCheck(x) == XCB_WINDOW_NONE)
        return false;
    const xcb_atom_t wanted = atom(x, feature);
    const auto reply = property(x, rootWindow(x), atom(x, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 4096);
    if (!reply || reply->type != XCB_ATOM_ATOM || reply->format != 32)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    // The length is in bytes: a reply of 240 bytes holds 60 atoms. At most 4096 are asked for.
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    return wanted != XCB_NONE && std::find(atoms, atoms + count, wanted) != atoms + count;
}

std::optional<QMargins> frameExtents(WId window)
{
    xcb_connection_t *x = connection();
    if (!x || !window)
        return std::nullopt;
    return readFrameExtents(x, xcb_window_t(window), atom(x, "_NET_FRAME_EXTENTS"));
}

std::optional<QMargins> requestFrameExtents(WId window)
{
    xcb_connection_t *x = connection();
    if (!x || !window)
        return std::nullopt;
    const xcb_window_t id = xcb_window_t(window);
    const xcb_atom_t extents = atom(x, "_NET_FRAME_EXTENTS");
    if (auto known = readFrameExtents(x, id, extents))
        return known;
    // Without this support no answer can be expected, and the loop below would use up its whole
    // patience.
    if (!windowManagerSupports("_NET_REQUEST_FRAME_EXTENTS"))
        return std::nullopt;

    // Cleared first, so that the data fields and padding go out as zeros.
    xcb_client_message_event_t request;
    std::memset(&request, 0, sizeof(request));
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = id;
    request.type = atom(x, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(x, 0, rootWindow(x), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&request));
    xcb_flush(x);

    // Qt reads the connection's events on a thread of its own; the answer
    // is a property on the window, so it is read rather than waited for.
    const QDeadlineTimer deadline(FrameExtentsPatienceMs);
    // Blocks the calling thread. Reading comes before the deadline test, so the property is read
    // at least once; with pauses of 2 ms, about 125 reads fit into the 250 ms at most.
    for (;;) {
        if (auto answer = readFrameExtents(x, id, extents))
            return answer;
        if (deadline.hasExpired())
            return std::nullopt;
        QThread::msleep(2);
    }
}

} // namespace huemark::x11
