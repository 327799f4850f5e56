#pragma once

#include <QLockFile>

#include <chrono>
#include <functional>

namespace huemark {

// Who a lock file that someone else holds names, as QLockFile reads it.
enum class LockHolder {
    ThisMachine,  // a process here, which Qt itself asks after
    OtherMachine, // a process of another machine that shares the folder
    Nobody,       // no name that can be read
};

struct LockPatience
{
    // How long to wait for the holder to let go.
    std::chrono::milliseconds forHolder{0};
    // How long a lock may name nobody. Its maker writes its name right after
    // making the file, so one that names nobody for longer than that moment
    // was left by a crash or a hand.
    std::chrono::milliseconds forName{0};
};

// Takes the lock as QLockFile does, a live holder never stale and a dead one
// on this machine taken over at once. The two kinds of lock Qt never judges
// are judged by abandoned: one of another machine as soon as it is seen, and
// one that has named nobody for all of patience.forName (never before). A
// lock it calls debris is removed and taken. False, with the lock's error()
// saying why, when the lock could not be had in time.
bool takeLock(QLockFile &lock, LockPatience patience, const std::function<bool(LockHolder)> &abandoned);

LockHolder lockHolder(const QLockFile &lock);

} // namespace huemark
