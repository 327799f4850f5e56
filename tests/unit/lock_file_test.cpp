/*
 * Tries takeLock on real lock files in a temporary directory, with the files held by a QLockFile
 * of the test or written by hand. The fixture's take() passes a callback that records each holder
 * it is asked about and gives a fixed verdict, so a test can check both whether the lock was taken
 * and who was judged on the way.
 */
#include "platform/lock_file.h"

#include "support/qt_printers.h"

#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include <future>
#include <vector>

#include <gtest/gtest.h>

namespace huemark {
namespace {

using namespace std::chrono_literals;

class LockFileTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    void write(const QByteArray &content)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    // Takes the lock, noting whom it was asked to judge.
    bool take(LockPatience patience, bool debris)
    {
        QLockFile lock(path);
        const bool taken = takeLock(lock, patience, [&](LockHolder holder) {
            judged.push_back(holder);
            return debris;
        });
        // Let go at once, so that a successful call leaves no lock behind for the next one in the
        // same test.
        if (taken)
            lock.unlock();
        return taken;
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("some.lock"));
    std::vector<LockHolder> judged;
};

TEST_F(LockFileTest, ALiveHolderHereIsWaitedForAndNeverJudged)
{
    QLockFile holder(path);
    ASSERT_TRUE(holder.tryLock(0));
    // The verdict offered is debris, so only the rule that a living holder is not judged keeps the
    // lock from being taken.
    EXPECT_FALSE(take({100ms, 100ms}, true));
    EXPECT_TRUE(judged.empty());

    auto released = std::async(std::launch::async, [&] {
        QThread::msleep(100);
        holder.unlock();
    });
    EXPECT_TRUE(take({3000ms, 0ms}, false)) << "not taken once its holder let go";
}

TEST_F(LockFileTest, ALockOfAnotherMachineIsJudgedAtOnce)
{
    // QLockFile writes process id, application name and host name on a line each. A prefix to the
    // real host name makes it differ from this machine's wherever the test runs.
    write("4242\nhuemark\nanother-machine-" + QSysInfo::machineHostName().toUtf8() + "\n");
    EXPECT_FALSE(take({0ms, 1000ms}, false));
    EXPECT_EQ(judged, std::vector<LockHolder>{LockHolder::OtherMachine});
    EXPECT_TRUE(QFile::exists(path)) << "kept when it is no debris";

    judged.clear();
    EXPECT_TRUE(take({0ms, 1000ms}, true));
    EXPECT_EQ(judged, std::vector<LockHolder>{LockHolder::OtherMachine});
}

TEST_F(LockFileTest, ALockThatNamesNobodyIsJudgedOnlyOnceItsMakerHasHadTimeToNameItself)
{
    write("not a lock\x01\x02");
    EXPECT_FALSE(take({0ms, 300ms}, false));
    EXPECT_EQ(judged, std::vector<LockHolder>{LockHolder::Nobody});
    EXPECT_TRUE(QFile::exists(path));

    judged.clear();
    EXPECT_TRUE(take({0ms, 300ms}, true));
    EXPECT_EQ(judged, std::vector<LockHolder>{LockHolder::Nobody});
}

// A copy that has just made its lock writes its name into it a moment
// later: a lock that names nobody at first is nobody's debris then.
TEST_F(LockFileTest, AFreshLockThatGetsItsNameInTimeIsRespected)
{
    QLockFile holder(path);
    ASSERT_TRUE(holder.tryLock(0));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray name = file.readAll();
    file.close();
    // Empties the file in place while the holder keeps its lock, which is the state between making
    // a lock and naming it.
    write(QByteArray());

    auto named = std::async(std::launch::async, [&] {
        // The name comes after 150 ms, well within the 5000 ms allowed below.
        QThread::msleep(150);
        write(name);
    });
    EXPECT_FALSE(take({0ms, 5000ms}, true));
    EXPECT_TRUE(judged.empty()) << "judged before its maker had time to name itself";
    // Waits for the writing thread, so that the whole name is there before it is read again.
    named.get();
    EXPECT_EQ(lockHolder(holder), LockHolder::ThisMachine);
}

} // namespace
} // namespace huemark
