// Window placement and the About box on X servers of the test's own: where
// the windows appear, whether the window manager keeps the main window
// above another program's window, and what a bare X server without a
// window manager does to both. Read from outside with xwininfo, xprop and
// xev, and what the menus and buttons show over AT-SPI.

#include "e2e/accessibility.h"
#include "e2e/desktop.h"
#include "e2e/steps.h"
#include "support/qt_printers.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace huemark {
namespace {

using namespace huemark::desktop;

const QByteArray English = "[Option]\nLanguage=100\n";

// xev and xwininfo name windows in hexadecimal, xdotool in decimal.
QString hex(const QString &window)
{
    return QStringLiteral("0x%1").arg(window.toULongLong(nullptr, 0), 0, 16);
}

// In the middle of the screen, to the pixel that halving an odd size allows.
void expectCentred(const PrivateDisplay &display, const QRect &outer)
{
    const QSize screen = display.screenSize();
    EXPECT_LE(std::abs(outer.x() - (screen.width() - outer.width()) / 2), 1) << outer.x() << " of " << screen.width();
    EXPECT_LE(std::abs(outer.y() - (screen.height() - outer.height()) / 2), 1) << outer.y() << " of " << screen.height();
}

// Every map and move of a top-level window, as xev sees them on the root.
class StackWatch
{
public:
    explicit StackWatch(const PrivateDisplay &display) : m_display(display)
    {
        startChild(m_process, QStringLiteral("stdbuf"),
                   {QStringLiteral("-oL"), QStringLiteral("xev"), QStringLiteral("-root"), QStringLiteral("-event"),
                    QStringLiteral("substructure")},
                   display.environment());
        // xev says nothing of when it starts to listen: it listens once it
        // reports a window made after it started.
        m_listening = waitFor([&] { return caughtUp(1000); });
    }
    ~StackWatch() { stopChild(m_process); }
    StackWatch(const StackWatch &) = delete;
    StackWatch &operator=(const StackWatch &) = delete;

    bool listening() const { return m_listening; }

    // Waits until xev has reported all the window manager did before now:
    // the window manager takes in a window started now (into a frame of
    // its own, or onto the screen without one) only after all that, and xev
    // reports in the order things happened.
    bool caughtUp(int timeoutMs = Patience)
    {
        const OtherProgram probe(m_display, QRect(0, 0, 10, 10));
        if (probe.window().isEmpty())
            return false;
        const QString named = QStringLiteral("window %1,").arg(hex(probe.window()));
        return waitFor(
            [&] {
                const QStringList blocks = seen().split(QStringLiteral("\n\n"));
                return std::any_of(blocks.begin(), blocks.end(), [&](const QString &block) {
                    return (block.startsWith(u"ReparentNotify") || block.startsWith(u"MapNotify")) && block.contains(named);
                });
            },
            timeoutMs);
    }

    // Where the window that holds this client (its frame, or the client
    // itself without a window manager) was when first mapped, and every
    // place it was moved to afterwards.
    struct Places
    {
        QPoint mapped;
        QList<QPoint> movedTo;
        bool wasMapped = false;
    };
    Places placesOf(const QString &client)
    {
        const QString top = hex(m_display.frame(client));
        Places places;
        QPoint last;
        // The window an event is about, and its place: "window 0x..., (x,y)".
        static const QRegularExpression placed(QStringLiteral("window (0x[0-9a-f]+), \\((-?\\d+),(-?\\d+)\\)"));
        // One block per event, in the order they came.
        for (const QString &block : seen().split(QStringLiteral("\n\n"))) {
            if (block.startsWith(u"ConfigureNotify") || block.startsWith(u"CreateNotify")) {
                const QRegularExpressionMatch match = placed.match(block);
                if (match.hasMatch() && match.captured(1) == top) {
                    last = QPoint(match.captured(2).toInt(), match.captured(3).toInt());
                    if (places.wasMapped && last != places.mapped && !places.movedTo.contains(last))
                        places.movedTo.append(last);
                }
            } else if (block.startsWith(u"MapNotify") && block.contains(QStringLiteral("window %1,").arg(top)) && !places.wasMapped) {
                places.wasMapped = true;
                places.mapped = last;
            }
        }
        return places;
    }

private:
    QString seen()
    {
        m_process.waitForReadyRead(20);
        m_seen += QString::fromLocal8Bit(m_process.readAllStandardOutput());
        return m_seen;
    }

