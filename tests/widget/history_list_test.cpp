// The history list's entries as a person sees them: the swatch before each
// code, its context menu of notations, and the tooltip and description of
// its colour, in both languages.

#include "main_window/main_window.h"

#include "main_window/history_view.h"
#include "settings/program_state.h"
#include "support/qt_printers.h"
#include "support/window_fixture.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>


namespace huemark {
namespace {

using namespace huemark::testing;
using Shown = FakeHelpSystem::Shown;

class HistoryListTest : public ::testing::Test
{
protected:
    explicit HistoryListTest(qint16 language = Language::English) : state{language, false} {}

    void SetUp() override { QGuiApplication::clipboard()->setText(QStringLiteral("before")); }

    void TearDown() override
    {
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }

    void show()
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // The language's texts arrive with the catalogues' change event.
        QCoreApplication::processEvents();
    }

    HistoryView *list() const { return window.historyView(); }
    QString shown(int row) { return window.history().index(row).data().toString(); }
    QString clipboard() const { return QGuiApplication::clipboard()->text(); }

    QMenu *openMenu() const
    {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (menu && !QTest::qWaitForWindowExposed(menu))
            return nullptr;
        return menu && menu->objectName() == u"mnuCopy" ? menu : nullptr;
    }

    // A right click on the entry, as the window system reports it.
    QMenu *rightClick(int row)
    {
        const QPoint at = list()->visualRect(window.history().index(row)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list()->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(list()->viewport(), &event);
        return openMenu();
    }

    FakeServices fakes;
    ProgramState state;
    ScriptedChooser dialog;
    MainWindow window{state, fakes.services, &dialog};
};

// The swatch, read off the list as it is drawn at a device pixel ratio, on
// a light and a dark palette: white on white and black on black are the
// swatches that only their border can show.
struct SwatchCase
{
    const char *name;
    qreal scale;
    bool dark;
};

class SwatchTest : public HistoryListTest, public ::testing::WithParamInterface<SwatchCase>
{
protected:
    void SetUp() override
    {
        HistoryListTest::SetUp();
        window.history().prepend(QStringLiteral("#000000"));
        window.history().prepend(QStringLiteral("#FFFFFF"));
        window.history().prepend(QStringLiteral("#00FF80"));
        if (GetParam().dark) {
            QPalette dark = list()->palette();
            dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
            dark.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));
            list()->setPalette(dark);
        }
        show();
        // Nothing selected and the focus elsewhere: no highlight and no
        // focus frame near the swatches.
        window.findChild<QWidget *>(QStringLiteral("Picture1"))->setFocus();
        window.history().selection().clear();
    }

    QImage drawn() const
    {
        const qreal scale = GetParam().scale;
        QImage image(list()->viewport()->size() * scale, QImage::Format_RGB32);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::magenta);
        list()->viewport()->render(&image);
        if (const QString folder = qEnvironmentVariable("HUEMARK_SCREENSHOTS"); !folder.isEmpty()) {
            QDir().mkpath(folder);
            image.save(QDir(folder).filePath(QStringLiteral("history-swatches-%1.png").arg(QLatin1String(GetParam().name))));
        }
        return image;
    }

    // The swatch of the entry in device pixels: the bounding box of the
    // pixels of a colour found nowhere else in the list, within the row.
    static QRect pixelsOf(const QImage &image, QRgb color)
    {
        QRect box;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) == color)
                    box |= QRect(x, y, 1, 1);
            }
        }
        return box;
    }

    // What a swatch whose inside is at `inside` (device pixels) must look
    // like: its colour all over, a border of whole pixels all round, and the
    // list's background just beyond, nothing blended in between.
    void expectSwatch(const QImage &image, const QRect &inside, QRgb fill, QRgb border, QRgb background,
                      const char *what)
    {
        SCOPED_TRACE(what);
        const int width = std::max(1, int(GetParam().scale));
        const QRect outer = inside.adjusted(-width, -width, width, width);
        for (int y = outer.top() - 1; y <= outer.bottom() + 1; ++y) {
            for (int x = outer.left() - 1; x <= outer.right() + 1; ++x) {
                const QRgb expected = inside.contains(x, y) ? fill : outer.contains(x, y) ? border : background;
                ASSERT_EQ(QColor(image.pixel(x, y)), QColor(expected)) << "at " << x << ", " << y;
            }
        }
    }
};

