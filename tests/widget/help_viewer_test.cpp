// The help menu on the real help window, with help files of known pages
// (and broken ones) in the program's folder.

#include "help/help_viewer.h"
#include "help/qt_help_system.h"
#include "main_window/color_notation.h"

#include "settings/program_state.h"
#include "main_window/main_window.h"
#include "support/palettes.h"
#include "support/qt_printers.h"
#include "support/window_fixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QDir>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace huemark {
namespace {

using namespace huemark::testing;

// Drives the help commands of a real main window against a real Qt Help window, and checks the
// pages, titles, index, search, contents and names it shows, also when help files or the cached
// collection are damaged. The shared fixture copies help files into a temporary program folder,
// starts a main window there and triggers its menu items; the tests then read the window that the
// help system reports. Fakes record messages, commits and terminations, so a failure can be
// checked without a dialog. Derived fixtures bring in the program's own help, or run one test over
// several breakages, damages or languages. Files have to be in place, or broken, before the
// command that reads them. Contents, keywords and the search index arrive only while events run,
// which is why those checks wait first.
const QString TestHelp = QStringLiteral(HUEMARK_TEST_HELP_DIR);

// Missing leaves no file at all, Empty a file of no bytes, and Garbage 4800 bytes of plain text
// (24 bytes, 200 times).
enum class Broken { Missing, Empty, Garbage };

class HelpViewerTest : public ::testing::Test
{
protected:
    // Both languages are put in place because some tests switch while running. A fatal failure
    // inside putHelp returns only from that helper, but googletest then skips the test body.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        putHelp(HelpFile::Swedish);
        putHelp(HelpFile::English);
    }

    // Puts a test help file in the program folder under the given name. With a second argument the
    // content comes from another file: English, Swedish puts the Swedish pages under the English
    // name.
    void putHelp(const QString &name, const QString &from = QString())
    {
        // QFile::copy refuses to overwrite, so any earlier file has to go first.
        QFile::remove(folder.filePath(name));
        ASSERT_TRUE(QFile::copy(TestHelp + u'/' + (from.isEmpty() ? name : from), folder.filePath(name)));
    }

    // Replaces a good file with a broken one; a test calls it before the command that is meant to
    // fail.
    void breakHelp(const QString &name, Broken how)
    {
        QFile::remove(folder.filePath(name));
        if (how == Broken::Missing)
            return;
        QFile file(folder.filePath(name));
        // Opening for writing creates the file, and for Empty that is all that happens.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        if (how == Broken::Garbage)
            file.write(QByteArray("Not a help file at all.\n").repeated(200));
    }

    // Sets the language in the shared state before the main window is built on it, then shows the
    // window and waits until it is on screen. Nothing may be triggered before this has run, as the
    // window pointer is null until then.
    MainWindow &start(qint16 language)
    {
        state.LanguageOffset = language;
        window = std::make_unique<MainWindow>(state, services, &dialog);
        window->show();
        // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function
        // returning a reference cannot do.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return *window;
    }

    // Runs a menu item of the main window directly, without opening its menu.
    void trigger(const char *item) { child(*window, item)->trigger(); }

    // Asked anew each time, since a command can replace the window. Tests that must know whether
    // an earlier window still exists keep a QPointer to it.
    HelpViewer *viewer() const { return system.viewer(); }

    // Looks through all widgets of the application instead of asking the help system, so a help
    // window that the system has let go of would be counted too.
    QList<HelpViewer *> viewers() const
    {
        QList<HelpViewer *> found;
        for (QWidget *widget : QApplication::allWidgets()) {
            if (auto *viewer = qobject_cast<HelpViewer *>(widget))
                found.append(viewer);
        }
        return found;
    }

    // The page as a user sees it: the file name and the anchor.
    static QString shown(const HelpViewer *viewer)
    {
        // A page with an anchor gives "picture.html#trails", one without gives "index.html".
        const QUrl page = viewer->page();
        return page.fileName() + (page.hasFragment() ? u'#' + page.fragment() : QString());
    }

    static QHelpContentWidget *contents(HelpViewer *viewer) { return viewer->findChild<QHelpContentWidget *>(); }

    // Rows alone are not enough: the model must also have finished building, or a test could read
    // a tree that is still being filled.
    static bool contentsReady(HelpViewer *viewer)
    {
        QHelpContentWidget *tree = contents(viewer);
        return tree && tree->model()->rowCount() > 0 && !viewer->engine().contentModel()->isCreatingContents();
    }

    // Declared first and so destroyed last: the folder is deleted only after the window and the
    // help system that use its files are gone.
    QTemporaryDir folder;
    FakeServices fakes;
    QtHelpSystem system;
    // Built from the members above it, so it has to stay below the folder, the fakes and the help
    // system.
    Services services = fakes.with({.help = &system, .programFolder = folder.path()});
    ProgramState state{Language::English, false};
    ScriptedChooser dialog;
    // Declared last and so destroyed first, while the state, services and chooser it was given
    // still exist.
    std::unique_ptr<MainWindow> window;
};

// Page, title and tab are checked straight after the command, so they must be right when it
// returns; only the tree of contents is waited for.
TEST_F(HelpViewerTest, TheContentsOpenOnTheStartPageOfTheCurrentLanguage)
{
    start(Language::English);
    trigger("mnuInnehall");

    HelpViewer *help = viewer();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->isWindow());
    EXPECT_EQ(help->parent(), window.get()) << "owned by the main window";
    EXPECT_EQ(help->helpFile(), folder.filePath(HelpFile::English));
    EXPECT_EQ(shown(help), u"index.html");
    // The start page is the help itself, and the title says so once.
    EXPECT_EQ(help->windowTitle(), u"Huemark Help");
    EXPECT_EQ(help->currentTab(), HelpViewer::Tab::Contents);
    EXPECT_TRUE(fakes.messages.shown.isEmpty());

    // The table of contents fills in the background and marks the page.
    ASSERT_TRUE(QTest::qWaitFor([&] { return contentsReady(help); }));
    EXPECT_EQ(contents(help)->currentIndex().data().toString(), u"Test help contents");
}

