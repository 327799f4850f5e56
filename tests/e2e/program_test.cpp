// The built program on a real X server with a window manager, used from
// outside as a person would: keys through xdotool, the clipboard through
// xclip, the settings from their file.

#include "e2e/desktop.h"

#include <QFile>

#include <gtest/gtest.h>

namespace huemark {
namespace {

using namespace huemark::desktop;

const QString Dialog = QStringLiteral("^Select Color$");
const QString DialogSv = QStringLiteral("^Välj färg$");
const QString LanguageDialog = QStringLiteral("^Language selection$");

class ProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "needs an X display; run the tests with ./dev test";
        // Take the clipboard from whatever an earlier test left on it.
        setClipboard(QStringLiteral("before"));
    }

    void TearDown() override
    {
        if (HasFailure()) {
            QFile log(home.logFile());
            if (log.open(QIODevice::ReadOnly))
                std::fprintf(stderr, "--- what Huemark said ---\n%s\n", log.readAll().constData());
        }
    }

    // Starts a copy that already knows its language and waits for its window.
    std::unique_ptr<Huemark> startInEnglish()
    {
        if (!QFile::exists(home.storeFile()))
            home.writeStore("[Option]\nLanguage=100\n");
        auto program = std::make_unique<Huemark>(home);
        window = program->mainWindow();
        return program;
    }

    enum class Close { Ok, Cancel };

    // Run! in English, a colour typed into the dialog's HTML field, perhaps
    // added to the custom colours, then OK or Cancel.
    QString pick(Huemark &program, const QString &html, bool addToCustom = false, Close close = Close::Ok)
    {
        EXPECT_TRUE(activate(window));
        key({QStringLiteral("alt+r")});
        const QString dialog = waitForWindow(Dialog, program.pid());
        EXPECT_FALSE(dialog.isEmpty()) << "no colour dialog";
        activate(dialog);
        key({QStringLiteral("alt+h"), QStringLiteral("ctrl+a")});
        type(html);
        if (addToCustom) {
            // The button's access key clicks it a moment later; the colour
            // then shows in one more place, the custom cell.
            const QRgb color = QColor(html).rgb();
            EXPECT_TRUE(waitFor([&] { return countPixels(dialog, color) > 0; })) << "the typed colour never showed";
            const int before = countPixels(dialog, color);
            key({QStringLiteral("alt+a")});
            EXPECT_TRUE(waitFor([&] { return countPixels(dialog, color) > before; })) << "not added to the custom colours";
        }
        key({close == Close::Ok ? QStringLiteral("Return") : QStringLiteral("Escape")});
        EXPECT_TRUE(waitFor([&] { return windows(Dialog, program.pid()).isEmpty(); })) << "the dialog stayed open";
        return dialog;
    }

    // The code of a history entry, copied with Ctrl+C after moving there.
    QString copyEntry(const QStringList &moveKeys)
    {
        setClipboard(QStringLiteral("nothing yet"));
        EXPECT_TRUE(activate(window));
        key(moveKeys);
        key({QStringLiteral("ctrl+c")});
        waitFor([] { return clipboard() != u"nothing yet"; }, 5000);
        return clipboard();
    }

    // A copy that picked #00FF80 and was then told to exit.
    std::unique_ptr<Huemark> pickThenExit()
    {
        auto program = startInEnglish();
        pick(*program, QStringLiteral("#00ff80"));
        EXPECT_TRUE(waitFor([] { return clipboard() == u"#00FF80"; }));
        exitThroughTheMenu();
        return program;
    }

    void exitThroughTheMenu(const QString &menuKey = QStringLiteral("alt+f"), const QString &exitKey = QStringLiteral("e"))
    {
        ASSERT_TRUE(activate(window));
        key({menuKey});
        key({exitKey});
    }

    Home home;
    QString window;
};

