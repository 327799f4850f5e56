// dialogwait: start a program, then open its dialog with a key again and
// again and time each opening from the key event to the dialog on screen.
//
//   dialogwait [-n OPENS] [-k KEYS] [-x KEYS] [-s SETTLE_MS] [-t TIMEOUT_MS]
//              [-c RECEIPT_MS] [-i IDLE_MS] -- COMMAND [ARG...]
//
// Keys go in through xdotool, as a person's would: -k's KEYS (default
// alt+r) open the dialog, -x's (default Escape) close it; F1 and ctrl+w
// time Huemark's help window the same way. Each opening is timed from the moment
// the X server hands us the key press of KEYS' last key, which it reports
// to the program's window at the same time, to the moment a second window
// of the program becomes viewable, as the map events tell (no polling).
//
// With -c (Huemark only) the last dialog is closed with Return instead,
// which puts a colour on top of the history; then Space selects it, and the
// program's processor time is measured over RECEIPT_MS from just before
// Ctrl+C, and over as long just before that with nothing happening. The
// copy is seen to happen: we take the clipboard first, and the program
// takes it back. With -i the processor time is then measured over IDLE_MS
// of rest.
//
// Prints on stdout, one record a line:
//   mapped_us=N pid=N                    start to the main window
//   open n=I us=N                        I = 1 for the first opening
//   receipt ms=N quiet_cpu_us=.. quiet_ticks=.. quiet_switches=..
//           cpu_us=.. ticks=.. switches=.. copy_us=N
//   idle ms=N idle_cpu_us=.. idle_ticks=.. idle_switches=..
//   vmhwm_kb=N
// (the receipt record is one line). copy_us runs from the key press of the
// C to the program taking the clipboard.
//
// Exit codes as mapwait's, and 9 when xdotool fails.

#include "x_session.h"

using namespace bench;

namespace {

struct Options
{
    int opens = 6;
    std::string keys = "alt+r";
    std::string closeKeys = "Escape";
    long settleMs = 1000;
    long timeoutMs = 30000;
    long receiptMs = 0;
    long idleMs = 0;
};

[[noreturn]] void usage()
{
    std::fprintf(stderr, "usage: dialogwait [-n OPENS] [-k KEYS] [-x KEYS] [-s SETTLE_MS] [-t TIMEOUT_MS] "
                         "[-c RECEIPT_MS] [-i IDLE_MS] -- COMMAND [ARG...]\n");
    std::exit(ExitUsage);
}

// X keysyms of the keys we wait for (X11/keysymdef.h).
uint32_t keysymOf(const std::string &name)
{
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
        return uint32_t(name[0]);
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        return uint32_t(name[0] - 'A' + 'a');
    // F1 to F12 (XK_F1 is 0xffbe).
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        const int n = std::atoi(name.c_str() + 1);
        if (n >= 1 && n <= 12)
            return uint32_t(0xffbe + n - 1);
    }
    fail(ExitUsage, "the last key of -k must be a letter or F1 to F12, not '%s'", name.c_str());
}

class Session
{
public:
    Session(xcb_connection_t *c, xcb_window_t root, const Options &options)
        : m_c(c), m_root(root), m_options(options), m_watcher(c, root)
    {
    }

    void run(char **command)
    {
        installSignals();
        const int64_t t0 = startCommand(m_c, command);
        pumpUntil(m_c, deadline(), "before mapping a window", [&](const xcb_generic_event_t *ev) {
            return m_watcher.handle(ev) && (m_main = m_watcher.viewable());
        });
        std::printf("mapped_us=%lld pid=%d\n", static_cast<long long>(nowUs() - t0), int(m_main->pid));
        std::fflush(stdout);

        m_watcher.selectMore(m_main->window, XCB_EVENT_MASK_KEY_PRESS);
        // Keys then reach the focused window whatever it hovers over.
        xcb_warp_pointer(m_c, XCB_WINDOW_NONE, m_root, 0, 0, 0, 0, 0, 0);
        sleepMs(m_options.settleMs);
        waitForFocus(m_main->window, "for the main window to have the focus");

        const std::string lastKey = m_options.keys.substr(m_options.keys.rfind('+') + 1);
        const xcb_keycode_t openKey = keycodeOf(keysymOf(lastKey));
        for (int n = 1; n <= m_options.opens; ++n) {
            const int64_t us = openDialog(openKey);
            std::printf("open n=%d us=%lld\n", n, static_cast<long long>(us));
            std::fflush(stdout);
            const bool accept = m_options.receiptMs > 0 && n == m_options.opens;
            closeDialog(accept ? "Return" : m_options.closeKeys.c_str());
            // Between openings as between a person's, the program at rest.
            sleepMs(300);
        }

        if (m_options.receiptMs > 0)
            measureReceipt();
        if (m_options.idleMs > 0) {
            sleepMs(m_options.settleMs);
            const CpuSample before = cpuOrFail(m_main->pid);
            sleepMs(m_options.idleMs);
            const CpuSample after = cpuOrFail(m_main->pid);
            std::printf("idle ms=%ld %s\n", m_options.idleMs, cpuFields("idle_", before, after).c_str());
        }
        const long hwm = readVmHwmKb(m_main->pid);
        if (hwm < 0)
            fail(ExitProc, "cannot read VmHWM of pid %d", int(m_main->pid));
        std::printf("vmhwm_kb=%ld\n", hwm);
        std::fflush(stdout);
        xcb_disconnect(m_c);
        finish(ExitOk);
    }

private:
    int64_t deadline() const { return nowUs() + m_options.timeoutMs * 1000; }

