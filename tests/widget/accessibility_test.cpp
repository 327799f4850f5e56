// The main window as a screen reader sees it: Qt's accessibility tree, the
// names in it in both languages, and the focus it reports as the keyboard
// moves along the menu bar.

#include "main_window/main_window.h"

#include "settings/program_state.h"
#include "main_window/history_model.h"
#include "main_window/history_view.h"
#include "main_window/menu_rows.h"
#include "main_window/color_notation.h"
#include "main_window/qt_color_chooser.h"
#include "support/qt_printers.h"
#include "support/window_fixture.h"

#include <QAccessible>
#include <QAction>
#include <QColorDialog>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace huemark {
namespace {

using namespace huemark::testing;

// Visits every node under the root, with the path of names to it.
void walk(QAccessibleInterface *node, const QString &path,
          const std::function<void(QAccessibleInterface *, const QString &)> &visit, int depth = 0)
{
    ASSERT_LT(depth, 12) << "the tree goes on too deep at " << path.toStdString();
    visit(node, path);
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface *child = node->child(i);
        ASSERT_NE(child, nullptr) << path.toStdString() << " child " << i;
        walk(child, path + u'/' + child->text(QAccessible::Name), visit, depth + 1);
    }
}

class AccessibilityTest : public ::testing::TestWithParam<qint16>
{
protected:
    AccessibilityTest() : state{GetParam(), false} {}

    void SetUp() override
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The language's names arrive with the catalogues' change event.
        QCoreApplication::processEvents();
    }

    QAccessibleInterface *root() { return QAccessible::queryAccessibleInterface(&window); }

    FakeServices fakes;
    ProgramState state;
    ScriptedChooser dialog;
    MainWindow window{state, fakes.services, &dialog};
};

TEST_P(AccessibilityTest, EveryNodeHasANameAndNoMenuBarIsEmpty)
{
    int menuBars = 0;
    walk(root(), QStringLiteral("Huemark"), [&](QAccessibleInterface *node, const QString &path) {
        if (node->role() != QAccessible::Separator) {
            EXPECT_FALSE(node->text(QAccessible::Name).isEmpty()) << path.toStdString();
        }
        if (node->role() == QAccessible::MenuBar) {
            ++menuBars;
            EXPECT_GT(node->childCount(), 0) << path.toStdString();
            EXPECT_FALSE(node->state().invisible) << path.toStdString();
        }
    });
    EXPECT_EQ(menuBars, 2) << "one per row";
}

TEST_P(AccessibilityTest, TheWindowHoldsTheMenuBarAndTheClientArea)
{
    QAccessibleInterface *window = root();
    ASSERT_EQ(window->childCount(), 2);
    QAccessibleInterface *menu = window->child(0);
    EXPECT_EQ(menu->object(), this->window.menuRows());
    ASSERT_EQ(menu->childCount(), 2);
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(menu->child(row)->role(), QAccessible::MenuBar);
        EXPECT_EQ(menu->child(row)->object(), this->window.menuRows()->rows().at(row));
    }
    QAccessibleInterface *client = window->child(1);
    EXPECT_EQ(client->object(), this->window.centralWidget());
    ASSERT_EQ(client->childCount(), 3);
    EXPECT_EQ(client->child(0)->role(), QAccessible::List);
    EXPECT_EQ(client->child(1)->role(), QAccessible::Graphic);
    // What a screen reader is told away from the focus.
    EXPECT_EQ(client->child(2)->role(), QAccessible::Notification);
}

INSTANTIATE_TEST_SUITE_P(Languages, AccessibilityTest, ::testing::Values(Language::Swedish, Language::English),
                         [](const auto &info) { return info.param == Language::Swedish ? "swedish" : "english"; });

// The names of the window's own controls, as a screen reader says them.
QStringList controlNames(QAccessibleInterface *root)
{
    QStringList names;
    walk(root, QString(), [&](QAccessibleInterface *node, const QString &) {
        // Menu items are the string table's; their menus are Qt's.
        if (node->role() == QAccessible::MenuItem || node->role() == QAccessible::PopupMenu
            || node->role() == QAccessible::Separator || node->role() == QAccessible::Window) {
            return;
        }
        names.append(node->text(QAccessible::Name));
        if (const QString description = node->text(QAccessible::Description); !description.isEmpty())
            names.append(description);
    });
    return names;
}

