// The desktop tests' main. The tests start their own displays; this makes
// sure nothing can reach the user's instead, gives every test a time limit,
// and checks at the end that the run left no process and no file behind.

#include "e2e/desktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <unistd.h>

namespace {

using namespace huemark::desktop;

// Far beyond what any test needs, since every wait has its own limit: a
// test that still runs then hangs.
constexpr unsigned TestTimeLimitSeconds = 300;

// Set once before the first test, read by the handler below.
char runFolderPath[4096];

// Ends the test program at once, on its time limit or when it is told to
// stop: everything it started is sent SIGTERM as it ends, and the run's
// folder goes a moment later, once those have let go of it.
void stopNow(int signal)
{
    const char timeUp[] = "desktop_tests: a test ran longer than its time limit; stopping it and all it started\n";
    const char stopped[] = "desktop_tests: stopped; stopping all it started\n";
    [[maybe_unused]] const ssize_t written = signal == SIGALRM ? ::write(STDERR_FILENO, timeUp, sizeof timeUp - 1)
                                                               : ::write(STDERR_FILENO, stopped, sizeof stopped - 1);
    if (::fork() == 0) {
        ::sleep(2);
        ::execl("/bin/rm", "rm", "-rf", "--", runFolderPath, static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::_exit(3);
}

class TimeLimit final : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo &) override { ::alarm(TestTimeLimitSeconds); }
    void OnTestEnd(const ::testing::TestInfo &) override { ::alarm(0); }
};

QString describe(const QList<qint64> &pids)
{
    QStringList described;
    for (const qint64 pid : pids) {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        comm.open(QIODevice::ReadOnly);
        described << QStringLiteral("%1 (%2)").arg(QString::fromUtf8(comm.readAll().trimmed())).arg(pid);
    }
    return described.join(QStringLiteral(", "));
}

class LeavesNothingBehind final : public ::testing::Environment
{
public:
    explicit LeavesNothingBehind(QString runFolder) : m_runFolder(std::move(runFolder)) {}

    void TearDown() override
    {
        stopOpenboxDisplay();
        // What the programs left running, such as a clipboard keeper, ends
        // with the display it serves.
        if (!waitFor([] { return processesCarrying({runMark()}).isEmpty(); })) {
            ADD_FAILURE() << "still running after the last test: " << describe(processesCarrying({runMark()})).toStdString();
            stopCarrying({runMark()});
        }
        const QStringList left = QDir(m_runFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        EXPECT_TRUE(left.isEmpty()) << "left in the temporary folder: " << left.join(u' ').toStdString();
    }

private:
    QString m_runFolder;
};

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);

    // Every program a test starts is given its display and bus explicitly;
    // without these, one that is not could find none of the user's either.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS",
                             "SESSION_MANAGER", "XAUTHORITY"})
        qunsetenv(name);

    // Every temporary folder of the run inside one, to check that each is
    // gone again at the end.
    QTemporaryDir runFolder(QDir::tempPath() + QStringLiteral("/huemark-desktop-tests-XXXXXX"));
    if (!runFolder.isValid())
        return 2;
    qputenv("TMPDIR", QFile::encodeName(runFolder.path()));
    const QByteArray runFolderName = QFile::encodeName(runFolder.path());
    if (runFolderName.size() >= qsizetype(sizeof runFolderPath))
        return 2;
    std::copy(runFolderName.begin(), runFolderName.end(), runFolderPath);

    QCoreApplication app(argc, argv);
    for (const int signal : {SIGALRM, SIGINT, SIGTERM, SIGHUP})
        ::signal(signal, stopNow);
    ::testing::UnitTest::GetInstance()->listeners().Append(new TimeLimit);
    ::testing::AddGlobalTestEnvironment(new LeavesNothingBehind(runFolder.path()));
    return RUN_ALL_TESTS();
}
