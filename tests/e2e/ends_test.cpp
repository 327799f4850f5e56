// The built program ended by other ways than its own Exit: signals from a
// session or a terminal, and the X server going away. Each must leave what
// File > Exit leaves: the settings saved, the code pasteable where there is
// still a clipboard, and nothing of the program's behind.

#include "e2e/desktop.h"
#include "e2e/steps.h"
#include "support/qt_printers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace huemark {
namespace {

using namespace huemark::desktop;

// Starts the built program on an X display, ends it from outside or through its menu, and checks
// what it leaves behind. The signal tests share one parameterised fixture and run once for each
// signal; the server test needs a display of its own because it kills that display's X server. The
// folder tests steer the program through environment variables instead and look at the folders it
// wrote to. Checks on what stayed behind come after waitForExit has succeeded, so a program still
// shutting down is not taken for one that failed to clean up.
const QString Keeper = QStringLiteral("huemark-keep-clipboard");

// Options, Always on top, in English; true once the window manager keeps
// the window above.
bool switchOnTop(const PrivateDisplay &display, const Huemark &program)
{
    // The keys name no window, so the main window must be active before they are sent. A failed
    // activation is recorded but does not stop the function; the result rests on what the window
    // manager reports.
    const QString window = program.mainWindow();
    EXPECT_TRUE(display.activate(window));
    display.key({QStringLiteral("alt+o")});
    display.key({QStringLiteral("a")});
    return waitFor([&] { return display.isAbove(window); });
}

struct SignalCase
{
    // Becomes the last part of the test's name, so it has to be unique among the cases and made of
    // letters and digits.
    const char *name;
    int number;
};

class SignalEndTest : public ::testing::TestWithParam<SignalCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(display.failure().isEmpty()) << display.failure().toStdString();
        // A known text, so that a colour code seen later can only have been put there after this
        // point.
        display.setClipboard(QStringLiteral("before"));
    }
    void TearDown() override
    {
        if (HasFailure())
            printWhatItSaid(home);
    }

    // Only a reference: the display is not the fixture's to take down. The home below is a member
    // by value, so each test starts with a new one.
    const PrivateDisplay &display = openboxDisplay();
    Home home;
};

