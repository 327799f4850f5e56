// The built program on a Wayland desktop of the tests' own (sway's headless
// backend with XWayland), natively and through XWayland: picked codes on
// the Wayland clipboard while it runs and after it has ended, one copy per
// desktop whichever way each copy came in, and a clean end.

#include "wayland/sway.h"

#include "support/own_messages.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <ostream>

namespace huemark::wayland {

void PrintTo(Platform platform, std::ostream *out)
{
    *out << platformName(platform);
}

namespace {

const QString MainTitle = QStringLiteral("^Huemark$");
const QString DialogTitle = QStringLiteral("^Select Color$");

const char *shellOf(Platform platform)
{
    return platform == Platform::Wayland ? "xdg_shell" : "xwayland";
}

// One copy of the built program on the desktop, in English from the start.
class Program
{
public:
    // platform: what QT_QPA_PLATFORM names; nothing leaves the choice to
    // the program.
    Program(Sway &sway, std::optional<Platform> platform, const QStringList &arguments = {},
            const std::function<void(QProcessEnvironment &)> &adjust = {})
        : m_sway(sway), m_log(sway.folder() + QStringLiteral("/huemark-%1.log").arg(++s_count))
    {
        const QString folder = sway.reachableProgramFolder(QFileInfo(QStringLiteral(HUEMARK_BINARY)).path());
        const QString store = sway.configFolder() + QStringLiteral("/Huemark/Huemark.conf");
        if (!QFile::exists(store))
            sway.writeFile(store, "[Option]\nLanguage=100\n");
        QProcessEnvironment environment = sway.environment();
        // Each message with its category, to tell the program's own from
        // what Qt's Wayland plug-in says of the compositor.
        environment.insert(QStringLiteral("QT_MESSAGE_PATTERN"), testing::MessagePattern);
        if (platform)
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(platformName(*platform)));
        if (adjust)
            adjust(environment);
        m_process = sway.start(folder + QStringLiteral("/huemark"), arguments, environment, m_log);
    }

    ~Program()
    {
        if (m_process->state() != QProcess::NotRunning) {
            m_process->kill();
            m_process->waitForFinished();
        }
    }

    qint64 pid() const { return m_process->processId(); }
    View window(const QString &title = MainTitle) const { return m_sway.waitForView(title, pid()); }
    bool running()
    {
        m_process->waitForFinished(0);
        return m_process->state() != QProcess::NotRunning;
    }
    // Ended by itself, normally, with this exit code.
    bool endsWith(int exitCode)
    {
        return m_process->waitForFinished(Patience) && m_process->exitStatus() == QProcess::NormalExit
            && m_process->exitCode() == exitCode;
    }
    QString log() const
    {
        QFile file(m_log);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // What it said in its own logging categories.
    QStringList messages() const { return testing::ownMessages(log()); }

private:
    static inline int s_count = 0;
    Sway &m_sway;
    QString m_log;
    std::unique_ptr<QProcess> m_process;
};

class WaylandTest : public ::testing::Test
{
protected:
    explicit WaylandTest(ScreenPicking picking = ScreenPicking::Unneeded) : sway(picking) {}

    void SetUp() override { ASSERT_TRUE(sway.ok()) << sway.error().toStdString(); }

    void TearDown() override
    {
        programs.clear();
        // Everything the test started ends with the desktop, on its own.
        EXPECT_EQ(sway.stop(), QStringList()) << "had to be killed";
        if (HasFailure()) {
            QFile log(sway.folder() + QStringLiteral("/sway.log"));
            if (log.open(QIODevice::ReadOnly))
                std::fprintf(stderr, "--- sway ---\n%s\n", log.readAll().constData());
        }
    }

    Program &startProgram(std::optional<Platform> platform, const QStringList &arguments = {},
                          const std::function<void(QProcessEnvironment &)> &adjust = {})
    {
        programs.push_back(std::make_unique<Program>(sway, platform, arguments, adjust));
        return *programs.back();
    }

