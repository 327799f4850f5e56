// The help of the built program on a private X server with openbox, used
// from the keyboard as a person would. The program runs as a copy in a
// folder of its own, beside the tests' help files of known pages (or none),
// and once as built, beside the help built with it.

#include "e2e/accessibility.h"
#include "e2e/desktop.h"
#include "e2e/steps.h"
#include "support/qt_printers.h"

#include <QFile>
#include <QFileInfo>
#include <QHelpEngineCore>
#include <QHelpLink>
#include <QPoint>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace huemark {
namespace {

using namespace huemark::desktop;

const QString English = QStringLiteral("HUEMARKEN.HLP");
const QString Swedish = QStringLiteral("HUEMARK.HLP");
// The start page is the help itself: its window has the help's name alone.
const QString StartPageTitle = QStringLiteral("Huemark Help");
const QString StartPageTitleSv = QStringLiteral("Huemark-hjälp");

// The help module beside the copy: the one built with the program, none,
// a file of that name cut short, or a module of another version.
enum class Module { Built, Missing, Damaged, OfAnotherVersion };

// The built program copied into a folder of its own with these help files
// of the tests beside it, and its help module.
class CopyWithHelp
{
public:
    explicit CopyWithHelp(const QStringList &helpFiles, Module module = Module::Built)
    {
        QFile::copy(builtProgram(), program());
        QFile::setPermissions(program(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        for (const QString &file : helpFiles)
            QFile::copy(QStringLiteral(HUEMARK_TEST_HELP_DIR) + u'/' + file, m_dir.filePath(file));
        const QString moduleCopy = m_dir.filePath(QStringLiteral("huemark-help.so"));
        if (module == Module::Built) {
            QFile::copy(QFileInfo(builtProgram()).canonicalPath() + QStringLiteral("/huemark-help.so"), moduleCopy);
        } else if (module == Module::Damaged) {
            // The start of a real one, cut short as a broken download would.
            QFile built(QFileInfo(builtProgram()).canonicalPath() + QStringLiteral("/huemark-help.so"));
            QFile cut(moduleCopy);
            if (built.open(QIODevice::ReadOnly) && cut.open(QIODevice::WriteOnly))
                cut.write(built.read(4096));
        } else if (module == Module::OfAnotherVersion) {
            QFile::copy(QStringLiteral(HELP_MODULE_OF_ANOTHER_VERSION), moduleCopy);
        }
    }
    QString program() const { return m_dir.filePath(QStringLiteral("huemark")); }

private:
    QTemporaryDir m_dir;
};

class HelpTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(display.failure().isEmpty()) << display.failure().toStdString(); }

    void TearDown() override
    {
        if (HasFailure())
            printWhatItSaid(home);
    }

    QString titleOf(const QString &window) const
    {
        return display.run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window}).out.trimmed();
    }

    QStringList titles(qint64 pid) const
    {
        QStringList found;
        for (const QString &window : display.windows(QStringLiteral(".*"), pid))
            found.append(titleOf(window));
        return found;
    }

    // The program's visible window with exactly this title, once it shows.
    QString waitForTitle(const QString &title, qint64 pid) const
    {
        QString found;
        waitFor([&] {
            for (const QString &window : display.windows(QStringLiteral(".*"), pid)) {
                if (titleOf(window) == title)
                    found = window;
            }
            return !found.isEmpty();
        });
        EXPECT_FALSE(found.isEmpty()) << "no window titled " << title.toStdString() << "; there are "
                                      << titles(pid).join(u" | ").toStdString();
        return found;
    }

    void keysInMainWindow(const Huemark &program, const QStringList &keys) const
    {
        ASSERT_TRUE(display.activate(program.mainWindow()));
        for (const QString &key : keys)
            display.key({key});
    }

    const PrivateDisplay &display = openboxDisplay();
    Home home;
};