TEST_P(SwatchTest, EachEntryHasASharpSwatchWithABorderThatShowsAndKeepsItWithItsReceipt)
{
    const QRgb background = list()->palette().color(QPalette::Base).rgb();
    const QRgb border = list()->palette().color(QPalette::Text).rgb();
    ASSERT_NE(border, background);
    const int rowStep = int(std::lround(
        (list()->visualRect(window.history().index(1)).top() - list()->visualRect(window.history().index(0)).top())
        * GetParam().scale));
    ASSERT_GT(rowStep, 0);

    const QImage before = drawn();
    const QRect green = pixelsOf(before, qRgb(0, 255, 128));
    ASSERT_FALSE(green.isEmpty()) << "no swatch of #00FF80";
    ASSERT_TRUE(list()->visualRect(window.history().index(0)).contains(QRectF(green).center().toPoint() / GetParam().scale));
    // As high as a capital letter, before the code.
    EXPECT_EQ(green.width(), green.height());
    EXPECT_GE(green.height(), int(4 * GetParam().scale));
    EXPECT_LT(green.left(), int(8 * GetParam().scale));
    expectSwatch(before, green, qRgb(0, 255, 128), border, background, "#00FF80");
    expectSwatch(before, green.translated(0, rowStep), qRgb(255, 255, 255), border, background, "#FFFFFF");
    expectSwatch(before, green.translated(0, 2 * rowStep), qRgb(0, 0, 0), border, background, "#000000");

    // The receipt keeps its entry's swatch.
    list()->setCurrentIndex(window.history().index(1));
    QTest::keyClick(list(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(shown(1), u"Kopierad");
    window.findChild<QWidget *>(QStringLiteral("Picture1"))->setFocus();
    const QImage during = drawn();
    EXPECT_EQ(pixelsOf(during, qRgb(0, 255, 128)), green);
    expectSwatch(during, green.translated(0, rowStep), qRgb(255, 255, 255), border, background, "Kopierad");
}

INSTANTIATE_TEST_SUITE_P(Scales, SwatchTest,
                         ::testing::Values(SwatchCase{"light1", 1, false}, SwatchCase{"light2", 2, false},
                                           SwatchCase{"dark1", 1, true}, SwatchCase{"dark2", 2, true},
                                           SwatchCase{"light1_5", 1.5, false}),
                         [](const auto &info) { return info.param.name; });

// Each item of the menu copies its notation through Ctrl+C's path, with
// its receipt, and Ctrl+C afterwards still copies the code.
struct NotationItem
{
    const char *name;
    const char *object;
    const char *copied;
};

class MenuCopyTest : public HistoryListTest, public ::testing::WithParamInterface<NotationItem>
{
};

TEST_P(MenuCopyTest, CopiesTheEntrysColourWithTheReceiptAndLeavesCtrlCToTheCode)
{
    window.history().prepend(QStringLiteral("#007805"));
    window.history().prepend(QStringLiteral("#FFFFFF"));
    window.history().prepend(QStringLiteral("#000000"));
    show();

    QMenu *menu = rightClick(1);
    ASSERT_NE(menu, nullptr) << "no menu on the entry";
    menu->findChild<QAction *>(QString::fromLatin1(GetParam().object))->trigger();

    EXPECT_EQ(clipboard(), QString::fromLatin1(GetParam().copied));
    EXPECT_EQ(shown(1), u"Kopierad");
    EXPECT_EQ(shown(0), u"#000000");
    EXPECT_EQ(shown(2), u"#007805");
    EXPECT_EQ(window.history().selectedRow(), -1) << "given up as after Ctrl+C";

    // The right click made it the current entry: Ctrl+C copies its code
    // again, not what the menu copied, and not the receipt.
    list()->setCurrentIndex(window.history().index(1));
    QTest::keyClick(list(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard(), u"#FFFFFF");
    fakes.timer.advance(HistoryCopy::ReceiptTime);
    EXPECT_EQ(shown(1), u"#FFFFFF");
}

INSTANTIATE_TEST_SUITE_P(
    Items, MenuCopyTest,
    ::testing::Values(NotationItem{"code", "mnuCopyCode", "#FFFFFF"}, NotationItem{"lowerCase", "mnuCopyLower", "#ffffff"},
                      NotationItem{"rgb", "mnuCopyRgb", "rgb(255, 255, 255)"},
                      NotationItem{"hsl", "mnuCopyHsl", "hsl(0, 0%, 100%)"}),
    [](const auto &info) { return info.param.name; });

TEST_F(HistoryListTest, NoMenuBelowTheEntriesNorWithoutAnEntryFromTheKeyboard)
{
    show();
    QTest::keyClick(list(), Qt::Key_Menu);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    window.history().prepend(QStringLiteral("#000000"));
    const QPoint below(5, list()->viewport()->height() - 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, below, list()->viewport()->mapToGlobal(below));
    QCoreApplication::sendEvent(list()->viewport(), &event);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// The menu from the keyboard alone, in each language: its texts with their
// access keys and what a screen reader hears of it.
struct LanguageCase
{
    const char *name;
    qint16 language;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QStringList texts;
    QString menuName;
    QChar rgbKey;
};

class KeyboardMenuTest : public HistoryListTest, public ::testing::WithParamInterface<LanguageCase>
{
protected:
    KeyboardMenuTest() : HistoryListTest(GetParam().language) {}

    QMenu *openFromTheKeyboard()
    {
        window.history().prepend(QStringLiteral("#A0B1C2"));
        window.history().prepend(QStringLiteral("#000000"));
        show();
        list()->setFocus();
        QTest::keyClick(list(), Qt::Key_Home);
        QTest::keyClick(list(), Qt::Key_Down);
        QTest::keyClick(list(), GetParam().key, GetParam().modifiers);
        return openMenu();
    }
};

TEST_P(KeyboardMenuTest, OpensOnTheEntryInTheLanguageAndCopiesByItsAccessKey)
{
    QMenu *menu = openFromTheKeyboard();
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction *action : menu->actions())
        texts.append(action->text());
    EXPECT_EQ(texts, GetParam().texts);

    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(menu);
    EXPECT_EQ(node->text(QAccessible::Name), GetParam().menuName);
    ASSERT_EQ(node->childCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(node->child(i)->text(QAccessible::Name), QString(GetParam().texts.at(i)).remove(u'&'));
    // Below the entry it belongs to.
    const QRect entry = list()->visualRect(window.history().index(1));
    EXPECT_EQ(menu->pos(), list()->viewport()->mapToGlobal(entry.bottomLeft()));

    QTest::keyClick(menu, GetParam().rgbKey.toLatin1());
    EXPECT_EQ(clipboard(), u"rgb(160, 177, 194)");
    EXPECT_EQ(shown(1), u"Kopierad");
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_P(KeyboardMenuTest, F1OnAnItemOpensTheHistoryListsPage)
{
    QMenu *menu = openFromTheKeyboard();
    ASSERT_NE(menu, nullptr);
    for (QAction *item : menu->actions()) {
        fakes.help.calls.clear();
        if (!openMenu())
            QTest::keyClick(list(), GetParam().key, GetParam().modifiers);
        menu = openMenu();
        ASSERT_NE(menu, nullptr);
        menu->setActiveAction(item);
        QTest::keyClick(menu, Qt::Key_F1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !fakes.help.calls.empty(); }, 2000)) << item->objectName().toStdString();
        EXPECT_EQ(fakes.help.shown(), std::vector<Shown>{Shown::Topic});
        EXPECT_EQ(fakes.help.calls.front().topic, 4) << item->objectName().toStdString();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(clipboard(), u"before") << "F1 copied nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, KeyboardMenuTest,
    ::testing::Values(
        LanguageCase{"englishMenuKey", Language::English, Qt::Key_Menu, Qt::NoModifier,
                     QStringList{QStringLiteral("&Copy #A0B1C2"), QStringLiteral("Copy #a0b1c2 (&lower case)"),
                                 QStringLiteral("Copy &rgb(160, 177, 194)"), QStringLiteral("Copy &hsl(210, 22%, 69%)")},
                     QStringLiteral("Copy colour"), u'r'},
        LanguageCase{"swedishShiftF10", Language::Swedish, Qt::Key_F10, Qt::ShiftModifier,
                     QStringList{QStringLiteral("&Kopiera #A0B1C2"), QStringLiteral("Kopiera #a0b1c2 (&gemener)"),
                                 QStringLiteral("Kopiera &rgb(160, 177, 194)"),
                                 QStringLiteral("Kopiera &hsl(210, 22%, 69%)")},
                     QStringLiteral("Kopiera färg"), u'r'}),
    [](const auto &info) { return info.param.name; });

// The tooltip and the description a screen reader gives, in the language
// of the interface; the entry's name stays what it shows.
TEST_F(HistoryListTest, TheTooltipAndDescriptionTellTheNotationsAndContrastInTheLanguage)
{
    window.history().prepend(QStringLiteral("#777777"));
    window.history().prepend(QStringLiteral("#767676"));
    show();
    const QString english = QStringLiteral("#767676\nrgb(118, 118, 118)\nhsl(0, 0%, 46%)\n"
                                           "Against white: 4.5:1 (normal text: AA, large text: AAA)\n"
                                           "Against black: 4.6:1 (normal text: AA, large text: AAA)");
    const QString swedish = QStringLiteral("#777777\nrgb(119, 119, 119)\nhsl(0, 0%, 47%)\n"
                                           "Mot vitt: 4,4:1 (normal text: underkänd, stor text: AA)\n"
                                           "Mot svart: 4,6:1 (normal text: AA, stor text: AAA)");
    QAccessibleInterface *entries = QAccessible::queryAccessibleInterface(list());
    ASSERT_NE(entries, nullptr);
    ASSERT_EQ(entries->childCount(), 2);

    EXPECT_EQ(window.history().index(0).data(Qt::ToolTipRole).toString(), english);
    EXPECT_EQ(entries->child(0)->text(QAccessible::Name), u"#767676");
    EXPECT_EQ(entries->child(0)->text(QAccessible::Description), english);

    child(window, "mnuSve")->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.history().index(1).data(Qt::ToolTipRole).toString(), swedish);
    EXPECT_EQ(entries->child(1)->text(QAccessible::Description), swedish);

    // During the receipt: named by what it shows, described by its colour.
    list()->setCurrentIndex(window.history().index(1));
    QTest::keyClick(list(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(entries->child(1)->text(QAccessible::Name), u"Kopierad");
    EXPECT_EQ(entries->child(1)->text(QAccessible::Description), swedish);
}

} // namespace
} // namespace huemark
