/*
 * Runs the program's start with fake services and checks what the user meets: the language
 * question, the main window or the message about a running copy. The fixture arms an automatic
 * answer for the language dialog, calls StartProgram and keeps the window it returns. Tests put a
 * stored language into the fake store before starting, then read the menus, the program state and
 * the store's counters. The instance guard works in a temporary directory, so a copy running on
 * the same machine does not matter.
 */
#include "app/start_program.h"

#include "app/instance_guard.h"
#include "settings/program_state.h"
#include "language/language_dialog.h"
#include "main_window/main_window.h"
#include "settings/settings.h"
#include "support/qt_printers.h"
#include "support/window_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace huemark {
namespace {

using namespace huemark::testing;

const QString LanguagePath = FakeStore::path(Settings::language());

class StartTest : public ::testing::Test
{
protected:
    // Starts the program; answers the language dialog with `choose` if it
    // comes, and notes whether a main window existed while it was open.
    std::unique_ptr<MainWindow> start(int chooseOption = 0)
    {
        // Armed before StartProgram, because a modal dialog blocks inside that call and the test
        // could not click it afterwards.
        answer = std::make_unique<ModalAnswer<LanguageDialog>>([this, chooseOption](LanguageDialog *dialog) {
            dialogShown = true;
            // Looks through the top-level widgets while the dialog is still open; once
            // StartProgram has returned, the order could no longer be told.
            for (QWidget *window : QApplication::topLevelWidgets())
                mainWindowDuringDialog |= qobject_cast<MainWindow *>(window) != nullptr;
            // Option 0 is English and option 1 is Swedish, unlike the stored values, where "0" is
            // Swedish and "100" is English.
            dialog->findChild<QRadioButton *>(QStringLiteral("optLanguage%1").arg(chooseOption))->setChecked(true);
            child<QPushButton>(*dialog, "cmdOK")->click();
        });
        return std::unique_ptr<MainWindow>(StartProgram(state, fakes.services, guard));
    }

    std::unique_ptr<ModalAnswer<LanguageDialog>> answer;
    // Declared before the guard, whose initializer takes its path, and so also removed after it.
    QTemporaryDir runtime;
    InstanceGuard guard{runtime.path(), QStringLiteral("test")};
    FakeServices fakes;
    ProgramState state;
    bool dialogShown = false;
    bool mainWindowDuringDialog = false;
};

TEST_F(StartTest, AFirstStartAsksForTheLanguageBeforeTheMainWindow)
{
    const auto window = start(1);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(dialogShown);
    EXPECT_FALSE(mainWindowDuringDialog);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(child(*window, "mnuArkiv")->text(), u"&Arkiv");
    EXPECT_TRUE(child(*window, "mnuSve")->isChecked());
}

// One row: the stored text, whether the dialog should come, and the language offset expected once
// the start is over.
struct Stored
{
    const char *name;
    QString value;
    bool asks;
    qint16 offset;
};

class StoredLanguageStartTest : public StartTest, public ::testing::WithParamInterface<Stored>
{
};

TEST_P(StoredLanguageStartTest, StartsInTheStoredLanguageOrAsks)
{
    fakes.store.stored.insert(LanguagePath, GetParam().value);
    // The dialog, when it comes, is answered with English.
    const auto window = start(0);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(dialogShown, GetParam().asks);
    EXPECT_EQ(state.LanguageOffset, GetParam().offset);
    EXPECT_EQ(child(*window, "mnuArkiv")->text(), GetParam().offset == Language::Swedish ? u"&Arkiv" : u"&File");
    EXPECT_EQ(child(*window, "mnuSve")->isChecked(), GetParam().offset == Language::Swedish);
}

// The last three rows hold no known language, so the dialog comes and its English answer decides
// the offset. The names become part of the test names and must stay plain letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, StoredLanguageStartTest,
                         ::testing::Values(Stored{"swedish", QStringLiteral("0"), false, Language::Swedish},
                                           Stored{"english", QStringLiteral("100"), false, Language::English},
                                           Stored{"word", QStringLiteral("Svenska"), true, Language::English},
                                           Stored{"otherNumber", QStringLiteral("7"), true, Language::English},
                                           Stored{"unchosen", QStringLiteral("-1"), true, Language::English}),
                         [](const auto &info) { return info.param.name; });

TEST_F(StartTest, ClosingTheWindowStoresTheLanguageAndEnds)
{
    fakes.store.stored.insert(LanguagePath, QStringLiteral("100"));
    const auto window = start();
    ASSERT_NE(window, nullptr);
    // Takes effect in the running program only; the store still holds "100" until the window
    // closes.
    child(*window, "mnuSve")->trigger();
    EXPECT_EQ(fakes.store.commits, 0) << "a switch is stored only at the end";

    window->close();

    EXPECT_EQ(fakes.store.stored.value(LanguagePath), u"0");
    EXPECT_EQ(fakes.store.commits, 1);
    EXPECT_EQ(fakes.terminator.terminations, 1);
}

TEST_F(StartTest, ASecondCopySaysSoAndTouchesNoSettings)
{
    // Uses the same directory and name as the fixture's guard and claims first, so StartProgram
    // finds the place taken. It has to live until that call is over.
    InstanceGuard running(runtime.path(), QStringLiteral("test"));
    ASSERT_EQ(running.claim(), InstanceGuard::Claim::First);
    // The message box as the user sees it.
    QtMessageBoxes messages(QStringLiteral("Huemark"));
    // Only the messages are swapped for real message boxes; the store stays fake, so its counters
    // still apply.
    Services services = fakes.with({.messages = &messages});
    QString title, text;
    // Starts as something other than the expected NoIcon, so the later check cannot pass unless
    // the box was read.
    QMessageBox::Icon icon = QMessageBox::Critical;
    QList<QAbstractButton *> buttons;
    ModalAnswer<QMessageBox> dismiss([&](QMessageBox *box) {
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->buttons();
        box->button(QMessageBox::Ok)->click();
    });

    const std::unique_ptr<MainWindow> window(StartProgram(state, services, guard));

    EXPECT_EQ(window, nullptr);
    ASSERT_EQ(dismiss.answers(), 1);
    EXPECT_EQ(text, u"Already running!");
    EXPECT_EQ(title, u"Huemark");
    EXPECT_EQ(icon, QMessageBox::NoIcon);
    EXPECT_EQ(buttons.size(), 1);
    EXPECT_FALSE(dialogShown);
    // Not even a read is allowed, which shows that the guard is consulted before the settings.
    EXPECT_EQ(fakes.store.reads, 0);
    EXPECT_EQ(fakes.store.commits, 0);
    for (QWidget *window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
}

} // namespace
} // namespace huemark