TEST(AccessibleNamesTest, FollowTheLanguageThereAndBack)
{
    FakeServices fakes;
    ProgramState state{Language::English, false};
    ScriptedChooser dialog;
    MainWindow window{state, fakes.services, &dialog};
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(&window);

    const QStringList english{QStringLiteral("Menu bar"),
                              QStringLiteral("Row 1 of 2"),
                              QStringLiteral("Row 2 of 2"),
                              QStringLiteral("History and picture"),
                              QStringLiteral("Colour history"),
                              QStringLiteral("Fireworks"),
                              QStringLiteral("A decorative picture of two firework bursts"),
                              QStringLiteral("Notices")};
    const QStringList swedish{QStringLiteral("Menyrad"),
                              QStringLiteral("Rad 1 av 2"),
                              QStringLiteral("Rad 2 av 2"),
                              QStringLiteral("Historik och bild"),
                              QStringLiteral("Färghistorik"),
                              QStringLiteral("Fyrverkeri"),
                              QStringLiteral("En dekorativ bild av två exploderande fyrverkerier"),
                              QStringLiteral("Meddelanden")};
    EXPECT_EQ(controlNames(root), english);

    child(window, "mnuSve")->trigger();
    QCoreApplication::processEvents();
    const QStringList inSwedish = controlNames(root);
    EXPECT_EQ(inSwedish, swedish);
    // Whatever is added later: nothing a screen reader says stays English.
    for (const QString &name : inSwedish) {
        EXPECT_FALSE(english.contains(name)) << name.toStdString();
    }

    child(window, "mnuEng")->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(controlNames(root), english);
}

// What a screen reader is told has the focus: a menu bar item with its
// row, anything else by its name.
QStringList focusReports;
// And the notifications it is shown, by what they say; and both in the
// order they came.
QStringList notices;
QStringList heard;

void recordFocus(QAccessibleEvent *event)
{
    QAccessibleInterface *node = event->accessibleInterface();
    if (!node)
        return;
    if (event->type() == QAccessible::ObjectShow && node->role() == QAccessible::Notification) {
        notices.append(node->text(QAccessible::Name));
        heard.append(QStringLiteral("notice"));
    }
    if (event->type() != QAccessible::Focus)
        return;
    heard.append(QStringLiteral("focus"));
    QString where = node->text(QAccessible::Name);
    if (QAccessibleInterface *parent = node->parent(); parent && parent->role() == QAccessible::MenuBar)
        where.prepend(parent->text(QAccessible::Name) + u'/');
    focusReports.append(where);
}

// Qt reports to screen readers only while one listens: these run on the
// tests' X display with an accessibility bus of their own (the
// screen_reader test), not offscreen.
class ScreenReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000))
            << "no accessibility bus; run the tests with ./dev test";
        for (QAction *item : window.findChildren<QAction *>())
            item->setEnabled(true);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        m_previous = QAccessible::installUpdateHandler(recordFocus);
    }

    void TearDown() override
    {
        QAccessible::installUpdateHandler(m_previous);
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }

    // What the screen reader was last told has the focus after the key,
    // once the window system has caught up with it.
    QString focusAfter(Qt::Key key)
    {
        focusReports.clear();
        QTest::keyClick(window.windowHandle(), key);
        EXPECT_TRUE(settled()) << "the window system never gave the focus to where the keys go";
        static_cast<void>(QTest::qWaitFor([] { return !focusReports.isEmpty(); }, 2000));
        return focusReports.isEmpty() ? QString() : focusReports.last();
    }

    // QTest's keys reach the window at once, the X server's news of what
    // they did later: a menu that opens grabs the keyboard, and the window
    // gets the focus back when it closes. Until then a key can meet a menu
    // that has already closed.
    bool settled() const
    {
        return QTest::qWaitFor(
            [&] {
                const QWidget *popup = QApplication::activePopupWidget();
                const QWindow *keys = popup ? popup->windowHandle() : window.windowHandle();
                return QGuiApplication::focusWindow() == keys;
            },
            10000);
    }

    FakeServices fakes;
    ProgramState state{Language::English, false};
    ScriptedChooser dialog;
    MainWindow window{state, fakes.services, &dialog};

private:
    QAccessible::UpdateHandler m_previous = nullptr;
};

