#include "app/instance_guard.h"

#include "support/qt_printers.h"
#include "support/unprivileged.h"

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtCore/qtestsupport_core.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <future>
#include <vector>

namespace huemark {
namespace {

using Claim = InstanceGuard::Claim;

// Keeps this thread's event loop going (the running copy answers from it)
// until work on another thread is done.
template <typename T>
bool finishes(std::future<T> &work, int timeoutMs = 15000)
{
    return QTest::qWaitFor([&] { return work.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                           timeoutMs);
}

class InstanceGuardTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // The second copy blocks while it waits for an answer, so it asks from
    // another thread while this one serves.
    bool activateFromAnotherThread(InstanceGuard &second)
    {
        auto asked = std::async(std::launch::async, [&] { return second.requestActivation(); });
        EXPECT_TRUE(finishes(asked));
        return asked.get();
    }

    // Sends raw bytes the way a stranger on the socket might, and returns
    // whether the server hung up on it: at once for a wrong request, after
    // a while for a silent peer.
    bool sendRawUntilDropped(const QString &socketPath, const QByteArray &bytes)
    {
        auto dropped = std::async(std::launch::async, [=] {
            QLocalSocket socket;
            socket.connectToServer(socketPath);
            if (!socket.waitForConnected(2000))
                return false;
            socket.write(bytes);
            socket.waitForBytesWritten(2000);
            return socket.state() == QLocalSocket::UnconnectedState || socket.waitForDisconnected(10000);
        });
        EXPECT_TRUE(finishes(dropped));
        return dropped.get();
    }

    QTemporaryDir dir;
};

TEST_F(InstanceGuardTest, TheFirstCopyRunsAndASecondIsTurnedAway)
{
    InstanceGuard first(dir.path(), QStringLiteral("_0"));
    ASSERT_EQ(first.claim(), Claim::First);
    InstanceGuard second(dir.path(), QStringLiteral("_0"));
    EXPECT_EQ(second.claim(), Claim::AlreadyRunning);

    first.release();
    InstanceGuard third(dir.path(), QStringLiteral("_0"));
    EXPECT_EQ(third.claim(), Claim::First);
}

TEST_F(InstanceGuardTest, DisplaySessionsAreApart)
{
    InstanceGuard onZero(dir.path(), QStringLiteral("_0"));
    InstanceGuard onOne(dir.path(), QStringLiteral("_1"));
    EXPECT_EQ(onZero.claim(), Claim::First);
    EXPECT_EQ(onOne.claim(), Claim::First);
}

TEST_F(InstanceGuardTest, TheSecondCopyBringsTheFirstToTheFront)
{
    InstanceGuard first(dir.path(), QStringLiteral("_0"));
    ASSERT_EQ(first.claim(), Claim::First);
    QSignalSpy activations(&first, &InstanceGuard::activationRequested);
    InstanceGuard second(dir.path(), QStringLiteral("_0"));
    ASSERT_EQ(second.claim(), Claim::AlreadyRunning);

    EXPECT_TRUE(activateFromAnotherThread(second));
    EXPECT_EQ(activations.count(), 1);
}

TEST_F(InstanceGuardTest, ASecondCopyWaitsForAFirstThatIsStillStarting)
{
    // The first copy holds the lock but does not listen yet.
    QLockFile lock(dir.filePath(QStringLiteral("huemark-_0.lock")));
    ASSERT_TRUE(lock.tryLock(0));
    InstanceGuard second(dir.path(), QStringLiteral("_0"));
    ASSERT_EQ(second.claim(), Claim::AlreadyRunning);

    auto asked = std::async(std::launch::async, [&] { return second.requestActivation(); });
    // It starts listening a moment later, and answers as the program does.
    QTest::qWait(300);
    QLocalServer late;
    ASSERT_TRUE(late.listen(second.socketPath()));
    QObject::connect(&late, &QLocalServer::newConnection, [&] {
        QLocalSocket *socket = late.nextPendingConnection();
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] {
            if (socket->readAll() == InstanceGuard::ActivateRequest)
                socket->write(InstanceGuard::ActivateReply);
        });
    });
    ASSERT_TRUE(finishes(asked));
    EXPECT_TRUE(asked.get());
}

TEST_F(InstanceGuardTest, AskingWithNobodyThereFailsWithoutHanging)
{
    InstanceGuard second(dir.path(), QStringLiteral("_0"));
    EXPECT_FALSE(second.requestActivation());
}

TEST_F(InstanceGuardTest, ALockLeftByAKilledCopyDoesNotBlockTheNext)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        InstanceGuard crashed(dir.path(), QStringLiteral("_0"));
        if (crashed.claim() != Claim::First)
            ::_exit(1);
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child did not get the lock";
    ASSERT_TRUE(QFile::exists(dir.filePath(QStringLiteral("huemark-_0.lock"))));
    ASSERT_TRUE(QFile::exists(dir.filePath(QStringLiteral("huemark-_0.socket"))));

    InstanceGuard next(dir.path(), QStringLiteral("_0"));
    ASSERT_EQ(next.claim(), Claim::First);
    // And it answers on the socket the dead copy left behind.
    QSignalSpy activations(&next, &InstanceGuard::activationRequested);
    InstanceGuard second(dir.path(), QStringLiteral("_0"));
    ASSERT_EQ(second.claim(), Claim::AlreadyRunning);
    EXPECT_TRUE(activateFromAnotherThread(second));
    EXPECT_EQ(activations.count(), 1);
}

