// A clipboard manager for tests: it owns CLIPBOARD_MANAGER, answers a
// SAVE_TARGETS request by taking the text over (or, with "silent", never
// answers), and serves the text afterwards. It reports on standard output:
//   ready
//   save-request <name of the requesting window>
//   saved <text>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Plays the clipboard manager's side of the X selection protocol in one event loop, over a
// connection and an unmapped window that the helpers share. A save request is remembered, the text
// is asked for from the clipboard's owner, and only when it has arrived does the program take the
// clipboard and answer the request. From then on it serves the stored text to whoever asks.
xcb_connection_t *connection;
xcb_window_t self;

xcb_atom_t atom(const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    // XCB_NONE stands for a failed request; free accepts the null reply.
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_NONE);
    std::free(reply);
    return result;
}

std::string property(xcb_window_t window, xcb_atom_t name)
{
    // The length counts units of four bytes, so 1 << 16 allows up to 262144 bytes. The property is
    // left in place, and a missing one gives an empty string.
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 16), nullptr);
    std::string value;
    if (reply)
        value.assign(static_cast<const char *>(xcb_get_property_value(reply)), size_t(xcb_get_property_value_length(reply)));
    std::free(reply);
    return value;
}

void notify(const xcb_selection_request_event_t &request, xcb_atom_t propertyOrNone)
{
    xcb_selection_notify_event_t event{};
    event.response_type = XCB_SELECTION_NOTIFY;
    event.time = request.time;
    event.requestor = request.requestor;
    event.selection = request.selection;
    event.target = request.target;
    event.property = propertyOrNone;
    // With an empty event mask the server sends the event to the client that created the window.
    xcb_send_event(connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
    xcb_flush(connection);
}

} // namespace

int main(int argc, char **argv)
{
    const bool silent = argc > 1 && std::strcmp(argv[1], "silent") == 0;
    connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 1;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    self = xcb_generate_id(connection);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, self, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);

    const xcb_atom_t manager = atom("CLIPBOARD_MANAGER"), clipboard = atom("CLIPBOARD"),
                     saveTargets = atom("SAVE_TARGETS"), targets = atom("TARGETS"), utf8 = atom("UTF8_STRING"),
                     incoming = atom("HUEMARK_TEST_INCOMING"), wmName = atom("WM_NAME");
    xcb_set_selection_owner(connection, self, manager, XCB_CURRENT_TIME);
    xcb_flush(connection);
    std::printf("ready\n");
    // Output to a pipe is buffered in blocks, so without the flush a waiting reader would not see
    // the line.
    std::fflush(stdout);

    std::string saved;
    bool haveText = false;
    // A requestor of 0 means that no save is waiting for its answer.
    xcb_selection_request_event_t pendingSave{};
    // A null event means that the connection broke, which is how the loop ends.
    while (xcb_generic_event_t *event = xcb_wait_for_event(connection)) {
        // Events sent by another client have the top bit set: a SelectionNotify, 31, arrives as
        // 159, and the mask brings it back to 31.
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_SELECTION_REQUEST) {
            const auto request = *reinterpret_cast<xcb_selection_request_event_t *>(event);
            if (request.selection == manager && request.target == saveTargets) {
                std::printf("save-request %s\n", property(request.requestor, wmName).c_str());
                std::fflush(stdout);
                if (!silent) {
                    pendingSave = request;
                    // The text comes later, as a SelectionNotify, so the request stays unanswered
                    // until then.
                    xcb_convert_selection(connection, self, clipboard, utf8, incoming, request.time);
                    xcb_flush(connection);
                }
            } else if (request.selection == clipboard && haveText) {
                if (request.target == targets) {
                    const xcb_atom_t offered[] = {targets, utf8};
                    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property,
                                        XCB_ATOM_ATOM, 32, 2, offered);
                    notify(request, request.property);
                } else if (request.target == utf8 || request.target == XCB_ATOM_STRING) {
                    // The stored bytes go out unchanged under whichever of the two types was asked
                    // for.
                    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, request.property,
                                        request.target, 8, uint32_t(saved.size()), saved.data());
                    notify(request, request.property);
                } else {
                    notify(request, XCB_NONE);
                }
            } else {
                // Refuses what cannot be served, such as a clipboard request before a text has
                // been saved.
                notify(request, XCB_NONE);
            }
        } else if (type == XCB_SELECTION_NOTIFY) {
            const auto *answer = reinterpret_cast<xcb_selection_notify_event_t *>(event);
            if (answer->selection == clipboard && answer->property != XCB_NONE && pendingSave.requestor) {
                saved = property(self, incoming);
                haveText = true;
                // The clipboard is taken before the save is answered, because the requester may
                // end as soon as it has the answer and the text must have a new owner by then.
                xcb_set_selection_owner(connection, self, clipboard, XCB_CURRENT_TIME);
                notify(pendingSave, pendingSave.property);
                pendingSave = {};
                std::printf("saved %s\n", saved.c_str());
                std::fflush(stdout);
            }
        }
        std::free(event);
    }
    return 0;
}
