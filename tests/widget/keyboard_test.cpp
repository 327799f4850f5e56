// The whole window from the keyboard: the menu bar on its two rows as one
// bar, and the history list's cursor. Keys go in through the window, as
// the window system delivers them: shortcuts first, then the focused
// control or the open menu.

#include "main_window/main_window.h"

#include "settings/program_state.h"
#include "main_window/history_view.h"
#include "main_window/menu_rows.h"
#include "support/qt_printers.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

namespace huemark {
namespace {

using namespace huemark::testing;

// Presses the keys one after another, e.g. "F10 Left Down" or "Alt+H";
// "Alt" is Alt pressed and released alone.
void press(QWidget &window, const QString &keys)
{
    for (const QString &key : keys.split(u' ', Qt::SkipEmptyParts)) {
        QWindow *target = window.windowHandle();
        if (key == u"Alt") {
            QTest::keyClick(target, Qt::Key_Alt);
            continue;
        }
        const QKeyCombination combination = QKeySequence::fromString(key)[0];
        ASSERT_NE(combination.key(), Qt::Key_unknown) << key.toStdString();
        QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
    }
}

class KeyboardTest : public ::testing::Test
{
protected:
    explicit KeyboardTest(qint16 language = Language::English) : state{language, false} {}

    void SetUp() override
    {
        // The paths do not depend on which commands are built yet.
        for (QAction *item : window.findChildren<QAction *>())
            item->setEnabled(true);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_EQ(QApplication::focusWidget(), window.historyView());
    }

