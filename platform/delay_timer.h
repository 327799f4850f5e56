#pragma once

#include <chrono>
#include <functional>

class QObject;

namespace huemark {

// Runs a callback once after a delay, without blocking and on a monotonic
// clock, so a change of the wall clock neither shortens nor stretches it.
// The callback runs only if its context still exists then.
class DelayTimer
{
public:
    virtual ~DelayTimer() = default;
    virtual void start(std::chrono::milliseconds delay, const QObject *context, std::function<void()> callback) = 0;
};

// Qt's timers, which run on the monotonic clock.
class QtDelayTimer final : public DelayTimer
{
public:
    void start(std::chrono::milliseconds delay, const QObject *context, std::function<void()> callback) override;
};

} // namespace huemark