TEST_F(HelpViewerTest, AfterASwitchTheOpenWindowStaysAndTheNextCommandShowsTheOtherLanguage)
{
    start(Language::English);
    trigger("mnuInnehall");
    // The QPointer turns null when the window is deleted, which tells a destroyed window from a
    // hidden one at the end of the test.
    QPointer<HelpViewer> english = viewer();
    ASSERT_NE(english, nullptr);
    // A position and size set by hand, so the Swedish window can match them only by taking them
    // over.
    english->setGeometry(40, 50, 700, 500);

    trigger("mnuSve");
    ASSERT_FALSE(english.isNull());
    EXPECT_TRUE(english->isVisible());
    EXPECT_EQ(english->helpFile(), folder.filePath(HelpFile::English));

    trigger("mnuInnehall");
    HelpViewer *swedish = viewer();
    // The language switch itself left the old window alone; it is this second command that
    // replaces it.
    ASSERT_NE(swedish, nullptr);
    EXPECT_EQ(swedish->helpFile(), folder.filePath(HelpFile::Swedish));
    EXPECT_EQ(shown(swedish), u"index.html");
    EXPECT_EQ(swedish->pageTitle(), u"Testhjälpens innehåll");
    EXPECT_EQ(swedish->windowTitle(), u"Huemark-hjälp");
    EXPECT_EQ(swedish->geometry(), QRect(40, 50, 700, 500)) << "where the English one was";
    EXPECT_TRUE(english.isNull()) << "one help window at a time";
    EXPECT_EQ(viewers().size(), 1);
}

TEST_F(HelpViewerTest, SearchOpensTheIndexWhereTheFirstLettersOfAWordFindItsKeyword)
{
    start(Language::English);
    trigger("mnuSok");
    HelpViewer *help = viewer();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->currentTab(), HelpViewer::Tab::Index);
    EXPECT_EQ(shown(help), u"index.html") << "a page beside the index";
    auto *keyword = help->findChild<QLineEdit *>(QStringLiteral("helpKeyword"));
    auto *keywords = help->findChild<QListView *>(QStringLiteral("helpKeywords"));
    ASSERT_NE(keyword, nullptr);
    ASSERT_NE(keywords, nullptr);
    // Only a widget in the active window can hold the keyboard focus, so the focus check has to
    // wait for activation.
    help->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(help));
    EXPECT_EQ(QApplication::focusWidget(), keyword);
    // The keywords are filled in the background; typing before they are there would filter an
    // empty list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return keywords->model()->rowCount() > 0; }));

    // Reads the rows of the list's own model, and so the keywords left after filtering, in the
    // order shown.
    const auto listed = [&] {
        QStringList names;
        for (int row = 0; row < keywords->model()->rowCount(); ++row)
            names.append(keywords->model()->index(row, 0).data().toString());
        return names;
    };
    QTest::keyClicks(keyword, QStringLiteral("zir"));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("zircon crystals")});
    // Emptied between the cases, or the next letters would be added to the last ones: "zirCRY"
    // finds nothing.
    keyword->clear();
    // The start of any word of a keyword, in any case.
    QTest::keyClicks(keyword, QStringLiteral("CRY"));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("zircon crystals")});
    keyword->clear();
    // "ircon" is inside "zircon" but starts neither "zircon" nor "crystals", so the list must
    // become empty.
    QTest::keyClicks(keyword, QStringLiteral("ircon"));
    EXPECT_TRUE(listed().isEmpty()) << "not the middle of a word";
    keyword->clear();
    QTest::keyClicks(keyword, QStringLiteral("zir"));
    // With one keyword left, Return opens its page without a choice in the list.
    QTest::keyClick(keyword, Qt::Key_Return);
    EXPECT_EQ(shown(help), u"history.html");
    EXPECT_EQ(help->windowTitle(), u"Test history list – Huemark Help");

    // Down in the field moves in the list; Return opens that one.
    keyword->clear();
    QTest::keyClicks(keyword, QStringLiteral("z"));
    // "z" leaves two keywords and the first is current at once. Down then moves from "zinc" to
    // "zircon crystals" while the focus stays in the field, so typing can go on.
    EXPECT_EQ(listed(), (QStringList{QStringLiteral("zinc"), QStringLiteral("zircon crystals")}));
    EXPECT_EQ(keywords->currentIndex().data().toString(), u"zinc");
    QTest::keyClick(keyword, Qt::Key_Down);
    EXPECT_EQ(keywords->currentIndex().data().toString(), u"zircon crystals");
    EXPECT_EQ(QApplication::focusWidget(), keyword);
}

TEST_F(HelpViewerTest, TheIndexOpensNarrowedToTheKeywordItIsGiven)
{
    start(Language::English);
    // Calls the help system directly in order to hand it a keyword.
    ASSERT_TRUE(system.showIndex(window.get(), folder.filePath(HelpFile::English), QStringLiteral("zir")));
    HelpViewer *help = viewer();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->currentTab(), HelpViewer::Tab::Index);
    auto *keyword = help->findChild<QLineEdit *>(QStringLiteral("helpKeyword"));
    auto *keywords = help->findChild<QListView *>(QStringLiteral("helpKeywords"));
    ASSERT_NE(keyword, nullptr);
    ASSERT_NE(keywords, nullptr);
    EXPECT_EQ(keyword->text(), u"zir");
    ASSERT_TRUE(QTest::qWaitFor([&] { return keywords->model()->rowCount() > 0; }));
    // Once any keyword has arrived there must be exactly one, so the given text filters the list
    // just as typed text does.
    EXPECT_EQ(keywords->model()->rowCount(), 1);
    EXPECT_EQ(keywords->model()->index(0, 0).data().toString(), u"zircon crystals");
}