    const PrivateDisplay &m_display;
    QProcess m_process;
    QString m_seen;
    bool m_listening = false;
};

class PlacementTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(display.failure().isEmpty()) << display.failure().toStdString(); }

    void TearDown() override
    {
        if (HasFailure())
            printWhatItSaid(home);
    }

    // A copy on a display, with this store unless it has one already (as
    // at a restart).
    std::unique_ptr<Huemark> start(const PrivateDisplay &on, const QByteArray &store, const Launch &launch = {})
    {
        if (!QFile::exists(home.storeFile()))
            home.writeStore(store);
        auto program = startInEnglish(on, home, launch);
        window = program->mainWindow();
        return program;
    }

    // Options, Always on top, as the program's accessibility tree on the
    // bus has it.
    Accessible alwaysOnTopItem(const AccessibilityBus &bus, const Huemark &program) const
    {
        const Accessible item =
            bus.application(program.pid()).find(QStringLiteral("menu item"), QStringLiteral("Always on top"));
        EXPECT_TRUE(item.isValid()) << "no menu item Always on top in the accessibility tree";
        return item;
    }

    // Options, Always on top, in English.
    void switchOnTop()
    {
        ASSERT_TRUE(display.activate(window));
        display.key({QStringLiteral("alt+o")});
        display.key({QStringLiteral("a")});
    }

    // Opens the Options menu and closes it again. X delivers what is sent
    // to the program in order, so once the menu has shown the program has
    // handled everything before it, and asked for what that needed.
    bool openAndCloseOptionsMenu(const Huemark &program)
    {
        EXPECT_TRUE(display.activate(window));
        display.key({QStringLiteral("alt+o")});
        const bool opened = waitFor([&] { return display.windows(QStringLiteral(".*"), program.pid()).size() > 1; });
        display.key({QStringLiteral("Escape"), QStringLiteral("Escape")});
        EXPECT_TRUE(waitFor([&] { return display.windows(QStringLiteral(".*"), program.pid()) == QStringList{window}; }))
            << "the menu stayed open";
        return opened;
    }

    // File, Exit (Arkiv, Avsluta), and the program ends well.
    void exitCleanly(Huemark &program, bool swedish = false)
    {
        exitThroughTheMenu(program, swedish ? QStringLiteral("alt+a") : QStringLiteral("alt+f"),
                           swedish ? QStringLiteral("a") : QStringLiteral("e"));
        ASSERT_TRUE(program.waitForExit());
        EXPECT_EQ(program.exitCode(), 0);
    }

    const PrivateDisplay &display = openboxDisplay();
    Home home;
    QString window;
};

TEST_F(PlacementTest, TheMainWindowAppearsCentredAtOnce)
{
    // Left to itself openbox would place a new window clear of this one.
    const QSize screen = display.screenSize();
    const OtherProgram other(display, QRect(screen.width() / 2 - 200, screen.height() / 2 - 200, 400, 400));
    ASSERT_FALSE(other.window().isEmpty()) << "no xlogo";
    StackWatch watch(display);
    ASSERT_TRUE(watch.listening()) << "xev reports nothing";

    auto program = start(display, English);
    ASSERT_FALSE(window.isEmpty());
    const QRect outer = display.outerRect(window);
    EXPECT_FALSE(display.frameExtents(window).isNull()) << "no frame from the window manager";
    expectCentred(display, outer);

    // Whatever would move the window after it appeared has been asked for
    // by the time the program opens a menu, done by the time the window
    // manager takes in another window, and reported by xev by then.
    ASSERT_TRUE(openAndCloseOptionsMenu(*program)) << "no Options menu";
    ASSERT_TRUE(watch.caughtUp());
    EXPECT_EQ(display.outerRect(window), outer);
    const StackWatch::Places places = watch.placesOf(window);
    EXPECT_TRUE(places.wasMapped);
    EXPECT_EQ(places.mapped, outer.topLeft()) << "not in its place when it appeared";
    EXPECT_TRUE(places.movedTo.isEmpty()) << "moved after it appeared, to " << places.movedTo.first().x() << ","
                                          << places.movedTo.first().y();
    exitCleanly(*program);
}