TEST_F(ProgramTest, APickPutsTheCodeOnTheClipboardAndOnTopOfTheList)
{
    auto program = startInEnglish();
    ASSERT_FALSE(window.isEmpty());
    EXPECT_EQ(windowSize(window).width(), 169);

    pick(*program, QStringLiteral("#00ff80"));
    EXPECT_TRUE(waitFor([] { return clipboard() == u"#00FF80"; })) << clipboard().toStdString();

    pick(*program, QStringLiteral("#123456"));
    EXPECT_TRUE(waitFor([] { return clipboard() == u"#123456"; })) << clipboard().toStdString();

    // Newest first.
    EXPECT_EQ(copyEntry({QStringLiteral("Home")}), u"#123456");
    EXPECT_EQ(copyEntry({QStringLiteral("Down")}), u"#00FF80");
}

TEST_F(ProgramTest, CancelLeavesTheClipboardAndTheStoreAlone)
{
    auto program = startInEnglish();
    const QByteArray before = home.storeBytes();
    pick(*program, QStringLiteral("#abcdef"), true, Close::Cancel);
    EXPECT_EQ(clipboard(), u"before");
    EXPECT_EQ(home.storeBytes(), before);
}

TEST_F(ProgramTest, TheCodeCanBePastedAfterTheProgramHasEnded)
{
    auto program = pickThenExit();
    ASSERT_TRUE(program->waitForExit());
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_EQ(clipboard(), u"#00FF80");

    // The keeper steps aside once another program takes the clipboard.
    EXPECT_TRUE(processRuns(QStringLiteral("huemark-keep-clipboard")));
    setClipboard(QStringLiteral("someone else"));
    EXPECT_TRUE(waitFor([] { return !processRuns(QStringLiteral("huemark-keep-clipboard")); }));
}

// Reads what the test clipboard manager reports, line by line.
class ClipboardManager
{
public:
    explicit ClipboardManager(bool answers)
    {
        m_process.start(QStringLiteral(FAKE_CLIPBOARD_MANAGER), {answers ? QStringLiteral("answer") : QStringLiteral("silent")});
        m_ready = !waitForLine(QStringLiteral("ready")).isEmpty();
    }
    ~ClipboardManager()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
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
    ClipboardManager manager(true);
    ASSERT_TRUE(manager.ready());
    auto program = pickThenExit();
    ASSERT_TRUE(program->waitForExit());
    // Huemark itself never waits on the manager: its keeper does.
    EXPECT_EQ(manager.waitForLine(QStringLiteral("save-request")), u"save-request Qt Selection Owner for huemark-keep-clipboard");
    EXPECT_EQ(manager.waitForLine(QStringLiteral("saved")), u"saved #00FF80");
    EXPECT_TRUE(waitFor([] { return !processRuns(QStringLiteral("huemark-keep-clipboard")); }));
    EXPECT_EQ(clipboard(), u"#00FF80");
}

TEST_F(ProgramTest, AManagerThatNeverAnswersDoesNotHoldTheProgramUp)
{
    ClipboardManager manager(false);
    ASSERT_TRUE(manager.ready());
    auto program = pickThenExit();
    EXPECT_TRUE(program->waitForExit());
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_EQ(manager.waitForLine(QStringLiteral("save-request")), u"save-request Qt Selection Owner for huemark-keep-clipboard");
}

TEST_F(ProgramTest, ASecondStartSaysSoBringsTheFirstForwardAndEnds)
{
    auto first = startInEnglish();
    ASSERT_FALSE(window.isEmpty());
    const QByteArray storeBefore = home.storeBytes();

    Huemark second(home);
    const QString message = waitForWindow(QStringLiteral("^Huemark$"), second.pid());
    ASSERT_FALSE(message.isEmpty()) << "no message from the second copy";
    EXPECT_EQ(windowType(message), u"_NET_WM_WINDOW_TYPE_DIALOG") << "the second copy showed a main window";
    EXPECT_EQ(windows(QStringLiteral(".*"), second.pid()).size(), 1);
    ASSERT_TRUE(activate(message));
    key({QStringLiteral("Return")});

    ASSERT_TRUE(second.waitForExit());
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(first->running());
    EXPECT_TRUE(waitFor([&] { return activeWindow() == window; })) << "the first copy did not come forward";
    EXPECT_EQ(home.storeBytes(), storeBefore);
}

