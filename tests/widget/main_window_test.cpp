/*
 * Drives a real main window with synthetic clicks and keys and checks its size, icon, tab order,
 * menus, clipboard and history list. The fixture builds the window on fake services and a scripted
 * colour dialog, so a command runs to its end without user input and ending the program merely
 * adds to a count. Tests that depend on focus, exposure or final geometry show the window first,
 * while the others work on the hidden one. The last test replaces the fake timer with Qt's own and
 * destroys the window in the middle of a receipt.
 */
#include "main_window/main_window.h"

#include "main_window/history_view.h"
#include "main_window/menu_rows.h"
#include "platform/delay_timer.h"
#include "main_window/color_notation.h"
#include "support/palettes.h"
#include "support/qt_printers.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

#include <memory>

namespace huemark {
namespace {

using namespace huemark::testing;

// The window is built for each test but stays hidden until shown() is called. Tests may therefore
// fill the history first and show the window afterwards.
class MainWindowTest : public ::testing::Test
{
protected:
    // The clipboard belongs to the whole process, so a text left by an earlier test could pass for
    // a copy made by this one. After this, finding "before" means that nothing was copied.
    void SetUp() override { QGuiApplication::clipboard()->setText(QStringLiteral("before")); }

    // Returns the window once it is active. Activation is answered asynchronously by the window
    // system, and QApplication::focusWidget() is null while no window of the program is active, so
    // focus checks made without the wait could fail at random.
    MainWindow &shown()
    {
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        return window;
    }