TEST_F(HelpTest, F1OpensTheContentsOfTheCurrentLanguageAndAfterASwitchTheOther)
{
    const CopyWithHelp copy({English, Swedish});
    auto program = startInEnglish(display, home, {copy.program(), {}, {}});
    keysInMainWindow(*program, {QStringLiteral("F1")});
    const QString english = waitForTitle(StartPageTitle, program->pid());
    ASSERT_FALSE(english.isEmpty());
    EXPECT_TRUE(waitFor([&] { return display.activeWindow() == english; })) << "the help window has the keyboard";
    EXPECT_EQ(display.windowType(english), u"_NET_WM_WINDOW_TYPE_NORMAL");
    display.keepScreenshot(english, QStringLiteral("help-window-english"));

    // Options, Language, Svenska: the open help window stays, in English.
    keysInMainWindow(*program, {QStringLiteral("alt+o"), QStringLiteral("l"), QStringLiteral("s")});
    EXPECT_EQ(titleOf(english), StartPageTitle);
    EXPECT_EQ(display.windows(QStringLiteral(".*"), program->pid()).size(), 2);

    keysInMainWindow(*program, {QStringLiteral("F1")});
    const QString swedish = waitForTitle(StartPageTitleSv, program->pid());
    EXPECT_TRUE(waitFor([&] { return display.windows(QStringLiteral(".*"), program->pid()).size() == 2; }))
        << "one help window: " << titles(program->pid()).join(u" | ").toStdString();
    display.keepScreenshot(swedish, QStringLiteral("help-window-swedish"));
}

TEST_F(HelpTest, TheSearchFindsATopicByTheFirstLettersOfItsKeyword)
{
    const CopyWithHelp copy({English, Swedish});
    auto program = startInEnglish(display, home, {copy.program(), {}, {}});
    // Help, Search for help on..: the keyword field has the keyboard.
    keysInMainWindow(*program, {QStringLiteral("alt+h"), QStringLiteral("s")});
    const QString help = waitForTitle(StartPageTitle, program->pid());
    ASSERT_FALSE(help.isEmpty());
    ASSERT_TRUE(waitFor([&] { return display.activeWindow() == help; }));
    display.type(QStringLiteral("zir"));
    display.keepScreenshot(help, QStringLiteral("help-window-index"));
    display.key({QStringLiteral("Return")});
    waitForTitle(QStringLiteral("Test history list – Huemark Help"), program->pid());
}

TEST_F(HelpTest, F1OnAHighlightedMenuItemOpensThatItemsPage)
{
    const CopyWithHelp copy({English, Swedish});
    auto program = startInEnglish(display, home, {copy.program(), {}, {}});
    struct Case
    {
        QStringList keys;
        QString title;
    };
    const Case cases[] = {
        // The Help menu opens on its first item, Contents: the Help menu's page.
        {{QStringLiteral("alt+h"), QStringLiteral("F1")}, QStringLiteral("Test Help menu – Huemark Help")},
        // Alt alone gives the menu bar the keyboard on File; Right moves to Run!.
        {{QStringLiteral("alt"), QStringLiteral("Right"), QStringLiteral("F1")}, QStringLiteral("Test Run – Huemark Help")},
    };
    for (const Case &item : cases) {
        SCOPED_TRACE(item.keys.join(u' ').toStdString());
        keysInMainWindow(*program, item.keys);
        waitForTitle(item.title, program->pid());
    }
    EXPECT_TRUE(display.windows(ColorDialog, program->pid()).isEmpty()) << "F1 did not run Run!";
}

TEST_F(HelpTest, HelpOpenedFromTheColourDialogCanBeUsedWhileTheDialogIsOpen)
{
    const CopyWithHelp copy({English, Swedish});
    auto program = startInEnglish(display, home, {copy.program(), {}, {}});
    const QString dialog = openColorDialog(*program);
    ASSERT_FALSE(dialog.isEmpty());
    display.key({QStringLiteral("F1")});
    const QString help = waitForTitle(StartPageTitle, program->pid());
    ASSERT_FALSE(help.isEmpty());

    // The index, from the keyboard, while the dialog waits.
    ASSERT_TRUE(display.activate(help));
    display.key({QStringLiteral("alt+i")});
    display.type(QStringLiteral("zir"));
    display.key({QStringLiteral("Return")});
    waitForTitle(QStringLiteral("Test history list – Huemark Help"), program->pid());

    // The dialog goes on as before.
    display.setClipboard(QStringLiteral("before"));
    ASSERT_TRUE(display.activate(dialog));
    enterColor(display, dialog, QStringLiteral("#123456"), false);
    display.key({QStringLiteral("Return")});
    EXPECT_TRUE(waitFor([&] { return display.clipboard() == u"#123456"; })) << display.clipboard().toStdString();
}

