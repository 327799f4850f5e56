/*
 * Borrows Qt's own X connection and looks up atoms on it by a blocking round trip.
 */
#include "app/x11.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <cstring>

namespace huemark::x11 {

xcb_connection_t *connection()
{
    // Callers on other platforms get null and must test for it before calling atom().
    if (QGuiApplication::platformName() != u"xcb")
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    // The 0 asks the server to create a missing atom, so XCB_NONE means the request failed.
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_NONE);
}

} // namespace huemark::x11
