// The built program on a private X server with openbox, used from outside
// as a person would: keys through xdotool, the clipboard through xclip, the
// settings from their file.

#include "e2e/desktop.h"
#include "e2e/steps.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace huemark {
namespace {

using namespace huemark::desktop;

const QString Keeper = QStringLiteral("huemark-keep-clipboard");
// The window's area below its menu, which the history list fills from the top.
constexpr int MainWindowClientHeight = 52;

class ProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(display.failure().isEmpty()) << display.failure().toStdString();
        // Take the clipboard from whatever an earlier test left on it.
        display.setClipboard(QStringLiteral("before"));
    }

    void TearDown() override
    {
        if (HasFailure())
            printWhatItSaid(home);
    }

    // A copy that picked #00FF80 and was then told to exit.
    std::unique_ptr<Huemark> pickThenExit(const Launch &launch = {})
    {
        auto program = startInEnglish(display, home, launch);
        pick(*program, QStringLiteral("#00ff80"));
        EXPECT_TRUE(waitFor([&] { return display.clipboard() == u"#00FF80"; }));
        exitThroughTheMenu(*program);
        return program;
    }

    const PrivateDisplay &display = openboxDisplay();
    Home home;
};

TEST_F(ProgramTest, APickPutsTheCodeOnTheClipboardAndOnTopOfTheList)
{
    auto program = startInEnglish(display, home);
    EXPECT_EQ(display.windowSize(program->mainWindow()).width(), 169);

    pick(*program, QStringLiteral("#00ff80"));
    EXPECT_TRUE(waitFor([&] { return display.clipboard() == u"#00FF80"; })) << display.clipboard().toStdString();

    pick(*program, QStringLiteral("#123456"));
    EXPECT_TRUE(waitFor([&] { return display.clipboard() == u"#123456"; })) << display.clipboard().toStdString();

    // Newest first.
    EXPECT_EQ(copyEntry(*program, {QStringLiteral("Home")}), u"#123456");
    EXPECT_EQ(copyEntry(*program, {QStringLiteral("Down")}), u"#00FF80");
}

TEST_F(ProgramTest, ARightClickOnAnEntryOffersItsRgbFormToCopy)
{
    auto program = startInEnglish(display, home);
    pick(*program, QStringLiteral("#00ff80"));
    pick(*program, QStringLiteral("#123456"));
    ASSERT_TRUE(waitFor([&] { return display.clipboard() == u"#123456"; })) << display.clipboard().toStdString();
    const QString window = program->mainWindow();
    ASSERT_TRUE(display.activate(window));
    display.keepScreenshot(window, QStringLiteral("history-swatches"));

    // The list fills the bottom of the window below the menu's rows, its
    // newest entry on top; the second entry is #00FF80.
    const QSize size = display.windowSize(window);
    const int entryY = size.height() - MainWindowClientHeight + 9 + 17;
    const QStringList before = display.windows(QString(), program->pid());
    display.run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                                            QStringLiteral("30"), QString::number(entryY), QStringLiteral("click"),
                                            QStringLiteral("3")});
    QString menu;
    ASSERT_TRUE(waitFor([&] {
        for (const QString &shown : display.windows(QString(), program->pid())) {
            if (!before.contains(shown))
                menu = shown;
        }
        return !menu.isEmpty();
    })) << "no menu opened";
    // Once drawn: an X window starts out black.
    const QSize menuSize = display.windowSize(menu);
    if (waitFor([&] { return display.countPixels(menu, qRgb(0, 0, 0)) < menuSize.width() * menuSize.height() / 2; }))
        display.keepScreenshot(menu, QStringLiteral("history-menu"));

    display.setClipboard(QStringLiteral("nothing yet"));
    display.key({QStringLiteral("r")});
    EXPECT_TRUE(waitFor([&] { return display.clipboard() == u"rgb(0, 255, 128)"; })) << display.clipboard().toStdString();
    // Ctrl+C on it, once selected again, still copies the code.
    EXPECT_EQ(copyEntry(*program, {QStringLiteral("Up"), QStringLiteral("Down")}), u"#00FF80");

    // The Menu key opens it on the entry with the focus frame.
    display.setClipboard(QStringLiteral("nothing yet"));
    display.key({QStringLiteral("Menu"), QStringLiteral("h")});
    EXPECT_TRUE(waitFor([&] { return display.clipboard() == u"hsl(150, 100%, 50%)"; })) << display.clipboard().toStdString();
    // One menu each time, and none left open.
    const auto shown = [&] {
        QStringList windows = display.windows(QString(), program->pid());
        windows.sort();
        return windows;
    };
    QStringList closed = before;
    closed.sort();
    EXPECT_TRUE(waitFor([&] { return shown() == closed; })) << shown().join(u' ').toStdString();
}