TEST_F(HelpTest, F1InTheAboutBoxOpensItsPageThere)
{
    const CopyWithHelp copy({English, Swedish});
    auto program = startInEnglish(display, home, {copy.program(), {}, {}});
    keysInMainWindow(*program, {QStringLiteral("alt+h"), QStringLiteral("a")});
    const QString about = display.waitForWindow(QStringLiteral("^About$"), program->pid());
    ASSERT_FALSE(about.isEmpty());
    ASSERT_TRUE(display.activate(about));
    display.key({QStringLiteral("F1")});
    const QString help = waitForTitle(QStringLiteral("Test About – Huemark Help"), program->pid());
    ASSERT_FALSE(help.isEmpty());
    EXPECT_FALSE(display.windows(QStringLiteral("^About$"), program->pid()).isEmpty()) << "F1 did not close the box";

    // The help window answers the keyboard while the box waits.
    ASSERT_TRUE(display.activate(help));
    display.key({QStringLiteral("alt+i")});
    display.type(QStringLiteral("zir"));
    display.key({QStringLiteral("Return")});
    waitForTitle(QStringLiteral("Test history list – Huemark Help"), program->pid());
}

TEST_F(HelpTest, ShiftF1ThenAClickOpensThePageOfWhatWasClicked)
{
    const CopyWithHelp copy({English, Swedish});
    auto program = startInEnglish(display, home, {copy.program(), {}, {}});
    const QString window = program->mainWindow();
    // The list and the picture fill the 52 pixels below the menu rows.
    const int below = display.windowSize(window).height() - 20;
    const std::pair<QPoint, QString> clicks[] = {
        {{40, below}, QStringLiteral("Test history list – Huemark Help")},
        {{130, below}, QStringLiteral("Test picture – Huemark Help")},
    };
    for (const auto &[at, title] : clicks) {
        SCOPED_TRACE(title.toStdString());
        keysInMainWindow(*program, {QStringLiteral("shift+F1")});
        display.run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                                                QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                                                QStringLiteral("1")});
        waitForTitle(title, program->pid());
    }
    EXPECT_TRUE(display.windows(ColorDialog, program->pid()).isEmpty());
}

TEST_F(HelpTest, ClosingTheMainWindowClosesTheHelp)
{
    const CopyWithHelp copy({English, Swedish});
    auto program = startInEnglish(display, home, {copy.program(), {}, {}});
    keysInMainWindow(*program, {QStringLiteral("F1")});
    ASSERT_FALSE(waitForTitle(StartPageTitle, program->pid()).isEmpty());
    keysInMainWindow(*program, {QStringLiteral("alt+F4")});
    ASSERT_TRUE(program->waitForExit());
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_TRUE(display.windows(QStringLiteral("Huemark Help$")).isEmpty());
    EXPECT_EQ(home.stored(QStringLiteral("Option/Language")), u"100");
}

TEST_F(HelpTest, ACopyAloneInAFolderSaysTheHelpCannotBeLoadedAndGoesOnPicking)
{
    const LoneCopy copy;
    auto program = startInEnglish(display, home, {copy.program(), {}, {}});
    // Contents (F1), Search for help on.., Using Help: each says so once.
    for (const QStringList &keys : {QStringList{QStringLiteral("F1")},
                                    QStringList{QStringLiteral("alt+h"), QStringLiteral("s")},
                                    QStringList{QStringLiteral("alt+h"), QStringLiteral("u")}}) {
        SCOPED_TRACE(keys.join(u' ').toStdString());
        keysInMainWindow(*program, keys);
        const QString message = display.waitForWindow(QStringLiteral("^Error$"), program->pid());
        ASSERT_FALSE(message.isEmpty());
        EXPECT_EQ(display.windowType(message), u"_NET_WM_WINDOW_TYPE_DIALOG");
        EXPECT_EQ(display.windows(QStringLiteral(".*"), program->pid()).size(), 2) << titles(program->pid()).join(u" | ").toStdString();
        ASSERT_TRUE(display.activate(message));
        display.key({QStringLiteral("Return")});
        ASSERT_TRUE(waitFor([&] { return display.windows(QStringLiteral("^Error$"), program->pid()).isEmpty(); }));
        EXPECT_EQ(display.windows(QStringLiteral(".*"), program->pid()).size(), 1) << "only the main window";
    }

    display.setClipboard(QStringLiteral("before"));
    pick(*program, QStringLiteral("#00ff80"));
    EXPECT_TRUE(waitFor([&] { return display.clipboard() == u"#00FF80"; })) << display.clipboard().toStdString();
}