TEST_F(PlacementTest, AlwaysOnTopKeepsTheWindowAboveAnotherProgramAndAcrossARestart)
{
    // The check mark as a screen reader reads it: the menu item's checked
    // state, which is also what Qt paints the mark from.
    const AccessibilityBus bus(display);
    ASSERT_TRUE(bus.failure().isEmpty()) << bus.failure().toStdString();
    const Launch withTree{{}, {}, bus.environment()};

    QRect before;
    {
        auto program = start(display, English, withTree);
        ASSERT_FALSE(window.isEmpty());
        const Accessible item = alwaysOnTopItem(bus, *program);
        before = display.clientRect(window);
        EXPECT_FALSE(item.isChecked()) << "a check mark with the option off";
        EXPECT_FALSE(display.isAbove(window));

        const OtherProgram other(display, display.outerRect(window).adjusted(-40, -40, 40, 40));
        ASSERT_FALSE(other.window().isEmpty()) << "no xlogo";
        switchOnTop();
        EXPECT_TRUE(waitFor([&] { return display.isAbove(window); }))
            << display.property(window, QStringLiteral("_NET_WM_STATE")).join(u' ').toStdString();
        EXPECT_TRUE(waitFor([&] { return item.isChecked(); })) << "no check mark";

        // The other program comes to the front and still stays below. The
        // window manager has by then also done any move the switch asked for.
        ASSERT_TRUE(display.activate(other.window()));
        EXPECT_TRUE(display.stacksAbove(window, other.window())) << display.stackingOrder().join(u' ').toStdString();
        EXPECT_EQ(display.clientRect(window), before) << "switching on moved the window";
        exitCleanly(*program);
        EXPECT_EQ(home.stored(QStringLiteral("Option/OnTop")), u"True");
    }

    auto program = start(display, {}, withTree);
    ASSERT_FALSE(window.isEmpty());
    const Accessible item = alwaysOnTopItem(bus, *program);
    EXPECT_TRUE(waitFor([&] { return display.isAbove(window); })) << "not on top after the restart";
    EXPECT_EQ(display.clientRect(window), before);
    EXPECT_TRUE(item.isChecked()) << "the check mark did not come back";

    const OtherProgram other(display, display.outerRect(window).adjusted(-40, -40, 40, 40));
    ASSERT_FALSE(other.window().isEmpty()) << "no xlogo";
    ASSERT_TRUE(display.activate(other.window()));
    EXPECT_TRUE(display.stacksAbove(window, other.window())) << display.stackingOrder().join(u' ').toStdString();

    switchOnTop();
    EXPECT_TRUE(waitFor([&] { return !display.isAbove(window); }));
    EXPECT_TRUE(waitFor([&] { return !item.isChecked(); })) << "the check mark stayed";
    ASSERT_TRUE(display.activate(other.window()));
    EXPECT_TRUE(waitFor([&] { return display.stacksAbove(other.window(), window); })) << "the other program cannot cover it";
    EXPECT_EQ(display.clientRect(window), before) << "switching off moved the window";
    exitCleanly(*program);
    EXPECT_EQ(home.stored(QStringLiteral("Option/OnTop")), u"False");
}