    FakeServices fakes;
    // Refers into fakes, so it has to be declared after it.
    FakeTerminator &terminator = fakes.terminator;
    // HasTheWholeMenuTree depends on this starting state: it expects mnuEng to be the one checked
    // item.
    ProgramState state{100, false};
    ScriptedChooser dialog;
    // Declared last because it is built from state, the services and the dialog. Members are
    // destroyed in reverse order, so the window goes while the things it was given are still
    // there.
    MainWindow window{state, fakes.services, &dialog};
};

TEST_F(MainWindowTest, IsASmallFixedWindowWithoutMinimizeOrMaximize)
{
    shown();
    EXPECT_EQ(window.windowTitle(), u"Huemark");
    // Equal minimum and maximum sizes are what make the window impossible to resize.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(window.centralWidget()->size(), QSize(169, 52));
    EXPECT_EQ(window.width(), 169);
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    // White must hold whatever the desktop's palette is, and a plain child widget paints its
    // Window colour only with autoFillBackground set, so both are checked.
    EXPECT_EQ(window.centralWidget()->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_TRUE(window.centralWidget()->autoFillBackground());
}

TEST_F(MainWindowTest, PlacesTheListAndThePicture)
{
    shown();
    // The numbers overlap on purpose of the layout. The list covers x 0 to 88 and the picture
    // starts at 88, so they share one column; 88 + 81 = 169 brings the picture to the right edge.
    // The heights of 56 and 65 both exceed the client area's 52, so the bottom of each is clipped.
    EXPECT_EQ(window.historyView()->geometry(), QRect(0, 0, 89, 56));
    auto *picture = child<QLabel>(window, "Picture1");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->geometry(), QRect(88, 0, 81, 65));
    EXPECT_EQ(picture->pixmap().size(), QSize(81, 61));
    // One pixel to a pixel, it is the bitmap as it is.
    EXPECT_EQ(picture->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
              QImage(QStringLiteral(HUEMARK_FIREWORKS_XPM)).convertToFormat(QImage::Format_RGB32));
}

// One icon everywhere: the window's, at each size a window manager asks
// for, is the package's, drawn from the same SVG.
TEST_F(MainWindowTest, TheWindowIconIsThePackagesIconAtEverySize)
{
    const QIcon icon = window.windowIcon();
    for (const int size : {16, 22, 24, 32, 48, 64}) {
        // QIcon would scale a neighbouring size to fill a gap, so the size itself has to be
        // present in the icon.
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
        // arg() replaces both occurrences of %1, so size 16 reads the file in the 16x16 directory.
        const QImage drawn(QStringLiteral(HUEMARK_ICON_DIR "/%1x%1/org.huemark.Huemark.png").arg(size));
        ASSERT_FALSE(drawn.isNull()) << size;
        // The ratio 1.0 gives exactly size by size pixels on a high-density screen too. Both
        // images are converted to one format because QImage treats images of different formats as
        // unequal.
        EXPECT_EQ(icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied))
            << size;
    }
}

TEST_F(MainWindowTest, TheListHasTheFocusAndThePictureComesNext)
{
    shown();
    EXPECT_EQ(QApplication::focusWidget(), window.historyView());
    // The key goes to whatever has the focus now. The second Tab has to lead back to the list,
    // which shows that the two widgets are the whole tab chain.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), child<QLabel>(window, "Picture1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), window.historyView());
}

TEST_F(MainWindowTest, HasTheWholeMenuTree)
{
    struct Item
    {
        QAction *action;
        QAction *parent; // null: on the menu bar
    };
    const Item tree[] = {
        {child(window, "mnuArkiv"), nullptr},          {child(window, "mnuAvsluta"), child(window, "mnuArkiv")},
        {child(window, "mnuRun"), nullptr},            {child(window, "mnuAlternativ"), nullptr},
        {child(window, "mnuOverst"), child(window, "mnuAlternativ")}, {child(window, "mnuSprak"), child(window, "mnuAlternativ")},
        {child(window, "mnuEng"), child(window, "mnuSprak")},    {child(window, "mnuSve"), child(window, "mnuSprak")},
        {child(window, "mnuHelp"), nullptr},           {child(window, "mnuInnehall"), child(window, "mnuHelp")},
        {child(window, "mnuSok"), child(window, "mnuHelp")},     {child(window, "mnuUseHelp"), child(window, "mnuHelp")},
        {child(window, "streck"), child(window, "mnuHelp")},     {child(window, "mnuOm"), child(window, "mnuHelp")},
    };
    // The menu bar may be split over several rows. Joining their actions in row order gives one
    // sequence to compare, however many rows the font and style lead to.
    QList<QAction *> menuBarItems;
    for (QMenuBar *row : window.menuRows()->rows())
        menuBarItems += row->actions();
    EXPECT_EQ(menuBarItems, (QList<QAction *>{child(window, "mnuArkiv"), child(window, "mnuRun"), child(window, "mnuAlternativ"), child(window, "mnuHelp")}));

    for (const Item &item : tree) {
        ASSERT_NE(item.action, nullptr);
        if (item.parent) {
            // A fatal check, since the next line dereferences the parent's menu.
            ASSERT_NE(item.parent->menu(), nullptr) << item.parent->objectName().toStdString();
            EXPECT_TRUE(item.parent->menu()->actions().contains(item.action)) << item.action->objectName().toStdString();
        }
        // Only the current language (English here) carries a check mark.
        EXPECT_EQ(item.action->isChecked(), item.action == child(window, "mnuEng")) << item.action->objectName().toStdString();
        if (item.action != child(window, "streck")) {
            EXPECT_FALSE(item.action->text().isEmpty()) << item.action->objectName().toStdString();
        }
    }
    EXPECT_TRUE(child(window, "streck")->isSeparator());
    EXPECT_EQ(child(window, "mnuRun")->menu(), nullptr) << "Run! is a command, not a submenu";
    EXPECT_EQ(child(window, "mnuInnehall")->shortcut(), QKeySequence(Qt::Key_F1));
    // The loop above tests membership alone; this comparison also fixes the order and rules out
    // extra entries.
    EXPECT_EQ(child(window, "mnuHelp")->menu()->actions(),
              (QList<QAction *>{child(window, "mnuInnehall"), child(window, "mnuSok"), child(window, "mnuUseHelp"), child(window, "streck"), child(window, "mnuOm")}));
}

// A check box in a menu, checked or not, stands out from the menu as a
// control's edge must (3:1), in a light and in a dark palette.
TEST_F(MainWindowTest, TheMenusCheckBoxesCanBeSeenInLightAndDarkPalettes)
{
    shown();
    for (const PaletteCase &palette : Palettes) {
        SCOPED_TRACE(palette.name);
        // Changes the palette of the whole application, so it is set back to the light one after
        // the loop for the tests that follow.
        QApplication::setPalette(palette.palette());
        for (const char *name : {"mnuOverst", "mnuEng", "mnuSve"}) {
            QAction *item = child(window, name);
            // The cast relies on each of these actions being a child object of the menu that shows
            // it.
            QMenu *menu = qobject_cast<QMenu *>(item->parent());
            ASSERT_NE(menu, nullptr) << name;
            // popup() returns at once, where exec() would block the test until the menu closed.
            menu->popup(window.mapToGlobal(QPoint(0, 0)));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
            const QImage shot = menu->grab().toImage();
            const QRect place = menu->actionGeometry(item);
            const QColor back = menu->palette().color(QPalette::Window);
            // Left of the text, where the box is drawn.
            const int textStart = place.left() + menu->fontMetrics().horizontalAdvance(QLatin1Char(' ')) +
                                  menu->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, menu);
            // 1 is the ratio of two equal colours, the lowest there is. The scan keeps the highest
            // contrast found in the strip before the text, so a single clear edge pixel is enough.
            // With a 4 pixel space and a 16 pixel indicator the strip is 20 columns wide.
            double best = 1;
            for (int y = place.top(); y <= place.bottom(); ++y) {
                for (int x = place.left(); x < textStart; ++x) {
                    const QColor pixel = shot.pixelColor(x, y);
                    best = std::max(best, contrastRatio(Rgb{std::uint8_t(pixel.red()), std::uint8_t(pixel.green()),
                                                            std::uint8_t(pixel.blue())},
                                                        Rgb{std::uint8_t(back.red()), std::uint8_t(back.green()),
                                                            std::uint8_t(back.blue())}));
                }
            }
            EXPECT_GE(best, 3.0) << name << (item->isChecked() ? " (checked)" : " (unchecked)");
            menu->hide();
        }
    }
    QApplication::setPalette(lightPalette());
}