    // Run! in English, the colour typed into the dialog's HTML field, OK.
    void pick(Program &program, Platform platform, const QString &html)
    {
        const View window = program.window();
        ASSERT_TRUE(window.valid()) << program.log().toStdString();
        ASSERT_TRUE(sway.focus(window));
        sway.send(platform, {chord(QStringLiteral("alt+r"))});
        const View dialog = program.window(DialogTitle);
        ASSERT_TRUE(dialog.valid()) << "no colour dialog";
        ASSERT_TRUE(sway.focus(dialog));
        sway.send(platform, {chord(QStringLiteral("alt+h")), chord(QStringLiteral("ctrl+a")), text(html),
                             chord(QStringLiteral("Return"))});
        EXPECT_TRUE(waitFor([&] { return !sway.view(dialog.id); })) << "the dialog stayed open";
    }

    // Run! in English; the dialog has the focus.
    View openDialog(Program &program, Platform platform)
    {
        const View window = program.window();
        if (!window.valid() || !sway.focus(window))
            return {};
        sway.send(platform, {chord(QStringLiteral("alt+r"))});
        const View dialog = program.window(DialogTitle);
        if (!dialog.valid() || !sway.focus(dialog))
            return {};
        return dialog;
    }

    // A picture of the whole output in $HUEMARK_SCREENSHOTS, when set, for
    // a person to look at.
    void keepScreenshot(const QString &name, Platform platform) const
    {
        const QString folder = qEnvironmentVariable("HUEMARK_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        // Time for the window to be drawn after its last change.
        QThread::msleep(500);
        sway.screenshot(QStringLiteral("%1/%2-%3.png").arg(folder, name, QString::fromLatin1(platformName(platform))));
    }

    void exitThroughTheMenu(Program &program, Platform platform)
    {
        const View window = program.window();
        ASSERT_TRUE(window.valid());
        ASSERT_TRUE(sway.focus(window));
        sway.send(platform, {chord(QStringLiteral("alt+f")), chord(QStringLiteral("e"))});
    }

    QStringList running(const QString &name) const
    {
        QStringList found;
        for (const auto &[pid, processName] : sway.processes()) {
            if (processName == name)
                found << QString::number(pid);
        }
        return found;
    }

    // The single-copy guard's lock and socket go as the program ends.
    QStringList guardFiles() const
    {
        return QDir(sway.runtimeFolder()).entryList({QStringLiteral("huemark-*")}, QDir::AllEntries | QDir::System);
    }

    Sway sway;
    std::vector<std::unique_ptr<Program>> programs;
};

class PickTest : public WaylandTest, public ::testing::WithParamInterface<Platform>
{
};

TEST_P(PickTest, TheCodeCanBePastedWhileTheProgramRunsAndAfterItHasEnded)
{
    const Platform platform = GetParam();
    Program &program = startProgram(platform);
    const View window = program.window();
    ASSERT_TRUE(window.valid()) << program.log().toStdString();
    EXPECT_EQ(window.shell.toStdString(), shellOf(platform));

    pick(program, platform, QStringLiteral("#00ff80"));
    EXPECT_TRUE(waitFor([&] { return sway.paste() == u"#00FF80"; })) << sway.paste().value_or(QStringLiteral("(nothing)")).toStdString();
    pick(program, platform, QStringLiteral("#123456"));
    EXPECT_TRUE(waitFor([&] { return sway.paste() == u"#123456"; })) << sway.paste().value_or(QStringLiteral("(nothing)")).toStdString();

    // Ctrl+C on the older entry, newest first; the copy is what outlives
    // the program.
    ASSERT_TRUE(sway.focus(program.window()));
    sway.send(platform, {chord(QStringLiteral("Home")), chord(QStringLiteral("Down")), chord(QStringLiteral("ctrl+c"))});
    EXPECT_TRUE(waitFor([&] { return sway.paste() == u"#00FF80"; })) << sway.paste().value_or(QStringLiteral("(nothing)")).toStdString();

    exitThroughTheMenu(program, platform);
    ASSERT_TRUE(program.endsWith(0)) << program.log().toStdString();
    EXPECT_EQ(sway.paste(), u"#00FF80");
    EXPECT_EQ(program.messages(), QStringList()) << "it said something";
    EXPECT_EQ(guardFiles(), QStringList());
    EXPECT_EQ(running(QStringLiteral("huemark")), QStringList());

    // wl-copy serves the code until another program takes the clipboard.
    const QStringList servers = running(QStringLiteral("wl-copy"));
    ASSERT_EQ(servers.size(), 1);
    ASSERT_TRUE(sway.copy(QStringLiteral("someone else")));
    EXPECT_TRUE(waitFor([&] { return !running(QStringLiteral("wl-copy")).contains(servers.first()); }));
}

TEST_P(PickTest, ClosingTheWindowHandsTheCodeOverAsExitDoes)
{
    const Platform platform = GetParam();
    Program &program = startProgram(platform);
    pick(program, platform, QStringLiteral("#abcdef"));
    ASSERT_TRUE(waitFor([&] { return sway.paste() == u"#ABCDEF"; }));

    ASSERT_TRUE(sway.close(program.window()));
    ASSERT_TRUE(program.endsWith(0)) << program.log().toStdString();
    EXPECT_EQ(sway.paste(), u"#ABCDEF");
}

INSTANTIATE_TEST_SUITE_P(Platforms, PickTest, ::testing::Values(Platform::Wayland, Platform::XWayland),
                         [](const auto &info) { return std::string(platformName(info.param)); });

// A point of the background, clear of the windows, which float in the
// middle of the output, and how slurp names it.
constexpr int BackgroundX = 10, BackgroundY = 10;
const QString BackgroundPoint = QStringLiteral("%1,%2 1x1").arg(BackgroundX).arg(BackgroundY);

QString pasted(const std::optional<QString> &text)
{
    return text.value_or(QStringLiteral("(nothing)"));
}

// Pick Screen Color through the desktop portal, which asks the stand-in
// slurp for a point and grim for its colour.
class PortalPickTest : public WaylandTest, public ::testing::WithParamInterface<Platform>
{
protected:
    PortalPickTest() : WaylandTest(ScreenPicking::Portal) {}

