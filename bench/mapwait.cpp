// mapwait: start a command, wait for its first top-level window to become
// viewable, then report the delay and the process's peak memory, and with
// -i how much processor time it takes while it sits idle.
//
//   mapwait [-s SETTLE_MS] [-t TIMEOUT_MS] [-i IDLE_MS] [-e END_MS] -- COMMAND [ARG...]
//
// On success prints one line on stdout and exits 0:
//   mapped_us=N vmhwm_kb=N pid=N
// and with -i, on the same line:
//   idle_ms=N idle_cpu_us=N idle_ticks=N idle_switches=N
// The idle time starts after the settle and after VmHWM has been read.
// With -e the command is ended with SIGUSR1 and given END_MS to go before
// SIGKILL, so that a tool it runs under (valgrind) can write its report.
// The command's own stdout and stderr both go to our stderr, so that the
// report line stays clean.
//
// Exit codes: 2 usage, 3 X connection, 4 exec failed, 5 command exited
// early, 6 timeout, 7 interrupted, 8 could not read /proc.

#include "x_session.h"

using namespace bench;

namespace {

[[noreturn]] void usage()
{
    std::fprintf(stderr, "usage: mapwait [-s SETTLE_MS] [-t TIMEOUT_MS] [-i IDLE_MS] [-e END_MS] -- COMMAND [ARG...]\n");
    std::exit(ExitUsage);
}

} // namespace

int main(int argc, char **argv)
{
    g_tool = "mapwait";
    long settleMs = 1000;
    long timeoutMs = 30000;
    long idleMs = 0;
    int opt;
    while ((opt = getopt(argc, argv, "+s:t:i:e:h")) != -1) {
        switch (opt) {
        case 's': settleMs = std::strtol(optarg, nullptr, 10); break;
        case 't': timeoutMs = std::strtol(optarg, nullptr, 10); break;
        case 'i': idleMs = std::strtol(optarg, nullptr, 10); break;
        case 'e': g_gentleMs = std::strtol(optarg, nullptr, 10); break;
        default: usage();
        }
    }
    if (optind >= argc || settleMs < 0 || timeoutMs <= 0 || idleMs < 0 || g_gentleMs < 0)
        usage();
    char **command = argv + optind;

    auto [c, root] = connectX();
    Watcher watcher(c, root);
    installSignals();
    const int64_t t0 = startCommand(c, command);

    std::optional<Found> window;
    int64_t tMapped = 0;
    pumpUntil(c, t0 + timeoutMs * 1000, "before mapping a window", [&](const xcb_generic_event_t *ev) {
        if (watcher.handle(ev) && (window = watcher.viewable())) {
            tMapped = nowUs();
            return true;
        }
        return false;
    });

    // Peak memory right at mapping misses work a program does just after
    // showing itself, so give it a moment first.
    sleepMs(settleMs);
    const long hwm = readVmHwmKb(window->pid);
    if (hwm < 0)
        fail(ExitProc, "cannot read VmHWM of pid %d", int(window->pid));
    std::printf("mapped_us=%lld vmhwm_kb=%ld pid=%d", static_cast<long long>(tMapped - t0), hwm, int(window->pid));
    if (idleMs > 0) {
        const CpuSample before = cpuOrFail(window->pid);
        sleepMs(idleMs);
        const CpuSample after = cpuOrFail(window->pid);
        if (childGone("while idle"))
            finish(ExitEarly);
        std::printf(" idle_ms=%ld %s", idleMs, cpuFields("idle_", before, after).c_str());
    }
    std::printf("\n");
    std::fflush(stdout);
    xcb_disconnect(c);
    finish(ExitOk);
}