TEST_F(InstanceGuardTest, AGarbageLockWithNobodyBehindItIsTakenOver)
{
    QFile lock(dir.filePath(QStringLiteral("huemark-_0.lock")));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write("\xff\xfe garbage\n");
    lock.close();

    InstanceGuard guard(dir.path(), QStringLiteral("_0"));
    EXPECT_EQ(guard.claim(), Claim::First);
}

TEST_F(InstanceGuardTest, AGarbageLockWithACopyBehindItStillTurnsAway)
{
    InstanceGuard first(dir.path(), QStringLiteral("_0"));
    ASSERT_EQ(first.claim(), Claim::First);
    QFile lock(first.lockPath());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
    lock.write("garbage");
    lock.close();

    // The running copy answers from a worker, as it would from its own loop.
    InstanceGuard second(dir.path(), QStringLiteral("_0"));
    auto claimed = std::async(std::launch::async, [&] { return second.claim(); });
    ASSERT_TRUE(finishes(claimed));
    EXPECT_EQ(claimed.get(), Claim::AlreadyRunning);
}

TEST_F(InstanceGuardTest, AnUnusableFolderLeavesTheProgramUnguarded)
{
    InstanceGuard guard(dir.filePath(QStringLiteral("missing/folder")), QStringLiteral("_0"));
    EXPECT_EQ(guard.claim(), Claim::Unguarded);
}

struct Malformed
{
    const char *name;
    // Made when the test runs: the request is another file's static, which
    // may not be made yet while this file's tables are.
    QByteArray (*bytes)();
};

// Nothing can make these the request: the running copy drops them as soon
// as it reads them.
const Malformed Wrong[] = {
    {"garbage", [] { return QByteArray("\x00\xff\x13garbage\n", 11); }},
    {"overlong", [] { return InstanceGuard::ActivateRequest + QByteArray(100000, 'a'); }},
    {"otherCommand", [] { return QByteArray("huemark quit 1\n"); }},
    {"wrongFirstByte", [] { return QByteArray("x"); }},
};

// A start of the request may still be finished: these wait until their
// time is up.
const Malformed Unfinished[] = {
    {"requestWithoutNewline", [] { return InstanceGuard::ActivateRequest.chopped(1); }},
    {"silentPeer", [] { return QByteArray(); }},
    {"halfThenSilent", [] { return InstanceGuard::ActivateRequest.left(5); }},
};

class MalformedRequestTest : public InstanceGuardTest, public ::testing::WithParamInterface<Malformed>
{
};