TEST_F(ProgramTest, ALockLeftByAKilledCopyDoesNotBlockTheNext)
{
    auto killed = startInEnglish();
    ASSERT_FALSE(window.isEmpty());
    killed->kill();

    auto next = startInEnglish();
    ASSERT_FALSE(window.isEmpty()) << "no main window after the crash";
    EXPECT_EQ(windowType(window), u"_NET_WM_WINDOW_TYPE_NORMAL");
    EXPECT_EQ(windows(QStringLiteral(".*"), next->pid()).size(), 1) << "a message box came up";
}

TEST_F(ProgramTest, AConfirmedPickStoresSixteenSlotsAndAnExitTheLanguage)
{
    auto program = startInEnglish();
    pick(*program, QStringLiteral("#102030"), true);
    ASSERT_TRUE(waitFor([] { return clipboard() == u"#102030"; })) << clipboard().toStdString();
    // The slots are written just after the code reaches the clipboard.
    ASSERT_TRUE(waitFor([&] { return home.storedKeys().filter(QStringLiteral("Colors/")).size() == 16; }));

    for (int slot = 0; slot < 16; ++slot) {
        const QString value = home.stored(QStringLiteral("Colors/%1").arg(slot));
        EXPECT_EQ(value.size(), 4) << "slot " << slot;
        const QString expected = slot == 0 ? QString::fromLatin1("\x10\x20\x30\0", 4) : QString::fromLatin1("\xff\xff\xff\0", 4);
        EXPECT_EQ(value, expected) << "slot " << slot << ": " << value.toLatin1().toHex().toStdString() << " " << home.storeBytes().toStdString();
    }
    exitThroughTheMenu();
    ASSERT_TRUE(program->waitForExit());
    EXPECT_EQ(home.stored(QStringLiteral("Option/Language")), u"100");
    // Nothing in Qt's file that every Qt program of the user shares.
    EXPECT_FALSE(QFile::exists(home.configFolder() + QStringLiteral("/QtProject.conf")));
}

TEST_F(ProgramTest, ACustomColourSurvivesARestart)
{
    {
        auto program = startInEnglish();
        pick(*program, QStringLiteral("#123456"), true);
        exitThroughTheMenu();
        ASSERT_TRUE(program->waitForExit());
    }
    auto program = startInEnglish();
    ASSERT_TRUE(activate(window));
    key({QStringLiteral("alt+r")});
    const QString dialog = waitForWindow(Dialog, program->pid());
    ASSERT_FALSE(dialog.isEmpty());
    activate(dialog);
    // From the basic colours to the custom ones; the first cell is the colour kept.
    key({QStringLiteral("Tab"), QStringLiteral("space"), QStringLiteral("Return")});
    EXPECT_TRUE(waitFor([] { return clipboard() == u"#123456"; })) << clipboard().toStdString();
}

TEST_F(ProgramTest, AKillDuringAPickLeavesTheStoredSlots)
{
    auto program = startInEnglish();
    pick(*program, QStringLiteral("#010203"), true);
    const QByteArray before = home.storeBytes();
    ASSERT_FALSE(before.isEmpty());

    ASSERT_TRUE(activate(window));
    key({QStringLiteral("alt+r")});
    const QString dialog = waitForWindow(Dialog, program->pid());
    ASSERT_FALSE(dialog.isEmpty());
    activate(dialog);
    key({QStringLiteral("alt+h"), QStringLiteral("ctrl+a")});
    type(QStringLiteral("#fedcba"));
    key({QStringLiteral("alt+a")});
    program->kill();

    EXPECT_EQ(home.storeBytes(), before);
}

TEST_F(ProgramTest, CtrlCShowsTheReceiptAndCopiesTheEntry)
{
    auto program = startInEnglish();
    pick(*program, QStringLiteral("#0000ff"));
    pick(*program, QStringLiteral("#ff0000"));
    // Moving the cursor selects; the copy leaves no entry selected.
    EXPECT_EQ(copyEntry({QStringLiteral("Home"), QStringLiteral("End")}), u"#0000FF");
    // A second copy during the receipt still copies the code.
    EXPECT_EQ(copyEntry({QStringLiteral("Home"), QStringLiteral("End")}), u"#0000FF");
    EXPECT_EQ(copyEntry({QStringLiteral("Home")}), u"#FF0000");

    // Closing during a receipt ends the program there and then.
    key({QStringLiteral("alt+F4")});
    EXPECT_TRUE(program->waitForExit());
    EXPECT_EQ(program->exitCode(), 0);
}