    void TearDown() override
    {
        // Nothing may stay open for the next test.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }

    // The menu bar items that show as highlighted, by what is painted.
    QStringList highlighted()
    {
        QStringList names;
        for (QMenuBar *row : window.menuRows()->rows()) {
            const QImage image = row->grab().toImage();
            const QRgb mark = row->palette().color(QPalette::Highlight).rgb();
            for (QAction *item : row->actions()) {
                const QRect place = row->actionGeometry(item);
                int marked = 0;
                for (int y = place.top(); y <= place.bottom(); ++y) {
                    for (int x = place.left(); x <= place.right(); ++x)
                        marked += image.pixel(x, y) == mark;
                }
                if (marked > place.width() * place.height() / 2)
                    names.append(item->objectName());
            }
        }
        return names;
    }

    // The item whose menu is open, and the entry the menu is on.
    QString openMenu() const
    {
        for (QAction *item : window.findChildren<QAction *>()) {
            if (item->menu() && item->menu()->isVisible() && QApplication::activePopupWidget() == item->menu())
                return item->objectName();
        }
        return {};
    }

    // Whether the open menu is on its first entry that can be chosen, as a
    // menu opened from the keyboard starts.
    static bool onFirstEntry()
    {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return false;
        QAction *first = nullptr;
        for (QAction *entry : menu->actions()) {
            if (!entry->isSeparator() && entry->isEnabled()) {
                first = entry;
                break;
            }
        }
        return menu->activeAction() == first;
    }

    // Where the keys go: "menu" while a menu is open, else the window's
    // focus: "lstColor", "Picture1", or "row N" for the N-th row of the
    // menu bar. (Offscreen, a window does not get the focus back from a
    // closed menu until it is activated again; its focus is kept for that.)
    QString focus() const
    {
        if (QApplication::activePopupWidget())
            return QStringLiteral("menu");
        QWidget *focused = window.focusWidget();
        const QList<QMenuBar *> rows = window.menuRows()->rows();
        if (const qsizetype row = rows.indexOf(focused); row >= 0)
            return QStringLiteral("row %1").arg(row + 1);
        return focused ? focused->objectName() : QString();
    }

    QMenuBar *rowOf(const char *item) const
    {
        for (QMenuBar *row : window.menuRows()->rows()) {
            if (row->actions().contains(child(window, item)))
                return row;
        }
        return nullptr;
    }

    FakeServices fakes;
    ProgramState state;
    ScriptedChooser dialog;
    MainWindow window{state, fakes.services, &dialog};
};

TEST_F(KeyboardTest, TheFourItemsSitOnTwoRows)
{
    // The paths below cross from the first row to the second.
    ASSERT_EQ(window.menuRows()->rows().size(), 2);
    EXPECT_EQ(rowOf("mnuArkiv"), window.menuRows()->rows().at(0));
    EXPECT_EQ(rowOf("mnuRun"), window.menuRows()->rows().at(0));
    EXPECT_EQ(rowOf("mnuAlternativ"), window.menuRows()->rows().at(0));
    EXPECT_EQ(rowOf("mnuHelp"), window.menuRows()->rows().at(1));
}

struct KeyPath
{
    const char *name;
    qint16 language;
    const char *keys;
    // What follows: the one highlighted item ("" none), the item whose
    // menu is open and whether the menu is on its first entry that can be
    // chosen, where the keys go, and how many picks ran.
    const char *highlighted;
    const char *openMenu;
    bool onFirstEntry;
    const char *focus;
    int picks;
};

void PrintTo(const KeyPath &path, std::ostream *out)
{
    *out << path.name;
}

class KeyPathTest : public KeyboardTest, public ::testing::WithParamInterface<KeyPath>
{
protected:
    KeyPathTest() : KeyboardTest(GetParam().language) {}
};

TEST_P(KeyPathTest, EndsWhereAPersonExpects)
{
    const KeyPath &path = GetParam();
    press(window, QString::fromLatin1(path.keys));

    const QStringList expectedHighlight =
        *path.highlighted ? QStringList{QString::fromLatin1(path.highlighted)} : QStringList{};
    // An access key of a command shows the item pressed for a moment.
    static_cast<void>(QTest::qWaitFor([&] { return highlighted() == expectedHighlight; }, 1000));
    EXPECT_EQ(highlighted(), expectedHighlight);
    EXPECT_EQ(openMenu(), QString::fromLatin1(path.openMenu));
    EXPECT_EQ(onFirstEntry(), path.onFirstEntry);
    EXPECT_EQ(focus(), QString::fromLatin1(path.focus));
    EXPECT_EQ(int(dialog.seen.size()), path.picks);
}

constexpr qint16 En = Language::English;
constexpr qint16 Sv = Language::Swedish;

INSTANTIATE_TEST_SUITE_P(
    Bar, KeyPathTest,
    ::testing::Values(
        // The bar only highlighted: F10 or a lone Alt, then Left and Right
        // through the items in their order, across the rows, wrapping.
        KeyPath{"f10", En, "F10", "mnuArkiv", "", false, "row 1", 0},
        KeyPath{"loneAlt", En, "Alt", "mnuArkiv", "", false, "row 1", 0},
        KeyPath{"loneAltSwedish", Sv, "Alt", "mnuArkiv", "", false, "row 1", 0},
        KeyPath{"right", En, "F10 Right", "mnuRun", "", false, "row 1", 0},
        KeyPath{"optionsRightIsHelp", En, "F10 Right Right Right", "mnuHelp", "", false, "row 2", 0},
        KeyPath{"helpLeftIsOptions", En, "F10 Right Right Right Left", "mnuAlternativ", "", false, "row 1", 0},
        KeyPath{"firstLeftIsLast", En, "F10 Left", "mnuHelp", "", false, "row 2", 0},
        KeyPath{"lastRightIsFirst", Sv, "F10 Left Right", "mnuArkiv", "", false, "row 1", 0},
        KeyPath{"allTheWayRound", Sv, "Alt Right Right Right Right", "mnuArkiv", "", false, "row 1", 0},
        KeyPath{"tabIsRight", En, "F10 Tab", "mnuRun", "", false, "row 1", 0},
        // Leaving: Escape, F10 again or Alt again give the focus back.
        KeyPath{"escape", En, "F10 Escape", "", "", false, "lstColor", 0},
        KeyPath{"escapeOnTheSecondRow", En, "F10 Left Escape", "", "", false, "lstColor", 0},
        KeyPath{"f10Twice", En, "F10 F10", "", "", false, "lstColor", 0},
        KeyPath{"altTwice", En, "Alt Left Alt", "", "", false, "lstColor", 0},
        KeyPath{"escapeBackToThePicture", En, "Tab F10 Left Escape", "", "", false, "Picture1", 0},
        // Opening from a highlighted item.
        KeyPath{"down", En, "F10 Down", "mnuArkiv", "mnuArkiv", true, "menu", 0},
        KeyPath{"enter", En, "F10 Right Right Return", "mnuAlternativ", "mnuAlternativ", true, "menu", 0},
        KeyPath{"spaceOnTheSecondRow", En, "F10 Left Space", "mnuHelp", "mnuHelp", true, "menu", 0},
        KeyPath{"runRunsThePick", En, "F10 Right Return", "", "", false, "lstColor", 1},
        KeyPath{"downOnRunRunsThePick", Sv, "F10 Right Down", "", "", false, "lstColor", 1},
        KeyPath{"upOnRunDoesNothing", En, "F10 Right Up", "mnuRun", "", false, "row 1", 0},
        KeyPath{"letterOnTheOtherRow", En, "F10 H", "mnuHelp", "mnuHelp", true, "menu", 0},
        KeyPath{"swedishLetter", Sv, "F10 Left V", "mnuAlternativ", "mnuAlternativ", true, "menu", 0},
        // With a menu open Left and Right open the neighbour's menu, or
        // highlight Run! and open the next menu after it.
        KeyPath{"menuRightIsRun", En, "F10 Down Right", "mnuRun", "", false, "row 1", 0},
        KeyPath{"menuRightRightIsOptions", En, "F10 Down Right Right", "mnuAlternativ", "mnuAlternativ", true, "menu", 0},
        KeyPath{"helpMenuLeftIsOptionsMenu", En, "Alt+H Left", "mnuAlternativ", "mnuAlternativ", true, "menu", 0},
        KeyPath{"helpMenuRightIsFileMenu", Sv, "Alt+H Right", "mnuArkiv", "mnuArkiv", true, "menu", 0},
        KeyPath{"fileMenuLeftIsHelpMenu", Sv, "F10 Down Left", "mnuHelp", "mnuHelp", true, "menu", 0},
        KeyPath{"optionsMenuRightIsHelpMenu", En, "Alt+O Right", "mnuHelp", "mnuHelp", true, "menu", 0},
        // Right on Language in the Options menu first opens its submenu.
        KeyPath{"submenuRightIsHelpMenu", En, "Alt+O Down Right Right", "mnuHelp", "mnuHelp", true, "menu", 0},
        KeyPath{"enterOnRunAfterAMenu", En, "Alt+F Right Return", "", "", false, "lstColor", 1},
        KeyPath{"escapeOnRunAfterAMenu", En, "Alt+F Right Escape", "", "", false, "lstColor", 0},
        // Escape closes a menu and leaves its item highlighted; a second
        // one leaves the bar.
        KeyPath{"escapeInAMenu", En, "Alt+H Escape", "mnuHelp", "", false, "row 2", 0},
        KeyPath{"escapeInAMenuAndOnTheBar", En, "Alt+H Escape Escape", "", "", false, "lstColor", 0},
        KeyPath{"escapeInAMenuThenMove", Sv, "Alt+H Escape Left", "mnuAlternativ", "", false, "row 1", 0},
        // Access keys of both rows, in both languages.
        KeyPath{"altF", En, "Alt+F", "mnuArkiv", "mnuArkiv", true, "menu", 0},
        KeyPath{"altO", En, "Alt+O", "mnuAlternativ", "mnuAlternativ", true, "menu", 0},
        KeyPath{"altH", En, "Alt+H", "mnuHelp", "mnuHelp", true, "menu", 0},
        KeyPath{"altR", En, "Alt+R", "", "", false, "lstColor", 1},
        KeyPath{"altA", Sv, "Alt+A", "mnuArkiv", "mnuArkiv", true, "menu", 0},
        KeyPath{"altV", Sv, "Alt+V", "mnuAlternativ", "mnuAlternativ", true, "menu", 0},
        KeyPath{"altHSwedish", Sv, "Alt+H", "mnuHelp", "mnuHelp", true, "menu", 0},
        KeyPath{"altK", Sv, "Alt+K", "", "", false, "lstColor", 1},
        KeyPath{"altKWhileHighlighted", Sv, "F10 Left Alt+K", "", "", false, "lstColor", 1},
        KeyPath{"altHWhileHighlighted", Sv, "F10 Alt+H Escape Escape", "", "", false, "lstColor", 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(KeyboardTest, ACommandInAMenuRuns)
{
    // Options, on to Language, its menu, Svenska.
    press(window, QStringLiteral("F10 Right Right Down Down Right Down Return"));
    EXPECT_EQ(state.LanguageOffset, Language::Swedish);
    EXPECT_TRUE(highlighted().isEmpty());
    EXPECT_EQ(focus(), u"lstColor");
}

TEST_F(KeyboardTest, AMenuThatStartsWithASubmenuOpensWithItClosed)
{
    // Options while "Always on top" is not offered: Language comes first.
    child(window, "mnuOverst")->setEnabled(false);
    press(window, QStringLiteral("F10 Right Right Down"));
    ASSERT_EQ(openMenu(), u"mnuAlternativ");
    EXPECT_FALSE(child(window, "mnuSprak")->menu()->isVisible());
    press(window, QStringLiteral("Down"));
    EXPECT_EQ(child(window, "mnuAlternativ")->menu()->activeAction(), child(window, "mnuSprak"));
    press(window, QStringLiteral("Right"));
    EXPECT_EQ(QApplication::activePopupWidget(), child(window, "mnuSprak")->menu());
    press(window, QStringLiteral("Right"));
    EXPECT_EQ(openMenu(), u"mnuHelp");
}

TEST_F(KeyboardTest, TheMouseStillOpensMenusAndRunsTheCommand)
{
    QMenuBar *second = rowOf("mnuHelp");
    QTest::mouseClick(second, Qt::LeftButton, {}, second->actionGeometry(child(window, "mnuHelp")).center());
    EXPECT_EQ(openMenu(), u"mnuHelp");
    QApplication::activePopupWidget()->close();

    QMenuBar *first = rowOf("mnuRun");
    QTest::mouseClick(first, Qt::LeftButton, {}, first->actionGeometry(child(window, "mnuRun")).center());
    EXPECT_EQ(dialog.seen.size(), 1u);
    EXPECT_EQ(focus(), u"lstColor");
}

TEST_F(KeyboardTest, AClickEndsTheKeyboardHighlight)
{
    press(window, QStringLiteral("F10 Left"));
    ASSERT_EQ(highlighted(), QStringList{QStringLiteral("mnuHelp")});
    QMenuBar *first = rowOf("mnuArkiv");
    QTest::mouseClick(first, Qt::LeftButton, {}, first->actionGeometry(child(window, "mnuArkiv")).center());
    EXPECT_EQ(openMenu(), u"mnuArkiv");
    EXPECT_EQ(highlighted(), QStringList{QStringLiteral("mnuArkiv")});
    QApplication::activePopupWidget()->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(highlighted().isEmpty());
    EXPECT_EQ(focus(), u"lstColor");
}

// Activation as the window system reports it, which can come late: on X a
// menu's keyboard grab makes it the active window, and a fast typist's
// Escape can close the menu before that news arrives.
TEST_F(KeyboardTest, TheBarIgnoresActivationThatMovesToItsOwnMenu)
{
    press(window, QStringLiteral("Alt+H Escape"));
    ASSERT_EQ(highlighted(), QStringList{QStringLiteral("mnuHelp")});
    QMenu *closed = child(window, "mnuHelp")->menu();
    ASSERT_FALSE(closed->isVisible());

    QApplication::setActiveWindow(closed);
    EXPECT_EQ(window.menuRows()->currentItem(), child(window, "mnuHelp"));
    EXPECT_EQ(highlighted(), QStringList{QStringLiteral("mnuHelp")});

    // Back in the window the bar goes on where it was.
    QApplication::setActiveWindow(&window);
    EXPECT_EQ(focus(), u"row 2");
    press(window, QStringLiteral("Left"));
    EXPECT_EQ(highlighted(), QStringList{QStringLiteral("mnuAlternativ")});
    press(window, QStringLiteral("Escape"));
    EXPECT_EQ(focus(), u"lstColor");
}

TEST_F(KeyboardTest, AnotherWindowTakingTheFocusEndsTheKeyboardUse)
{
    press(window, QStringLiteral("F10 Left"));
    ASSERT_EQ(highlighted(), QStringList{QStringLiteral("mnuHelp")});
    QWidget other;
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));

    QApplication::setActiveWindow(&other);
    EXPECT_EQ(window.menuRows()->currentItem(), nullptr);
    EXPECT_TRUE(highlighted().isEmpty());
    QApplication::setActiveWindow(&window);
    EXPECT_EQ(focus(), u"lstColor");
}

// The history list: the entry under the cursor is the one Ctrl+C copies.
struct CursorKey
{
    const char *name;
    Qt::Key key;
    int from; // the current entry, which Ctrl+C has just left unselected
    int to;
};

void PrintTo(const CursorKey &key, std::ostream *out)
{
    *out << key.name;
}

class HistoryCursorTest : public KeyboardTest, public ::testing::WithParamInterface<CursorKey>
{
};

TEST_P(HistoryCursorTest, LeavesTheEntryUnderTheCursorSelected)
{
    for (const char *code : {"#000004", "#000003", "#000002", "#000001"})
        window.history().prepend(QString::fromLatin1(code));
    const CursorKey &key = GetParam();
    window.historyView()->setCurrentIndex(window.history().index(key.from));
    press(window, QStringLiteral("Ctrl+C"));
    ASSERT_EQ(window.history().selectedRow(), -1) << "Ctrl+C gives up the selection";
    ASSERT_EQ(window.historyView()->currentIndex().row(), key.from);

    QTest::keyClick(window.windowHandle(), key.key);

    EXPECT_EQ(window.historyView()->currentIndex().row(), key.to);
    EXPECT_EQ(window.history().selectedRow(), key.to);
    // And Ctrl+C copies what the cursor is on.
    fakes.timer.advance(HistoryCopy::ReceiptTime);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    press(window, QStringLiteral("Ctrl+C"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), window.history().code(key.to));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, HistoryCursorTest,
    ::testing::Values(CursorKey{"downOnTheLast", Qt::Key_Down, 3, 3}, CursorKey{"upOnTheFirst", Qt::Key_Up, 0, 0},
                      CursorKey{"endOnTheLast", Qt::Key_End, 3, 3}, CursorKey{"homeOnTheFirst", Qt::Key_Home, 0, 0},
                      CursorKey{"pageDownOnTheLast", Qt::Key_PageDown, 3, 3},
                      CursorKey{"pageUpOnTheFirst", Qt::Key_PageUp, 0, 0}, CursorKey{"down", Qt::Key_Down, 1, 2},
                      CursorKey{"up", Qt::Key_Up, 2, 1}, CursorKey{"end", Qt::Key_End, 1, 3},
                      CursorKey{"home", Qt::Key_Home, 2, 0}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace huemark