TEST_F(MainWindowTest, EveryMenuBarItemIsInSight)
{
    shown();
    int rowsHeight = 0;
    for (QMenuBar *row : window.menuRows()->rows()) {
        EXPECT_TRUE(row->isVisible());
        EXPECT_LE(row->width(), window.width());
        for (QAction *action : row->actions()) {
            // An item that got no room in its row has an empty rectangle, and one pushed past the
            // edge is not contained in the row. Either would be out of the user's reach.
            const QRect place = row->actionGeometry(action);
            EXPECT_FALSE(place.isEmpty()) << action->text().toStdString();
            EXPECT_TRUE(row->rect().contains(place)) << action->text().toStdString();
        }
        rowsHeight += row->height();
    }
    EXPECT_EQ(window.height(), rowsHeight + 52) << "the menu rows sit above the client area";
}

TEST_F(MainWindowTest, RunActsAtOnceAndPutsTheCodeOnTheClipboardAndTheList)
{
    shown();
    // The scripted dialog hands this colour back without user input. As hexadecimal pairs 0 is 00,
    // 255 is FF and 128 is 80, so the value also covers a leading zero and upper case digits.
    dialog.answer = Rgb{0, 255, 128};
    child(window, "mnuRun")->trigger();

    ASSERT_EQ(dialog.seen.size(), 1u);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"#00FF80");
    ASSERT_EQ(window.history().count(), 1);
    EXPECT_EQ(window.historyView()->model()->index(0, 0).data().toString(), u"#00FF80");
}

TEST_F(MainWindowTest, CtrlCInTheListCopiesTheSelectedEntry)
{
    window.history().prepend(QStringLiteral("#000001"));
    window.history().prepend(QStringLiteral("#000002"));
    shown();
    // prepend() puts the newest entry first, so #000001 is now in row 1. Choosing the older entry
    // shows that the copy follows the selection and not the top row.
    window.historyView()->setCurrentIndex(window.history().index(1));
    ASSERT_EQ(window.history().selectedRow(), 1);

    QTest::keyClick(window.historyView(), Qt::Key_C, Qt::ControlModifier);

    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"#000001");
    // The row shows the receipt in place of its code, while the clipboard got the code itself, so
    // the text has to be taken before the row changes.
    EXPECT_EQ(window.historyView()->model()->index(1, 0).data().toString(), u"Kopierad");
}

TEST_F(MainWindowTest, TheListDoesNotCopyOnItsOwn)
{
    // A current entry that is not selected, and a key the list view would
    // copy on but the program does not.
    window.history().prepend(QStringLiteral("#000001"));
    shown();
    window.historyView()->setCurrentIndex(window.history().index(0));
    // Clearing the selection leaves the current index in place, which is the state Ctrl+C is tried
    // in first.
    window.history().selection().clearSelection();

    QTest::keyClick(window.historyView(), Qt::Key_C, Qt::ControlModifier);
    // The entry is selected again so that Ctrl+Insert, a standard copy key in Qt, has something it
    // could copy. Without this the second half would pass whatever the key did.
    window.history().selection().select(window.history().index(0), QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(window.historyView(), Qt::Key_Insert, Qt::ControlModifier);

    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"before");
}