TEST_F(ProgramTest, PickScreenColorReadsThePixelUnderThePointer)
{
    // Qt's own pick, on an X server of its own: a known root colour, away
    // from the windows, which open in the middle.
    ASSERT_EQ(display.run(QStringLiteral("xsetroot"), {QStringLiteral("-solid"), QStringLiteral("#336699")}).exitCode, 0)
        << "xsetroot (Debian package x11-xserver-utils)";
    const auto rootBack = qScopeGuard([&] { display.run(QStringLiteral("xsetroot"), {QStringLiteral("-def")}); });
    auto program = startInEnglish(display, home);
    const QString dialog = openColorDialog(*program);
    ASSERT_FALSE(dialog.isEmpty());
    enterColor(display, dialog, QStringLiteral("#123456"), false);

    display.key({QStringLiteral("alt+p")});
    display.run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("3"), QStringLiteral("3")});
    // While it picks, the dialog shows the colour under the pointer.
    ASSERT_TRUE(waitFor([&] { return display.countPixels(dialog, qRgb(0x33, 0x66, 0x99)) > 0; }))
        << "the dialog never showed the root's colour";
    display.run(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
    // OK by Enter from the HTML field: the focus may be on the pick's
    // button, which Enter would press.
    display.key({QStringLiteral("alt+h"), QStringLiteral("Return")});
    EXPECT_TRUE(waitFor([&] { return display.clipboard() == u"#336699"; })) << display.clipboard().toStdString();
}

TEST_F(ProgramTest, CancelLeavesTheClipboardAndTheStoreAlone)
{
    auto program = startInEnglish(display, home);
    const QByteArray before = home.storeBytes();
    pick(*program, QStringLiteral("#abcdef"), true, Close::Cancel);
    EXPECT_EQ(display.clipboard(), u"before");
    EXPECT_EQ(home.storeBytes(), before);
}

TEST_F(ProgramTest, TheCodeCanBePastedAfterTheProgramHasEnded)
{
    auto program = pickThenExit();
    ASSERT_TRUE(program->waitForExit());
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_EQ(display.clipboard(), u"#00FF80");

    // The keeper steps aside once another program takes the clipboard.
    EXPECT_TRUE(home.runs(Keeper));
    display.setClipboard(QStringLiteral("someone else"));
    EXPECT_TRUE(waitFor([&] { return !home.runs(Keeper); }));
}

TEST_F(ProgramTest, AKeeperThatCannotStartIsReportedInOneLineAndHoldsNothingUp)
{
    LoneCopy lone;
    auto program = pickThenExit({lone.program(), {}, {}});
    ASSERT_TRUE(program->waitForExit());
    EXPECT_EQ(program->exitCode(), 0);

    const QStringList said = home.ownMessages();
    ASSERT_EQ(said.size(), 1) << said.join(u'\n').toStdString();
    const QString keeper = QFileInfo(lone.program()).dir().filePath(Keeper);
    EXPECT_TRUE(said.first().contains(keeper)) << said.first().toStdString();
    // As the line says: with the program gone, the code is gone too.
    EXPECT_TRUE(waitFor([&] { return display.clipboard().isEmpty(); })) << display.clipboard().toStdString();
    EXPECT_FALSE(home.runs(Keeper));
}