TEST_F(PlacementTest, TheAboutBoxOpensCentredAndTakesTheWindowOutOfTheBandMeanwhile)
{
    // OK read over AT-SPI, to see it held down.
    const AccessibilityBus bus(display);
    ASSERT_TRUE(bus.failure().isEmpty()) << bus.failure().toStdString();

    const struct
    {
        QByteArray store;
        bool swedish;
        const char *caption;
    } languages[] = {{"[Option]\nLanguage=100\nOnTop=True\n", false, "About"}, {"[Option]\nLanguage=0\nOnTop=True\n", true, "Om"}};
    for (const auto &language : languages) {
        SCOPED_TRACE(language.caption);
        QFile::remove(home.storeFile());
        auto program = start(display, language.store, {{}, {}, bus.environment()});
        ASSERT_FALSE(window.isEmpty());
        ASSERT_TRUE(waitFor([&] { return display.isAbove(window); }));
        const QRect mainBefore = display.clientRect(window);

        // Help, About (Hjälp, Om).
        ASSERT_TRUE(display.activate(window));
        display.key({QStringLiteral("alt+h")});
        display.key({language.swedish ? QStringLiteral("o") : QStringLiteral("a")});
        const QString about = display.waitForWindow(QStringLiteral("^%1$").arg(QString::fromLatin1(language.caption)), program->pid());
        ASSERT_FALSE(about.isEmpty()) << "no About box";
        expectCentred(display, display.outerRect(about));
        EXPECT_EQ(display.windowType(about), u"_NET_WM_WINDOW_TYPE_DIALOG");
        EXPECT_TRUE(display.property(about, QStringLiteral("_NET_WM_STATE")).contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")));
        // The program left the band before it asked for the box, and the
        // window manager has shown the box.
        EXPECT_FALSE(display.isAbove(window)) << "still on top while the box is open";
        EXPECT_TRUE(display.stacksAbove(about, window)) << display.stackingOrder().join(u' ').toStdString();

        // Escape leaves it open. Space held down after it puts OK down:
        // once OK reads as pressed, the box has had the Escape before, and
        // it is still there. Letting go of Space presses OK, which closes it.
        const Accessible ok = bus.application(program->pid()).find(QStringLiteral("push button"), QStringLiteral("OK"));
        ASSERT_TRUE(ok.isValid()) << "no OK in the accessibility tree";
        ASSERT_TRUE(display.activate(about));
        display.key({QStringLiteral("Escape")});
        display.run(QStringLiteral("xdotool"), {QStringLiteral("keydown"), QStringLiteral("space")});
        EXPECT_TRUE(waitFor([&] { return ok.isPressed(); })) << "OK did not go down";
        EXPECT_TRUE(display.windows(QStringLiteral(".*"), program->pid()).contains(about)) << "Escape closed the box";
        display.run(QStringLiteral("xdotool"), {QStringLiteral("keyup"), QStringLiteral("space")});
        EXPECT_TRUE(waitFor([&] { return display.windows(QStringLiteral(".*"), program->pid()) == QStringList{window}; }))
            << "Space on OK left the box open";
        EXPECT_TRUE(waitFor([&] { return display.isAbove(window); })) << "not back on top after the box";
        EXPECT_EQ(display.clientRect(window), mainBefore);
        exitCleanly(*program, language.swedish);
    }
}

TEST_F(PlacementTest, WithTheOptionOffTheAboutBoxLeavesTheWindowOutOfTheBand)
{
    auto program = start(display, "[Option]\nLanguage=100\nOnTop=False\n");
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(display.activate(window));
    display.key({QStringLiteral("alt+h")});
    display.key({QStringLiteral("a")});
    const QString about = display.waitForWindow(QStringLiteral("^About$"), program->pid());
    ASSERT_FALSE(about.isEmpty());
    EXPECT_FALSE(display.isAbove(window));

    // Enter on OK closes it.
    ASSERT_TRUE(display.activate(about));
    display.key({QStringLiteral("Return")});
    EXPECT_TRUE(waitFor([&] { return display.windows(QStringLiteral(".*"), program->pid()) == QStringList{window}; }));
    // Past the box's unload: the main window takes input again, so the
    // program has asked for whatever the unload needed, and the window
    // manager has done it once it has taken in another window.
    EXPECT_TRUE(openAndCloseOptionsMenu(*program)) << "no Options menu after the box";
    ASSERT_TRUE(display.windowManagerCaughtUp());
    EXPECT_FALSE(display.isAbove(window));
    exitCleanly(*program);
}

TEST_F(PlacementTest, WithoutAWindowManagerTheProgramStartsAndTheOptionStillSwitches)
{
    const PrivateDisplay bare(PrivateDisplay::WindowManager::None);
    ASSERT_TRUE(bare.failure().isEmpty()) << bare.failure().toStdString();
    EXPECT_TRUE(bare.rootProperty(QStringLiteral("_NET_SUPPORTING_WM_CHECK")).isEmpty()) << "a window manager runs";

    auto program = start(bare, "[Option]\nLanguage=100\nOnTop=True\n");
    ASSERT_FALSE(window.isEmpty()) << "no main window without a window manager";
    // Nothing frames it: the window itself is centred.
    expectCentred(bare, bare.clientRect(window));
    const QRect before = bare.clientRect(window);

    // Without a window manager the focus goes where it is put. Options,
    // Always on top, then Help, About.
    ASSERT_TRUE(bare.focus(window));
    bare.key({QStringLiteral("alt+o")});
    bare.key({QStringLiteral("a")});
    bare.key({QStringLiteral("alt+h")});
    bare.key({QStringLiteral("a")});
    const QString about = bare.waitForWindow(QStringLiteral("^About$"), program->pid());
    ASSERT_FALSE(about.isEmpty());
    expectCentred(bare, bare.clientRect(about));
    ASSERT_TRUE(bare.focus(about));
    bare.key({QStringLiteral("Return")});
    EXPECT_TRUE(waitFor([&] { return bare.windows(QStringLiteral(".*"), program->pid()) == QStringList{window}; }));
    EXPECT_TRUE(program->running());
    EXPECT_EQ(bare.clientRect(window), before);

    // File, Exit.
    ASSERT_TRUE(bare.focus(window));
    bare.key({QStringLiteral("alt+f")});
    bare.key({QStringLiteral("e")});
    ASSERT_TRUE(program->waitForExit());
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_EQ(home.stored(QStringLiteral("Option/OnTop")), u"False") << "the switch did not take";
}

} // namespace
} // namespace huemark
