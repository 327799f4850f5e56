#include "platform/delay_timer.h"

#include <QTimer>

namespace huemark {

void QtDelayTimer::start(std::chrono::milliseconds delay, const QObject *context, std::function<void()> callback)
{
    // A coarse timer may fire up to 5 % early; the delay is a promise.
    QTimer::singleShot(delay, Qt::PreciseTimer, context, std::move(callback));
}

} // namespace huemark
