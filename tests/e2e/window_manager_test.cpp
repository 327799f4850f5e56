// What the window manager makes of the program's windows. Openbox gives
// every window a minimize and a maximize button whatever it asks for;
// metacity follows the window's hints, so it shows what the program asked.

#include "e2e/desktop.h"
#include "e2e/steps.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace huemark {
namespace {

using namespace huemark::desktop;

const QString Minimize = QStringLiteral("_NET_WM_ACTION_MINIMIZE");
const QString MaximizeHorizontally = QStringLiteral("_NET_WM_ACTION_MAXIMIZE_HORZ");
const QString MaximizeVertically = QStringLiteral("_NET_WM_ACTION_MAXIMIZE_VERT");
// Hides the enum Close that the using-directive brings in, because this unnamed namespace is
// searched first. In these tests a plain Close is the action's name.
const QString Close = QStringLiteral("_NET_WM_ACTION_CLOSE");
const QString AllowedActions = QStringLiteral("_NET_WM_ALLOWED_ACTIONS");
const QString WindowState = QStringLiteral("_NET_WM_STATE");
const QString SkipTaskbar = QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR");

// All tests of the suite share one metacity display, while the home is a member and so is new for
// each test. Settings saved by one test therefore do not reach the next.
class WindowManagerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { metacity = new PrivateDisplay(PrivateDisplay::WindowManager::Metacity); }
    static void TearDownTestSuite()
    {
        delete metacity;
        metacity = nullptr;
    }

    // The display is started once for the suite but checked before each test, so every test
    // reports a display that failed to start instead of running on it.
    void SetUp() override { ASSERT_TRUE(metacity->failure().isEmpty()) << metacity->failure().toStdString(); }
    void TearDown() override
    {
        if (HasFailure())
            printWhatItSaid(home);
    }

    // The actions the window manager offers for the window, once it offers any.
    QStringList allowedActions(const QString &window) const
    {
        QStringList actions;
        // The property is filled in by the window manager some time after the window appears, so
        // the list is read again until it has entries. The assignment inside the condition keeps
        // the last reading, which is empty if the wait runs out.
        waitFor([&] { return !(actions = metacity->property(window, AllowedActions)).isEmpty(); });
        return actions;
    }

    // Owned by the suite: created in SetUpTestSuite and deleted in TearDownTestSuite, after the
    // last test's programs have gone.
    static PrivateDisplay *metacity;
    Home home;
};

PrivateDisplay *WindowManagerTest::metacity = nullptr;

TEST_F(WindowManagerTest, TheMainWindowCanBeClosedButNeitherMinimizedNorMaximized)
{
    auto program = startInEnglish(*metacity, home);
    const QString window = program->mainWindow();
    ASSERT_FALSE(window.isEmpty());
    const QStringList actions = allowedActions(window);
    metacity->keepScreenshot(window, QStringLiteral("main-window-metacity"));

    EXPECT_TRUE(actions.contains(Close)) << actions.join(u' ').toStdString();
    for (const QString &action : {Minimize, MaximizeHorizontally, MaximizeVertically})
        EXPECT_FALSE(actions.contains(action)) << action.toStdString();
}

TEST_F(WindowManagerTest, TheLanguageDialogCannotBeClosedFromItsFrame)
{
    // Started directly, since startInEnglish would store a language first and the program would
    // then have no reason to ask for one.
    Huemark program(*metacity, home);
    const QString dialog = metacity->waitForWindow(LanguageDialog, program.pid());
    ASSERT_FALSE(dialog.isEmpty());
    const QStringList actions = allowedActions(dialog);
    metacity->keepScreenshot(dialog, QStringLiteral("language-dialog-metacity"));

    EXPECT_FALSE(actions.contains(Close)) << actions.join(u' ').toStdString();
    for (const QString &action : {Minimize, MaximizeHorizontally, MaximizeVertically})
        EXPECT_FALSE(actions.contains(action)) << action.toStdString();
}