TEST_P(SignalEndTest, EndsAsExitDoes)
{
    auto program = startInEnglish(display, home);
    ASSERT_TRUE(switchOnTop(display, *program));
    pick(*program, QStringLiteral("#00ff80"));
    ASSERT_TRUE(waitFor([&] { return display.clipboard() == u"#00FF80"; }));

    // A result of 0 says only that the signal was sent; the end itself is waited for in the next
    // step.
    ASSERT_EQ(::kill(pid_t(program->pid()), GetParam().number), 0);
    ASSERT_TRUE(program->waitForExit());
    EXPECT_EQ(program->exitCode(), 0);
    // X keeps no clipboard text itself, the owner has to answer for it. The program has ended by
    // now, so another process must be serving the code.
    EXPECT_EQ(display.clipboard(), u"#00FF80");
    EXPECT_EQ(home.stored(QStringLiteral("Option/OnTop")), u"True");
    EXPECT_EQ(home.stored(QStringLiteral("Option/Language")), u"100");
    EXPECT_TRUE(home.ownMessages().isEmpty()) << home.ownMessages().join(u'\n').toStdString();
    // System is needed for sockets, pipes and broken links to count as entries; QDir passes over
    // them otherwise.
    EXPECT_TRUE(QDir(home.runtimeFolder()).isEmpty(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        << "the single-copy lock stayed";

    // The keeper serves the code until someone else takes the clipboard.
    display.setClipboard(QStringLiteral("someone else"));
    EXPECT_TRUE(waitFor([&] { return !home.runs(Keeper); }));
}

TEST_P(SignalEndTest, EndsAtOnceInTheColourDialogAsExitWould)
{
    auto program = startInEnglish(display, home);
    ASSERT_TRUE(switchOnTop(display, *program));
    ASSERT_FALSE(openColorDialog(*program).isEmpty());

    ASSERT_EQ(::kill(pid_t(program->pid()), GetParam().number), 0);
    ASSERT_TRUE(program->waitForExit());
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_EQ(home.stored(QStringLiteral("Option/OnTop")), u"True");
    // Nothing was picked in this test, so the text from SetUp must still be there.
    EXPECT_EQ(display.clipboard(), u"before") << "the cancelled dialog put something on the clipboard";
}

TEST_P(SignalEndTest, BeforeALanguageIsChosenEndsWithNothingStored)
{
    // Started directly and not through startInEnglish, so that the language question is still open
    // when the signal comes.
    Huemark program(display, home);
    ASSERT_FALSE(display.waitForWindow(LanguageDialog, program.pid()).isEmpty());
    ASSERT_EQ(::kill(pid_t(program.pid()), GetParam().number), 0);
    ASSERT_TRUE(program.waitForExit());
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(home.storeFile()));
}

// Three tests with three signals make nine, named like
// Signals/SignalEndTest.EndsAsExitDoes/HangUp.
INSTANTIATE_TEST_SUITE_P(Signals, SignalEndTest,
                         ::testing::Values(SignalCase{"Terminate", SIGTERM}, SignalCase{"HangUp", SIGHUP},
                                           SignalCase{"Interrupt", SIGINT}),
                         [](const auto &info) { return std::string(info.param.name); });

// The Xvfb of this run that listens on the display's socket.
qint64 serverOf(const PrivateDisplay &display)
{
    // A display named ":5" gives "/tmp/.X11-unix/X5".
    const QByteArray socket = "/tmp/.X11-unix/X" + display.name().mid(1).toLatin1();
    QFile table(QStringLiteral("/proc/net/unix"));
    if (!table.open(QIODevice::ReadOnly))
        return 0;
    QByteArray inode;
    for (const QByteArray &line : table.readAll().split('\n')) {
        // The columns are padded with blanks; simplified() makes each run a single one, so that
        // the field numbers hold.
        const QList<QByteArray> fields = line.simplified().split(' ');
        // Field 6 is the inode and field 7 the path, which sockets without a name lack, hence the
        // size check. A leading '@' marks the abstract form of the same name. Accepted connections
        // show the listener's path too, but the server holds those as well, so the last match
        // serves.
        if (fields.size() >= 8 && (fields[7] == socket || fields[7] == '@' + socket))
            inode = fields[6];
    }
    if (inode.isEmpty())
        return 0;
    // Several servers may carry the mark of this run; the one holding the socket's inode is the
    // one wanted.
    for (const qint64 pid : processesCarrying({runMark()}, QStringLiteral("Xvfb"))) {
        const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
        // The links of sockets point to no real file, and QDir lists such broken links only with
        // System.
        for (const QString &fd : QDir(fds).entryList(QDir::System | QDir::NoDotAndDotDot)) {
            // symLinkTarget puts the folder before a relative target, as in
            // "/proc/42/fd/socket:[777]", so only the end is compared. The opening bracket in the
            // pattern keeps inode 777 from matching 1777.
            if (QFile::symLinkTarget(fds + u'/' + fd).endsWith(QString::fromLatin1("socket:[" + inode + "]")))
                return pid;
        }
    }
    return 0;
}

TEST(DisplayEndTest, TheXServerGoingAwaySavesTheSettingsAndSaysSo)
{
    // A display of this test's own, to take away.
    auto display = std::make_unique<PrivateDisplay>();
    ASSERT_TRUE(display->failure().isEmpty()) << display->failure().toStdString();
    const Home home;
    auto program = startInEnglish(*display, home);
    ASSERT_TRUE(switchOnTop(*display, *program));
    pick(*program, QStringLiteral("#123456"));
    ASSERT_TRUE(waitFor([&] { return display->clipboard() == u"#123456"; }));

    const qint64 server = serverOf(*display);
    ASSERT_GT(server, 0) << "the display's X server was not found";
    // SIGKILL leaves the server no chance to close down in order: its connections simply break.
    ASSERT_EQ(::kill(pid_t(server), SIGKILL), 0);

    ASSERT_TRUE(program->waitForExit());
    // Losing the display counts as a failure, unlike the signals, which end with 0.
    EXPECT_EQ(program->exitCode(), 1);
    EXPECT_EQ(home.stored(QStringLiteral("Option/OnTop")), u"True");
    EXPECT_EQ(home.stored(QStringLiteral("Option/Language")), u"100");
    // Only lines with this text are counted, so other output about the lost connection does not
    // matter here.
    const QStringList ours = home.ownMessages().filter(QStringLiteral("huemark.app"));
    ASSERT_EQ(ours.size(), 1) << home.ownMessages().join(u'\n').toStdString();
    EXPECT_TRUE(ours.first().contains(QStringLiteral("the settings are saved"))) << ours.first().toStdString();
    EXPECT_TRUE(QDir(home.runtimeFolder()).isEmpty(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        << "the single-copy lock stayed";
    // The program goes before the display it was started on.
    program.reset();
    display.reset();
}

TEST(FoldersTest, TheHelpsTemporaryFolderGoesWithTheProgram)
{
    const PrivateDisplay &display = openboxDisplay();
    ASSERT_TRUE(display.failure().isEmpty()) << display.failure().toStdString();
    const Home home;
    QTemporaryDir temporary, cache;
    // A file where the cache's folder belongs: the help keeps its index in
    // a temporary folder.
    QFile(cache.filePath(QStringLiteral("Huemark"))).open(QIODevice::WriteOnly);
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("TMPDIR"), temporary.path());
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), cache.path());
    // Both passes use the same home and temporary folder, so the second also starts from what the
    // first one left.
    for (const bool bySignal : {false, true}) {
        auto program = startInEnglish(display, home, {QString(), {}, environment});
        ASSERT_TRUE(display.activate(program->mainWindow()));
        display.key({QStringLiteral("F1")});
        ASSERT_FALSE(display.waitForWindow(QStringLiteral("Huemark Help$"), program->pid()).isEmpty());
        // Proves that the help did put its folder here; without this, the empty folder found after
        // the end would say nothing.
        EXPECT_FALSE(QDir(temporary.path()).entryList({QStringLiteral("Huemark-*")}, QDir::Dirs).isEmpty());
        if (bySignal)
            ::kill(pid_t(program->pid()), SIGTERM);
        else
            exitThroughTheMenu(*program);
        ASSERT_TRUE(program->waitForExit());
        // Comparing with an empty list, not asking isEmpty, lets a failure print the names that
        // stayed. Hidden makes dot files count too.
        EXPECT_EQ(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList())
            << (bySignal ? "after SIGTERM" : "after Exit");
    }
    if (::testing::Test::HasFailure())
        printWhatItSaid(home);
}