// As the page on using help says: one click on an entry shows its page.
TEST_F(HelpViewerTest, OneClickOnAnIndexEntryShowsItsPage)
{
    start(Language::English);
    trigger("mnuSok");
    HelpViewer *help = viewer();
    auto *keywords = help->findChild<QListView *>(QStringLiteral("helpKeywords"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return keywords->model()->rowCount() > 0; }));
    // Found by its text, not by a fixed row, so other keywords can be added to the test help. If
    // it is not listed, the validity check below stops the test before the click.
    QModelIndex fireworks;
    for (int row = 0; row < keywords->model()->rowCount(); ++row) {
        if (keywords->model()->index(row, 0).data().toString() == u"fireworks")
            fireworks = keywords->model()->index(row, 0);
    }
    ASSERT_TRUE(fireworks.isValid());
    // An entry scrolled out of view has its rectangle outside the viewport, where the click would
    // miss it.
    keywords->scrollTo(fireworks);
    QTest::mouseClick(keywords->viewport(), Qt::LeftButton, {}, keywords->visualRect(fireworks).center());
    EXPECT_EQ(shown(help), u"picture.html");
}

TEST_F(HelpViewerTest, AKeywordOfSeveralPagesLetsTheReaderChoose)
{
    start(Language::English);
    trigger("mnuSok");
    HelpViewer *help = viewer();
    auto *keyword = help->findChild<QLineEdit *>(QStringLiteral("helpKeyword"));
    auto *keywords = help->findChild<QListView *>(QStringLiteral("helpKeywords"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return keywords->model()->rowCount() > 0; }));
    QTest::keyClicks(keyword, QStringLiteral("colour"));

    QStringList offered;
    // The choice is a popup menu, answered once it is open.
    QTimer popupWatch;
    popupWatch.callOnTimeout([&] {
        // The timer fires every 10 ms, but the check on the list makes sure that the menu is read
        // and answered once.
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()); menu && offered.isEmpty()) {
            for (QAction *action : menu->actions())
                offered.append(action->text());
            // The second entry, so that opening the first page regardless of the choice would fail
            // the test.
            menu->setActiveAction(menu->actions().at(1));
            QTest::keyClick(menu, Qt::Key_Return);
        }
    });
    // Started before Return is sent: the results are checked right after the key click, so the
    // menu has to be answered while that click is still being handled.
    popupWatch.start(10);
    QTest::keyClick(keyword, Qt::Key_Return);
    popupWatch.stop();

    EXPECT_EQ(offered, (QStringList{QStringLiteral("Test Run"), QStringLiteral("Test Options menu")}));
    EXPECT_EQ(shown(help), u"options.html");
}

TEST_F(HelpViewerTest, TheFullTextSearchFindsThePageThatHoldsAWord)
{
    start(Language::English);
    trigger("mnuSok");
    HelpViewer *help = viewer();
    ASSERT_NE(help, nullptr);
    auto *query = help->findChild<QHelpSearchQueryWidget *>();
    ASSERT_NE(query, nullptr);
    QHelpSearchEngine *search = help->engine().searchEngine();

    // The words are indexed in the background once the events go on, and
    // the search waits for it: a new window's engine always indexes (or
    // checks its index), and until it starts the field is still enabled.
    QSignalSpy indexed(search, &QHelpSearchEngine::indexingFinished);
    // The spy was made before any events ran, so the signal cannot have gone by unseen. The limit
    // is 20 seconds.
    ASSERT_TRUE(indexed.wait(20000));
    ASSERT_TRUE(query->isEnabled());
    QSignalSpy finished(search, &QHelpSearchEngine::searchingFinished);
    auto *field = query->findChild<QLineEdit *>();
    ASSERT_NE(field, nullptr);
    // A word that a single page of the test help holds, so the count of one and the page found can
    // both be exact.
    QTest::keyClicks(field, QStringLiteral("marmalade"));
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(finished.wait(20000));

    ASSERT_EQ(search->searchResultCount(), 1);
    // The range runs from 0 up to but not including 1: the first result alone.
    const QHelpSearchResult found = search->searchResults(0, 1).first();
    EXPECT_EQ(found.url().fileName(), u"history.html");
    EXPECT_EQ(found.title(), u"Test history list");
}

TEST_F(HelpViewerTest, UsingHelpOpensThePageOnTheHelpWindow)
{
    start(Language::Swedish);
    trigger("mnuUseHelp");
    ASSERT_NE(viewer(), nullptr);
    EXPECT_EQ(shown(viewer()), u"using.html");
    // A page other than the start page puts its own title before the window's; the start page
    // shows the window's title alone.
    EXPECT_EQ(viewer()->windowTitle(), u"Att använda testhjälpen – Huemark-hjälp");
}

TEST_F(HelpViewerTest, ATopicOpensItsPageAndANumberWithoutOneTheStartPage)
{
    start(Language::English);
    // A Help of the test's own on the shared help system, so the pages it opens appear in the
    // window that viewer() returns.
    Help help(state, system, fakes.messages, folder.path());
    help.SetHelpFile(window.get());
    // 250 leads to an anchor within a page. 99 has no page and comes after it, so the start page
    // must really be opened: a command that did nothing would leave "about.html#box" on show.
    const std::pair<int, const char16_t *> topics[] = {
        {1, u"file.html"}, {4, u"history.html"}, {7, u"picture.html"}, {250, u"about.html#box"}, {99, u"index.html"},
    };
    for (const auto &[topic, page] : topics) {
        help.HelpContext(topic);
        ASSERT_NE(viewer(), nullptr);
        EXPECT_EQ(shown(viewer()), page) << "topic " << topic;
    }
    EXPECT_TRUE(fakes.messages.shown.isEmpty());
}

