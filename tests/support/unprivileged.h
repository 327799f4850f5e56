#pragma once

#include <sys/types.h>

#include <functional>

namespace huemark::testing {

// Runs body in a child process as an unprivileged user and returns its exit
// code (-1 when it did not exit normally). Root reads and writes whatever it
// likes, so a child of root drops to "nobody" first; any other user's child
// stays that user.
int runUnprivileged(const std::function<int()> &body);

// The same without waiting, for a parent that must keep its event loop
// going; exitedWith() polls the child.
pid_t startUnprivileged(const std::function<int()> &body);
bool exitedWith(pid_t child, int *exitCode);

} // namespace huemark::testing
