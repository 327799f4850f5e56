// The help menu and context help of the main window, on a help call that
// records what it is asked.

#include "main_window/main_window.h"

#include "settings/program_state.h"
#include "main_window/history_view.h"
#include "main_window/menu_rows.h"
#include "support/qt_printers.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QWhatsThis>

#include <gtest/gtest.h>

namespace huemark {
namespace {

using namespace huemark::testing;
using Shown = FakeHelpSystem::Shown;

// Sends keys, clicks and menu commands to a real main window and checks which calls arrive at a
// fake help system. The fake keeps its calls in help.calls, answers with help.answer and runs
// help.onCall while a call is under way. Context help may arrive after the key or click has
// returned, so those tests wait with waitForCall before they read the first call, and tests with
// several steps clear the list in between. What's This mode and open popups belong to the whole
// application, so TearDown ends both before the next test.
class HelpMenuTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        QWhatsThis::leaveWhatsThisMode();
        // Popups can be stacked, a submenu over its menu, and closing one may make another the
        // active one; hence the loop.
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }

    // Keyboard focus and shortcuts need an active window. The check is an EXPECT because gtest's
    // ASSERT cannot be used in a function that returns a value.
    MainWindow &shown()
    {
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        return window;
    }

    // The command the last call carried, once context help has run.
    bool waitForCall() { return QTest::qWaitFor([&] { return !help.calls.empty(); }, 2000); }

    // The menu bar consists of several rows, each a QMenuBar of its own. Null means that the
    // action stands on none of them, as for an item inside a menu.
    QMenuBar *rowOf(QAction *action) const
    {
        for (QMenuBar *row : window.menuRows()->rows()) {
            if (row->actions().contains(action))
                return row;
        }
        return nullptr;
    }

    FakeServices fakes;
    // Refers into fakes, which must therefore be declared before it.
    FakeHelpSystem &help = fakes.help;
    ProgramState state{Language::English, false};
    ScriptedChooser dialog;
    // Comes last because it is built from state, services and dialog, and so it is also destroyed
    // before them.
    MainWindow window{state, fakes.services, &dialog};
};

TEST_F(HelpMenuTest, EachHelpItemRunsItsCommandOnTheHelpFileOfTheLanguage)
{
    struct Item
    {
        const char *name;
        Shown shown;
    };
    const Item items[] = {
        {"mnuInnehall", Shown::Contents},
        {"mnuSok", Shown::Index},
        {"mnuUseHelp", Shown::HelpOnHelp},
    };
    for (const qint16 language : {Language::English, Language::Swedish}) {
        // The language is changed in the running window, so the second round also shows that the
        // items don't hold on to the first file name.
        child(window, Language::isSwedish(language) ? "mnuSve" : "mnuEng")->trigger();
        const QString file = Language::isSwedish(language) ? QStringLiteral("/opt/huemark/HUEMARK.HLP")
                                                           : QStringLiteral("/opt/huemark/HUEMARKEN.HLP");
        for (const Item &item : items) {
            // Emptied for each item, so that a size of 1 means this one trigger made exactly one
            // call.
            help.calls.clear();
            QAction *action = child(window, item.name);
            EXPECT_TRUE(action->isEnabled()) << item.name;
            action->trigger();
            ASSERT_EQ(help.calls.size(), 1u) << item.name;
            EXPECT_EQ(help.calls.front().what, item.shown) << item.name;
            EXPECT_EQ(help.calls.front().keyword, QString()) << item.name;
            EXPECT_EQ(help.calls.front().helpFile, file) << item.name;
            EXPECT_EQ(help.calls.front().owner, &window) << item.name;
        }
    }
    EXPECT_TRUE(fakes.messages.shown.isEmpty());
}

TEST_F(HelpMenuTest, F1WithNoMenuOpenOpensTheContents)
{
    shown();
    QTest::keyClick(window.historyView(), Qt::Key_F1);
    // There is no wait here: unlike context help in a menu, the contents must have been asked for
    // by the time keyClick returns. Comparing the whole list also rules out a topic call beside
    // it.
    EXPECT_EQ(help.shown(), std::vector<Shown>{Shown::Contents});
}

TEST_F(HelpMenuTest, AFailedCommandSaysSoEachTimeAndOnlyOnce)
{
    // From here on the fake reports each command as failed.
    help.answer = false;
    for (const char *item : {"mnuInnehall", "mnuSok", "mnuUseHelp"})
        child(window, item)->trigger();
    // Three commands and three messages: two would mean a silent failure, four a repeated one.
    ASSERT_EQ(fakes.messages.shown.size(), 3);
    for (const auto &[text, title] : fakes.messages.shown) {
        EXPECT_EQ(text, u"Error while loading Help File!");
        EXPECT_EQ(title, u"Error");
    }
}