// The new code after a pick and the receipt after a copy, each time, as a
// notification: the focus and the selection stay where they were.
TEST_F(ScreenReaderTest, HearsTheNewCodeAfterAPickAndTheReceiptAfterEveryCopy)
{
    HistoryModel &history = window.history();
    dialog.answer = Rgb{0, 0, 255};
    child(window, "mnuRun")->trigger();
    history.selection().select(history.index(0), QItemSelectionModel::ClearAndSelect);
    history.selection().setCurrentIndex(history.index(0), QItemSelectionModel::NoUpdate);
    notices.clear();
    focusReports.clear();

    dialog.answer = Rgb{0, 255, 128};
    child(window, "mnuRun")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([] { return !notices.isEmpty(); }, 2000));
    EXPECT_EQ(notices, QStringList{QStringLiteral("#00FF80")});
    EXPECT_EQ(history.selectedRow(), 1) << "the selection moved off its entry";
    EXPECT_EQ(history.selectedText(), u"#0000FF");
    EXPECT_TRUE(focusReports.isEmpty()) << focusReports.join(u", ").toStdString();

    // Every copy, also one while the entry already shows the receipt.
    for (int copy = 1; copy <= 2; ++copy) {
        history.selection().select(history.index(1), QItemSelectionModel::ClearAndSelect);
        QTest::keyClick(window.historyView(), Qt::Key_C, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return notices.size() == 1 + copy; }, 2000)) << copy;
        EXPECT_EQ(notices.last(), HistoryModel::ReceiptText);
    }
}

// A pick confirmed in a dialog ends with the main window active again, a
// moment later: the new code is said once it is, after the screen reader
// has heard where the focus is.
TEST_F(ScreenReaderTest, TheNewCodeWaitsForTheWindowToBeActive)
{
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    notices.clear();
    dialog.answer = Rgb{255, 0, 0};
    child(window, "mnuRun")->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(notices.isEmpty());

    heard.clear();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(QTest::qWaitFor([] { return !notices.isEmpty(); }, 2000));
    EXPECT_EQ(notices, QStringList{QStringLiteral("#FF0000")});
    EXPECT_EQ(heard.value(0), u"focus") << heard.join(u", ").toStdString();
    EXPECT_EQ(heard.last(), u"notice") << heard.join(u", ").toStdString();
}

// In the colour dialog's grids: the colour and place of the swatch the
// cursor comes to, and of the one it stands on as a grid takes the focus.
TEST_F(ScreenReaderTest, HearsWhichSwatchOfTheColourGridsHasTheCursor)
{
    QtColorChooser chooser(&window);
    QStringList heardInDialog;
    testing::ModalAnswer<QColorDialog> answer([&](QColorDialog *dialog) {
        QList<QWidget *> grids;
        for (QWidget *part : dialog->findChildren<QWidget *>()) {
            if (part->inherits("QWellArray"))
                grids.append(part);
        }
        dialog->activateWindow();
        if (grids.size() != 2 || !QTest::qWaitFor([&] { return dialog->isActiveWindow(); }, 10000)) {
            dialog->reject();
            return;
        }
        grids[0]->setFocus();
        // To the first swatch, top left.
        for (int step = 0; step < 8; ++step) {
            QTest::keyClick(grids[0], Qt::Key_Up);
            QTest::keyClick(grids[0], Qt::Key_Left);
        }
        notices.clear();
        QTest::keyClick(grids[0], Qt::Key_Right);
        QTest::keyClick(grids[0], Qt::Key_Down);
        grids[1]->setFocus();
        static_cast<void>(QTest::qWaitFor([] { return notices.size() >= 3; }, 2000));
        heardInDialog = notices;
        dialog->reject();
    });
    CustomColors::Colors custom;
    custom.fill(Rgb{255, 255, 255});
    custom[0] = Rgb{0x12, 0x34, 0x56};
    chooser.choose(Rgb{1, 2, 3}, custom);
    ASSERT_EQ(answer.answers(), 1);

    const auto code = [](const QColor &color) {
        return colorCode(Rgb{std::uint8_t(color.red()), std::uint8_t(color.green()), std::uint8_t(color.blue())});
    };
    // Six rows of eight, filled column by column.
    EXPECT_EQ(heardInDialog, (QStringList{code(QColorDialog::standardColor(6)) + QStringLiteral(", row 1, column 2"),
                                          code(QColorDialog::standardColor(7)) + QStringLiteral(", row 2, column 2"),
                                          QStringLiteral("#123456, row 1, column 1")}));
}

TEST_F(ScreenReaderTest, HearsTheKeyboardAlongTheBarAndIntoTheMenus)
{
    EXPECT_EQ(focusAfter(Qt::Key_F10), u"Row 1 of 2/File");
    EXPECT_EQ(focusAfter(Qt::Key_Left), u"Row 2 of 2/Help");
    EXPECT_EQ(focusAfter(Qt::Key_Left), u"Row 1 of 2/Options");
    EXPECT_EQ(focusAfter(Qt::Key_Down), u"Always on top");
    EXPECT_EQ(focusAfter(Qt::Key_Right), u"Contents");
    EXPECT_EQ(focusAfter(Qt::Key_Escape), u"Row 2 of 2/Help");
    EXPECT_EQ(focusAfter(Qt::Key_Escape), u"Colour history");
}

} // namespace
} // namespace huemark