TEST_P(MalformedRequestTest, IsIgnoredAndTheChannelKeepsWorking)
{
    InstanceGuard first(dir.path(), QStringLiteral("_0"));
    ASSERT_EQ(first.claim(), Claim::First);
    QSignalSpy activations(&first, &InstanceGuard::activationRequested);

    EXPECT_TRUE(sendRawUntilDropped(first.socketPath(), GetParam().bytes()));
    EXPECT_EQ(activations.count(), 0);

    InstanceGuard second(dir.path(), QStringLiteral("_0"));
    ASSERT_EQ(second.claim(), Claim::AlreadyRunning);
    EXPECT_TRUE(activateFromAnotherThread(second));
    EXPECT_EQ(activations.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Wrong, MalformedRequestTest, ::testing::ValuesIn(Wrong),
                         [](const auto &info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Unfinished, MalformedRequestTest, ::testing::ValuesIn(Unfinished),
                         [](const auto &info) { return info.param.name; });

// Told apart without a clock: a peer that connected before them and says
// nothing is dropped when its time is up, so every wrong request sent
// after it is dropped first, unless the running copy merely waits for
// their time to be up too.
TEST_F(InstanceGuardTest, AWrongRequestIsDroppedAtOnce)
{
    InstanceGuard first(dir.path(), QStringLiteral("_0"));
    ASSERT_EQ(first.claim(), Claim::First);
    const QString path = first.socketPath();
    std::atomic<int> drops{0};
    // Which drop it was, first, second, ...; -1 when none came.
    const auto peer = [&drops, path](const QByteArray &bytes) {
        QLocalSocket socket;
        socket.connectToServer(path);
        if (!socket.waitForConnected(2000))
            return -1;
        if (!bytes.isEmpty()) {
            socket.write(bytes);
            socket.waitForBytesWritten(2000);
        }
        if (socket.state() != QLocalSocket::UnconnectedState && !socket.waitForDisconnected(10000))
            return -1;
        return ++drops;
    };

    auto silent = std::async(std::launch::async, peer, QByteArray());
    // The running copy has taken it on, and its time runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.openConnections() == 1; }, 5000));
    std::vector<std::future<int>> wrong;
    for (const Malformed &request : Wrong)
        wrong.push_back(std::async(std::launch::async, peer, request.bytes()));

    ASSERT_TRUE(finishes(silent));
    const int silentDropped = silent.get();
    ASSERT_GT(silentDropped, 0) << "the silent peer was never dropped";
    for (size_t i = 0; i < wrong.size(); ++i) {
        ASSERT_TRUE(finishes(wrong[i]));
        const int dropped = wrong[i].get();
        EXPECT_GT(dropped, 0) << Wrong[i].name << " was never dropped";
        EXPECT_LT(dropped, silentDropped) << Wrong[i].name << " stayed until its time was up";
    }
}

// Whoever runs the tests: the running copy stands as another user's.
TEST_F(InstanceGuardTest, ACopyOfAnotherUserGetsNoAnswer)
{
    InstanceGuard first(dir.path(), QStringLiteral("_0"));
    ASSERT_EQ(first.claim(), Claim::First);
    first.answerOnly(::geteuid() + 1);
    QSignalSpy activations(&first, &InstanceGuard::activationRequested);

    InstanceGuard second(dir.path(), QStringLiteral("_0"));
    ASSERT_EQ(second.claim(), Claim::AlreadyRunning);
    EXPECT_FALSE(activateFromAnotherThread(second)) << "the other user's request was answered";
    EXPECT_EQ(activations.count(), 0);

    // Its own user's copies it answers.
    first.answerOnly(::geteuid());
    EXPECT_TRUE(activateFromAnotherThread(second));
    EXPECT_EQ(activations.count(), 1);
}

// The same with a real other user, which needs root to play.
TEST_F(InstanceGuardTest, AnotherUserCannotReachTheRunningCopy)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user; ACopyOfAnotherUserGetsNoAnswer stands in";
    InstanceGuard first(dir.path(), QStringLiteral("_0"));
    ASSERT_EQ(first.claim(), Claim::First);
    QSignalSpy activations(&first, &InstanceGuard::activationRequested);
    // Even with the folder and the socket open to all, the running copy
    // answers its own user only.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(first.socketPath()).constData(), 0777), 0);

    const QString folder = dir.path();
    const pid_t stranger = testing::startUnprivileged([folder] {
        InstanceGuard guard(folder, QStringLiteral("_0"));
        return guard.requestActivation() ? 1 : 0;
    });
    ASSERT_GT(stranger, 0);
    int exitCode = -1;
    ASSERT_TRUE(QTest::qWaitFor([&] { return testing::exitedWith(stranger, &exitCode); }, 20000));
    EXPECT_EQ(exitCode, 0) << "the stranger's request was answered";
    EXPECT_EQ(activations.count(), 0);
}

struct SessionCase
{
    const char *display;
    const char *wayland;
    const char *runtime;
    const char *key;
};

class SessionKeyTest : public ::testing::TestWithParam<SessionCase>
{
};

TEST_P(SessionKeyTest, NamesTheDisplaySession)
{
    const QByteArray oldDisplay = qgetenv("DISPLAY"), oldWayland = qgetenv("WAYLAND_DISPLAY"),
                     oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("DISPLAY", GetParam().display);
    qputenv("WAYLAND_DISPLAY", GetParam().wayland);
    qputenv("XDG_RUNTIME_DIR", GetParam().runtime);
    EXPECT_EQ(InstanceGuard::defaultSessionKey().toStdString(), GetParam().key);
    qputenv("DISPLAY", oldDisplay);
    qputenv("WAYLAND_DISPLAY", oldWayland);
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
}

// A Wayland desktop is one session whether a copy runs natively or through
// its XWayland, and whether or not it was given DISPLAY.
INSTANTIATE_TEST_SUITE_P(
    Table, SessionKeyTest,
    ::testing::Values(SessionCase{":0", "", "/run/user/1000", "_0"}, SessionCase{":0.0", "", "/run/user/1000", "_0"},
                      SessionCase{"localhost:10.0", "", "/run/user/1000", "localhost_10"},
                      SessionCase{":12.34", "", "/run/user/1000", "_12"}, SessionCase{":3.", "", "/run/user/1000", "_3."},
                      SessionCase{":.1", "", "/run/user/1000", "_.1"}, SessionCase{":1.2x", "", "/run/user/1000", "_1.2x"},
                      SessionCase{"a:1.2:3.4", "", "/run/user/1000", "a_1.2_3"},
                      SessionCase{"\xc3\xa5:0", "", "/run/user/1000", "__0"},
                      SessionCase{"../../x", "", "/run/user/1000", ".._.._x"},
                      SessionCase{":1", "wayland-0", "/run/user/1000", "wayland-0"},
                      SessionCase{"", "wayland-0", "/run/user/1000", "wayland-0"},
                      SessionCase{":1", "/run/user/1000/wayland-0", "/run/user/1000", "wayland-0"},
                      SessionCase{"", "/run/user/1000/wayland-0", "/run/user/1000/", "wayland-0"},
                      SessionCase{"", "/tmp/w/wayland-5", "/run/user/1000", "_tmp_w_wayland-5"},
                      SessionCase{"", "", "/run/user/1000", "nodisplay"}));

} // namespace
} // namespace huemark
