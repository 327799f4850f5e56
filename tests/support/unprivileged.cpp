/*
 * Forks a child that gives up root's rights, runs a function there and passes its result back as
 * the exit status, which the parent waits for or polls.
 */
#include "support/unprivileged.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace huemark::testing {

pid_t startUnprivileged(const std::function<int()> &body)
{
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    if (::geteuid() == 0) {
        constexpr uid_t Nobody = 65534;
        // The groups must go first: after setuid the process may no longer change them.
        if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
            ::_exit(125);
    }
    ::_exit(body());
}

bool exitedWith(pid_t child, int *exitCode)
{
    int status = 0;
    // WNOHANG gives 0 while the child runs; exitCode then stays untouched.
    if (::waitpid(child, &status, WNOHANG) != child)
        return false;
    *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

int runUnprivileged(const std::function<int()> &body)
{
    const pid_t child = startUnprivileged(body);
    if (child < 0)
        return -1;
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace huemark::testing