// The language dialog and the About box stay out of the taskbar, as
// dialogs of the main window; the main window is in it.
TEST_F(WindowManagerTest, OnlyTheMainWindowIsInTheTaskbar)
{
    // A window counts as being in the taskbar as long as the skip state is absent, even when it
    // has no state at all yet. That is why the checks on the dialogs wait for the state to arrive.
    const auto inTaskbar = [&](const QString &window) {
        return !metacity->property(window, WindowState).contains(SkipTaskbar);
    };
    Huemark program(*metacity, home);
    const QString dialog = metacity->waitForWindow(LanguageDialog, program.pid());
    ASSERT_FALSE(dialog.isEmpty());
    EXPECT_TRUE(waitFor([&] { return !inTaskbar(dialog); }))
        << "the language dialog is in the taskbar: " << metacity->property(dialog, WindowState).join(u' ').toStdString();

    // English, OK.
    ASSERT_TRUE(metacity->activate(dialog));
    // Return accepts the dialog with its preselected language; the main window is looked for only
    // after that.
    metacity->key({QStringLiteral("Return")});
    const QString window = program.mainWindow();
    ASSERT_FALSE(window.isEmpty());
    EXPECT_TRUE(inTaskbar(window));

    ASSERT_TRUE(metacity->activate(window));
    metacity->key({QStringLiteral("alt+h")});
    metacity->key({QStringLiteral("a")});
    const QString about = metacity->waitForWindow(QStringLiteral("^About$"), program.pid());
    ASSERT_FALSE(about.isEmpty());
    EXPECT_TRUE(waitFor([&] { return !inTaskbar(about); }))
        << "the About box is in the taskbar: " << metacity->property(about, WindowState).join(u' ').toStdString();
    // Asked again with the About box open, as showing a dialog must not take its main window out
    // of the taskbar.
    EXPECT_TRUE(inTaskbar(window));
}

// A second start while the first copy stays on top: its message appears
// above the first copy's window, where its OK can be seen and pressed,
// whichever window manager stacks them.
class SecondStartOnTopTest : public ::testing::TestWithParam<PrivateDisplay::WindowManager>
{
};

TEST_P(SecondStartOnTopTest, TheMessageAppearsAboveTheFirstCopysWindow)
{
    // The window manager is the test's parameter, so each run starts a display of its own instead
    // of sharing one.
    const PrivateDisplay display(GetParam());
    ASSERT_TRUE(display.failure().isEmpty()) << display.failure().toStdString();
    Home home;
    // The language is written along with OnTop because startInEnglish leaves an existing store
    // alone; without it the language dialog would come first.
    home.writeStore("[Option]\nLanguage=100\nOnTop=True\n");
    auto first = startInEnglish(display, home);
    const QString window = first->mainWindow();
    ASSERT_FALSE(window.isEmpty());
    // The first copy has to be in the upper band before the second starts, or a message stacked
    // above it would prove nothing.
    ASSERT_TRUE(waitFor([&] { return display.isAbove(window); })) << "the first copy is not on top";

    // The same display and the same home as the first copy, so that the second one meets it and
    // shows the message instead of a main window.
    Huemark second(display, home);
    const QString message = display.waitForWindow(QStringLiteral("^Huemark$"), second.pid());
    ASSERT_FALSE(message.isEmpty()) << "no message from the second copy";
    // The stacking order is read only after the window manager has dealt with the new window; an
    // earlier reading could still show the old order.
    ASSERT_TRUE(display.windowManagerCaughtUp());
    EXPECT_TRUE(display.stacksAbove(message, window)) << display.stackingOrder().join(u' ').toStdString();
    display.keepScreenshot(message, GetParam() == PrivateDisplay::WindowManager::Openbox
                                        ? QStringLiteral("already-running-on-top-openbox")
                                        : QStringLiteral("already-running-on-top-metacity"));

    ASSERT_TRUE(display.activate(message));
    display.key({QStringLiteral("Return")});
    // Waiting for the exit comes before reading the exit code, which has no meaning while the
    // second copy runs.
    ASSERT_TRUE(second.waitForExit());
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(first->running());
    EXPECT_TRUE(display.isAbove(window)) << "the first copy left the band";
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, SecondStartOnTopTest,
                         ::testing::Values(PrivateDisplay::WindowManager::Openbox, PrivateDisplay::WindowManager::Metacity),
                         [](const auto &info) {
                             // This becomes the last part of the test's name, which GoogleTest
                             // requires to be unique within the suite.
                             return info.param == PrivateDisplay::WindowManager::Openbox ? "openbox" : "metacity";
                         });

} // namespace
} // namespace huemark