TEST_F(HelpViewerTest, LinksBackAndForwardMoveBetweenPages)
{
    start(Language::English);
    trigger("mnuInnehall");
    HelpViewer *help = viewer();
    auto *page = help->findChild<QTextBrowser *>(QStringLiteral("helpPage"));
    ASSERT_NE(page, nullptr);
    // The Tab and Return keys below depend on the page having the focus, which needs an active
    // window.
    help->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(help));
    EXPECT_TRUE(page->toPlainText().contains(u"The start page of the test help."));

    // Tab to the link "the trails" (the second), Return to follow it.
    page->setFocus();
    QTest::keyClick(page, Qt::Key_Tab);
    QTest::keyClick(page, Qt::Key_Tab);
    QTest::keyClick(page, Qt::Key_Return);
    EXPECT_EQ(shown(help), u"picture.html#trails");
    EXPECT_EQ(help->windowTitle(), u"Test picture – Huemark Help");

    // Sent to the window, not to the page, so the shortcuts are tested as the window's own. Going
    // forward must bring back the anchor as well as the page.
    QTest::keyClick(help, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(shown(help), u"index.html");
    QTest::keyClick(help, Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(shown(help), u"picture.html#trails");
}

// The contents mark the page shown, whatever brought it: a help command on
// a window that is open already, a link, F1 on a control, Back.
TEST_F(HelpViewerTest, TheContentsMarkThePageShownAtEveryStep)
{
    start(Language::English);
    trigger("mnuInnehall");
    HelpViewer *help = viewer();
    ASSERT_NE(help, nullptr);
    // An entry can be marked only once it exists, so the tree has to be complete before the first
    // comparison.
    ASSERT_TRUE(QTest::qWaitFor([&] { return contentsReady(help); }));
    const auto marked = [&] { return contents(help)->currentIndex().data().toString(); };
    ASSERT_EQ(marked(), u"Test help contents");

    trigger("mnuUseHelp");
    EXPECT_EQ(shown(help), u"using.html");
    EXPECT_EQ(marked(), u"Using the test help");

    // The link "the File menu" on the start page.
    trigger("mnuInnehall");
    auto *page = help->findChild<QTextBrowser *>(QStringLiteral("helpPage"));
    // Opening the start page again puts the keyboard before its first link, so a single Tab is
    // enough here.
    page->setFocus();
    QTest::keyClick(page, Qt::Key_Tab);
    QTest::keyClick(page, Qt::Key_Return);
    EXPECT_EQ(shown(help), u"file.html");
    EXPECT_EQ(marked(), u"Test File menu");

    // F1 on the history list, as context help asks.
    Help contextHelp(state, system, fakes.messages, folder.path());
    contextHelp.SetHelpFile(window.get());
    contextHelp.HelpContext(4);
    // The same pointer as before: the topic came up in the open window, which keeps the history
    // that the steps back rely on.
    ASSERT_EQ(viewer(), help) << "the open window, reused";
    EXPECT_EQ(shown(help), u"history.html");
    EXPECT_EQ(marked(), u"Test history list");

    // The pages so far were index, using, index, file and history. One step back is therefore the
    // file page and the second the start page, and the mark must follow both times.
    QTest::keyClick(help, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(shown(help), u"file.html");
    EXPECT_EQ(marked(), u"Test File menu");
    QTest::keyClick(help, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(shown(help), u"index.html");
    EXPECT_EQ(marked(), u"Test help contents");
}

// The program's own help, with its longest titles.
class RealHelpTest : public HelpViewerTest, public ::testing::WithParamInterface<qint16>
{
protected:
    void SetUp() override
    {
        // The base class puts the test files in place first; the program's own then replace them
        // under the same names, so every helper works unchanged.
        HelpViewerTest::SetUp();
        for (const QString &name : {HelpFile::Swedish, HelpFile::English}) {
            QFile::remove(folder.filePath(name));
            ASSERT_TRUE(QFile::copy(QStringLiteral(HUEMARK_PROGRAM_DIR) + u'/' + name, folder.filePath(name)));
        }
    }
};

TEST_P(RealHelpTest, EveryContentsTitleCanBeReadWhole)
{
    start(GetParam());
    trigger("mnuInnehall");
    HelpViewer *help = viewer();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return contentsReady(help); }));
    QHelpContentWidget *tree = contents(help);
    // An entry under a closed parent has an empty rectangle and would fail the width check, so the
    // whole tree is opened.
    tree->expandAll();
    // Lets the layout settle after the expansion, before any rectangle is measured.
    QCoreApplication::processEvents();

    // Every title as wide as it needs to be, and, in the window as it
    // opens, all of them in sight at once.
    const std::function<void(const QModelIndex &, bool)> check = [&](const QModelIndex &parent, bool inSight) {
        // Visits the rows under the given parent and then, through the call below, their children,
        // so each level of the tree is measured. An invalid parent stands for the top level.
        for (int row = 0; row < tree->model()->rowCount(parent); ++row) {
            const QModelIndex index = tree->model()->index(row, 0, parent);
            const QRect place = tree->visualRect(index);
            // The size hint is the width the title asks for; a narrower place would cut it off.
            EXPECT_GE(place.width(), tree->sizeHintForIndex(index).width()) << index.data().toString().toStdString();
            // Skipped for the narrow pane, where titles may run past the edge as long as they can
            // be scrolled to.
            if (inSight) {
                EXPECT_LE(place.right(), tree->viewport()->width()) << index.data().toString().toStdString();
            }
            check(index, inSight);
        }
    };
    check(QModelIndex(), true);
    // A maximum of 0 means there is nothing to scroll sideways.
    EXPECT_EQ(tree->horizontalScrollBar()->maximum(), 0);

    // A pane made narrow scrolls sideways rather than cut the titles.
    auto *splitter = help->findChild<QSplitter *>(QStringLiteral("helpSplitter"));
    ASSERT_NE(splitter, nullptr);
    // The two sizes add up to the width of the window, with 60 pixels asked for the contents.
    splitter->setSizes({60, help->width() - 60});
    QCoreApplication::processEvents();
    // Makes sure the pane really became narrower than its column; otherwise the scroll check would
    // say nothing.
    ASSERT_LT(tree->viewport()->width(), tree->header()->length());
    EXPECT_GT(tree->horizontalScrollBar()->maximum(), 0);
    check(QModelIndex(), false);
}

INSTANTIATE_TEST_SUITE_P(Languages, RealHelpTest, ::testing::Values(Language::Swedish, Language::English),
                         [](const auto &info) { return info.param == Language::Swedish ? "swedish" : "english"; });