TEST_F(HelpMenuTest, ClosingTheWindowQuitsTheHelpBeforeAnythingIsSaved)
{
    shown();
    // Stays at -1 if the help is never told to close, which a start at 0 would hide.
    int commitsAtQuit = -1;
    // Runs during the call, so it catches the number of commits at that very moment. The expected
    // 0 here and 1 after the close prove the order: help first, then saving.
    help.onCall = [&](const FakeHelpSystem::Call &call) {
        if (call.what == Shown::Closed)
            commitsAtQuit = fakes.store.commits;
    };
    help.answer = false; // and says nothing when that fails
    window.close();
    EXPECT_EQ(help.shown(), std::vector<Shown>{Shown::Closed});
    EXPECT_EQ(commitsAtQuit, 0);
    EXPECT_EQ(fakes.store.commits, 1);
    EXPECT_TRUE(fakes.messages.shown.isEmpty());
}

struct MenuCase
{
    const char *name;
    const char *menu; // the item whose menu is open
    const char *highlighted; // null: nothing highlighted in it
    int topic;
};

class F1InAMenuTest : public HelpMenuTest, public ::testing::WithParamInterface<MenuCase>
{
};

TEST_P(F1InAMenuTest, OpensTheTopicOfTheHighlightedItem)
{
    shown();
    // An action without a menu gives null, and the check below stops the test before popup would
    // use it.
    QMenu *menu = child(window, GetParam().menu)->menu();
    ASSERT_NE(menu, nullptr);
    // popup returns at once, where exec would hold the test until the menu closed.
    menu->popup(window.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    // Highlights the item without running it, as moving to it with the arrows would.
    if (GetParam().highlighted)
        menu->setActiveAction(child(window, GetParam().highlighted));

    QTest::keyClick(menu, Qt::Key_F1);

    ASSERT_TRUE(waitForCall());
    EXPECT_EQ(help.shown(), std::vector<Shown>{Shown::Topic}) << "not the contents";
    EXPECT_EQ(help.calls.front().topic, GetParam().topic);
    // An open menu grabs mouse and keyboard, so one left open would stand in the way of the help
    // window.
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu closed";
}

// Items that share a menu can share a topic: the three in mnuHelp give 5, and with nothing
// highlighted the menu's own topic is 5 too. The first letters of each case become the test's
// name.
INSTANTIATE_TEST_SUITE_P(
    Items, F1InAMenuTest,
    ::testing::Values(MenuCase{"Exit", "mnuArkiv", "mnuAvsluta", 1},
                      MenuCase{"AlwaysOnTop", "mnuAlternativ", "mnuOverst", 3},
                      MenuCase{"LanguageSubmenu", "mnuSprak", "mnuSve", 3},
                      MenuCase{"Contents", "mnuHelp", "mnuInnehall", 5},
                      MenuCase{"Search", "mnuHelp", "mnuSok", 5},
                      MenuCase{"UsingHelp", "mnuHelp", "mnuUseHelp", 5},
                      MenuCase{"NothingHighlighted", "mnuHelp", nullptr, 5}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(HelpMenuTest, F1OnAMenuBarItemHighlightedFromTheKeyboardOpensItsTopic)
{
    shown();
    QAction *run = child(window, "mnuRun");
    QMenuBar *row = rowOf(run);
    ASSERT_NE(row, nullptr);
    // Alt alone gives the menu bar the keyboard; the arrows move along it.
    QTest::keyClick(window.historyView(), Qt::Key_Alt);
    // The keyboard arrives at the row that holds mnuArkiv, the item where the bar starts. Waiting
    // for it matters, because the next key goes to whatever widget has the focus.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == rowOf(child(window, "mnuArkiv")); }, 2000));
    // One step from mnuArkiv leads to mnuRun, which the next check confirms before F1 is pressed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    ASSERT_EQ(window.menuRows()->currentItem(), run);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);

    ASSERT_TRUE(waitForCall());
    EXPECT_EQ(help.shown(), std::vector<Shown>{Shown::Topic});
    EXPECT_EQ(help.calls.front().topic, 2);
    EXPECT_EQ(dialog.seen.size(), 0u) << "F1 did not run Run!";
    // The bar leaves keyboard use as with Escape: the keyboard is back in the list.
    EXPECT_EQ(window.menuRows()->currentItem(), nullptr);
    // Only the focus shows that the bar has really let go; without a current item it could still
    // be taking the keys.
    EXPECT_EQ(QApplication::focusWidget(), window.historyView());
}

struct ClickCase
{
    const char *name;
    // One field serves both kinds of target; the test finds out which it is by looking for an
    // action on a menu row.
    const char *target; // a control, or a menu bar item
    int topic;
};

class WhatsThisTest : public HelpMenuTest, public ::testing::WithParamInterface<ClickCase>
{
};

TEST_P(WhatsThisTest, ShiftF1ThenAClickOpensTheTopicOfWhatWasClicked)
{
    shown();
    QTest::keyClick(window.historyView(), Qt::Key_F1, Qt::ShiftModifier);
    ASSERT_TRUE(QWhatsThis::inWhatsThisMode());
    // Entering the mode must ask for nothing by itself, or waitForCall below would be satisfied
    // before the click.
    EXPECT_TRUE(help.calls.empty());

    // A control such as lstColor is no item on a menu row and takes the other branch.
    if (QAction *item = child(window, GetParam().target); item && rowOf(item)) {
        QMenuBar *row = rowOf(item);
        // A menu bar item is no widget, so the click goes to its row, at the middle of the item in
        // the row's own coordinates.
        QTest::mouseClick(row, Qt::LeftButton, {}, row->actionGeometry(item).center());
    } else {
        auto *control = child<QWidget>(window, GetParam().target);
        ASSERT_NE(control, nullptr);
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(20, 20));
    }

    ASSERT_TRUE(waitForCall());
    EXPECT_EQ(help.shown(), std::vector<Shown>{Shown::Topic});
    EXPECT_EQ(help.calls.front().topic, GetParam().topic);
    EXPECT_FALSE(QWhatsThis::inWhatsThisMode());
    EXPECT_EQ(dialog.seen.size(), 0u) << "the click did nothing else";
}

// mnuRun gives topic 2 here as it does for F1 from the keyboard: both ways must agree. A change of
// a topic number has to be made in each table.
INSTANTIATE_TEST_SUITE_P(
    Targets, WhatsThisTest,
    ::testing::Values(ClickCase{"History", "lstColor", 4},
                      ClickCase{"Picture", "Picture1", 7},
                      ClickCase{"RunOnTheMenuBar", "mnuRun", 2},
                      ClickCase{"HelpOnTheMenuBar", "mnuHelp", 5}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(HelpMenuTest, EscapeLeavesWhatsThisWithoutOpeningAnything)
{
    shown();
    QTest::keyClick(window.historyView(), Qt::Key_F1, Qt::ShiftModifier);
    ASSERT_TRUE(QWhatsThis::inWhatsThisMode());
    QTest::keyClick(window.historyView(), Qt::Key_Escape);
    EXPECT_FALSE(QWhatsThis::inWhatsThisMode());
    // Context help can come late, so an empty list right after Escape would prove little; 50 ms
    // give a stray call time to show up.
    QTest::qWait(50);
    EXPECT_TRUE(help.calls.empty());
}

// A dialog of the program opens its own topic (the About box, frmOm, by its
// object name alone), or the contents when it carries none.
TEST_F(HelpMenuTest, ADialogOpensItsTopicOrTheContents)
{
    shown();
    // The number 0 stands for no topic: "frmOm" must give a Topic call with 250, the empty name a
    // Contents call whose topic is 0.
    for (const auto &[name, topic] : {std::pair{"frmOm", 250}, std::pair{"", 0}}) {
        // Lives for one round and is destroyed before the window that is its parent, taking its
        // button with it.
        QDialog box(&window);
        box.setObjectName(QString::fromLatin1(name));
        auto *ok = new QPushButton(QStringLiteral("&OK"), &box);
        box.show();
        box.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        ok->setFocus();

        help.calls.clear();
        QTest::keyClick(ok, Qt::Key_F1);
        ASSERT_TRUE(waitForCall()) << name;
        EXPECT_EQ(help.shown(), std::vector<Shown>{topic ? Shown::Topic : Shown::Contents}) << name;
        EXPECT_EQ(help.calls.front().topic, topic) << name;

        // The call made by F1 would otherwise satisfy the wait below before the click had done
        // anything.
        help.calls.clear();
        QTest::keyClick(ok, Qt::Key_F1, Qt::ShiftModifier);
        ASSERT_TRUE(QWhatsThis::inWhatsThisMode()) << name;
        QTest::mouseClick(ok, Qt::LeftButton);
        ASSERT_TRUE(waitForCall()) << name;
        EXPECT_EQ(help.shown(), std::vector<Shown>{topic ? Shown::Topic : Shown::Contents}) << name;
        EXPECT_TRUE(box.isVisible()) << "the click did not press OK";
    }
}

} // namespace
} // namespace huemark