// Reads what the test clipboard manager reports, line by line.
class ClipboardManager
{
public:
    ClipboardManager(const PrivateDisplay &display, bool answers)
    {
        startChild(m_process, QStringLiteral(FAKE_CLIPBOARD_MANAGER), {answers ? QStringLiteral("answer") : QStringLiteral("silent")},
                   display.environment());
        m_ready = !waitForLine(QStringLiteral("ready")).isEmpty();
    }
    ~ClipboardManager() { stopChild(m_process); }
    bool ready() const { return m_ready; }
    // The first report that starts with the prefix, or empty.
    QString waitForLine(const QString &prefix)
    {
        QString found;
        waitFor([&] {
            m_process.waitForReadyRead(50);
            m_seen += QString::fromUtf8(m_process.readAllStandardOutput());
            for (const QString &line : m_seen.split(u'\n')) {
                if (line.startsWith(prefix))
                    found = line;
            }
            return !found.isEmpty();
        });
        return found;
    }

private:
    QProcess m_process;
    QString m_seen;
    bool m_ready = false;
};

TEST_F(ProgramTest, AClipboardManagerGetsTheCodeFromTheKeeperNotFromTheProgram)
{
    ClipboardManager manager(display, true);
    ASSERT_TRUE(manager.ready());
    auto program = pickThenExit();
    ASSERT_TRUE(program->waitForExit());
    // Huemark itself never waits on the manager: its keeper does.
    EXPECT_EQ(manager.waitForLine(QStringLiteral("save-request")), u"save-request Qt Selection Owner for huemark-keep-clipboard");
    EXPECT_EQ(manager.waitForLine(QStringLiteral("saved")), u"saved #00FF80");
    EXPECT_TRUE(waitFor([&] { return !home.runs(Keeper); }));
    EXPECT_EQ(display.clipboard(), u"#00FF80");
}

TEST_F(ProgramTest, AManagerThatNeverAnswersDoesNotHoldTheProgramUp)
{
    ClipboardManager manager(display, false);
    ASSERT_TRUE(manager.ready());
    auto program = pickThenExit();
    EXPECT_TRUE(program->waitForExit());
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_EQ(manager.waitForLine(QStringLiteral("save-request")), u"save-request Qt Selection Owner for huemark-keep-clipboard");
}

TEST_F(ProgramTest, ASecondStartSaysSoBringsTheFirstForwardAndEnds)
{
    auto first = startInEnglish(display, home);
    const QString window = first->mainWindow();
    ASSERT_FALSE(window.isEmpty());
    const QByteArray storeBefore = home.storeBytes();

    Huemark second(display, home);
    const QString message = display.waitForWindow(QStringLiteral("^Huemark$"), second.pid());
    ASSERT_FALSE(message.isEmpty()) << "no message from the second copy";
    EXPECT_EQ(display.windowType(message), u"_NET_WM_WINDOW_TYPE_DIALOG") << "the second copy showed a main window";
    EXPECT_EQ(display.windows(QStringLiteral(".*"), second.pid()).size(), 1);
    ASSERT_TRUE(display.activate(message));
    display.key({QStringLiteral("Return")});

    ASSERT_TRUE(second.waitForExit());
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(first->running());
    EXPECT_TRUE(waitFor([&] { return display.activeWindow() == window; })) << "the first copy did not come forward";
    EXPECT_EQ(home.storeBytes(), storeBefore);
}

TEST_F(ProgramTest, ALockLeftByAKilledCopyDoesNotBlockTheNext)
{
    auto killed = startInEnglish(display, home);
    ASSERT_FALSE(killed->mainWindow().isEmpty());
    killed->kill();

    auto next = startInEnglish(display, home);
    const QString window = next->mainWindow();
    ASSERT_FALSE(window.isEmpty()) << "no main window after the crash";
    EXPECT_EQ(display.windowType(window), u"_NET_WM_WINDOW_TYPE_NORMAL");
    EXPECT_EQ(display.windows(QStringLiteral(".*"), next->pid()).size(), 1) << "a message box came up";
}

