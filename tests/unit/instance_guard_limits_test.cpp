// The single-copy guard where its folder, its lock or its process are not
// as they should be: no usable runtime folder, a lock of another machine,
// callers that never finish, and a process out of file descriptors.

#include "app/instance_guard.h"

#include "support/scoped_variable.h"
#include "support/unprivileged.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtCore/qtestsupport_core.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <future>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace huemark {
namespace {

using Claim = InstanceGuard::Claim;
using testing::ScopedVariable;

// Polls without blocking while this thread's event loop runs, because a guard living here answers
// from that loop. False means the time ran out; the result stays in the future for the caller's
// get().
template <typename T>
bool finishes(std::future<T> &work, int timeoutMs = 15000)
{
    return QTest::qWaitFor([&] { return work.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                           timeoutMs);
}

// lstat() does not follow links, so a link gives its own mode; 0 means that nothing could be read
// at the path.
mode_t modeOf(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

// 077 masks the rights of group and others: 0700 leaves 0 and passes, 0755 leaves 055 and fails. A
// link fails as well, even one that leads to a private folder.
bool isPrivateFolderOfThisUser(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

class PrivateFolderTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so no test builds paths on an invalid
    // folder.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // The fallback folder's name carries the effective user id, huemark-1000 for user 1000, and
    // lies in the folder given to choose() as its second argument.
    QString own() const { return dir.filePath(QStringLiteral("huemark-%1").arg(::geteuid())); }

    QTemporaryDir dir;
};

TEST_F(PrivateFolderTest, AUsableRuntimeFolderIsTheOne)
{
    const QString runtime = dir.filePath(QStringLiteral("run"));
    ASSERT_EQ(::mkdir(QFile::encodeName(runtime).constData(), 0700), 0);
    const auto choice = PrivateFolder::choose(runtime, dir.path());
    EXPECT_EQ(choice.folder, runtime);
    EXPECT_TRUE(choice.problem.isEmpty()) << choice.problem.toStdString();
}

TEST_F(PrivateFolderTest, AMissingRuntimeFolderIsMadePrivate)
{
    const QString runtime = dir.filePath(QStringLiteral("run"));
    EXPECT_EQ(PrivateFolder::choose(runtime, dir.path()).folder, runtime);
    EXPECT_TRUE(isPrivateFolderOfThisUser(runtime));
}

struct UnusableRuntime
{
    const char *name;
    const char *runtime; // relative to the test's folder when it starts with '@'
    mode_t mode;         // of a folder made there, when not 0
};

class UnusableRuntimeTest : public PrivateFolderTest, public ::testing::WithParamInterface<UnusableRuntime>
{
};

TEST_P(UnusableRuntimeTest, GivesAPrivateFolderOfTheProgramsOwnAndSaysWhy)
{
    QString runtime = QString::fromLatin1(GetParam().runtime);
    if (runtime.startsWith(u'@')) {
        runtime = dir.filePath(runtime.mid(1));
        // After '@' a mode asks for a folder with just that mode, and 0 for a plain file in the
        // folder's place.
        if (GetParam().mode) {
            ASSERT_EQ(::mkdir(QFile::encodeName(runtime).constData(), 0700), 0);
            // The umask may take bits away from mkdir()'s mode, so chmod() sets the exact one;
            // under a umask of 077 the 0755 case would otherwise turn out private and be accepted.
            ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), GetParam().mode), 0);
        } else {
            QFile file(runtime);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    // Falling back still succeeds, so folder and problem are both filled: the caller can go on and
    // also report why.
    const auto choice = PrivateFolder::choose(runtime, dir.path());
    EXPECT_EQ(choice.folder, own());
    EXPECT_TRUE(isPrivateFolderOfThisUser(own()));
    EXPECT_FALSE(choice.problem.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Table, UnusableRuntimeTest,
                         ::testing::Values(UnusableRuntime{"Unset", "", 0}, UnusableRuntime{"Relative", "run/user/1000", 0},
                                           UnusableRuntime{"OpenToOthers", "@open", 0755},
                                           UnusableRuntime{"AFile", "@file", 0}),
                         [](const auto &info) { return std::string(info.param.name); });

// The program's own folder is tightened from 0755 to 0700, whereas a runtime folder with the same
// mode is passed over. The empty runtime path leads straight to the own folder.
TEST_F(PrivateFolderTest, TheProgramsOwnFolderIsClosedWhenItIsOpen)
{
    ASSERT_EQ(::mkdir(QFile::encodeName(own()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(own()).constData(), 0755), 0);
    EXPECT_EQ(PrivateFolder::choose(QString(), dir.path()).folder, own());
    EXPECT_EQ(modeOf(own()) & 0777, mode_t(0700));
}

TEST_F(PrivateFolderTest, WhatSomeoneElsePutInItsPlaceIsNeverUsed)
{
    // A link to a folder of this user's, and a file.
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    ASSERT_EQ(::mkdir(QFile::encodeName(elsewhere).constData(), 0700), 0);
    ASSERT_TRUE(QFile::link(elsewhere, own()));
    // The link's target is private and belongs to this user, so only a look at the link itself can
    // turn it down.
    EXPECT_TRUE(PrivateFolder::choose(QString(), dir.path()).folder.isEmpty());
    // Removes the link and not its target, which frees the name for the plain file.
    ASSERT_TRUE(QFile::remove(own()));
    QFile file(own());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_TRUE(PrivateFolder::choose(QString(), dir.path()).folder.isEmpty());
}

TEST_F(PrivateFolderTest, AFolderOfAnotherUserInItsPlaceIsNeverUsed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make a folder of another user's";
    // The child runs as "nobody"; root's folder waits under its name.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    // The folder has mode 0700 but belongs to root, so its mode alone would pass and only the
    // owner gives it away. The outer folder was opened to 0755 to let the child look inside.
    const QString squatted = dir.filePath(QStringLiteral("huemark-65534"));
    ASSERT_EQ(::mkdir(QFile::encodeName(squatted).constData(), 0700), 0);
    const QString folder = dir.path();
    // The child's verdict comes back as a number: 0 only if no folder was chosen and the reason
    // speaks of another user.
    const int result = testing::runUnprivileged([folder] {
        const auto choice = PrivateFolder::choose(QString(), folder);
        return choice.folder.isEmpty() && choice.problem.contains(QStringLiteral("another user")) ? 0 : 1;
    });
    EXPECT_EQ(result, 0);
}

TEST_F(PrivateFolderTest, TheDefaultIsNeverARelativePath)
{
    ScopedVariable runtime("XDG_RUNTIME_DIR", "relative/run");
    ScopedVariable temporary("TMPDIR", QFile::encodeName(dir.path()));
    const QString folder = InstanceGuard::defaultFolder();
    EXPECT_TRUE(QDir::isAbsolutePath(folder)) << folder.toStdString();
    EXPECT_TRUE(isPrivateFolderOfThisUser(folder)) << folder.toStdString();
    // Using the relative value would have left this folder in the current directory.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("relative")));
}

TEST_F(PrivateFolderTest, AGuardWithoutAFolderRunsUnguardedAndMakesNothing)
{
    const QString before = QDir::currentPath();
    // Anything made through an empty or relative path would land in the current folder, so that is
    // moved to an empty one which can be checked afterwards.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    for (const QString &folder : {QString(), QStringLiteral("relative")}) {
        InstanceGuard guard(folder, QStringLiteral("_0"));
        EXPECT_EQ(guard.claim(), Claim::Unguarded);
    }
    // The current folder belongs to the whole process, so it is put back before the test's folder
    // is removed.
    QDir::setCurrent(before);
    EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

class GuardTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // requestActivation() needs no claim() first; folder and session key are enough to find the
    // socket. It blocks its own thread while this one serves, and get() waits for it to end before
    // the second guard goes out of scope.
    bool activateFromAnotherThread()
    {
        InstanceGuard second(dir.path(), QStringLiteral("_0"));
        auto asked = std::async(std::launch::async, [&] { return second.requestActivation(); });
        EXPECT_TRUE(finishes(asked));
        return asked.get();
    }

    // Follows the lines of a QLockFile: process id, program, host name. The prefix keeps the host
    // from ever equalling this one, and a process id of another host cannot be looked up here, so
    // the socket has to decide.
    void writeForeignLock()
    {
        QFile lock(dir.filePath(QStringLiteral("huemark-_0.lock")));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write("4242\nhuemark\nanother-machine-" + QSysInfo::machineHostName().toUtf8() + "\n");
    }

    QTemporaryDir dir;
};

TEST_F(GuardTest, ALockOfAnotherMachineWithNobodyAnsweringIsTakenOver)
{
    writeForeignLock();
    InstanceGuard guard(dir.path(), QStringLiteral("_0"));
    ASSERT_EQ(guard.claim(), Claim::First);
    QSignalSpy activations(&guard, &InstanceGuard::activationRequested);
    // Shows that the guard took over the listening too, not just the lock.
    EXPECT_TRUE(activateFromAnotherThread());
    EXPECT_EQ(activations.count(), 1);
}

TEST_F(GuardTest, ALockOfAnotherMachineWithACopyAnsweringTurnsAway)
{
    writeForeignLock();
    // A bare server that never replies: being reachable is enough to count as a running copy.
    QLocalServer running;
    ASSERT_TRUE(running.listen(dir.filePath(QStringLiteral("huemark-_0.socket"))));
    InstanceGuard guard(dir.path(), QStringLiteral("_0"));
    auto claimed = std::async(std::launch::async, [&] { return guard.claim(); });
    ASSERT_TRUE(finishes(claimed));
    EXPECT_EQ(claimed.get(), Claim::AlreadyRunning);
}

TEST_F(GuardTest, CallersThatNeverFinishAreKeptFewAndTheRequestStillGetsThrough)
{
    InstanceGuard first(dir.path(), QStringLiteral("_0"));
    ASSERT_EQ(first.claim(), Claim::First);
    QSignalSpy activations(&first, &InstanceGuard::activationRequested);

    // The connections the running copy holds open.
    const auto served = [&] { return first.openConnections(); };
    // Keeps the sockets alive to the end, so the callers stay connected until the running copy
    // drops them.
    std::vector<std::unique_ptr<QLocalSocket>> silent;
    int mostServed = 0;
    for (int i = 0; i < 40; ++i) {
        silent.push_back(std::make_unique<QLocalSocket>());
        silent.back()->connectToServer(first.socketPath());
        // Lets the running copy take each caller in turn. The peak is noted every time, since a
        // count at the end would miss a brief excess.
        QCoreApplication::processEvents();
        mostServed = std::max(mostServed, served());
    }
    QTest::qWait(100);
    mostServed = std::max(mostServed, served());
    EXPECT_LE(mostServed, InstanceGuard::MostConnections);

    EXPECT_TRUE(activateFromAnotherThread());
    EXPECT_EQ(activations.count(), 1);
}

// Open descriptors of this process.
int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

TEST_F(GuardTest, RunningOutOfFileDescriptorsNeverStopsTheListening)
{
    InstanceGuard first(dir.path(), QStringLiteral("_0"));
    ASSERT_EQ(first.claim(), Claim::First);
    QSignalSpy activations(&first, &InstanceGuard::activationRequested);

    struct rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    struct rlimit tight = before;
    // The lowered limit lets the loop below use up the descriptors after a few dozen opens instead
    // of possibly many thousands.
    tight.rlim_cur = rlim_t(openDescriptors() + 32);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    std::vector<int> fillers;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
        fillers.push_back(fd);
    // One descriptor left, for a caller's end of the connection.
    ::close(fillers.back());
    // socket() reuses the number just closed; left in the list, it would be closed again below and
    // cut off the caller.
    fillers.pop_back();
    const int caller = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    struct sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(first.socketPath());
    // The extra byte is the terminating zero that QByteArray keeps behind its data. Path and zero
    // together have to fit into sun_path.
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()) + 1);
    // The kernel queues the connection on the listening socket, so connect() succeeds before the
    // running copy has accepted it. The result is kept and checked only after the clean-up.
    const bool connected = caller >= 0 && ::connect(caller, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    // The running copy finds a caller and has no descriptor to take it.
    QTest::qWait(200);
    // Descriptors and limit are restored before the first check, because a failing ASSERT would
    // leave the test and pass the shortage on to the tests after it.
    for (const int fd : fillers)
        ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &before);
    ASSERT_TRUE(connected);
    char byte = 0;
    // A read of 0 bytes is the end of the stream: the connection was closed without a reply. An
    // error would give -1.
    EXPECT_EQ(::read(caller, &byte, 1), 0) << "the caller was not hung up on";
    ::close(caller);

    EXPECT_TRUE(activateFromAnotherThread()) << "the running copy stopped listening";
    EXPECT_EQ(activations.count(), 1);
}

} // namespace
} // namespace huemark
