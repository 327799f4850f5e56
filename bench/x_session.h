// What mapwait and dialogwait share: starting a command in a process group
// of its own, watching its top-level windows through X events, and reading
// its memory and processor time from /proc.
//
// Header only and for these two tools alone, which each have one main().

#pragma once

#include <xcb/xcb.h>

#include <cerrno>
#include <cstdarg>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <map>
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

namespace bench {

// Exit codes of both tools.
enum Exit : int {
    ExitOk = 0,
    ExitUsage = 2,
    ExitX = 3,
    ExitExec = 4,
    ExitEarly = 5,
    ExitTimeout = 6,
    ExitInterrupted = 7,
    ExitProc = 8,
    ExitHelper = 9,
};

inline int g_wake[2] = {-1, -1};
inline volatile sig_atomic_t g_stop = 0;
inline pid_t g_child = -1;
inline const char *g_tool = "bench";
// End the command with SIGUSR1 and give it this long to go before SIGKILL:
// valgrind writes its counts only when the program ends of its own accord
// or of a signal it may catch. None of the programs measured handles
// SIGUSR1, so each ends of it at once, as a kill ends it; SIGTERM would let
// Huemark end as its Exit does (settings saved, the clipboard handed over),
// which is no part of its start.
inline long g_gentleMs = 0;

inline void onSignal(int sig)
{
    if (sig != SIGCHLD)
        g_stop = sig;
    const int saved = errno;
    // A full pipe already guarantees a wake-up, so a failed write is fine.
    [[maybe_unused]] auto n = write(g_wake[1], "x", 1);
    errno = saved;
}

inline int64_t nowUs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

[[noreturn]] inline void finish(int code)
{
    if (g_child > 0 && g_gentleMs > 0) {
        kill(-g_child, SIGUSR1);
        for (long waited = 0; waited < g_gentleMs; waited += 10) {
            if (waitpid(g_child, nullptr, WNOHANG) == g_child) {
                // Its helpers may still be there.
                kill(-g_child, SIGKILL);
                g_child = -1;
                break;
            }
            timespec tick{0, 10 * 1000000L};
            nanosleep(&tick, nullptr);
        }
    }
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

[[noreturn]] inline void fail(int code, const char *format, ...) __attribute__((format(printf, 2, 3)));
inline void fail(int code, const char *format, ...)
{
    std::fprintf(stderr, "%s: ", g_tool);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    finish(code);
}

inline void installSignals()
{
    if (pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) < 0)
        std::exit(ExitX);
    struct sigaction sa{};
    sa.sa_handler = onSignal;
    sa.sa_flags = SA_NOCLDSTOP;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGCHLD, SIGINT, SIGTERM, SIGHUP})
        sigaction(sig, &sa, nullptr);
}

// True, once, when the command has ended.
inline bool childGone(const char *when)
{
    int status = 0;
    const pid_t r = waitpid(g_child, &status, WNOHANG);
    if (r == g_child) {
        if (WIFEXITED(status))
            std::fprintf(stderr, "%s: command exited with status %d %s\n", g_tool, WEXITSTATUS(status), when);
        else if (WIFSIGNALED(status))
            std::fprintf(stderr, "%s: command killed by signal %d %s\n", g_tool, WTERMSIG(status), when);
        g_child = -1;
        return true;
    }
    return false;
}

inline void sleepMs(long ms)
{
    timespec left{ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&left, &left) < 0 && errno == EINTR) {
        if (g_stop)
            finish(ExitInterrupted);
    }
}

// --- /proc ---------------------------------------------------------------------

// The fields of /proc/PID/stat after the command name, which may itself
// contain ") ", so they are read after the last one. Empty if unreadable.
inline std::vector<std::string> statFields(const std::string &path)
{
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line))
        return {};
    const auto close = line.rfind(')');
    if (close == std::string::npos)
        return {};
    std::istringstream rest(line.substr(close + 1));
    std::vector<std::string> fields;
    for (std::string field; rest >> field;)
        fields.push_back(field);
    return fields;
}

inline std::optional<pid_t> processGroupOf(pid_t pid)
{
    const auto fields = statFields("/proc/" + std::to_string(pid) + "/stat");
    // state, ppid, pgrp: fields 3 to 5 of the whole line.
    if (fields.size() < 3)
        return std::nullopt;
    return pid_t(std::stol(fields[2]));
}