// Every text of every page as the help window draws it, in a light and a
// dark palette: its colour, from the page's style sheet or else the
// palette, against what lies behind it.
class HelpContrastTest : public RealHelpTest
{
protected:
    // The palette belongs to the whole application and would carry over into later tests. The
    // window goes first, and its help window with it, so that no indexing is still running when
    // the palette is set.
    void TearDown() override
    {
        window.reset();
        QApplication::setPalette(QApplication::style()->standardPalette());
    }

    // The program's help opened on its contents; its page, or null.
    QTextBrowser *openContents()
    {
        start(GetParam());
        trigger("mnuInnehall");
        HelpViewer *help = viewer();
        return help ? help->findChild<QTextBrowser *>(QStringLiteral("helpPage")) : nullptr;
    }

    // The alpha channel is dropped: the contrast is worked out from red, green and blue, each from
    // 0 to 255.
    static Rgb rgb(const QColor &color) { return Rgb{std::uint8_t(color.red()), std::uint8_t(color.green()), std::uint8_t(color.blue())}; }

    // What a piece of text is drawn on: its own background, its paragraph's,
    // its table cell's, its frames' outwards, and last the page's base.
    static QColor behind(const QTextFragment &fragment, const QTextBlock &block, const QPalette &palette)
    {
        // NoBrush means that no background was set at this level, so the search goes on to the
        // next one. The order runs from the innermost to the outermost, and the first background
        // found wins.
        if (fragment.charFormat().background().style() != Qt::NoBrush)
            return fragment.charFormat().background().color();
        if (block.blockFormat().background().style() != Qt::NoBrush)
            return block.blockFormat().background().color();
        // Cells and frames are not reached from the block itself, so a cursor placed in it finds
        // them.
        QTextCursor at(block);
        if (QTextTable *table = at.currentTable()) {
            const QBrush cell = table->cellAt(block.position()).format().background();
            if (cell.style() != Qt::NoBrush)
                return cell.color();
        }
        // Goes outwards from the innermost frame; the root frame has no parent, which ends the
        // loop.
        for (QTextFrame *frame = at.currentFrame(); frame; frame = frame->parentFrame()) {
            if (frame->frameFormat().background().style() != Qt::NoBrush)
                return frame->frameFormat().background().color();
        }
        return palette.color(QPalette::Base);
    }

    static QColor drawn(const QTextFragment &fragment, const QPalette &palette)
    {
        const QTextCharFormat format = fragment.charFormat();
        // A colour from the style sheet wins. Without one, a link takes the palette's link colour
        // and other text its text colour.
        if (format.foreground().style() != Qt::NoBrush)
            return format.foreground().color();
        return palette.color(format.isAnchor() ? QPalette::Link : QPalette::Text);
    }
};

TEST_P(HelpContrastTest, EveryTextOfEveryPageKeepsAaContrastInLightAndDarkPalettes)
{
    for (const PaletteCase &palette : Palettes) {
        SCOPED_TRACE(palette.name);
        const QPalette chosen = palette.palette();
        // Set before the windows are built, so the page is drawn in this palette from the start.
        QApplication::setPalette(chosen);
        QTextBrowser *page = openContents();
        ASSERT_NE(page, nullptr);
        HelpViewer *help = viewer();
        const QPalette shown = page->palette();
        // If the page did not use the chosen palette, every ratio below would be measured against
        // the wrong background.
        ASSERT_EQ(shown.color(QPalette::Base), chosen.color(QPalette::Base));

        const QString ns = help->engine().registeredDocumentations().value(0);
        const QList<QUrl> pages = help->engine().files(ns, QString(), QStringLiteral("html"));
        // Without pages the loop would pass having checked nothing.
        ASSERT_FALSE(pages.isEmpty());
        for (const QUrl &url : pages) {
            page->setSource(url);
            ASSERT_EQ(page->source(), url);
            // Counts the texts measured, so a page that loads but comes out empty fails instead of
            // passing unseen.
            int texts = 0;
            for (QTextBlock block = page->document()->begin(); block.isValid(); block = block.next()) {
                for (auto it = block.begin(); !it.atEnd(); ++it) {
                    const QTextFragment fragment = it.fragment();
                    // Blanks draw nothing, so they have no contrast to keep.
                    if (fragment.text().trimmed().isEmpty())
                        continue;
                    ++texts;
                    const QColor fore = drawn(fragment, shown);
                    const QColor back = behind(fragment, block, shown);
                    const double ratio = contrastRatio(rgb(fore), rgb(back));
                    // WCAG level AA asks 4.5 to 1 of normal text and 3 to 1 of large text.
                    // Headings are held to the stricter figure here as well.
                    EXPECT_GE(ratio, 4.5) << qPrintable(url.fileName()) << ": \"" << qPrintable(fragment.text().left(40))
                                          << "\" " << qPrintable(fore.name()) << " on " << qPrintable(back.name())
                                          << ", " << qPrintable(contrastText(ratio));
                }
            }
            EXPECT_GT(texts, 0) << qPrintable(url.fileName());
        }
        // Closed before the next round sets another palette, so no open help window has to live
        // through the change.
        window.reset();
    }
}

TEST_P(HelpContrastTest, APaletteSwitchedWhileThePageIsOpenTurnsItsColours)
{
    QTextBrowser *page = openContents();
    ASSERT_NE(page, nullptr);
    // Qt Help indexes the words in a thread of its own, reading each page
    // into a text document, which takes the application's palette for its
    // links: a palette set while that runs races with it (a heap corrupted
    // about once in 150 runs). The switch comes once the index is made.
    QSignalSpy indexed(viewer()->engine().searchEngine(), &QHelpSearchEngine::indexingFinished);
    ASSERT_TRUE(indexed.wait(20000));
    // Kept to show that the change of palette recolours the page without leaving it.
    const QUrl shownBefore = page->source();
    // The page's first heading.
    const auto heading = [page] { return page->document()->begin().begin().fragment().charFormat().foreground().color(); };
    // The heading is looked up in the document at each call, as a new palette may have replaced
    // the text it was in.
    const QColor light = heading();

    QApplication::setPalette(darkPalette());
    QCoreApplication::processEvents();
    EXPECT_EQ(page->source(), shownBefore);
    const QColor dark = heading();
    EXPECT_NE(dark, light);
    EXPECT_GE(contrastRatio(rgb(dark), rgb(page->palette().color(QPalette::Base))), 4.5) << qPrintable(dark.name());

    // Back in the light palette the colour must equal the first one exactly, so it follows the
    // palette and keeps nothing of the dark one.
    QApplication::setPalette(lightPalette());
    QCoreApplication::processEvents();
    EXPECT_EQ(heading(), light);
}

