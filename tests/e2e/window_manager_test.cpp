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
const QString Close = QStringLiteral("_NET_WM_ACTION_CLOSE");
const QString AllowedActions = QStringLiteral("_NET_WM_ALLOWED_ACTIONS");

class WindowManagerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { metacity = new PrivateDisplay(PrivateDisplay::WindowManager::Metacity); }
    static void TearDownTestSuite()
    {
        delete metacity;
        metacity = nullptr;
    }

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
        waitFor([&] { return !(actions = metacity->property(window, AllowedActions)).isEmpty(); });
        return actions;
    }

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
    Huemark program(*metacity, home);
    const QString dialog = metacity->waitForWindow(LanguageDialog, program.pid());
    ASSERT_FALSE(dialog.isEmpty());
    const QStringList actions = allowedActions(dialog);
    metacity->keepScreenshot(dialog, QStringLiteral("language-dialog-metacity"));

    EXPECT_FALSE(actions.contains(Close)) << actions.join(u' ').toStdString();
    for (const QString &action : {Minimize, MaximizeHorizontally, MaximizeVertically})
        EXPECT_FALSE(actions.contains(action)) << action.toStdString();
}

} // namespace
} // namespace huemark
