#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

// The few X11 calls the program makes beside Qt's own, for the windowing
// services and the window placement.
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

} // namespace huemark::x11