// The help module is loaded at the first help command: without it, with a
// damaged one or one of another version, the program starts and works as
// ever, and each help command gives the help's own message.
class WithoutTheHelpModule : public HelpTest, public ::testing::WithParamInterface<Module>
{
};

TEST_P(WithoutTheHelpModule, TheProgramStartsAndPicksAndEachHelpCommandSaysItCannotBeLoaded)
{
    const CopyWithHelp copy({English, Swedish}, GetParam());
    auto program = startInEnglish(display, home, {copy.program(), {}, {}});
    display.setClipboard(QStringLiteral("before"));
    pick(*program, QStringLiteral("#00ff80"));
    EXPECT_TRUE(waitFor([&] { return display.clipboard() == u"#00FF80"; })) << display.clipboard().toStdString();

    // Contents (F1), Search for help on.., and F1 on a highlighted menu item.
    for (const QStringList &keys : {QStringList{QStringLiteral("F1")},
                                    QStringList{QStringLiteral("alt+h"), QStringLiteral("s")},
                                    QStringList{QStringLiteral("alt+o"), QStringLiteral("F1")}}) {
        SCOPED_TRACE(keys.join(u' ').toStdString());
        keysInMainWindow(*program, keys);
        const QString message = display.waitForWindow(QStringLiteral("^Error$"), program->pid());
        ASSERT_FALSE(message.isEmpty()) << titles(program->pid()).join(u" | ").toStdString();
        EXPECT_TRUE(display.windows(QStringLiteral("Huemark Help$"), program->pid()).isEmpty());
        ASSERT_TRUE(display.activate(message));
        display.key({QStringLiteral("Return")});
        ASSERT_TRUE(waitFor([&] { return display.windows(QStringLiteral("^Error$"), program->pid()).isEmpty(); }));
        // A menu left open by the last keys closes.
        keysInMainWindow(*program, {QStringLiteral("Escape"), QStringLiteral("Escape")});
    }
    EXPECT_TRUE(program->running());
}

INSTANTIATE_TEST_SUITE_P(Module, WithoutTheHelpModule,
                         ::testing::Values(Module::Missing, Module::Damaged, Module::OfAnotherVersion),
                         [](const auto &info) {
                             return info.param == Module::Missing ? "missing"
                                 : info.param == Module::Damaged  ? "damaged"
                                                                  : "ofAnotherVersion";
                         });