TEST(FoldersTest, ARelativeSettingsFolderIsAsGoodAsNone)
{
    const PrivateDisplay &display = openboxDisplay();
    ASSERT_TRUE(display.failure().isEmpty()) << display.failure().toStdString();
    const Home home;
    // The process id keeps the name apart from that of another run in the same working folder.
    const QString relative = QStringLiteral("huemark-relative-config-%1").arg(QCoreApplication::applicationPid());
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), relative);
    Huemark program(display, home, {QString(), {}, environment});
    const QString question = display.waitForWindow(LanguageDialog, program.pid());
    ASSERT_FALSE(question.isEmpty());
    ASSERT_TRUE(display.activate(question));
    // Return accepts the language the question offers, which gives the program something to store.
    display.key({QStringLiteral("Return")});
    exitThroughTheMenu(program);
    ASSERT_TRUE(program.waitForExit());

    EXPECT_FALSE(QFileInfo::exists(relative)) << "settings written below the folder the program was started in";
    // The fallback is .config below the HOME of the display's environment: with HOME=/tmp/h it is
    // /tmp/h/.config/Huemark/Huemark.conf.
    const QString expected = display.environment().value(QStringLiteral("HOME")) + QStringLiteral("/.config/Huemark/Huemark.conf");
    EXPECT_TRUE(QFileInfo(expected).isFile()) << expected.toStdString();
    // These settings lie in the display's HOME and not in this test's own, so they are removed
    // here, or a later program using that folder would find them.
    QDir(QFileInfo(expected).path()).removeRecursively();
    QDir(relative).removeRecursively();
    if (::testing::Test::HasFailure())
        printWhatItSaid(home);
}

} // namespace
} // namespace huemark
