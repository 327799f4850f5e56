// mapwait: start a command, wait for its first top-level window to become
// viewable, then report the delay and the process's peak memory.
//
//   mapwait [-s SETTLE_MS] [-t TIMEOUT_MS] -- COMMAND [ARG...]
//
// On success prints one line on stdout and exits 0:
//   mapped_us=N vmhwm_kb=N pid=N
// The command's own stdout and stderr both go to our stderr, so that the
// report line stays clean.
//
// Exit codes: 2 usage, 3 X connection, 4 exec failed, 5 command exited
// early, 6 timeout, 7 interrupted, 8 could not read VmHWM.

#include <xcb/xcb.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int g_wake[2] = {-1, -1};
volatile sig_atomic_t g_stop = 0;
pid_t g_child = -1;

void onSignal(int sig)
{
    if (sig != SIGCHLD)
        g_stop = sig;
    const int saved = errno;
    // A full pipe already guarantees a wake-up, so a failed write is fine.
    [[maybe_unused]] auto n = write(g_wake[1], "x", 1);
    errno = saved;
}

int64_t nowUs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

[[noreturn]] void finish(int code)
{
    if (g_child > 0) {
        // The command runs in its own group, so helpers it spawned go too.
        kill(-g_child, SIGKILL);
        kill(g_child, SIGKILL);
        while (waitpid(g_child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    if (g_stop) {
        // Dying of the signal itself tells a calling shell that the user
        // meant to stop everything, not just this run.
        signal(g_stop, SIG_DFL);
        raise(g_stop);
    }
    std::exit(code);
}

bool childGone()
{
    int status = 0;
    const pid_t r = waitpid(g_child, &status, WNOHANG);
    if (r == g_child) {
        if (WIFEXITED(status))
            std::fprintf(stderr, "mapwait: command exited with status %d before mapping a window\n",
                         WEXITSTATUS(status));
        else if (WIFSIGNALED(status))
            std::fprintf(stderr, "mapwait: command killed by signal %d before mapping a window\n",
                         WTERMSIG(status));
        g_child = -1;
        return true;
    }
    return false;
}

std::optional<pid_t> processGroupOf(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line))
        return std::nullopt;
    // The command name may itself contain ") ", so parse after the last one.
    const auto close = line.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    std::istringstream rest(line.substr(close + 1));
    char state = 0;
    pid_t ppid = 0, pgrp = 0;
    if (!(rest >> state >> ppid >> pgrp))
        return std::nullopt;
    return pgrp;
}

long readVmHwmKb(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

xcb_atom_t internAtom(xcb_connection_t *c, const char *name)
{
    auto *reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

struct Tracked {
    xcb_window_t id = XCB_WINDOW_NONE;
    pid_t pid = 0; // 0 until _NET_WM_PID has been seen
    bool ours = false;
};

class Watcher {
public:
    Watcher(xcb_connection_t *c, xcb_window_t root, xcb_atom_t pidAtom)
        : m_c(c), m_root(root), m_pidAtom(pidAtom) {}

    // Returns the owning pid once a window of the command is viewable.
    std::optional<pid_t> handle(const xcb_generic_event_t *ev)
    {
        switch (ev->response_type & 0x7f) {
        case XCB_CREATE_NOTIFY: {
            const auto *e = reinterpret_cast<const xcb_create_notify_event_t *>(ev);
            if (e->parent == m_root && !e->override_redirect)
                return track(e->window);
            break;
        }
        case XCB_MAP_NOTIFY:
            // A frame being mapped makes the client inside it viewable, so
            // any map is a reason to look again.
            return checkAll();
        case XCB_PROPERTY_NOTIFY: {
            const auto *e = reinterpret_cast<const xcb_property_notify_event_t *>(ev);
            if (e->atom == m_pidAtom) {
                for (auto &w : m_windows) {
                    if (w.id == e->window) {
                        w.pid = 0;
                        return check(w);
                    }
                }
            }
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto *e = reinterpret_cast<const xcb_destroy_notify_event_t *>(ev);
            std::erase_if(m_windows, [&](const Tracked &w) { return w.id == e->window; });
            break;
        }
        default:
            // Includes BadWindow errors for windows that vanished before we
            // could select on them; nothing to do about those.
            break;
        }
        return std::nullopt;
    }

private:
    std::optional<pid_t> track(xcb_window_t win)
    {
        // Selected on the window itself so its map and property changes
        // still reach us after the window manager reparents it.
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(m_c, win, XCB_CW_EVENT_MASK, &mask);
        m_windows.push_back({win});
        // Anything that happened before the selection took effect is only
        // visible by asking, hence the immediate check.
        return check(m_windows.back());
    }

    std::optional<pid_t> checkAll()
    {
        for (auto &w : m_windows) {
            if (auto pid = check(w))
                return pid;
        }
        return std::nullopt;
    }

    std::optional<pid_t> check(Tracked &w)
    {
        if (w.pid == 0) {
            auto *prop = xcb_get_property_reply(
                m_c, xcb_get_property(m_c, 0, w.id, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
            if (prop && prop->format == 32 && xcb_get_property_value_length(prop) >= 4) {
                w.pid = pid_t(*static_cast<const uint32_t *>(xcb_get_property_value(prop)));
                // A wrapper may exec or fork the real program; same group
                // still counts as the command.
                w.ours = w.pid == g_child || processGroupOf(w.pid) == g_child;
            }
            std::free(prop);
        }
        if (!w.ours)
            return std::nullopt;
        auto *attr = xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, w.id), nullptr);
        const bool viewable = attr && attr->map_state == XCB_MAP_STATE_VIEWABLE
                              && attr->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT
                              && !attr->override_redirect;
        std::free(attr);
        if (viewable)
            return w.pid;
        return std::nullopt;
    }

    xcb_connection_t *m_c;
    xcb_window_t m_root;
    xcb_atom_t m_pidAtom;
    std::vector<Tracked> m_windows;
};

void usage()
{
    std::fprintf(stderr, "usage: mapwait [-s SETTLE_MS] [-t TIMEOUT_MS] -- COMMAND [ARG...]\n");
    std::exit(2);
}

void sleepMs(long ms)
{
    timespec left{ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&left, &left) < 0 && errno == EINTR) {
        if (g_stop)
            finish(7);
    }
}

} // namespace

int main(int argc, char **argv)
{
    long settleMs = 1000;
    long timeoutMs = 30000;
    int opt;
    while ((opt = getopt(argc, argv, "+s:t:h")) != -1) {
        switch (opt) {
        case 's': settleMs = std::strtol(optarg, nullptr, 10); break;
        case 't': timeoutMs = std::strtol(optarg, nullptr, 10); break;
        default: usage();
        }
    }
    if (optind >= argc || settleMs < 0 || timeoutMs <= 0)
        usage();
    char **command = argv + optind;

    int screenNo = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &screenNo);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "mapwait: cannot connect to X display '%s'\n",
                     std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
        return 3;
    }
    auto it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNo; ++i)
        xcb_screen_next(&it);
    const xcb_window_t root = it.data->root;
    const xcb_atom_t pidAtom = internAtom(c, "_NET_WM_PID");

    // The selection must be in force before the command starts, otherwise
    // a fast program could create its window unseen.
    const uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    if (auto *err = xcb_request_check(
            c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &rootMask))) {
        std::fprintf(stderr, "mapwait: cannot watch the root window (X error %d)\n", err->error_code);
        return 3;
    }

    if (pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) < 0)
        return 3;
    struct sigaction sa{};
    sa.sa_handler = onSignal;
    sa.sa_flags = SA_NOCLDSTOP;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGCHLD, SIGINT, SIGTERM, SIGHUP})
        sigaction(sig, &sa, nullptr);

    int execPipe[2];
    if (pipe2(execPipe, O_CLOEXEC) < 0)
        return 3;

    const pid_t parent = getpid();
    g_child = fork();
    if (g_child < 0) {
        std::perror("mapwait: fork");
        return 4;
    }
    if (g_child == 0) {
        setpgid(0, 0);
        // Nobody else would clean up after the command if we die first.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(127);
        close(xcb_get_file_descriptor(c));
        dup2(STDERR_FILENO, STDOUT_FILENO);
        const int64_t t0 = nowUs();
        [[maybe_unused]] auto n = write(execPipe[1], &t0, sizeof t0);
        execvp(command[0], command);
        const int e = errno;
        n = write(execPipe[1], &e, sizeof e);
        _exit(127);
    }
    // Also set here: whichever of the two runs first wins the race.
    setpgid(g_child, g_child);
    close(execPipe[1]);

    int64_t t0 = 0;
    if (read(execPipe[0], &t0, sizeof t0) != sizeof t0) {
        std::fprintf(stderr, "mapwait: child failed before exec\n");
        finish(4);
    }
    int execErrno = 0;
    ssize_t got;
    while ((got = read(execPipe[0], &execErrno, sizeof execErrno)) < 0 && errno == EINTR) {
    }
    close(execPipe[0]);
    if (got > 0) {
        std::fprintf(stderr, "mapwait: cannot run %s: %s\n", command[0], std::strerror(execErrno));
        finish(4);
    }

    Watcher watcher(c, root, pidAtom);
    const int64_t deadline = t0 + timeoutMs * 1000;
    std::optional<pid_t> winPid;
    int64_t tMapped = 0;
    while (!winPid) {
        while (xcb_generic_event_t *ev = xcb_poll_for_event(c)) {
            winPid = watcher.handle(ev);
            std::free(ev);
            if (winPid) {
                tMapped = nowUs();
                break;
            }
        }
        if (winPid)
            break;
        if (xcb_connection_has_error(c)) {
            std::fprintf(stderr, "mapwait: lost the X connection\n");
            finish(3);
        }
        xcb_flush(c);
        if (g_stop)
            finish(7);
        if (childGone())
            finish(5);
        const int64_t left = deadline - nowUs();
        if (left <= 0) {
            std::fprintf(stderr, "mapwait: no window mapped within %ld ms\n", timeoutMs);
            finish(6);
        }
        pollfd fds[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {g_wake[0], POLLIN, 0}};
        poll(fds, 2, int((left + 999) / 1000));
        char buf[64];
        while (read(g_wake[0], buf, sizeof buf) > 0) {
        }
    }

    // Peak memory right at mapping misses work a program does just after
    // showing itself, so give it a moment first.
    sleepMs(settleMs);
    const long hwm = readVmHwmKb(*winPid);
    if (hwm < 0) {
        std::fprintf(stderr, "mapwait: cannot read VmHWM of pid %d\n", int(*winPid));
        finish(8);
    }
    std::printf("mapped_us=%lld vmhwm_kb=%ld pid=%d\n", static_cast<long long>(tMapped - t0), hwm,
                int(*winPid));
    std::fflush(stdout);
    xcb_disconnect(c);
    finish(0);
}