inline long readVmHwmKb(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// Processor time of a whole process, three ways.
struct CpuSample
{
    // utime + stime of /proc/PID/stat, in clock ticks: every thread, also
    // those that have ended, but only as fine as the tick.
    long long ticks = 0;
    struct Thread
    {
        // The first field of /proc/PID/task/TID/schedstat: time on a
        // processor, in nanoseconds.
        long long runNs = 0;
        // Voluntary and forced context switches: a thread that sleeps until
        // something happens hardly has any.
        long long switches = 0;
    };
    // By thread id. A thread that ends takes its counts with it.
    std::map<long, Thread> threads;
};

inline std::optional<CpuSample> readCpu(pid_t pid)
{
    const std::string base = "/proc/" + std::to_string(pid);
    const auto fields = statFields(base + "/stat");
    // utime and stime are fields 14 and 15 of the whole line.
    if (fields.size() < 13)
        return std::nullopt;
    CpuSample sample;
    sample.ticks = std::stoll(fields[11]) + std::stoll(fields[12]);
    DIR *tasks = opendir((base + "/task").c_str());
    if (!tasks)
        return std::nullopt;
    while (dirent *entry = readdir(tasks)) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string task = base + "/task/" + entry->d_name;
        CpuSample::Thread thread;
        std::ifstream sched(task + "/schedstat");
        if (!(sched >> thread.runNs))
            continue; // ended meanwhile
        std::ifstream status(task + "/status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                thread.switches += std::strtoll(line.c_str() + line.find(':') + 1, nullptr, 10);
        }
        sample.threads[std::strtol(entry->d_name, nullptr, 10)] = thread;
    }
    closedir(tasks);
    return sample;
}

inline CpuSample cpuOrFail(pid_t pid)
{
    const auto sample = readCpu(pid);
    if (!sample)
        fail(ExitProc, "cannot read the processor time of pid %d", int(pid));
    return *sample;
}

// "cpu_us=.. ticks=.. switches=.." of what happened between two samples:
// for nanoseconds and switches, what the threads still there at the end
// did since the first sample, or since they started. (A sum over whichever
// threads each sample found would go down when one ends.)
inline std::string cpuFields(const char *prefix, const CpuSample &from, const CpuSample &to)
{
    long long runNs = 0;
    long long switches = 0;
    for (const auto &[tid, thread] : to.threads) {
        const auto before = from.threads.find(tid);
        const CpuSample::Thread start = before == from.threads.end() ? CpuSample::Thread{} : before->second;
        runNs += thread.runNs - start.runNs;
        switches += thread.switches - start.switches;
    }
    char text[200];
    std::snprintf(text, sizeof text, "%scpu_us=%lld %sticks=%lld %sswitches=%lld", prefix, runNs / 1000, prefix,
                  to.ticks - from.ticks, prefix, switches);
    return text;
}

// --- X -------------------------------------------------------------------------