INSTANTIATE_TEST_SUITE_P(Languages, HelpContrastTest, ::testing::Values(Language::Swedish, Language::English),
                         [](const auto &info) { return info.param == Language::Swedish ? "swedish" : "english"; });

TEST_F(HelpViewerTest, QuittingOrClosingTheMainWindowClosesTheHelp)
{
    start(Language::English);
    trigger("mnuInnehall");
    QPointer<HelpViewer> help = viewer();
    ASSERT_FALSE(help.isNull());
    // No events run between closing and the check, so the help window has to be gone by the time
    // close() returns.
    window->close();
    EXPECT_TRUE(help.isNull());
    EXPECT_EQ(fakes.terminator.terminations, 1);
}

// One way of breaking the file with one command that meets it. The name becomes part of the test's
// name, so it may hold only letters, digits and underscores.
struct FailureCase
{
    const char *name;
    Broken how;
    const char *item;
};

class HelpFailureTest : public HelpViewerTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(HelpFailureTest, SaysSoOnceAndChangesNothingElse)
{
    breakHelp(HelpFile::English, GetParam().how);
    start(Language::English);
    // Counted after the start, so commits made while starting do not matter; the failed command
    // must add none.
    const int commits = fakes.store.commits;

    trigger(GetParam().item);

    // Exactly one message per failed command, whichever way the file is broken.
    ASSERT_EQ(fakes.messages.shown.size(), 1);
    EXPECT_EQ(fakes.messages.shown.first(), qMakePair(QStringLiteral("Error while loading Help File!"), QStringLiteral("Error")));
    EXPECT_TRUE(viewers().isEmpty()) << "no help window";
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(fakes.store.commits, commits);
    EXPECT_TRUE(fakes.store.pending.isEmpty());
    EXPECT_EQ(window->history().count(), 0);

    // The program goes on: a pick still works.
    dialog.answer = Rgb{1, 2, 3};
    // The chooser answers with the colour set above, so the history goes from 0 entries to 1.
    trigger("mnuRun");
    EXPECT_EQ(window->history().count(), 1);
}

TEST_P(HelpFailureTest, LeavesAnOpenHelpWindowAsItWas)
{
    // Only the English file is broken, so the Swedish window opens normally and is there when the
    // English command fails.
    breakHelp(HelpFile::English, GetParam().how);
    start(Language::Swedish);
    trigger("mnuUseHelp");
    QPointer<HelpViewer> swedish = viewer();
    ASSERT_FALSE(swedish.isNull());
    // No message yet, so the one counted below can come only from the failed command.
    ASSERT_TRUE(fakes.messages.shown.isEmpty());

    trigger("mnuEng");
    trigger(GetParam().item);

    ASSERT_EQ(fakes.messages.shown.size(), 1);
    ASSERT_FALSE(swedish.isNull());
    // The help system still reports the old window, so a later command can go on using it.
    EXPECT_EQ(viewer(), swedish.data());
    EXPECT_TRUE(swedish->isVisible());
    EXPECT_EQ(shown(swedish), u"using.html");
    EXPECT_EQ(viewers().size(), 1);
}