// The narrow window has File, Run! and Options on the first row of its
// menu bar and Help on the second; the keyboard goes along both as one bar.
TEST_F(ProgramTest, TheKeyboardGoesAlongBothRowsOfTheMenuBar)
{
    auto program = startInEnglish();
    const auto runFrom = [&](const QStringList &keys) {
        EXPECT_TRUE(activate(window));
        key(keys);
        const QString dialog = waitForWindow(Dialog, program->pid());
        EXPECT_FALSE(dialog.isEmpty()) << keys.join(u' ').toStdString();
        key({QStringLiteral("Return")}); // black
        EXPECT_TRUE(waitFor([&] { return windows(Dialog, program->pid()).isEmpty(); }));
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
    EXPECT_TRUE(activate(window));
    key({QStringLiteral("alt+h"), QStringLiteral("Right"), QStringLiteral("Escape"), QStringLiteral("Escape")});
    EXPECT_EQ(copyEntry({QStringLiteral("Down")}), u"#000000");
    // File's menu is still the one Right reached: its Exit ends the program.
    key({QStringLiteral("alt+h"), QStringLiteral("Right"), QStringLiteral("Return")});
    EXPECT_TRUE(program->waitForExit());
}

TEST_F(ProgramTest, ASecondStartWhileTheFirstAsksForItsLanguage)
{
    Huemark first(home);
    const QString question = waitForWindow(LanguageDialog, first.pid());
    ASSERT_FALSE(question.isEmpty());

    Huemark second(home);
    const QString message = waitForWindow(QStringLiteral("^Huemark$"), second.pid());
    ASSERT_FALSE(message.isEmpty());
    ASSERT_TRUE(activate(message));
    key({QStringLiteral("Return")});
    ASSERT_TRUE(second.waitForExit());

    // The first copy's question comes forward, and it goes on as usual.
    EXPECT_TRUE(waitFor([&] { return activeWindow() == question; }));
    ASSERT_TRUE(activate(question));
    key({QStringLiteral("Return")});
    window = first.mainWindow();
    EXPECT_FALSE(window.isEmpty());
    EXPECT_FALSE(QFile::exists(home.storeFile())) << "nothing is stored before the first copy ends";
}

TEST_F(ProgramTest, TheFirstStartAsksForTheLanguageBeforeAnyMainWindow)
{
    auto program = std::make_unique<Huemark>(home);
    const QString dialog = waitForWindow(LanguageDialog, program->pid());
    ASSERT_FALSE(dialog.isEmpty());
    EXPECT_TRUE(windows(QStringLiteral("^Huemark$"), program->pid()).isEmpty());
    ASSERT_TRUE(activate(dialog));
    key({QStringLiteral("Return")});

    window = program->mainWindow();
    ASSERT_FALSE(window.isEmpty());
    exitThroughTheMenu(); // English: File, Exit
    ASSERT_TRUE(program->waitForExit());
    EXPECT_EQ(home.stored(QStringLiteral("Option/Language")), u"100");
}

TEST_F(ProgramTest, SwedishChosenFromTheMenuIsStoredAndUsedNextTime)
{
    {
        auto program = startInEnglish();
        ASSERT_TRUE(activate(window));
        key({QStringLiteral("alt+o"), QStringLiteral("l"), QStringLiteral("s")}); // Options, Language, Svenska
        // Swedish now: Arkiv, Avsluta.
        exitThroughTheMenu(QStringLiteral("alt+a"), QStringLiteral("a"));
        ASSERT_TRUE(program->waitForExit());
        EXPECT_EQ(home.stored(QStringLiteral("Option/Language")), u"0");
    }
    auto program = std::make_unique<Huemark>(home);
    window = program->mainWindow();
    ASSERT_FALSE(window.isEmpty());
    EXPECT_TRUE(windows(LanguageDialog, program->pid()).isEmpty());
    // Kör! opens the dialog in Swedish.
    ASSERT_TRUE(activate(window));
    key({QStringLiteral("alt+k")});
    EXPECT_FALSE(waitForWindow(DialogSv, program->pid()).isEmpty());
}

} // namespace
} // namespace huemark
