/*
 * Checks where windows appear, which of them are kept above others, and what the About box shows
 * and does. The always-on-top option is followed from the store into the program state, the menu's
 * check mark and the stacking service, and back to the store when the main window closes. Most of
 * these tests read the calls recorded by a fake stacking; the QtWindowStacking tests change real
 * windows and compare their flags, focus and place. The X11 and two-screen tests need a display
 * arranged by their ctest entries.
 */
#include "main_window/history_view.h"
#include "main_window/main_window.h"
#include "placement/about_box.h"
#include "placement/center_form.h"
#include "placement/set_on_top.h"
#include "platform/qt_window_stacking.h"
#include "platform/window_system.h"
#include "platform/twips.h"
#include "platform/windowing.h"
#include "platform/version_info.h"
#include "settings/program_state.h"
#include "settings/settings.h"
#include "support/expected_texts.h"
#include "support/value_printers.h"
#include "support/window_fixture.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace huemark {
namespace {

using namespace huemark::testing;
using Call = FakeWindowStacking::Call;

// Built from the program's own definition of the setting, so the tests follow it if the key is
// changed.
const QString OnTopPath = FakeStore::path(Settings::onTop());

// The middle of the screen (the window's own unless told), with a pixel's
// leeway for the halves that an odd size drops.
void expectCentred(const QWidget &window, const QScreen *on = nullptr)
{
    // The whole screen is the measure, not the part left free by panels.
    const QRect screen = (on ? on : window.screen())->geometry();
    // The frame counts as part of the window. As an example of the leeway, a 120 pixel window on
    // an 801 pixel screen starts at (801 - 120) / 2 = 340 and has its centre at 399, while the
    // screen's is at 400.
    const QRect outer = window.frameGeometry();
    EXPECT_LE(std::abs(outer.center().x() - screen.center().x()), 1) << outer.x() << " in " << screen.width();
    EXPECT_LE(std::abs(outer.center().y() - screen.center().y()), 1) << outer.y() << " in " << screen.height();
}

// --- SetOnTop ------------------------------------------------------------

struct OnTopCase
{
    const char *name;
    // What is asked of the stacking, as opposed to answer, which is what the fake replies.
    bool topmost;
    bool answer;
};

// GoogleTest finds this by its name and signature and prints the case with it; otherwise a failure
// would show the struct's raw bytes.
void PrintTo(const OnTopCase &c, std::ostream *out)
{
    *out << c.name;
}

class SetOnTopTest : public ::testing::TestWithParam<OnTopCase>
{
};

TEST_P(SetOnTopTest, AsksForTheBandAndActivatesTheWindowWhateverTheAnswer)
{
    QWidget window;
    FakeWindowStacking stacking;
    stacking.answer = GetParam().answer;

    SetOnTop(stacking, &window, GetParam().topmost);

    // Comparing whole lists checks the count too: one request and one activation, also when the
    // request was refused.
    EXPECT_EQ(stacking.calls, (std::vector<Call>{{&window, GetParam().topmost}}));
    EXPECT_EQ(stacking.activated, std::vector<QWidget *>{&window});
}

// All four pairs of request and reply. The names become part of the test names, so they have to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, SetOnTopTest,
                         ::testing::Values(OnTopCase{"on", true, true}, OnTopCase{"off", false, true},
                                           OnTopCase{"refused", true, false}, OnTopCase{"refusedOff", false, false}),
                         [](const auto &info) { return info.param.name; });

// --- The desktop's stacking on Qt ------------------------------------------