TEST_F(MainWindowTest, TheKeyDownHandlerGetsQtsKeyAndTheModifiersHeld)
{
    // Modifier keys come down too, as on a real keyboard; only C and F5 matter here.
    std::vector<std::pair<int, Qt::KeyboardModifiers>> keys;
    // The window is not shown here, since QTest delivers the keys straight to the widget it is
    // given.
    QObject::connect(window.historyView(), &HistoryView::keyDown, &window,
                     [&](int key, Qt::KeyboardModifiers modifiers) {
                         if (key == Qt::Key_C || key == Qt::Key_F5)
                             keys.emplace_back(key, modifiers);
                     });
    // Combinations that do not copy are sent as well: the signal has to report them unfiltered and
    // leave the choice to its receiver. Comparing the whole list also fixes the order and shows
    // that a click, press and release together, is reported once.
    QTest::keyClick(window.historyView(), Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(window.historyView(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(window.historyView(), Qt::Key_C, Qt::AltModifier);
    QTest::keyClick(window.historyView(), Qt::Key_C);
    QTest::keyClick(window.historyView(), Qt::Key_F5);
    EXPECT_EQ(keys, (std::vector<std::pair<int, Qt::KeyboardModifiers>>{
                        {Qt::Key_C, Qt::ControlModifier},
                        {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier},
                        {Qt::Key_C, Qt::AltModifier},
                        {Qt::Key_C, Qt::NoModifier},
                        {Qt::Key_F5, Qt::NoModifier}}));
}

TEST_F(MainWindowTest, TheCloseBoxAndExitBothEndTheProgramOnce)
{
    shown();
    child(window, "mnuAvsluta")->trigger();
    EXPECT_EQ(terminator.terminations, 1);
    // The fake terminator returns, so the window still exists after Exit and can be closed as
    // well. That second way out must not end the program again.
    window.close();
    EXPECT_EQ(terminator.terminations, 1);
}

TEST_F(MainWindowTest, TheCloseBoxEndsTheProgram)
{
    shown();
    window.close();
    EXPECT_EQ(terminator.terminations, 1);
}

TEST_F(MainWindowTest, EveryControlAndMenuItemHasAName)
{
    EXPECT_FALSE(window.historyView()->accessibleName().isEmpty());
    EXPECT_FALSE(child<QLabel>(window, "Picture1")->accessibleName().isEmpty());
    for (QMenuBar *row : window.menuRows()->rows())
        EXPECT_FALSE(row->accessibleName().isEmpty());
    for (QAction *action : window.findChildren<QAction *>()) {
        // findChildren() goes through the whole object tree and may return actions that Qt made
        // for itself. Those without an object name are left out, as are separators, which have no
        // text.
        if (!action->isSeparator() && !action->objectName().isEmpty()) {
            // The mnemonic mark is removed first, so a text of nothing but "&" counts as empty.
            EXPECT_FALSE(action->text().remove(u'&').isEmpty()) << action->objectName().toStdString();
        }
    }
}

// Qt's own timers, counting the callbacks that run.
class CountingTimer final : public DelayTimer
{
public:
    // Passes the context on unchanged, so a callback is dropped with its context just as with the
    // plain timer. The wrapper captures this, so the object has to outlive whatever it has
    // pending.
    void start(std::chrono::milliseconds delay, const QObject *context, std::function<void()> callback) override
    {
        m_timer.start(delay, context, [this, callback = std::move(callback)] {
            ++ran;
            callback();
        });
    }

    // Counts callbacks that ran, not timers that were started.
    int ran = 0;

private:
    QtDelayTimer m_timer;
};

// With Qt's own timers, as the program runs: the receipt's restore must not
// outlive the window, which an ordinary exit destroys at any moment. A
// restore that ran then would write to a history that is gone, which only
// the sanitizers see for certain: the widget tests run again under
// AddressSanitizer in ./dev test's second stage (the "sanitized" label).
// What shows without them is whether the restore ran at all.
TEST(MainWindowLifetimeTest, AWindowDestroyedDuringAReceiptLeavesNothingToFire)
{
    FakeServices fakes;
    CountingTimer timer;
    // Replaces the timer alone; the other services stay fake. The timer is declared before the
    // window and so outlives it.
    Services services = fakes.with({.timer = &timer});
    ProgramState state{100, false};
    ScriptedChooser dialog;
    auto window = std::make_unique<MainWindow>(state, services, &dialog);
    window->history().prepend(QStringLiteral("#000001"));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->historyView()->setCurrentIndex(window->history().index(0));
    QTest::keyClick(window->historyView(), Qt::Key_C, Qt::ControlModifier);
    // Makes sure that a receipt is pending. Without one the count below would be zero for no good
    // reason.
    ASSERT_EQ(window->history().text(0), u"Kopierad");
    // Started after the receipt's, with its delay: once this has fired, so
    // would the receipt's restore have.
    bool pastTheReceipt = false;
    const QObject probe;
    QtDelayTimer().start(HistoryCopy::ReceiptTime, &probe, [&] { pastTheReceipt = true; });

    window.reset();
    // The extra 10000 ms is a ceiling for a slow machine; the wait ends as soon as the flag is
    // set.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pastTheReceipt; }, int(HistoryCopy::ReceiptTime.count()) + 10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(timer.ran, 0) << "the receipt of a window that is gone was ended";
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"#000001");
}

} // namespace
} // namespace huemark