    xcb_keycode_t keycodeOf(uint32_t keysym)
    {
        const xcb_setup_t *setup = xcb_get_setup(m_c);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto *map = xcb_get_keyboard_mapping_reply(
            m_c, xcb_get_keyboard_mapping(m_c, setup->min_keycode, uint8_t(count)), nullptr);
        if (!map)
            fail(ExitX, "cannot read the keyboard mapping");
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(map);
        const int perCode = map->keysyms_per_keycode;
        for (int code = 0; code < count; ++code) {
            for (int i = 0; i < perCode; ++i) {
                if (syms[code * perCode + i] == keysym) {
                    std::free(map);
                    return xcb_keycode_t(setup->min_keycode + code);
                }
            }
        }
        std::free(map);
        fail(ExitX, "no key on the keyboard gives keysym 0x%x", keysym);
    }

    // Runs xdotool in the background, so that we see the events meanwhile.
    pid_t xdotool(std::vector<std::string> args)
    {
        args.insert(args.begin(), {"xdotool", "key", "--clearmodifiers"});
        std::vector<char *> argv;
        for (auto &arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        const pid_t pid = fork();
        if (pid < 0)
            fail(ExitHelper, "cannot fork for xdotool");
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            close(xcb_get_file_descriptor(m_c));
            dup2(STDERR_FILENO, STDOUT_FILENO);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        return pid;
    }

    void reap(pid_t helper, const char *keys)
    {
        int status = 0;
        while (waitpid(helper, &status, 0) < 0) {
            if (errno != EINTR)
                fail(ExitHelper, "lost xdotool");
            if (g_stop)
                finish(ExitInterrupted);
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            fail(ExitHelper, "xdotool key %s failed", keys);
    }

    void waitForFocus(xcb_window_t window, const char *what)
    {
        // Not timed, so asking every few milliseconds is good enough.
        const int64_t until = deadline();
        for (;;) {
            auto *focus = xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr);
            const bool there = focus && focus->focus == window;
            std::free(focus);
            if (there)
                return;
            if (nowUs() > until)
                fail(ExitTimeout, "timed out waiting %s", what);
            if (childGone(what))
                finish(ExitEarly);
            // Keeps the event queue short; the events themselves matter
            // only while something is timed.
            while (xcb_generic_event_t *ev = xcb_poll_for_event(m_c)) {
                m_watcher.handle(ev);
                std::free(ev);
            }
            sleepMs(5);
        }
    }

    bool isKeyPress(const xcb_generic_event_t *ev, xcb_keycode_t key) const
    {
        if ((ev->response_type & 0x7f) != XCB_KEY_PRESS)
            return false;
        const auto *e = reinterpret_cast<const xcb_key_press_event_t *>(ev);
        return e->detail == key;
    }

    int64_t openDialog(xcb_keycode_t key)
    {
        const pid_t helper = xdotool({m_options.keys});
        int64_t pressed = 0;
        pumpUntil(m_c, deadline(), "waiting for the key press", [&](const xcb_generic_event_t *ev) {
            m_watcher.handle(ev);
            if (isKeyPress(ev, key))
                pressed = nowUs();
            return pressed != 0;
        });
        int64_t shown = 0;
        pumpUntil(m_c, deadline(), "waiting for the dialog", [&](const xcb_generic_event_t *ev) {
            if (m_watcher.handle(ev) && (m_dialog = m_watcher.viewable(m_main->window)))
                shown = nowUs();
            return shown != 0;
        });
        reap(helper, m_options.keys.c_str());
        waitForFocus(m_dialog->window, "for the dialog to have the focus");
        return shown - pressed;
    }

    void closeDialog(const char *key)
    {
        reap(xdotool({key}), key);
        const xcb_window_t dialog = m_dialog->window;
        pumpUntil(m_c, deadline(), "waiting for the dialog to close", [&](const xcb_generic_event_t *ev) {
            m_watcher.handle(ev);
            const uint8_t type = ev->response_type & 0x7f;
            return (type == XCB_UNMAP_NOTIFY || type == XCB_DESTROY_NOTIFY) && !isViewable(m_c, dialog);
        });
        waitForFocus(m_main->window, "for the focus to come back to the main window");
    }

    void measureReceipt()
    {
        // A clipboard of our own, which the program's copy then takes.
        const xcb_atom_t clipboard = internAtom(m_c, "CLIPBOARD");
        const xcb_window_t owner = xcb_generate_id(m_c);
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, owner, m_root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        sleepMs(m_options.settleMs);
        xcb_set_selection_owner(m_c, owner, clipboard, XCB_CURRENT_TIME);
        auto *reply = xcb_get_selection_owner_reply(m_c, xcb_get_selection_owner(m_c, clipboard), nullptr);
        const bool ours = reply && reply->owner == owner;
        std::free(reply);
        if (!ours)
            fail(ExitX, "cannot take the clipboard");

        // The only entry is already the current one when the dialog hands
        // the focus back, and moving to it (Home) would select nothing.
        reap(xdotool({"space"}), "space");
        sleepMs(500);

        const pid_t pid = m_main->pid;
        const CpuSample quietStart = cpuOrFail(pid);
        sleepMs(m_options.receiptMs);
        const CpuSample quietEnd = cpuOrFail(pid);

        const xcb_keycode_t c = keycodeOf('c');
        const CpuSample start = cpuOrFail(pid);
        const int64_t started = nowUs();
        const pid_t helper = xdotool({"ctrl+c"});
        int64_t pressed = 0;
        int64_t copied = 0;
        pumpUntil(m_c, deadline(), "waiting for the copy to take the clipboard", [&](const xcb_generic_event_t *ev) {
            m_watcher.handle(ev);
            if (isKeyPress(ev, c) && !pressed)
                pressed = nowUs();
            if ((ev->response_type & 0x7f) == XCB_SELECTION_CLEAR)
                copied = nowUs();
            return pressed && copied;
        });
        reap(helper, "ctrl+c");
        const int64_t rest = started + m_options.receiptMs * 1000 - nowUs();
        if (rest > 0)
            sleepMs(long(rest / 1000));
        const CpuSample end = cpuOrFail(pid);
        std::printf("receipt ms=%ld %s %s copy_us=%lld\n", m_options.receiptMs,
                    cpuFields("quiet_", quietStart, quietEnd).c_str(), cpuFields("", start, end).c_str(),
                    static_cast<long long>(copied - pressed));
        std::fflush(stdout);
        xcb_destroy_window(m_c, owner);
        xcb_flush(m_c);
    }

    xcb_connection_t *m_c;
    xcb_window_t m_root;
    Options m_options;
    Watcher m_watcher;
    std::optional<Found> m_main;
    std::optional<Found> m_dialog;
};

} // namespace

int main(int argc, char **argv)
{
    g_tool = "dialogwait";
    Options options;
    int opt;
    while ((opt = getopt(argc, argv, "+n:k:x:s:t:c:i:h")) != -1) {
        switch (opt) {
        case 'n': options.opens = int(std::strtol(optarg, nullptr, 10)); break;
        case 'k': options.keys = optarg; break;
        case 'x': options.closeKeys = optarg; break;
        case 's': options.settleMs = std::strtol(optarg, nullptr, 10); break;
        case 't': options.timeoutMs = std::strtol(optarg, nullptr, 10); break;
        case 'c': options.receiptMs = std::strtol(optarg, nullptr, 10); break;
        case 'i': options.idleMs = std::strtol(optarg, nullptr, 10); break;
        default: usage();
        }
    }
    if (optind >= argc || options.opens < 1 || options.settleMs < 0 || options.timeoutMs <= 0
        || options.receiptMs < 0 || options.idleMs < 0 || options.keys.empty())
        usage();
    auto [c, root] = connectX();
    Session session(c, root, options);
    session.run(argv + optind);
}