TEST_F(ProgramTest, AConfirmedPickStoresTheSlotItChangedAndAnExitTheLanguage)
{
    auto program = startInEnglish(display, home);
    pick(*program, QStringLiteral("#102030"), true);
    ASSERT_TRUE(waitFor([&] { return display.clipboard() == u"#102030"; })) << display.clipboard().toStdString();
    // The slot is written just after the code reaches the clipboard; the
    // slots the user did not change are not written at all, as another
    // copy of the program may have stored them in between.
    ASSERT_TRUE(waitForStoredSlot(home, 0, qRgb(0x10, 0x20, 0x30))) << home.storeBytes().toStdString();
    EXPECT_EQ(home.storedKeys().filter(QStringLiteral("Colors/")), QStringList{QStringLiteral("Colors/0")})
        << home.storeBytes().toStdString();
    exitThroughTheMenu(*program);
    ASSERT_TRUE(program->waitForExit());
    EXPECT_EQ(home.stored(QStringLiteral("Option/Language")), u"100");
    // Nothing in Qt's file that every Qt program of the user shares.
    EXPECT_FALSE(QFile::exists(home.configFolder() + QStringLiteral("/QtProject.conf")));
}

TEST_F(ProgramTest, ACustomColourSurvivesARestart)
{
    {
        auto program = startInEnglish(display, home);
        pick(*program, QStringLiteral("#123456"), true);
        exitThroughTheMenu(*program);
        ASSERT_TRUE(program->waitForExit());
    }
    auto program = startInEnglish(display, home);
    ASSERT_FALSE(openColorDialog(*program).isEmpty());
    // From the basic colours to the custom ones; the first cell is the colour kept.
    display.key({QStringLiteral("Tab"), QStringLiteral("space"), QStringLiteral("Return")});
    EXPECT_TRUE(waitFor([&] { return display.clipboard() == u"#123456"; })) << display.clipboard().toStdString();
}

