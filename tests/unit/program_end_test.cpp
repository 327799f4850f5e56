// How the program learns that it is to end from outside (signals), that its
// display is gone or was never there, and which folders of the environment
// it takes at all.

#include "app/display_watch.h"
#include "app/end_requests.h"
#include "app/environment.h"

#include "support/scoped_variable.h"
#include "support/qt_printers.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <csignal>

namespace huemark {
namespace {

using testing::ScopedVariable;

// Passing no new action makes sigaction report the present handler without changing it.
bool handledBy(int signalNumber, void (*handler)(int))
{
    struct sigaction now {};
    return ::sigaction(signalNumber, nullptr, &now) == 0 && now.sa_handler == handler;
}

TEST(EndRequestsTest, EachSignalReachesTheEventLoopAsARequest)
{
    EndRequests requests({SIGTERM, SIGHUP, SIGINT});
    // Stops here if the handlers are not in place, since raise() would then end the whole test
    // program by the signal's default action.
    ASSERT_TRUE(requests.listening());
    QSignalSpy asked(&requests, &EndRequests::requested);
    for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
        // Emptied for each signal, so that the count of one below belongs to this signal alone.
        asked.clear();
        ASSERT_EQ(::raise(number), 0);
        // The signal is handled before raise() returns, but the request comes through the event
        // loop, which wait() runs for up to five seconds.
        ASSERT_TRUE(asked.wait(5000)) << "signal " << number;
        EXPECT_EQ(asked.count(), 1);
        EXPECT_EQ(asked.first().first().toInt(), number);
    }
}

TEST(EndRequestsTest, ASignalIgnoredAtTheStartStaysIgnored)
{
    // As under nohup.
    const auto before = std::signal(SIGHUP, SIG_IGN);
    {
        // The inner block ends the object's life before the last check, which is about what its
        // destructor puts back.
        EndRequests requests({SIGTERM, SIGHUP});
        EXPECT_TRUE(handledBy(SIGHUP, SIG_IGN));
        // SIGTERM was not ignored, so it must have been taken over even though SIGHUP beside it
        // was left alone.
        EXPECT_FALSE(handledBy(SIGTERM, SIG_DFL));
    }
    EXPECT_TRUE(handledBy(SIGTERM, SIG_DFL)) << "not put back as it was";
    // Signal handling belongs to the whole process, so the earlier handler goes back for the tests
    // that follow.
    std::signal(SIGHUP, before);
}

struct DisplayMessage
{
    const char *name;
    QtMsgType type;
    // May be null, as in the row without a category; the message then has to be recognised by type
    // and text.
    const char *category;
    const char *message;
    bool wentAway;
};

class DisplayWentAwayTest : public ::testing::TestWithParam<DisplayMessage>
{
};

TEST_P(DisplayWentAwayTest, IsToldFromQtsOwnMessage)
{
    EXPECT_EQ(DisplayWatch::saysTheDisplayWentAway(GetParam().type, GetParam().category,
                                                   QString::fromLatin1(GetParam().message)),
              GetParam().wentAway);
}

// Type, category and text all count. The program's own category is refused although the text fits,
// a debug line is refused although category and text fit, and an ordinary XCB error is refused for
// its text.
INSTANTIATE_TEST_SUITE_P(
    Messages, DisplayWentAwayTest,
    ::testing::Values(
        DisplayMessage{"X11", QtWarningMsg, "default", "The X11 connection broke (error 1). Did the X11 server die?", true},
        DisplayMessage{"X11WithoutCategory", QtWarningMsg, nullptr, "The X11 connection broke (error 2). Did the X11 server die?", true},
        DisplayMessage{"Wayland", QtFatalMsg, "default", "The Wayland connection broke. Did the Wayland compositor die?", true},
        DisplayMessage{"WaylandError", QtWarningMsg, "qt.qpa.wayland", "The Wayland connection experienced a fatal error: Broken pipe", true},
        DisplayMessage{"OurOwnLine", QtWarningMsg, "huemark.app", "The X11 connection broke, said by hand", false},
        DisplayMessage{"ADebugLine", QtDebugMsg, "default", "The X11 connection broke (error 1).", false},
        DisplayMessage{"SomethingElse", QtWarningMsg, "qt.qpa.xcb", "QXcbConnection: XCB error: 3 (BadWindow)", false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(NoDisplayLineTest, SaysWhatIsMissingOrWhatTheWindowSystemSaid)
{
    // With no display variable set, the line names the two variables and leaves out Qt's closing
    // message.
    EXPECT_EQ(DisplayWatch::noDisplayLine({}, QStringLiteral("This application failed to start"), false, false, false),
              "huemark: no display to show Huemark on: neither DISPLAY nor WAYLAND_DISPLAY is set\n");
    // Of the two collected messages the first is quoted, as it tells the cause; the plugin message
    // and the closing text are left out.
    EXPECT_EQ(DisplayWatch::noDisplayLine({QStringLiteral("could not connect to display :99"),
                                           QStringLiteral("Could not load the Qt platform plugin \"xcb\"")},
                                          QStringLiteral("This application failed to start"), true, false, false),
              "huemark: cannot open the display (could not connect to display :99)\n");
    // A platform named on its own: what Qt said in the end.
    EXPECT_EQ(DisplayWatch::noDisplayLine({}, QStringLiteral("no such platform\nmore"), false, false, true),
              "huemark: cannot open the display (no such platform)\n");
    // The name carries a terminal control sequence. Its escape character must not reach the line,
    // or printing the line could clear the screen.
    const std::string line = DisplayWatch::noDisplayLine({QStringLiteral("bad\x1b[2Jname")}, QString(), true, false, false);
    EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
}

// The relative values come in three shapes: a bare name, one with a leading "./", and the
// temporary folder's. Only the absolute path may come through among the folders that are dropped.
TEST(EnvironmentTest, RelativeFoldersAreAsGoodAsUnset)
{
    ScopedVariable config("XDG_CONFIG_HOME", "config");
    ScopedVariable cache("XDG_CACHE_HOME", "./cache");
    ScopedVariable data("XDG_DATA_HOME", "/home/someone/.local/share");
    ScopedVariable temporary("TMPDIR", "tmp");
    ScopedVariable runtime("XDG_RUNTIME_DIR", "run");
    dropRelativeFolders();
    // Asks whether the variable is set, not whether it is empty: one set to an empty string would
    // still count as set and fail.
    EXPECT_FALSE(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("XDG_CACHE_HOME"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("TMPDIR"));
    EXPECT_EQ(qgetenv("XDG_DATA_HOME"), "/home/someone/.local/share");
    // The single-copy guard judges that one and says why.
    EXPECT_EQ(qgetenv("XDG_RUNTIME_DIR"), "run");
}

} // namespace
} // namespace huemark