// What a screen reader reads of the help window: its parts, named in the
// language of the menus.
TEST_F(HelpTest, AScreenReaderReadsTheHelpWindowInTheCurrentLanguage)
{
    AccessibilityBus bus(display);
    ASSERT_TRUE(bus.failure().isEmpty()) << bus.failure().toStdString();
    const CopyWithHelp copy({English, Swedish});
    auto program = startInEnglish(display, home, {copy.program(), {}, bus.environment()});
    const Accessible application = bus.application(program->pid());
    ASSERT_TRUE(application.isValid());

    struct Expected
    {
        QStringList keys;
        QString title;
        QStringList names; // role, name pairs
    };
    const Expected languages[] = {
        {{QStringLiteral("F1")},
         StartPageTitle,
         {QStringLiteral("page tab"), QStringLiteral("Contents"), QStringLiteral("page tab"), QStringLiteral("Index"),
          QStringLiteral("page tab"), QStringLiteral("Search"), QStringLiteral("tree"), QStringLiteral("Table of contents"),
          QStringLiteral("push button"), QStringLiteral("Back")}},
        {{QStringLiteral("alt+o"), QStringLiteral("l"), QStringLiteral("s"), QStringLiteral("F1")},
         StartPageTitleSv,
         {QStringLiteral("page tab"), QStringLiteral("Innehåll"), QStringLiteral("page tab"), QStringLiteral("Index"),
          QStringLiteral("page tab"), QStringLiteral("Sök"), QStringLiteral("tree"), QStringLiteral("Innehållsförteckning"),
          QStringLiteral("push button"), QStringLiteral("Bakåt")}},
    };
    for (const Expected &language : languages) {
        SCOPED_TRACE(language.title.toStdString());
        keysInMainWindow(*program, language.keys);
        ASSERT_FALSE(waitForTitle(language.title, program->pid()).isEmpty());
        Accessible frame;
        ASSERT_TRUE(waitFor([&] {
            frame = application.find(QStringLiteral("frame"), language.title);
            return frame.isValid();
        })) << application.childNames().join(u" | ").toStdString();
        for (qsizetype at = 0; at + 1 < language.names.size(); at += 2) {
            EXPECT_TRUE(frame.find(language.names[at], language.names[at + 1]).isValid())
                << language.names[at].toStdString() << " " << language.names[at + 1].toStdString();
        }
        // Nothing a screen reader meets in the window is without a name.
        for (const Accessible &object : frame.descendants()) {
            const QString role = object.role();
            if (object.isShowing() && (role == u"push button" || role == u"text" || role == u"list" || role == u"tree" || role == u"page tab")) {
                EXPECT_FALSE(object.name().isEmpty()) << role.toStdString();
            }
        }
    }
}

// The title of a page of a help file, as its window shows it.
QString pageTitle(const QString &helpFile, const QString &id)
{
    QTemporaryDir dir;
    QHelpEngineCore engine(dir.filePath(QStringLiteral("read.qhc")));
    engine.setReadOnly(false);
    if (!engine.setupData() || !engine.registerDocumentation(helpFile) || !engine.setupData())
        return QString();
    const QList<QHelpLink> links = engine.documentsForIdentifier(id);
    if (links.isEmpty())
        return QString();
    const QString html = QString::fromUtf8(engine.fileData(links.first().url));
    const QRegularExpressionMatch title =
        QRegularExpression(QStringLiteral("<title>(.*?)</title>"), QRegularExpression::DotMatchesEverythingOption).match(html);
    return title.captured(1).simplified();
}

// The help built (or installed) with the program, beside it.
TEST_F(HelpTest, TheProgramsOwnHelpOpensInBothLanguages)
{
    const QString programDir = QFileInfo(builtProgram()).canonicalPath();
    const QString englishTitle = pageTitle(programDir + u'/' + English, QStringLiteral("huemark.help-on-help"));
    const QString swedishTitle = pageTitle(programDir + u'/' + Swedish, QStringLiteral("huemark.help-on-help"));
    ASSERT_FALSE(englishTitle.isEmpty()) << "no page on using help in " << programDir.toStdString();
    ASSERT_FALSE(swedishTitle.isEmpty()) << "no page on using help in " << programDir.toStdString();

    // The start page, then F1 in the help window for its page on itself,
    // with the title that page has in the file.
    auto program = startInEnglish(display, home);
    keysInMainWindow(*program, {QStringLiteral("F1")});
    const QString english = waitForTitle(StartPageTitle, program->pid());
    ASSERT_FALSE(english.isEmpty());
    display.keepScreenshot(english, QStringLiteral("help-contents-english"));
    ASSERT_TRUE(display.activate(english));
    display.key({QStringLiteral("F1")});
    EXPECT_FALSE(waitForTitle(englishTitle + QStringLiteral(" – Huemark Help"), program->pid()).isEmpty());

    keysInMainWindow(*program, {QStringLiteral("alt+o"), QStringLiteral("l"), QStringLiteral("s"), QStringLiteral("F1")});
    const QString swedish = waitForTitle(StartPageTitleSv, program->pid());
    ASSERT_FALSE(swedish.isEmpty());
    display.keepScreenshot(swedish, QStringLiteral("help-contents-swedish"));
    ASSERT_TRUE(display.activate(swedish));
    display.key({QStringLiteral("F1")});
    EXPECT_FALSE(waitForTitle(swedishTitle + QStringLiteral(" – Huemark-hjälp"), program->pid()).isEmpty());
}

} // namespace
} // namespace huemark