TEST(QtWindowStackingTest, TheHintFollowsWithoutANewWindowOrAMove)
{
    QtWindowStacking stacking;
    QWidget window;
    window.setFixedSize(120, 80);
    // Before the window exists, it is made with the hint.
    EXPECT_TRUE(stacking.keepAbove(&window, true));
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The flag is held twice, by the widget and by the native window behind it. Both are checked,
    // since changing one directly does not have to change the other.
    EXPECT_TRUE(window.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    // QWidget::setWindowFlags() hides a shown window and may create it anew. The identifier, the
    // place and the visibility are compared after each switch to show that this way was not taken.
    const WId id = window.winId();
    const QRect place = window.frameGeometry();

    EXPECT_TRUE(stacking.keepAbove(&window, false));
    EXPECT_FALSE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(window.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.winId(), id);
    EXPECT_EQ(window.frameGeometry(), place);

    EXPECT_TRUE(stacking.keepAbove(&window, true));
    EXPECT_TRUE(window.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window.winId(), id);
    EXPECT_EQ(window.frameGeometry(), place);
}

TEST(QtWindowStackingTest, AMainWindowLoadedOnTopKeepsItsFocusAndPlace)
{
    FakeServices fakes;
    QtWindowStacking stacking;
    Services services = fakes.with({.stacking = &stacking});
    // Has to be stored before the window is constructed, since the option is read at that point.
    fakes.store.stored.insert(OnTopPath, QStringLiteral("True"));
    ProgramState state{Language::English, false};
    ScriptedChooser dialog;
    MainWindow window(state, services, &dialog);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(window.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    // Being put on top must not cost the list its focus.
    EXPECT_EQ(QApplication::focusWidget(), window.historyView());
    expectCentred(window);
}

TEST(QtWindowStackingTest, OnlyATopLevelWindowIsStacked)
{
    QtWindowStacking stacking;
    QWidget window;
    auto *inside = new QWidget(&window);
    // Both refusals are reported as false, and the child's flags stay untouched, since the hint
    // means something for a top-level window alone.
    EXPECT_FALSE(stacking.keepAbove(inside, true));
    EXPECT_FALSE(stacking.keepAbove(nullptr, true));
    EXPECT_FALSE(inside->windowFlags() & Qt::WindowStaysOnTopHint);
    // There is nothing to check afterwards: the test passes if the null window is tolerated.
    stacking.activate(nullptr);
}

// Two windows on the screen, the second one with the focus.
void showWithSecondActive(QWidget &first, QWidget &second)
{
    // A failed ASSERT leaves this helper but not its caller, which is why the tests call it inside
    // ASSERT_NO_FATAL_FAILURE.
    for (QWidget *window : {&first, &second}) {
        window->setFixedSize(120, 80);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    second.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&second));
}

// Wayland has no above state, and a program takes the focus there only with
// a token from the one that has it: the window is left as it is.
TEST(QtWindowStackingTest, OnWaylandTheWindowIsLeftAlone)
{
    // The window system is passed in, so the Wayland behaviour can be tested on another platform.
    QtWindowStacking stacking(WindowSystem::Wayland);
    QWidget first, second;
    ASSERT_NO_FATAL_FAILURE(showWithSecondActive(first, second));

    EXPECT_FALSE(stacking.keepAbove(&first, true));
    EXPECT_FALSE(first.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(first.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    stacking.activate(&first);
    // Gives a wrongly requested activation the chance to arrive before the second window is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(second.isActiveWindow());
}

TEST(QtWindowStackingTest, ActivatingRaisesAShownWindowAndGivesItTheFocus)
{
    QtWindowStacking stacking;
    QWidget first, second;
    ASSERT_NO_FATAL_FAILURE(showWithSecondActive(first, second));

    stacking.activate(&first);
    // Activation is answered asynchronously, so this has to wait for it.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&first));
    // A hidden one stays hidden.
    QWidget hidden;
    stacking.activate(&hidden);
    EXPECT_FALSE(hidden.isVisible());
}

// On an X server of the test's own (the ctest entries stacking_openbox and
// stacking_none): a window manager that offers the above state keeps the
// window above the others, and the stacking says so; without a window
// manager nothing does, and it says that.
TEST(X11StackingTest, SaysWhetherTheDesktopKeepsTheWindowAbove)
{
    const QByteArray manager = qgetenv("HUEMARK_TEST_WINDOW_MANAGER");
    // An ordinary run has no X server of its own with a known window manager, so the test is
    // skipped there instead of failing.
    if (manager.isEmpty())
        GTEST_SKIP() << "run through ctest as stacking_openbox or stacking_none";
    ASSERT_EQ(windowSystem(), WindowSystem::X11);
    QtWindowStacking stacking;
    QWidget window;
    window.setFixedSize(120, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The variable's value decides what to expect: with "openbox" both calls below must return
    // true, and with another value both must return false.
    const bool kept = manager == "openbox";
    EXPECT_EQ(stacking.keepAbove(&window, true), kept);
    EXPECT_TRUE(window.windowHandle()->flags() & Qt::WindowStaysOnTopHint) << "asked for all the same";
    // The result tells whether the desktop follows such requests, not whether the window is above.
    // Switching off therefore gives the same answer as switching on.
    EXPECT_EQ(stacking.keepAbove(&window, false), kept);
    EXPECT_FALSE(window.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
}

// --- CenterForm ------------------------------------------------------------

TEST(CenterFormTest, AWindowAppearsInTheMiddleOfTheScreen)
{
    QWidget window;
    window.setFixedSize(201, 99);
    // The window is still hidden, so the centring has to take effect when it is shown. A place
    // worked out here from 201 by 99 would leave the later 301 by 151 window off centre by 50 and
    // 26 pixels.
    CenterForm(&window);
    // Sized again before it is shown: the place follows the final size.
    window.setFixedSize(301, 151);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    expectCentred(window);
}

TEST(CenterFormTest, AShownWindowMovesAtOnce)
{
    QWidget window;
    window.setFixedSize(120, 80);
    // Starts in a corner, so that a window the platform happened to centre cannot pass the test.
    window.move(3, 4);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    CenterForm(&window);
    expectCentred(window);
}

// --- Two screens -------------------------------------------------------------
//
// On the offscreen platform with a second screen beside the first, lower
// and of another size (the ctest entry "widget_two_screens"): a window is
// centred on the screen it is on, not on the first one, and not as if its
// screen began where the first does.

class TwoScreensTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can use second
        // without a null check.
        ASSERT_EQ(QGuiApplication::screens().size(), 2) << "run through ctest as widget_two_screens";
        second = QGuiApplication::screens().at(1);
        ASSERT_NE(second, QGuiApplication::primaryScreen());
        // The two screens have to differ in origin and in size. Otherwise centring on the wrong
        // screen, or leaving out the screen's offset, could give the right numbers by chance.
        ASSERT_NE(second->geometry().topLeft(), QPoint(0, 0));
        ASSERT_NE(second->geometry().size(), QGuiApplication::primaryScreen()->geometry().size());
    }

    // Owned by the application; the fixture just borrows it.
    QScreen *second = nullptr;
};

TEST_F(TwoScreensTest, AWindowOnTheSecondScreenAppearsInItsMiddle)
{
    QWidget window;
    window.setScreen(second);
    window.setFixedSize(201, 99);
    CenterForm(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Fatal, because the place says nothing about centring if the window ended up on another
    // screen.
    ASSERT_EQ(window.screen(), second);
    expectCentred(window, second);
}

TEST_F(TwoScreensTest, AShownWindowOnTheSecondScreenMovesToItsMiddle)
{
    QWidget window;
    window.setFixedSize(120, 80);
    window.setScreen(second);
    // A few pixels inside the second screen's corner: on that screen, but far from its middle.
    window.move(second->geometry().topLeft() + QPoint(5, 7));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(window.screen(), second);
    CenterForm(&window);
    expectCentred(window, second);
}

TEST_F(TwoScreensTest, TheAboutBoxOpensInTheMiddleOfTheMainWindowsScreen)
{
    FakeServices fakes;
    ProgramState state{Language::English, false};
    ScriptedChooser dialog;
    MainWindow window(state, fakes.services, &dialog);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Moved over to the second screen, as a person drags it.
    window.move(second->geometry().topLeft() + QPoint(30, 40));
    // The window learns of its new screen through events, so the change has to be waited for
    // before the box is opened.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.screen() == second; }));

    bool seen = false;
    // Set up before the menu item is triggered, because trigger() does not return until the modal
    // box is closed. The click at the end of the callback is what closes it.
    ModalAnswer<AboutBox> answer([&](AboutBox *box) {
        seen = true;
        EXPECT_EQ(box->screen(), second);
        expectCentred(*box, second);
        child<QPushButton>(*box, "Command1")->click();
    });
    child(window, "mnuOm")->trigger();
    // The checks in the callback do not run if no box opens, so this makes sure that they did.
    EXPECT_TRUE(seen);
}

// --- Always on top through the main window ----------------------------------

class AlwaysOnTopTest : public ::testing::Test
{
protected:
    // A null string means that nothing is stored, which differs from storing an empty one. The
    // value goes into the store before the window is built, since the constructor reads it.
    // mnuOverst belongs to the returned window and is valid as long as that window is.
    std::unique_ptr<MainWindow> load(const QString &stored = QString())
    {
        if (!stored.isNull())
            fakes.store.stored.insert(OnTopPath, stored);
        auto window = std::make_unique<MainWindow>(state, fakes.services, &dialog);
        mnuOverst = child(*window, "mnuOverst");
        return window;
    }

    // What reached the store at the end.
    QString storedAtExit(MainWindow &window)
    {
        // Closing the window writes the option and ends the program. The fake terminator returns,
        // so the store can be read afterwards.
        window.close();
        EXPECT_EQ(fakes.terminator.terminations, 1);
        return fakes.store.stored.value(OnTopPath);
    }

    FakeServices fakes;
    ScriptedChooser dialog;
    ProgramState state{Language::English, false};
    QAction *mnuOverst = nullptr;
};

TEST_F(AlwaysOnTopTest, StoredTrueMakesTheWindowTopmostAtLoadWithTheCheckMark)
{
    const auto window = load(QStringLiteral("True"));
    EXPECT_TRUE(state.AlwaysOnTop);
    EXPECT_TRUE(mnuOverst->isEnabled());
    EXPECT_TRUE(mnuOverst->isCheckable());
    EXPECT_TRUE(mnuOverst->isChecked());
    // Exactly one request at load, and it names the main window.
    EXPECT_EQ(fakes.stacking.calls, (std::vector<Call>{Call{window.get(), true}}));
    EXPECT_EQ(storedAtExit(*window), u"True");
}

TEST_F(AlwaysOnTopTest, AnythingButTrueLeavesItOffAndIsStoredAsFalse)
{
    // Anything other than the exact text "True" counts as off: a missing value, another case, a
    // number or garbage.
    for (const QString &stored : {QString(), QStringLiteral("False"), QStringLiteral("true"), QStringLiteral("-1"),
                                  QStringLiteral("garbage")}) {
        SCOPED_TRACE(stored.isNull() ? std::string("nothing stored") : stored.toStdString());
        FakeServices fresh;
        // Starts as true, so the test fails if loading leaves the old value alone instead of
        // setting it to false.
        ProgramState offState{Language::English, true};
        if (!stored.isNull())
            fresh.store.stored.insert(OnTopPath, stored);
        MainWindow window(offState, fresh.services, &dialog);
        EXPECT_FALSE(offState.AlwaysOnTop);
        EXPECT_FALSE(child(window, "mnuOverst")->isChecked());
        // With the option off, loading makes no request at all, not even one to leave the band.
        EXPECT_TRUE(fresh.stacking.calls.empty());
        window.close();
        EXPECT_EQ(fresh.store.stored.value(OnTopPath), u"False");
    }
}

TEST_F(AlwaysOnTopTest, TheMenuItemSwitchesTheBandAndTheCheckMark)
{
    const auto window = load();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Taken while the window is shown, to prove below that three switches did not move or resize
    // it.
    const QRect before = window->frameGeometry();

    mnuOverst->trigger();
    EXPECT_TRUE(state.AlwaysOnTop);
    EXPECT_TRUE(mnuOverst->isChecked());
    mnuOverst->trigger();
    EXPECT_FALSE(state.AlwaysOnTop);
    EXPECT_FALSE(mnuOverst->isChecked());
    mnuOverst->trigger();

    EXPECT_EQ(fakes.stacking.calls, (std::vector<Call>{Call{window.get(), true},
                                                        Call{window.get(), false},
                                                        Call{window.get(), true}}));
    EXPECT_EQ(window->frameGeometry(), before);
    EXPECT_EQ(storedAtExit(*window), u"True");
}

TEST_F(AlwaysOnTopTest, ThePlatformRefusingChangesNeitherTheOptionNorItsCheckMark)
{
    // Set before load(), so the request made while loading is refused too.
    fakes.stacking.answer = false;
    const auto window = load(QStringLiteral("True"));
    EXPECT_TRUE(mnuOverst->isChecked());
    mnuOverst->trigger();
    EXPECT_FALSE(state.AlwaysOnTop);
    EXPECT_FALSE(mnuOverst->isChecked());
    // One request from loading and one from the menu: a refusal is not tried again.
    EXPECT_EQ(fakes.stacking.calls.size(), 2u);
    EXPECT_EQ(storedAtExit(*window), u"False");
}

TEST_F(AlwaysOnTopTest, TheOptionIsWrittenOnlyWhenTheWindowCloses)
{
    const auto window = load(QStringLiteral("False"));
    mnuOverst->trigger();
    // The program state has changed by now, but the store still holds the value it was loaded with
    // until the window closes.
    EXPECT_EQ(fakes.store.stored.value(OnTopPath), u"False");
    EXPECT_EQ(fakes.store.commits, 0);
    EXPECT_EQ(storedAtExit(*window), u"True");
}

TEST_F(AlwaysOnTopTest, TheMainWindowOpensCentred)
{
    const auto window = load(QStringLiteral("True"));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    expectCentred(*window);
}

// --- The About box from the main window -----------------------------------

class AboutFromMenuTest : public AlwaysOnTopTest
{
protected:
    // Opens the box from the menu; `inside` runs while it is open, then OK
    // closes it unless `inside` already has.
    void openAbout(MainWindow &window, const std::function<void(AboutBox *)> &inside)
    {
        ModalAnswer<AboutBox> answer([&](AboutBox *box) {
            inside(box);
            // The callback may have closed the box already, as when the program is shut down from
            // inside it. Clicking OK then would answer a box that is gone from the screen.
            if (box->isVisible())
                child<QPushButton>(*box, "Command1")->click();
        });
        // Blocks until the box is closed, so whatever the callback recorded is complete when this
        // returns.
        child(window, "mnuOm")->trigger();
        // The box must have opened exactly once.
        EXPECT_EQ(answer.answers(), 1);
    }
};

TEST_F(AboutFromMenuTest, TheMainWindowLeavesTheBandWhileTheBoxIsOpen)
{
    const auto window = load(QStringLiteral("True"));
    window->show();
    // Drops the request made at load, so what remains comes from the box.
    fakes.stacking.calls.clear();
    std::vector<Call> whileOpen;
    // Copies the list while the box is open; read later, it would include the request made on
    // closing.
    openAbout(*window, [&](AboutBox *) { whileOpen = fakes.stacking.calls; });

    EXPECT_EQ(whileOpen, (std::vector<Call>{Call{window.get(), false}}));
    EXPECT_EQ(fakes.stacking.calls, (std::vector<Call>{Call{window.get(), false},
                                                        Call{window.get(), true}}));
    EXPECT_TRUE(mnuOverst->isChecked());
}

TEST_F(AboutFromMenuTest, WithTheOptionOffTheMainWindowStaysOutOfTheBand)
{
    const auto window = load();
    window->show();
    openAbout(*window, [](AboutBox *) {});
    // Opening asks to leave the band even though the window was not in it, and closing adds no
    // request because the option is off.
    EXPECT_EQ(fakes.stacking.calls, (std::vector<Call>{Call{window.get(), false}}));
}

TEST_F(AboutFromMenuTest, TheCaptionFollowsTheCurrentLanguage)
{
    // In the table of texts, the caption is the entry whose shownOn is null. The result is
    // dereferenced unchecked, so such an entry has to exist.
    const ExpectedText &caption = *std::find_if(std::begin(ExpectedTexts), std::end(ExpectedTexts),
                                                [](const ExpectedText &text) { return text.shownOn == nullptr; });
    const auto window = load();
    window->show();
    QString seen;
    openAbout(*window, [&](AboutBox *box) { seen = box->windowTitle(); });
    EXPECT_EQ(seen, caption.english);

    // The second box is opened after the switch, so this shows that the caption is taken from the
    // language in force when the box opens.
    child(*window, "mnuSve")->trigger();
    openAbout(*window, [&](AboutBox *box) {
        seen = box->windowTitle();
        EXPECT_EQ(child<QPushButton>(*box, "Command1")->text(), u"&OK");
    });
    EXPECT_EQ(seen, caption.swedish);
}

TEST_F(AboutFromMenuTest, ClosingTheProgramUnloadsAnOpenBox)
{
    const auto window = load(QStringLiteral("True"));
    window->show();
    bool closedByShutdown = false;
    openAbout(*window, [&](AboutBox *box) {
        window->close();
        // Read inside the callback: once openAbout() has returned the box would be closed in
        // either case.
        closedByShutdown = !box->isVisible();
    });
    EXPECT_TRUE(closedByShutdown);
    EXPECT_EQ(fakes.terminator.terminations, 1);
    // The window was out of the band while the box was open, but the option itself stayed on, and
    // that is what gets stored.
    EXPECT_EQ(fakes.store.stored.value(OnTopPath), u"True");
}

// --- The About box itself --------------------------------------------------

class AboutBoxTest : public ::testing::Test
{
protected:
    AboutBoxTest() { owner.setWindowIcon(iconResource(QStringLiteral("icon1"))); }

    std::unique_ptr<AboutBox> make(const VersionInfo &version)
    {
        return std::make_unique<AboutBox>(state, version, stacking, &owner);
    }

    // Shows the box as exec() would and waits until it has the focus.
    void showActive(AboutBox &box)
    {
        // exec() would block the test, so the modality it gives a dialog is set by hand and the
        // box is shown without waiting for an answer.
        box.setWindowModality(Qt::ApplicationModal);
        box.show();
        box.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    }

    QWidget owner;
    // Swedish is the reason the tests below expect the caption "Om".
    ProgramState state{Language::Swedish, false};
    FakeWindowStacking stacking;
    // Every text is different, so a value that landed in the wrong label shows up. The last two
    // numbers are joined into "Version 3.7".
    VersionInfo madeUp{QStringLiteral("Prod"), QStringLiteral("Comp"), QStringLiteral("Desc"),
                       QStringLiteral("(c) 1999 Someone"), 3, 7};
};

TEST_F(AboutBoxTest, LoadsTheVersionInformationItIsGiven)
{
    const auto box = make(madeUp);
    EXPECT_EQ(box->objectName(), u"frmOm");
    EXPECT_EQ(child<QLabel>(*box, "Label3")->text(), u"Prod");
    EXPECT_EQ(child<QLabel>(*box, "Label4")->text(), u"Version 3.7");
    EXPECT_EQ(child<QLabel>(*box, "Label5")->text(), u"Comp");
    EXPECT_EQ(child<QLabel>(*box, "Label6")->text(), u"Desc");
    EXPECT_EQ(child<QLabel>(*box, "lblCopyright")->text(), u"(c) 1999 Someone");
    EXPECT_EQ(box->windowTitle(), u"Om");
    // The owner's icon at its own size.
    const QLabel *icon = child<QLabel>(*box, "imgAppIcon");
    EXPECT_EQ(icon->pixmap().size(), QSize(32, 32));
    EXPECT_EQ(icon->geometry(), QRect(8, 8, 32, 32));
    // The pixels are compared with the owner's icon, since an empty pixmap of the right size would
    // pass the size check.
    EXPECT_EQ(icon->pixmap().toImage(), owner.windowIcon().pixmap(32).toImage());
}

TEST_F(AboutBoxTest, TheProgramsOwnVersionIsShown)
{
    const VersionInfo program = VersionInfo::ofProgram();
    const auto box = make(program);
    EXPECT_EQ(child<QLabel>(*box, "Label3")->text(), u"Huemark");
    // Just the beginning is compared, so a new version number does not break the test.
    EXPECT_TRUE(child<QLabel>(*box, "Label4")->text().startsWith(u"Version "));
    EXPECT_EQ(child<QLabel>(*box, "Label5")->text(), u"The Huemark developers");
    EXPECT_TRUE(child<QLabel>(*box, "lblCopyright")->text().contains(u"The Huemark developers"));
    EXPECT_FALSE(child<QLabel>(*box, "Label6")->text().isEmpty());
}

TEST_F(AboutBoxTest, ControlsSitWhereDesignedWithTheirFonts)
{
    const auto box = make(madeUp);
    EXPECT_EQ(box->size(), QSize(258, 241));
    EXPECT_EQ(box->minimumSize(), box->maximumSize());
    // The places are given in twips, 1440 to the inch. At 96 pixels to the inch a pixel is 15
    // twips, so Label3's 600, 120, 2655, 375 stand for x 40, y 8, width 177 and height 25.
    const struct
    {
        const char *name;
        QRect place;
    } places[] = {
        {"Label3", twipsRect(600, 120, 2655, 375)},   {"Label4", twipsRect(600, 480, 2655, 195)},
        {"Label5", twipsRect(600, 840, 2655, 255)},   {"Label6", twipsRect(600, 1080, 2655, 255)},
        {"Command1", twipsRect(360, 2280, 1335, 375)}, {"lblCopyright", twipsRect(120, 3120, 3495, 375)},
    };
    for (const auto &place : places) {
        const QWidget *control = child<QWidget>(*box, place.name);
        ASSERT_NE(control, nullptr) << place.name;
        // Short texts: every control where designed; a label may be a
        // little taller for the font that stands in.
        EXPECT_EQ(control->pos(), place.place.topLeft()) << place.name;
        EXPECT_EQ(control->width(), place.place.width()) << place.name;
        // The height may exceed the design by up to two pixels but never fall short of it, since a
        // lower label could cut its text.
        EXPECT_GE(control->height(), place.place.height()) << place.name;
        EXPECT_LE(control->height(), place.place.height() + 2) << place.name;
    }
    const QFrame *line = child<QFrame>(*box, "Line1");
    EXPECT_EQ(line->geometry(), QRect(8, 200, 232, 1));
    EXPECT_EQ(line->frameShape(), QFrame::HLine);

    const QFont name = child<QLabel>(*box, "Label3")->font();
    EXPECT_EQ(name.pointSizeF(), 13.5);
    EXPECT_EQ(name.weight(), QFont::Normal);
    const QFont company = child<QLabel>(*box, "Label5")->font();
    EXPECT_EQ(company.pointSizeF(), 9.75);
    EXPECT_EQ(company.weight(), QFont::Bold);
    // A sans font stands in for the one designed.
    EXPECT_FALSE(QFontInfo(name).family().isEmpty());
    EXPECT_FALSE(QFontInfo(name).fixedPitch());
    for (const char *centred : {"Label3", "Label4", "Label5", "Label6", "lblCopyright"}) {
        EXPECT_TRUE(child<QLabel>(*box, centred)->alignment() & Qt::AlignHCenter) << centred;
    }

    const Qt::WindowFlags flags = box->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowContextHelpButtonHint);
}

TEST_F(AboutBoxTest, LongTextsPushWhatIsBelowThemAndStayWhole)
{
    const QString longText = QStringLiteral("A rather long line of words that cannot fit on one row of the box");
    const auto box = make({longText, longText, longText, longText, 65535, 65535});
    // Listed from top to bottom; the loop depends on this order.
    const char *column[] = {"Label3", "Label4", "Label5", "Label6", "Command1", "Line1", "lblCopyright"};
    // The first free row below the controls seen so far. QRect::bottom() is the last row inside,
    // so 1 is added: a control at y 8 with height 25 ends in row 32, and the next may start at 33.
    int bottom = 0;
    for (const char *name : column) {
        const QWidget *control = child<QWidget>(*box, name);
        EXPECT_GE(control->y(), bottom) << name << " overlaps the one above";
        if (const auto *label = qobject_cast<const QLabel *>(control)) {
            // heightForWidth() is the height the wrapped text needs at the label's actual width.
            EXPECT_GE(label->height(), label->heightForWidth(label->width())) << name << " cut off";
        }
        bottom = control->geometry().bottom() + 1;
    }
    // The box has to grow along with its contents, or the last label would be outside it.
    EXPECT_GE(box->height(), bottom);
    EXPECT_EQ(child<QLabel>(*box, "Label4")->text(), u"Version 65535.65535");
}

TEST_F(AboutBoxTest, OpensCentredWithTheFocusOnOk)
{
    const auto box = make(madeUp);
    showActive(*box);
    expectCentred(*box);
    auto *ok = child<QPushButton>(*box, "Command1");
    EXPECT_EQ(QApplication::focusWidget(), ok);
    EXPECT_EQ(ok->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
}

TEST_F(AboutBoxTest, EnterAndSpaceCloseItEscapeDoesNot)
{
    const struct
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool closes;
    } keys[] = {
        {"Escape", Qt::Key_Escape, Qt::NoModifier, false},
        {"Return", Qt::Key_Return, Qt::NoModifier, true},
        {"Enter", Qt::Key_Enter, Qt::KeypadModifier, true},
        {"Space", Qt::Key_Space, Qt::NoModifier, true},
    };
    for (const auto &key : keys) {
        SCOPED_TRACE(key.name);
        // A fresh box for each key, since three of the four keys close it.
        const auto box = make(madeUp);
        showActive(*box);
        // The key goes to the focused widget, which is the OK button, and not to the box. QDialog
        // by default rejects on Escape, so the first case needs the box to hold that back.
        QTest::keyClick(QApplication::focusWidget(), key.key, key.modifiers);
        EXPECT_EQ(box->isVisible(), !key.closes);
        if (key.closes) {
            EXPECT_EQ(box->result(), QDialog::Accepted);
        }
    }
}

TEST_F(AboutBoxTest, ItHasNoDefaultOrCancelButtonOfItsOwn)
{
    const auto box = make(madeUp);
    showActive(*box);
    auto *ok = child<QPushButton>(*box, "Command1");
    // A push button in a QDialog is autoDefault unless told otherwise, and Enter would then click
    // it from elsewhere in the box. Both properties have to be off.
    EXPECT_FALSE(ok->isDefault());
    EXPECT_FALSE(ok->autoDefault());
    // Enter reaches OK only through the focus: with the focus elsewhere in
    // the box it does nothing, as Escape never does.
    ok->clearFocus();
    // The key events below are sent to the box itself, so OK cannot receive them through the
    // focus.
    box->setFocus();
    QTest::keyClick(box.get(), Qt::Key_Return);
    EXPECT_TRUE(box->isVisible());
    QTest::keyClick(box.get(), Qt::Key_Escape);
    EXPECT_TRUE(box->isVisible());
}

TEST_F(AboutBoxTest, TheCloseBoxUnloadsItAndPutsTheMainWindowBackOnTop)
{
    state.AlwaysOnTop = true;
    const auto box = make(madeUp);
    showActive(*box);
    // Opening the box makes no stacking request of its own; leaving the band is done by the caller
    // before the box opens.
    EXPECT_TRUE(stacking.calls.empty());
    box->close();
    EXPECT_FALSE(box->isVisible());
    // The request names the owner and not the box, and it is made because the option is on.
    EXPECT_EQ(stacking.calls, (std::vector<Call>{Call{&owner, true}}));
    // Unloaded once, whatever closes it afterwards.
    box->done(QDialog::Accepted);
    // done() after close() must not ask a second time.
    EXPECT_EQ(stacking.calls.size(), 1u);
}

TEST_F(AboutBoxTest, EveryControlHasAName)
{
    const auto box = make(madeUp);
    const auto name = [&](const char *control) {
        // Asks the way a screen reader would, so names that Qt derives from a control's text count
        // too. Without an interface the result is an empty string, and the comparison fails.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(child<QWidget>(*box, control));
        return accessible ? accessible->text(QAccessible::Name) : QString();
    };
    // A picture has no text to take a name from, so the product name serves as its name.
    EXPECT_EQ(name("imgAppIcon"), u"Prod");
    EXPECT_EQ(name("Label4"), u"Version 3.7");
    EXPECT_EQ(name("lblCopyright"), u"(c) 1999 Someone");
    // The button's text is "&OK"; the accessible name comes without the mnemonic mark.
    EXPECT_EQ(name("Command1"), u"OK");
    box->show();
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(box.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->text(QAccessible::Name), u"Om");
}

} // namespace
} // namespace huemark