inline xcb_atom_t internAtom(xcb_connection_t *c, const char *name)
{
    auto *reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

inline bool isViewable(xcb_connection_t *c, xcb_window_t window)
{
    auto *attr = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    const bool viewable = attr && attr->map_state == XCB_MAP_STATE_VIEWABLE
                          && attr->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT && !attr->override_redirect;
    std::free(attr);
    return viewable;
}

// A top-level window found viewable, and the process it belongs to.
struct Found
{
    xcb_window_t window;
    pid_t pid;
};

// Keeps track of every top-level window created after it started, and
// tells which of them belong to the command (by _NET_WM_PID, in the
// command's process group) and are viewable.
class Watcher
{
public:
    // Also selected on every window the watcher tracks.
    static constexpr uint32_t BaseMask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;

    Watcher(xcb_connection_t *c, xcb_window_t root) : m_c(c), m_root(root), m_pidAtom(internAtom(c, "_NET_WM_PID"))
    {
        // The selection must be in force before the command starts,
        // otherwise a fast program could create its window unseen.
        const uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        if (auto *err = xcb_request_check(
                c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &rootMask))) {
            std::fprintf(stderr, "%s: cannot watch the root window (X error %d)\n", g_tool, err->error_code);
            std::exit(ExitX);
        }
    }

    // Takes note of an event. Returns true when it may have made a window
    // of the command viewable, or known to be the command's.
    bool handle(const xcb_generic_event_t *ev)
    {
        switch (ev->response_type & 0x7f) {
        case XCB_CREATE_NOTIFY: {
            const auto *e = reinterpret_cast<const xcb_create_notify_event_t *>(ev);
            if (e->parent == m_root && !e->override_redirect) {
                track(e->window);
                return true;
            }
            break;
        }
        case XCB_MAP_NOTIFY:
            // A frame being mapped makes the client inside it viewable, so
            // any map is a reason to look again.
            return true;
        case XCB_PROPERTY_NOTIFY: {
            const auto *e = reinterpret_cast<const xcb_property_notify_event_t *>(ev);
            if (e->atom == m_pidAtom) {
                for (auto &w : m_windows) {
                    if (w.id == e->window)
                        w.pid = 0;
                }
                return true;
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
        return false;
    }

    // The first viewable window of the command other than `except`.
    std::optional<Found> viewable(xcb_window_t except = XCB_WINDOW_NONE)
    {
        for (auto &w : m_windows) {
            if (w.id != except && owned(w) && isViewable(m_c, w.id))
                return Found{w.id, w.pid};
        }
        return std::nullopt;
    }

    // Selects events on a tracked window beyond the base ones.
    void selectMore(xcb_window_t window, uint32_t extra)
    {
        const uint32_t mask = BaseMask | extra;
        xcb_change_window_attributes(m_c, window, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_c);
    }

private:
    struct Tracked
    {
        xcb_window_t id = XCB_WINDOW_NONE;
        pid_t pid = 0; // 0 until _NET_WM_PID has been seen
        bool ours = false;
    };

    void track(xcb_window_t win)
    {
        // Selected on the window itself so its map and property changes
        // still reach us after the window manager reparents it.
        const uint32_t mask = BaseMask;
        xcb_change_window_attributes(m_c, win, XCB_CW_EVENT_MASK, &mask);
        m_windows.push_back({win});
    }

    bool owned(Tracked &w)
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
        return w.ours;
    }

    xcb_connection_t *m_c;
    xcb_window_t m_root;
    xcb_atom_t m_pidAtom;
    std::vector<Tracked> m_windows;
};

// Connects to $DISPLAY; returns the connection and the root window.
inline std::pair<xcb_connection_t *, xcb_window_t> connectX()
{
    int screenNo = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &screenNo);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "%s: cannot connect to X display '%s'\n", g_tool,
                     std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
        std::exit(ExitX);
    }
    auto it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNo; ++i)
        xcb_screen_next(&it);
    return {c, it.data->root};
}

// Starts the command in a process group of its own; returns the moment
// just before its exec.
inline int64_t startCommand(xcb_connection_t *c, char **command)
{
    int execPipe[2];
    if (pipe2(execPipe, O_CLOEXEC) < 0)
        std::exit(ExitX);
    const pid_t parent = getpid();
    g_child = fork();
    if (g_child < 0) {
        std::perror("fork");
        std::exit(ExitExec);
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
    if (read(execPipe[0], &t0, sizeof t0) != sizeof t0)
        fail(ExitExec, "child failed before exec");
    int execErrno = 0;
    ssize_t got;
    while ((got = read(execPipe[0], &execErrno, sizeof execErrno)) < 0 && errno == EINTR) {
    }
    close(execPipe[0]);
    if (got > 0)
        fail(ExitExec, "cannot run %s: %s", command[0], std::strerror(execErrno));
    return t0;
}

// Hands X events to `done` until it returns true; gives up at the deadline
// (CLOCK_MONOTONIC, microseconds) with `what` in the message, and when the
// command ends or we are told to stop.
inline void pumpUntil(xcb_connection_t *c, int64_t deadline, const char *what,
                      const std::function<bool(const xcb_generic_event_t *)> &done)
{
    for (;;) {
        while (xcb_generic_event_t *ev = xcb_poll_for_event(c)) {
            const bool finished = done(ev);
            std::free(ev);
            if (finished)
                return;
        }
        if (xcb_connection_has_error(c))
            fail(ExitX, "lost the X connection");
        xcb_flush(c);
        if (g_stop)
            finish(ExitInterrupted);
        if (childGone(what))
            finish(ExitEarly);
        const int64_t left = deadline - nowUs();
        if (left <= 0)
            fail(ExitTimeout, "timed out %s", what);
        pollfd fds[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {g_wake[0], POLLIN, 0}};
        poll(fds, 2, int((left + 999) / 1000));
        char buf[64];
        while (read(g_wake[0], buf, sizeof buf) > 0) {
        }
    }
}

} // namespace bench