// Three ways of breaking the file times three commands: nine cases.
INSTANTIATE_TEST_SUITE_P(
    BrokenFiles, HelpFailureTest,
    ::testing::Values(FailureCase{"MissingContents", Broken::Missing, "mnuInnehall"},
                      FailureCase{"MissingSearch", Broken::Missing, "mnuSok"},
                      FailureCase{"MissingUsingHelp", Broken::Missing, "mnuUseHelp"},
                      FailureCase{"EmptyContents", Broken::Empty, "mnuInnehall"},
                      FailureCase{"EmptySearch", Broken::Empty, "mnuSok"},
                      FailureCase{"EmptyUsingHelp", Broken::Empty, "mnuUseHelp"},
                      FailureCase{"GarbageContents", Broken::Garbage, "mnuInnehall"},
                      FailureCase{"GarbageSearch", Broken::Garbage, "mnuSok"},
                      FailureCase{"GarbageUsingHelp", Broken::Garbage, "mnuUseHelp"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(HelpViewerTest, AHelpFileRemovedWhileItsWindowIsOpenFailsTheNextCommand)
{
    start(Language::English);
    trigger("mnuInnehall");
    ASSERT_NE(viewer(), nullptr);
    breakHelp(HelpFile::English, Broken::Missing);
    // The window had already read the file, yet the command must fail, so an open window is not
    // enough to go on without the file.
    trigger("mnuUseHelp");
    EXPECT_EQ(fakes.messages.shown.size(), 1);
}

TEST_F(HelpViewerTest, AHelpFileReplacedOnDiskIsReadAfresh)
{
    start(Language::English);
    trigger("mnuInnehall");
    ASSERT_EQ(viewer()->pageTitle(), u"Test help contents");
    // An update put other pages under the same name.
    putHelp(HelpFile::English, HelpFile::Swedish);
    // Path and language are the same as before, so only a look at the file itself can tell that it
    // changed. The Swedish title proves that the new pages were read.
    trigger("mnuInnehall");
    EXPECT_EQ(viewer()->pageTitle(), u"Testhjälpens innehåll");
}

struct DamageCase
{
    const char *name;
    QByteArray content;
};

class DamagedCollectionTest : public HelpViewerTest, public ::testing::WithParamInterface<DamageCase>
{
};

TEST_P(DamagedCollectionTest, IsBuiltAgain)
{
    // Asked for before any help is opened, so the damaged file can be put in place first.
    const QString collection = system.collectionFile(QStringLiteral("org.huemark.help.en"));
    EXPECT_TRUE(collection.startsWith(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)))
        << collection.toStdString();
    EXPECT_FALSE(collection.startsWith(folder.path())) << "never beside the program";
    {
        // The block closes the file, and so writes out its content, before the help system opens
        // it.
        QFile damaged(collection);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write(GetParam().content);
    }
    start(Language::English);
    trigger("mnuInnehall");

    EXPECT_TRUE(fakes.messages.shown.isEmpty());
    ASSERT_NE(viewer(), nullptr);
    EXPECT_EQ(shown(viewer()), u"index.html");
    QFile rebuilt(collection);
    ASSERT_TRUE(rebuilt.open(QIODevice::ReadOnly));
    // A SQLite database begins with these characters. The garbage and the empty file did not, so
    // they must have been replaced; the truncated one did, so there the page shown above is the
    // proof.
    EXPECT_TRUE(rebuilt.read(16).startsWith("SQLite format 3"));
}

// Garbage is 5100 bytes of text. Truncated is 100 bytes, the length of a SQLite header: 16 of
// signature and 84 of filler. The length 16 is given outright so that the signature's closing zero
// byte is included.
INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedCollectionTest,
    ::testing::Values(DamageCase{"Garbage", QByteArray("no database here\n").repeated(300)},
                      DamageCase{"Empty", QByteArray()},
                      // The start of a real database: the header, then nothing.
                      DamageCase{"Truncated", QByteArray("SQLite format 3\0", 16) + QByteArray(84, '\x01')}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(HelpViewerTest, ACacheFolderThatCannotBeWrittenLeavesTheCollectionInATemporaryOne)
{
    // A file where the cache's help folder would be.
    QTemporaryDir cache;
    // The variable belongs to the whole process, so its value is kept and put back for the tests
    // that follow.
    const QByteArray before = qgetenv("XDG_CACHE_HOME");
    // Has to come before the next line, because QStandardPaths works out the cache folder from
    // this variable.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    const QString blocked = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/help");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(blocked).absolutePath()));
    {
        QFile inTheWay(blocked);
        // Opening creates the file, and while it is there no folder of that name can be made.
        ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
    }

    start(Language::English);
    trigger("mnuInnehall");
    // Asked while the variable still points to the blocked cache, so it names the collection that
    // this window uses.
    const QString collection = system.collectionFile(QStringLiteral("org.huemark.help.en"));
    qputenv("XDG_CACHE_HOME", before);

    EXPECT_TRUE(fakes.messages.shown.isEmpty());
    ASSERT_NE(viewer(), nullptr);
    EXPECT_EQ(shown(viewer()), u"index.html");
    EXPECT_TRUE(QFile::exists(collection)) << collection.toStdString();
    EXPECT_FALSE(collection.startsWith(cache.path())) << collection.toStdString();
    EXPECT_FALSE(collection.startsWith(folder.path())) << "never beside the program";
    // The file in the way belongs to someone else, so it must not be removed to make room.
    EXPECT_TRUE(QFileInfo(blocked).isFile());
}

TEST_F(HelpViewerTest, ACollectionOfAnotherFolderIsTakenOver)
{
    // The same help in a second folder, as after the program was moved.
    QTemporaryDir other;
    ASSERT_TRUE(QFile::copy(TestHelp + u'/' + HelpFile::English, other.filePath(HelpFile::English)));
    {
        // A first help system opens the copy in the other folder. The block ends it, and the owner
        // before it, so nothing holds the collection when the test goes on.
        QtHelpSystem before;
        QObject owner;
        ASSERT_TRUE(before.showContents(&owner, other.filePath(HelpFile::English)));
    }
    // Now the path used before leads nowhere, so the help can open only if the collection is
    // pointed at the program's folder.
    other.remove();

    start(Language::English);
    trigger("mnuInnehall");
    EXPECT_TRUE(fakes.messages.shown.isEmpty());
    ASSERT_NE(viewer(), nullptr);
    EXPECT_EQ(viewer()->engine().documentationFileName(QStringLiteral("org.huemark.help.en")),
              folder.filePath(HelpFile::English));
}

// The names on every tab of a help window, by object name (or class, for
// Qt's parts), as a screen reader hears them.
QMap<QString, QString> accessibleNames(HelpViewer *help)
{
    QMap<QString, QString> found;
    auto *tabs = help->findChild<QTabWidget *>();
    // The current tab is put back at the end, so that reading the names leaves the window as it
    // was.
    const int shown = tabs->currentIndex();
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        // findChildren leaves out the window itself, so it is added by hand.
        QList<QWidget *> widgets = help->findChildren<QWidget *>();
        widgets.prepend(help);
        for (QWidget *widget : widgets) {
            // Widgets on the other tabs count as hidden, which is why each tab is shown in turn.
            if (!widget->isVisibleTo(help) && widget != help)
                continue;
            // Leaves out what the keyboard cannot reach, such as plain containers, but keeps
            // buttons without focus, since they can be clicked.
            if (widget->focusPolicy() == Qt::NoFocus && !qobject_cast<QAbstractButton *>(widget) && widget != help)
                continue;
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
            const QString name = accessible ? accessible->text(QAccessible::Name) : QString();
            // Qt's own parts have no object name and go by class, such as "QLineEdit". Several
            // under one key leave the last name in the map, but each one is still checked for
            // being empty.
            const QString key = widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                               : widget->objectName();
            EXPECT_FALSE(name.isEmpty()) << key.toStdString();
            found.insert(key, name);
        }
    }
    tabs->setCurrentIndex(shown);
    return found;
}

// The texts in the order of the tabs, with the "&" before each shortcut letter left in.
QStringList tabTexts(HelpViewer *help)
{
    auto *tabs = help->findChild<QTabWidget *>();
    QStringList texts;
    for (int tab = 0; tab < tabs->count(); ++tab)
        texts.append(tabs->tabText(tab));
    return texts;
}

// Every text of the window that is not a page: tabs, buttons, labels, the
// title, what a screen reader hears.
QStringList windowTexts(HelpViewer *help)
{
    QStringList texts = tabTexts(help);
    texts << help->windowTitle();
    // findChildren also returns labels on tabs that are not showing, so no tab has to be turned
    // for them.
    for (const QLabel *label : help->findChildren<QLabel *>())
        texts << label->text();
    for (const QAbstractButton *button : help->findChildren<QAbstractButton *>())
        texts << button->text() << button->toolTip();
    // Going through a QMap this way gives its values, which are the names.
    for (const QString &name : accessibleNames(help))
        texts << name;
    // In no particular order: showing a tab reorders the widgets.
    texts.sort();
    return texts;
}

// Every control a user can reach names itself in the language of the help
// it shows, which is the program's when it opens.
TEST_F(HelpViewerTest, EveryControlHasANameInTheLanguageOfItsHelp)
{
    start(Language::English);
    trigger("mnuInnehall");
    HelpViewer *english = viewer();
    EXPECT_EQ(tabTexts(english), (QStringList{QStringLiteral("&Contents"), QStringLiteral("&Index"), QStringLiteral("&Search")}));
    const QMap<QString, QString> inEnglish = accessibleNames(english);
    EXPECT_EQ(inEnglish.value(QStringLiteral("helpPage")), u"Help page");

    trigger("mnuSve");
    trigger("mnuInnehall");
    HelpViewer *swedish = viewer();
    ASSERT_NE(swedish, english);
    EXPECT_EQ(tabTexts(swedish), (QStringList{QStringLiteral("&Innehåll"), QStringLiteral("In&dex"), QStringLiteral("&Sök")}));
    const QMap<QString, QString> inSwedish = accessibleNames(swedish);
    // The same controls must turn up in both languages, so the loop below compares like with like.
    EXPECT_EQ(inSwedish.keys(), inEnglish.keys());
    for (const char *name : {"helpPage", "helpBack", "helpForward", "helpContents", "helpKeyword", "helpKeywords",
                             "helpTabs", "QLineEdit", "QPushButton"}) {
        EXPECT_NE(inSwedish.value(QString::fromLatin1(name)), inEnglish.value(QString::fromLatin1(name))) << name;
    }
    EXPECT_EQ(inSwedish.value(QStringLiteral("helpPage")), u"Hjälpsida");
}

// The window opens in the first language and the program then switches to the second. Suffix and
// count are in the first, the one the window has to keep.
struct SwitchCase
{
    const char *name;
    qint16 from;
    qint16 to;
    const char *titleSuffix; // of a page other than the start page
    const char *hits;        // the search's count of what it found
};

// googletest finds this by its argument's namespace and prints the case's name instead of its raw
// bytes.
void PrintTo(const SwitchCase &switched, std::ostream *out)
{
    *out << switched.name;
}

class LanguageSwitchTest : public HelpViewerTest, public ::testing::WithParamInterface<SwitchCase>
{
};

// The README and the help say so: an open help window stays as it is until
// the next help command, its tabs, buttons, title, names and search as
// whole in the language of its pages as before.
TEST_P(LanguageSwitchTest, LeavesAnOpenHelpWindowWholeInItsLanguage)
{
    const SwitchCase &switched = GetParam();
    start(switched.from);
    trigger("mnuInnehall");
    QPointer<HelpViewer> help = viewer();
    ASSERT_FALSE(help.isNull());
    // A new window's engine indexes the words (or checks its index) once
    // the events go on; the search field is enabled until that starts.
    QSignalSpy indexed(help->engine().searchEngine(), &QHelpSearchEngine::indexingFinished);
    // Lets the new window settle, so that the texts kept here are not those of a half-built one.
    QCoreApplication::processEvents();
    const QStringList before = windowTexts(help);

    trigger(switched.to == Language::Swedish ? "mnuSve" : "mnuEng");
    // Every window hears of the switch with the next events.
    QCoreApplication::processEvents();
    // A second round takes in events that were posted while the first was being handled.
    QCoreApplication::processEvents();
    ASSERT_FALSE(help.isNull());
    EXPECT_EQ(windowTexts(help), before);

    // Pages opened in it afterwards, and its search, speak its language too.
    auto *page = help->findChild<QTextBrowser *>(QStringLiteral("helpPage"));
    page->setFocus();
    QTest::keyClick(page, Qt::Key_Tab);
    QTest::keyClick(page, Qt::Key_Return);
    ASSERT_EQ(shown(help), u"file.html");
    // The suffix holds characters outside ASCII, so it is read as UTF-8.
    EXPECT_TRUE(help->windowTitle().endsWith(QString::fromUtf8(switched.titleSuffix))) << help->windowTitle().toStdString();

    auto *query = help->findChild<QHelpSearchQueryWidget *>();
    // Indexing may have ended while the events above ran. Waiting for a second signal would then
    // time out, so the count is looked at first.
    ASSERT_TRUE(indexed.count() > 0 || indexed.wait(20000));
    ASSERT_TRUE(query->isEnabled());
    QSignalSpy finished(help->engine().searchEngine(), &QHelpSearchEngine::searchingFinished);
    auto *field = query->findChild<QLineEdit *>();
    // A word that no page holds, so the count of hits is a fixed text, such as "0 - 0 of 0 Hits"
    // in the English window.
    QTest::keyClicks(field, QStringLiteral("zzzznothing"));
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(finished.wait(20000));
    // Searches the texts of all labels, since the one with the count is a part of Qt's own result
    // view.
    QStringList labels;
    for (const QLabel *label : help->findChildren<QLabel *>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(QString::fromUtf8(switched.hits))) << labels.join(u" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Switches, LanguageSwitchTest,
                         ::testing::Values(SwitchCase{"swedishWindowInAnEnglishProgram", Language::Swedish,
                                                      Language::English, " – Huemark-hjälp", "0–0 av 0 träffar"},
                                           SwitchCase{"englishWindowInASwedishProgram", Language::English,
                                                      Language::Swedish, " – Huemark Help", "0 - 0 of 0 Hits"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace huemark