TEST_F(ProgramTest, AKillDuringAPickLeavesTheStoredSlots)
{
    auto program = startInEnglish(display, home);
    pick(*program, QStringLiteral("#010203"), true);
    ASSERT_TRUE(waitForStoredSlot(home, 0, qRgb(1, 2, 3)));
    const QByteArray before = home.storeBytes();

    const QString dialog = openColorDialog(*program);
    ASSERT_FALSE(dialog.isEmpty());
    // Shows the edited colour in a custom cell besides the preview, or fails.
    ASSERT_TRUE(enterColor(display, dialog, QStringLiteral("#fedcba"), true));
    ASSERT_EQ(display.windows(ColorDialog, program->pid()), QStringList{dialog}) << "the dialog closed before the kill";
    program->kill();

    EXPECT_EQ(home.storeBytes(), before);
    EXPECT_EQ(QDir(QFileInfo(home.storeFile()).path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Huemark.conf")});
}

// The narrow window has File, Run! and Options on the first row of its
// menu bar and Help on the second; the keyboard goes along both as one bar.
TEST_F(ProgramTest, TheKeyboardGoesAlongBothRowsOfTheMenuBar)
{
    auto program = startInEnglish(display, home);
    const QString window = program->mainWindow();
    const auto runFrom = [&](const QStringList &keys) {
        EXPECT_TRUE(display.activate(window));
        display.key(keys);
        const QString dialog = display.waitForWindow(ColorDialog, program->pid());
        EXPECT_FALSE(dialog.isEmpty()) << keys.join(u' ').toStdString();
        display.key({QStringLiteral("Return")}); // black
        EXPECT_TRUE(waitFor([&] { return display.windows(ColorDialog, program->pid()).isEmpty(); }));
    };
    // Alt alone highlights File; Left wraps round to Help and goes back on
    // to Options and Run!, which Enter runs.
    runFrom({QStringLiteral("alt"), QStringLiteral("Left"), QStringLiteral("Left"), QStringLiteral("Left"),
             QStringLiteral("Return")});
    // With the menus open: File's, Help's, Options', then Run! highlighted.
    runFrom({QStringLiteral("F10"), QStringLiteral("Down"), QStringLiteral("Left"), QStringLiteral("Left"),
             QStringLiteral("Left"), QStringLiteral("Return")});
    // From Help's menu, Right wraps round to File's; Escape closes it, and a
    // second Escape gives the keys back to the list, where Down selects.
    EXPECT_TRUE(display.activate(window));
    display.key({QStringLiteral("alt+h"), QStringLiteral("Right"), QStringLiteral("Escape"), QStringLiteral("Escape")});
    EXPECT_EQ(copyEntry(*program, {QStringLiteral("Down")}), u"#000000");
    // File's menu is still the one Right reached: its Exit ends the program.
    display.key({QStringLiteral("alt+h"), QStringLiteral("Right"), QStringLiteral("Return")});
    EXPECT_TRUE(program->waitForExit());
}

TEST_F(ProgramTest, ASecondStartWhileTheFirstAsksForItsLanguage)
{
    Huemark first(display, home);
    const QString question = display.waitForWindow(LanguageDialog, first.pid());
    ASSERT_FALSE(question.isEmpty());

    Huemark second(display, home);
    const QString message = display.waitForWindow(QStringLiteral("^Huemark$"), second.pid());
    ASSERT_FALSE(message.isEmpty());
    ASSERT_TRUE(display.activate(message));
    display.key({QStringLiteral("Return")});
    ASSERT_TRUE(second.waitForExit());

    // The first copy's question comes forward, and it goes on as usual.
    EXPECT_TRUE(waitFor([&] { return display.activeWindow() == question; }));
    ASSERT_TRUE(display.activate(question));
    display.key({QStringLiteral("Return")});
    EXPECT_FALSE(first.mainWindow().isEmpty());
    EXPECT_FALSE(QFile::exists(home.storeFile())) << "nothing is stored before the first copy ends";
}

TEST_F(ProgramTest, TheFirstStartAsksForTheLanguageBeforeAnyMainWindow)
{
    Huemark program(display, home);
    const QString dialog = display.waitForWindow(LanguageDialog, program.pid());
    ASSERT_FALSE(dialog.isEmpty());
    EXPECT_TRUE(display.windows(QStringLiteral("^Huemark$"), program.pid()).isEmpty());
    ASSERT_TRUE(display.activate(dialog));
    display.key({QStringLiteral("Return")});

    ASSERT_FALSE(program.mainWindow().isEmpty());
    exitThroughTheMenu(program); // English: File, Exit
    ASSERT_TRUE(program.waitForExit());
    EXPECT_EQ(home.stored(QStringLiteral("Option/Language")), u"100");
}

TEST_F(ProgramTest, SwedishChosenFromTheMenuIsStoredAndUsedNextTime)
{
    {
        auto program = startInEnglish(display, home);
        ASSERT_TRUE(display.activate(program->mainWindow()));
        display.key({QStringLiteral("alt+o"), QStringLiteral("l"), QStringLiteral("s")}); // Options, Language, Svenska
        // Swedish now: Arkiv, Avsluta.
        exitThroughTheMenu(*program, QStringLiteral("alt+a"), QStringLiteral("a"));
        ASSERT_TRUE(program->waitForExit());
        EXPECT_EQ(home.stored(QStringLiteral("Option/Language")), u"0");
    }
    Huemark program(display, home);
    const QString window = program.mainWindow();
    ASSERT_FALSE(window.isEmpty());
    EXPECT_TRUE(display.windows(LanguageDialog, program.pid()).isEmpty());
    // Kör! opens the dialog in Swedish.
    ASSERT_TRUE(display.activate(window));
    display.key({QStringLiteral("alt+k")});
    EXPECT_FALSE(display.waitForWindow(ColorDialogSv, program.pid()).isEmpty());
}

} // namespace
} // namespace huemark