    static constexpr unsigned Typed = 0x123456;

    // A colour typed in, then Pick Screen Color (Alt+P), until the portal
    // has asked for the point and read it and the dialog no longer shows
    // the typed colour when the pick brings one; then OK, by Enter from the
    // HTML field (the focus is on the pick's button, which Enter would
    // press).
    void pickFromTheScreen(Program &program, Platform platform, bool bringsAColour)
    {
        const int before = sway.slurpCalls();
        const View dialog = openDialog(program, platform);
        ASSERT_TRUE(dialog.valid()) << "no colour dialog";
        if (before == 0)
            keepScreenshot(QStringLiteral("screen-pick"), platform);
        sway.send(platform, {chord(QStringLiteral("alt+h")), chord(QStringLiteral("ctrl+a")), text(QStringLiteral("#123456"))});
        ASSERT_TRUE(waitFor([&] { return sway.countPixels(Typed) > 0; })) << "the typed colour never showed";
        sway.send(platform, {chord(QStringLiteral("alt+p"))});
        ASSERT_TRUE(waitFor([&] { return sway.slurpCalls() > before && running(QStringLiteral("grim")).isEmpty(); }))
            << "the portal never asked for a point\n" << program.log().toStdString();
        if (bringsAColour)
            EXPECT_TRUE(waitFor([&] { return sway.countPixels(Typed) == 0; })) << "the dialog kept the typed colour";
        else // nothing to wait for: a moment for a wrong answer to show
            QThread::msleep(300);
        sway.send(platform, {chord(QStringLiteral("alt+h")), chord(QStringLiteral("Return"))});
        EXPECT_TRUE(waitFor([&] { return !sway.view(dialog.id); })) << "the dialog stayed open";
    }
};

TEST_P(PortalPickTest, OkGivesTheCodeOfTheColourUnderThePointAndACancelledPickKeepsTheDialogs)
{
    const Platform platform = GetParam();
    ASSERT_EQ(sway.pixel(BackgroundX, BackgroundY), PortalBackground) << "the background is not in sight at the point";
    ASSERT_TRUE(sway.setSlurpAnswer(BackgroundPoint));
    Program &program = startProgram(platform);
    ASSERT_TRUE(program.window().valid()) << program.log().toStdString();

    pickFromTheScreen(program, platform, true);
    EXPECT_TRUE(waitFor([&] { return sway.paste() == u"#336699"; })) << pasted(sway.paste()).toStdString();

    // Escape in slurp: it prints nothing and fails.
    ASSERT_TRUE(sway.setSlurpAnswer({}));
    pickFromTheScreen(program, platform, false);
    EXPECT_TRUE(waitFor([&] { return sway.paste() == u"#123456"; })) << pasted(sway.paste()).toStdString();
    EXPECT_EQ(sway.slurpCalls(), 2);

    exitThroughTheMenu(program, platform);
    EXPECT_TRUE(program.endsWith(0)) << program.log().toStdString();
    EXPECT_EQ(program.messages(), QStringList()) << "it said something";
}

INSTANTIATE_TEST_SUITE_P(Platforms, PortalPickTest, ::testing::Values(Platform::Wayland, Platform::XWayland),
                         [](const auto &info) { return std::string(platformName(info.param)); });

// The same desktop without a portal: the pick is not offered, and the
// dialog's other controls still give a colour.
class NoPortalTest : public WaylandTest, public ::testing::WithParamInterface<Platform>
{
protected:
    NoPortalTest() : WaylandTest(ScreenPicking::NoPortal) {}
};

TEST_P(NoPortalTest, PickScreenColorDoesNothingAndTheTypedColourStands)
{
    const Platform platform = GetParam();
    Program &program = startProgram(platform);
    const View dialog = openDialog(program, platform);
    ASSERT_TRUE(dialog.valid()) << "no colour dialog\n" << program.log().toStdString();
    sway.send(platform, {chord(QStringLiteral("alt+h")), chord(QStringLiteral("ctrl+a")), text(QStringLiteral("#00ff80"))});
    ASSERT_TRUE(waitFor([&] { return sway.countPixels(0x00FF80) > 0; })) << "the typed colour never showed";
    sway.send(platform, {chord(QStringLiteral("alt+p"))});
    keepScreenshot(QStringLiteral("no-screen-pick"), platform);
    // Nothing to wait for: a moment for a pick to show what it read.
    QThread::msleep(300);
    EXPECT_GT(sway.countPixels(0x00FF80), 0) << "the typed colour went";
    sway.send(platform, {chord(QStringLiteral("alt+h")), chord(QStringLiteral("Return"))});
    ASSERT_TRUE(waitFor([&] { return !sway.view(dialog.id); })) << "the dialog stayed open";
    EXPECT_TRUE(waitFor([&] { return sway.paste() == u"#00FF80"; })) << pasted(sway.paste()).toStdString();

    exitThroughTheMenu(program, platform);
    EXPECT_TRUE(program.endsWith(0)) << program.log().toStdString();
    EXPECT_EQ(program.messages(), QStringList()) << "it said something";
}

INSTANTIATE_TEST_SUITE_P(Platforms, NoPortalTest, ::testing::Values(Platform::Wayland, Platform::XWayland),
                         [](const auto &info) { return std::string(platformName(info.param)); });

// Which platform a copy takes when nobody names one, and when someone does.
struct ChoiceCase
{
    const char *name;
    QStringList arguments;
    QString platformVariable; // empty: not set
    bool withDisplay;
    const char *shell;
};

void PrintTo(const ChoiceCase &choice, std::ostream *out)
{
    *out << choice.name;
}

class PlatformChoiceTest : public WaylandTest, public ::testing::WithParamInterface<ChoiceCase>
{
};

TEST_P(PlatformChoiceTest, TakesThePlatformOfTheTable)
{
    const ChoiceCase &choice = GetParam();
    Program &program = startProgram(std::nullopt, choice.arguments, [&](QProcessEnvironment &environment) {
        if (!choice.platformVariable.isEmpty())
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), choice.platformVariable);
        if (!choice.withDisplay)
            environment.remove(QStringLiteral("DISPLAY"));
    });
    const View window = program.window();
    ASSERT_TRUE(window.valid()) << program.log().toStdString();
    EXPECT_EQ(window.shell.toStdString(), choice.shell);
    ASSERT_TRUE(sway.close(window));
    EXPECT_TRUE(program.endsWith(0)) << program.log().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlatformChoiceTest,
    ::testing::Values(ChoiceCase{"XWaylandWhereItIsThere", {}, {}, true, "xwayland"},
                      ChoiceCase{"WaylandWithoutXWayland", {}, {}, false, "xdg_shell"},
                      ChoiceCase{"WaylandWhenTheUserSaysSo", {}, QStringLiteral("wayland"), true, "xdg_shell"},
                      ChoiceCase{"WaylandFromTheCommandLine", {QStringLiteral("-platform"), QStringLiteral("wayland")}, {}, true, "xdg_shell"},
                      ChoiceCase{"ThePlatformListOfTheUser", {}, QStringLiteral("wayland;xcb"), true, "xdg_shell"}),
    [](const auto &info) { return std::string(info.param.name); });

// A second copy on the same desktop, whichever way each of the two came in;
// a copy started without DISPLAY (some launchers pass WAYLAND_DISPLAY alone)
// is on the same desktop too.
struct CopiesCase
{
    Platform first;
    Platform second;
    bool secondGetsDisplay = true;
};

void PrintTo(const CopiesCase &copies, std::ostream *out)
{
    *out << platformName(copies.first) << " then " << platformName(copies.second)
         << (copies.secondGetsDisplay ? "" : " without DISPLAY");
}

class SecondCopyTest : public WaylandTest, public ::testing::WithParamInterface<CopiesCase>
{
};

TEST_P(SecondCopyTest, IsRefusedAndTheFirstGoesOn)
{
    const auto [firstPlatform, secondPlatform, secondGetsDisplay] = GetParam();
    Program &first = startProgram(firstPlatform);
    const View window = first.window();
    ASSERT_TRUE(window.valid()) << first.log().toStdString();
    const QByteArray storeBefore = [&] {
        QFile store(sway.configFolder() + QStringLiteral("/Huemark/Huemark.conf"));
        store.open(QIODevice::ReadOnly);
        return store.readAll();
    }();

    // Another program's window has the focus when the second copy starts.
    auto other = sway.start(QStringLiteral("xmessage"), {QStringLiteral("another program")}, sway.environment(),
                            sway.folder() + QStringLiteral("/xmessage.log"));
    const View otherWindow = sway.waitForView(QStringLiteral("^xmessage$"), other->processId());
    ASSERT_TRUE(otherWindow.valid());
    ASSERT_TRUE(sway.focus(otherWindow));

    Program &second = startProgram(secondPlatform, {}, [&](QProcessEnvironment &environment) {
        if (!secondGetsDisplay)
            environment.remove(QStringLiteral("DISPLAY"));
    });
    const View message = second.window();
    ASSERT_TRUE(message.valid()) << "no message from the second copy\n" << second.log().toStdString();
    ASSERT_TRUE(sway.focus(message));
    sway.send(secondPlatform, {chord(QStringLiteral("Return"))});
    EXPECT_TRUE(second.endsWith(0)) << second.log().toStdString();
    EXPECT_TRUE(first.running());

    // Through XWayland the running copy asks to come forward, and sway
    // marks it or brings it up by its focus_on_window_activation setting.
    // Natively Wayland gives a program no way to ask without a token from
    // the program that has the focus.
    if (firstPlatform == Platform::XWayland) {
        EXPECT_TRUE(waitFor([&] {
            const auto now = sway.view(window.id);
            return now && (now->urgent || now->focused);
        })) << "the running copy did not ask to come forward";
    }

    QFile store(sway.configFolder() + QStringLiteral("/Huemark/Huemark.conf"));
    store.open(QIODevice::ReadOnly);
    EXPECT_EQ(store.readAll(), storeBefore);

    ASSERT_TRUE(sway.close(window));
    EXPECT_TRUE(first.endsWith(0)) << first.log().toStdString();
    EXPECT_EQ(first.messages(), QStringList()) << "the running copy said something";
    EXPECT_EQ(guardFiles(), QStringList());
    other->kill();
    other->waitForFinished();
}

INSTANTIATE_TEST_SUITE_P(Pairs, SecondCopyTest,
                         ::testing::Values(CopiesCase{Platform::Wayland, Platform::Wayland},
                                           CopiesCase{Platform::XWayland, Platform::XWayland},
                                           CopiesCase{Platform::Wayland, Platform::XWayland},
                                           CopiesCase{Platform::XWayland, Platform::Wayland},
                                           CopiesCase{Platform::XWayland, Platform::Wayland, false}),
                         [](const auto &info) {
                             return std::string(platformName(info.param.first)) + "Then" + platformName(info.param.second)
                                 + (info.param.secondGetsDisplay ? "" : "WithoutDisplay");
                         });

// What the program says, and does, when wl-copy cannot take the code.
struct HandOverCase
{
    const char *name;
    QByteArray wlCopy; // the script found as wl-copy; empty: none on PATH
    const char *says;
};

void PrintTo(const HandOverCase &failure, std::ostream *out)
{
    *out << failure.name;
}

class HandOverFailureTest : public WaylandTest,
                            public ::testing::WithParamInterface<std::tuple<HandOverCase, Platform>>
{
};

TEST_P(HandOverFailureTest, SaysSoInALineAndStillEndsAtOnce)
{
    const auto &[failure, platform] = GetParam();
    const QString tools = sway.folder() + QStringLiteral("/tools");
    if (failure.wlCopy.isEmpty()) {
        ASSERT_TRUE(QDir().mkpath(tools));
    } else {
        ASSERT_TRUE(sway.writeFile(tools + QStringLiteral("/wl-copy"), failure.wlCopy));
        QFile::setPermissions(tools + QStringLiteral("/wl-copy"), QFile::ReadOwner | QFile::ExeOwner);
    }
    Program &program = startProgram(platform, {}, [&](QProcessEnvironment &environment) {
        environment.insert(QStringLiteral("PATH"), tools);
    });
    pick(program, platform, QStringLiteral("#102030"));
    ASSERT_TRUE(waitFor([&] { return sway.paste() == u"#102030"; }));

    exitThroughTheMenu(program, platform);
    ASSERT_TRUE(program.endsWith(0)) << program.log().toStdString();
    const QStringList lines = program.messages();
    ASSERT_EQ(lines.size(), 1) << program.log().toStdString();
    EXPECT_TRUE(lines.first().contains(QString::fromLatin1(failure.says))) << lines.first().toStdString();
    // Through XWayland sway offers the ended X client's selection a moment
    // longer, until it hears that the client has gone.
    EXPECT_TRUE(waitFor([&] { return sway.paste() == std::nullopt; }))
        << "the code outlived the program: " << sway.paste().value_or(QString()).toStdString();

    // A wl-copy that never answers is left as it is: killing it could have
    // killed the code with it.
    for (const QString &pid : running(QStringLiteral("sleep")))
        ::kill(pid.toInt(), SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HandOverFailureTest,
    ::testing::Combine(
        ::testing::Values(
            HandOverCase{"NotInstalled", {}, "wl-copy (Debian package wl-clipboard) is not installed; the clipboard empties as Huemark ends"},
            HandOverCase{"Fails", "#!/bin/sh\necho 'wl-copy: no seat' >&2\nexit 1\n", "wl-copy did not take the clipboard; the clipboard empties"},
            HandOverCase{"NeverAnswers", "#!/bin/sh\nexec /bin/sleep 60\n", "wl-copy did not take the clipboard in time; the clipboard empties"}),
        ::testing::Values(Platform::Wayland, Platform::XWayland)),
    [](const auto &info) {
        return std::string(std::get<0>(info.param).name) + "On" + platformName(std::get<1>(info.param));
    });

// Ended from outside (a session ending, the terminal closing): as Exit ends
// it, with the code handed over and the settings saved.
class SignalEndTest : public WaylandTest, public ::testing::WithParamInterface<std::tuple<int, Platform>>
{
};

TEST_P(SignalEndTest, HandsTheCodeOverAndSavesAsExitDoes)
{
    const auto &[number, platform] = GetParam();
    Program &program = startProgram(platform);
    pick(program, platform, QStringLiteral("#00ff80"));
    ASSERT_TRUE(waitFor([&] { return sway.paste() == u"#00FF80"; }))
        << "the clipboard holds " << sway.paste().value_or(QStringLiteral("nothing")).toStdString() << "\n"
        << program.log().toStdString();

    ASSERT_EQ(::kill(pid_t(program.pid()), number), 0);
    ASSERT_TRUE(program.endsWith(0)) << program.log().toStdString();
    EXPECT_EQ(sway.paste(), u"#00FF80");
    const QSettings store(sway.configFolder() + QStringLiteral("/Huemark/Huemark.conf"), QSettings::IniFormat);
    EXPECT_EQ(store.value(QStringLiteral("Option/OnTop")).toString(), u"False") << "nothing was saved";
    EXPECT_EQ(guardFiles(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalEndTest,
                         ::testing::Combine(::testing::Values(SIGTERM, SIGHUP),
                                            ::testing::Values(Platform::Wayland, Platform::XWayland)),
                         [](const auto &info) {
                             return std::string(std::get<0>(info.param) == SIGTERM ? "Terminate" : "HangUp") + "On"
                                 + platformName(std::get<1>(info.param));
                         });

// XWayland going away under a copy that came in through it: the Wayland
// desktop is still there, and so is the code.
TEST_F(WaylandTest, XWaylandGoingAwayLeavesTheCodeOnTheClipboardAndTheSettingsSaved)
{
    Program &program = startProgram(Platform::XWayland);
    pick(program, Platform::XWayland, QStringLiteral("#00ff80"));
    ASSERT_TRUE(waitFor([&] { return sway.paste() == u"#00FF80"; }))
        << "the clipboard holds " << sway.paste().value_or(QStringLiteral("nothing")).toStdString() << "\n"
        << program.log().toStdString();

    const QStringList servers = running(QStringLiteral("Xwayland"));
    ASSERT_EQ(servers.size(), 1);
    ASSERT_EQ(::kill(servers.first().toInt(), SIGKILL), 0);

    ASSERT_TRUE(program.endsWith(1)) << program.log().toStdString();
    EXPECT_TRUE(waitFor([&] { return sway.paste() == u"#00FF80"; }, 5000))
        << sway.paste().value_or(QStringLiteral("(nothing)")).toStdString();
    const QSettings store(sway.configFolder() + QStringLiteral("/Huemark/Huemark.conf"), QSettings::IniFormat);
    EXPECT_EQ(store.value(QStringLiteral("Option/OnTop")).toString(), u"False") << "nothing was saved";
    const QStringList said = program.log().split(u'\n', Qt::SkipEmptyParts).filter(QStringLiteral("huemark."));
    ASSERT_EQ(said.size(), 1) << program.log().toStdString();
    EXPECT_TRUE(said.first().contains(QStringLiteral("wl-copy keeps the code"))) << said.first().toStdString();
    EXPECT_EQ(guardFiles(), QStringList());
}

} // namespace
} // namespace huemark::wayland
