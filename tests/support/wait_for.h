#pragma once

#include <QDeadlineTimer>
#include <QThread>

#include <functional>

// For the tests that drive a program from outside: every wait is on a
// condition, polled, with a generous limit for slow machines.
namespace huemark::testing {

constexpr int Patience = 20000;

inline bool waitFor(const std::function<bool()> &condition, int timeoutMs = Patience)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

} // namespace huemark::testing
