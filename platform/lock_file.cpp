/*
 * Polls without blocking, every 20 ms, and sorts the holder afresh after each failure, since it
 * may change between tries. An error other than a held lock ends the wait at once.
 */
#include "platform/lock_file.h"

#include <QDeadlineTimer>
#include <QSysInfo>
#include <QThread>

#include <optional>

namespace huemark {

LockHolder lockHolder(const QLockFile &lock)
{
    qint64 pid = 0;
    QString host, application;
    if (!lock.getLockInfo(&pid, &host, &application))
        return LockHolder::Nobody;
    return !host.isEmpty() && host != QSysInfo::machineHostName() ? LockHolder::OtherMachine : LockHolder::ThisMachine;
}

bool takeLock(QLockFile &lock, LockPatience patience, const std::function<bool(LockHolder)> &abandoned)
{
    // Zero turns off staleness by age, so a live holder never loses a lock it keeps for long.
    lock.setStaleLockTime(0);
    const QDeadlineTimer forHolder(patience.forHolder);
    // Since the lock was first seen naming nobody.
    std::optional<QDeadlineTimer> forName;
    for (;;) {
        if (lock.tryLock(0))
            return true;
        if (lock.error() != QLockFile::LockFailedError)
            return false;
        const LockHolder holder = lockHolder(lock);
        if (holder != LockHolder::Nobody)
            forName.reset();
        else if (!forName)
            forName.emplace(patience.forName);
        const bool stillNaming = forName && !forName->hasExpired();
        const bool judged = holder == LockHolder::OtherMachine || (holder == LockHolder::Nobody && !stillNaming);
        if (judged && abandoned(holder)) {
            lock.removeStaleLockFile();
            if (lock.tryLock(0))
                return true;
        }
        // A nameless lock gets its whole forName even past forHolder: with 0 and 500 ms it is
        // retried for about 500 ms, while a live holder here fails on the first pass.
        if (forHolder.hasExpired() && !stillNaming)
            return false;
        QThread::msleep(20);
    }
}

} // namespace huemark
