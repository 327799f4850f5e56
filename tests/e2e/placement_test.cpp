// Window placement and the About box on a real X server: where the windows
// appear, whether the window manager keeps the main window above another
// program's window, and what a bare X server without a window manager does
// to both. Read from outside with xwininfo, xprop and xev.

#include "e2e/desktop.h"

#include <QFile>
#include <QMargins>
#include <QRect>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace huemark {
namespace {

using namespace huemark::desktop;

// --- What the X server says about a window --------------------------------

QString hex(const QString &window)
{
    return QStringLiteral("0x%1").arg(window.toULongLong(), 0, 16);
}

// The client area on the screen, without the frame; "root" for the screen.
QRect clientRect(const QString &window)
{
    const QStringList which = window == u"root" ? QStringList{QStringLiteral("-root")} : QStringList{QStringLiteral("-id"), window};
    const QString out = run(QStringLiteral("xwininfo"), which).out;
    const auto number = [&](const char *label) {
        const QRegularExpression line(QStringLiteral("%1:\\s*(-?\\d+)").arg(QString::fromLatin1(label)));
        const QRegularExpressionMatch match = line.match(out);
        return match.hasMatch() ? match.captured(1).toInt() : -100000;
    };
    return QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"), number("Height"));
}

// A window's property as a list of values; "root" for the root window.
QStringList property(const QString &window, const char *name)
{
    const QStringList which = window == u"root" ? QStringList{QStringLiteral("-root")} : QStringList{QStringLiteral("-id"), window};
    const QString out = run(QStringLiteral("xprop"), which + QStringList{QString::fromLatin1(name)}).out;
    const qsizetype equals = out.indexOf(u'=');
    const qsizetype hash = out.indexOf(u'#');
    const qsizetype from = equals >= 0 ? equals : hash;
    if (from < 0)
        return {};
    QStringList values = out.mid(from + 1).split(u',', Qt::SkipEmptyParts);
    for (QString &value : values)
        value = value.trimmed();
    values.removeAll(QString());
    return values;
}

// Left, right, top, bottom; none without a window manager.
QMargins frameExtents(const QString &window)
{
    const QStringList values = property(window, "_NET_FRAME_EXTENTS");
    if (values.size() != 4)
        return {};
    return QMargins(values[0].toInt(), values[2].toInt(), values[1].toInt(), values[3].toInt());
}

// The window with its frame, title bar included.
QRect outerRect(const QString &window)
{
    return clientRect(window).marginsAdded(frameExtents(window));
}

bool isAbove(const QString &window)
{
    return property(window, "_NET_WM_STATE").contains(QStringLiteral("_NET_WM_STATE_ABOVE"));
}

// The window manager's stacking order, bottom first, as hexadecimal ids.
QStringList stacking()
{
    return property(QStringLiteral("root"), "_NET_CLIENT_LIST_STACKING");
}

bool stacksAbove(const QString &upper, const QString &lower)
{
    const QStringList order = stacking();
    const qsizetype up = order.indexOf(hex(upper));
    const qsizetype down = order.indexOf(hex(lower));
    return up >= 0 && down >= 0 && up > down;
}

QSize screenSize()
{
    return clientRect(QStringLiteral("root")).size();
}

// In the middle of the screen, to the pixel that halving in twips allows.
void expectCentred(const QRect &outer)
{
    const QSize screen = screenSize();
    EXPECT_LE(std::abs(outer.x() - (screen.width() - outer.width()) / 2), 1) << outer.x() << " of " << screen.width();
    EXPECT_LE(std::abs(outer.y() - (screen.height() - outer.height()) / 2), 1) << outer.y() << " of " << screen.height();
}

// --- Other programs ----------------------------------------------------------

// Another program's window: xlogo, under a title of its own.
class OtherProgram
{
public:
    explicit OtherProgram(const QRect &place)
        : m_title(QStringLiteral("placement-other-%1").arg(quintptr(this), 0, 16))
    {
        m_process.start(QStringLiteral("xlogo"), {QStringLiteral("-title"), m_title, QStringLiteral("-geometry"),
                                                  QStringLiteral("%1x%2+%3+%4").arg(place.width()).arg(place.height()).arg(place.x()).arg(place.y())});
        m_window = waitForWindow(QStringLiteral("^%1$").arg(m_title));
    }
    ~OtherProgram()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    QString window() const { return m_window; }

private:
    QString m_title;
    QProcess m_process;
    QString m_window;
};

// Every map and move of a top-level window, as xev sees them on the root.
class StackWatch
{
public:
    StackWatch()
    {
        m_process.start(QStringLiteral("stdbuf"), {QStringLiteral("-oL"), QStringLiteral("xev"), QStringLiteral("-root"),
                                                    QStringLiteral("-event"), QStringLiteral("substructure")});
        m_process.waitForStarted();
        // xev says nothing of when it starts to listen: it listens once it
        // reports a window made after it started.
        waitFor([&] {
            OtherProgram probe(QRect(0, 0, 10, 10));
            return waitFor([&] { return seen().contains(hex(probe.window())); }, 1000);
        });
    }
    ~StackWatch()
    {
        m_process.kill();
        m_process.waitForFinished();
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
        const QString top = topLevelOf(client);
        Places places;
        QPoint last;
        // The window an event is about, and its place: "window 0x..., (x,y)".
        const QRegularExpression placed(QStringLiteral("window (0x[0-9a-f]+), \\((-?\\d+),(-?\\d+)\\)"));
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
        m_seen += QString::fromLocal8Bit(m_process.readAllStandardOutput());
        m_process.waitForReadyRead(20);
        m_seen += QString::fromLocal8Bit(m_process.readAllStandardOutput());
        return m_seen;
    }

    static QString topLevelOf(const QString &client)
    {
        QString window = hex(client);
        for (;;) {
            const QString out = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window, QStringLiteral("-tree")}).out;
            const QRegularExpressionMatch root = QRegularExpression(QStringLiteral("Root window id: (0x[0-9a-f]+)")).match(out);
            const QRegularExpressionMatch parent = QRegularExpression(QStringLiteral("Parent window id: (0x[0-9a-f]+)")).match(out);
            if (!root.hasMatch() || !parent.hasMatch() || parent.captured(1) == root.captured(1))
                return window;
            window = parent.captured(1);
        }
    }

    QProcess m_process;
    QString m_seen;
};

// --- The tests -------------------------------------------------------------

class PlacementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "needs an X display; run the tests with ./dev test";
    }

    void TearDown() override
    {
        if (HasFailure()) {
            QFile log(home.logFile());
            if (log.open(QIODevice::ReadOnly))
                std::fprintf(stderr, "--- what Huemark said ---\n%s\n", log.readAll().constData());
        }
    }

    std::unique_ptr<Huemark> start(const QByteArray &language = "100", const QByteArray &onTop = QByteArray())
    {
        if (!QFile::exists(home.storeFile()))
            home.writeStore("[Option]\nLanguage=" + language + "\n" + (onTop.isNull() ? QByteArray() : "OnTop=" + onTop + "\n"));
        auto program = std::make_unique<Huemark>(home);
        window = program->mainWindow();
        return program;
    }

    // Options, Always on top: "&Options" in English, "Alternati&v" in
    // Swedish, and "&Always on top", "&Alltid överst".
    void switchOnTop(bool swedish = false)
    {
        ASSERT_TRUE(activate(window));
        key({swedish ? QStringLiteral("alt+v") : QStringLiteral("alt+o")});
        key({QStringLiteral("a")});
    }

    // The open Options menu as pixels, for comparing its check mark.
    QByteArray optionsMenu(Huemark &program)
    {
        EXPECT_TRUE(activate(window));
        key({QStringLiteral("alt+o")});
        QString menu;
        waitFor([&] {
            const QStringList shown = windows(QStringLiteral(".*"), program.pid());
            for (const QString &candidate : shown) {
                if (candidate != window)
                    menu = candidate;
            }
            return !menu.isEmpty();
        });
        // Once painted, two looks in a row agree.
        QByteArray pixels, previous;
        if (!menu.isEmpty()) {
            waitFor([&] {
                previous = pixels;
                QProcess import;
                import.start(QStringLiteral("import"), {QStringLiteral("-silent"), QStringLiteral("-window"), menu,
                                                         QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("rgb:-")});
                import.waitForFinished(10000);
                pixels = import.readAllStandardOutput();
                return !pixels.isEmpty() && pixels == previous && pixels.count(pixels.at(0)) != pixels.size();
            });
        }
        key({QStringLiteral("Escape"), QStringLiteral("Escape")});
        EXPECT_TRUE(waitFor([&] { return windows(QStringLiteral(".*"), program.pid()) == QStringList{window}; }));
        return pixels;
    }

    void exitThroughTheMenu(Huemark &program, bool swedish = false)
    {
        ASSERT_TRUE(activate(window));
        key({swedish ? QStringLiteral("alt+a") : QStringLiteral("alt+f")});
        key({swedish ? QStringLiteral("a") : QStringLiteral("e")});
        ASSERT_TRUE(program.waitForExit());
        EXPECT_EQ(program.exitCode(), 0);
    }

    Home home;
    QString window;
};

TEST_F(PlacementTest, TheMainWindowAppearsCentredAtOnce)
{
    // Left to itself openbox would place a new window clear of this one.
    const QSize screen = screenSize();
    OtherProgram other(QRect(screen.width() / 2 - 200, screen.height() / 2 - 200, 400, 400));
    StackWatch watch;

    auto program = start();
    ASSERT_FALSE(window.isEmpty());
    const QRect outer = outerRect(window);
    EXPECT_FALSE(frameExtents(window).isNull()) << "no frame from the window manager";
    expectCentred(outer);

    // Anything that moved the window after it appeared has happened by now.
    ASSERT_TRUE(activate(window));
    EXPECT_EQ(outerRect(window), outer);
    const StackWatch::Places places = watch.placesOf(window);
    EXPECT_TRUE(places.wasMapped);
    EXPECT_EQ(places.mapped, outer.topLeft()) << "not in its place when it appeared";
    EXPECT_TRUE(places.movedTo.isEmpty()) << "moved after it appeared, to " << places.movedTo.first().x() << ","
                                          << places.movedTo.first().y();
    exitThroughTheMenu(*program);
}

TEST_F(PlacementTest, AlwaysOnTopKeepsTheWindowAboveAnotherProgramAndAcrossARestart)
{
    QRect before;
    QByteArray menuOn;
    {
        auto program = start();
        ASSERT_FALSE(window.isEmpty());
        before = clientRect(window);
        const QByteArray menuOff = optionsMenu(*program);
        EXPECT_FALSE(isAbove(window));

        OtherProgram other(outerRect(window).adjusted(-40, -40, 40, 40));
        switchOnTop();
        EXPECT_TRUE(waitFor([&] { return isAbove(window); })) << property(window, "_NET_WM_STATE").join(u' ').toStdString();
        EXPECT_EQ(clientRect(window), before) << "switching on moved the window";

        // The other program comes to the front and still stays below.
        ASSERT_TRUE(activate(other.window()));
        EXPECT_TRUE(stacksAbove(window, other.window())) << stacking().join(u' ').toStdString();

        menuOn = optionsMenu(*program);
        EXPECT_FALSE(menuOn.isEmpty());
        EXPECT_NE(menuOn, menuOff) << "no check mark";
        exitThroughTheMenu(*program);
        EXPECT_EQ(home.stored(QStringLiteral("Option/OnTop")), u"True");
    }

    auto program = start();
    ASSERT_FALSE(window.isEmpty());
    EXPECT_TRUE(waitFor([&] { return isAbove(window); })) << "not on top after the restart";
    EXPECT_EQ(clientRect(window), before);
    EXPECT_EQ(optionsMenu(*program), menuOn) << "the check mark did not come back";

    OtherProgram other(outerRect(window).adjusted(-40, -40, 40, 40));
    ASSERT_TRUE(activate(other.window()));
    EXPECT_TRUE(stacksAbove(window, other.window()));

    switchOnTop();
    EXPECT_TRUE(waitFor([&] { return !isAbove(window); }));
    EXPECT_EQ(clientRect(window), before) << "switching off moved the window";
    ASSERT_TRUE(activate(other.window()));
    EXPECT_TRUE(waitFor([&] { return stacksAbove(other.window(), window); })) << "the other program cannot cover it";
    exitThroughTheMenu(*program);
    EXPECT_EQ(home.stored(QStringLiteral("Option/OnTop")), u"False");
}

TEST_F(PlacementTest, TheAboutBoxOpensCentredAndTakesTheWindowOutOfTheBandMeanwhile)
{
    const struct
    {
        const char *language;
        bool swedish;
        const char *caption;
    } languages[] = {{"100", false, "About"}, {"0", true, "Om"}};
    for (const auto &language : languages) {
        SCOPED_TRACE(language.caption);
        QFile::remove(home.storeFile());
        auto program = start(language.language, "True");
        ASSERT_FALSE(window.isEmpty());
        ASSERT_TRUE(waitFor([&] { return isAbove(window); }));
        const QRect mainBefore = clientRect(window);

        ASSERT_TRUE(activate(window));
        key({QStringLiteral("alt+h")});
        key({language.swedish ? QStringLiteral("o") : QStringLiteral("a")});
        const QString about = waitForWindow(QStringLiteral("^%1$").arg(QString::fromLatin1(language.caption)), program->pid());
        ASSERT_FALSE(about.isEmpty()) << "no About box";
        expectCentred(outerRect(about));
        EXPECT_EQ(windowType(about), u"_NET_WM_WINDOW_TYPE_DIALOG");
        EXPECT_TRUE(property(about, "_NET_WM_STATE").contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")));
        EXPECT_FALSE(isAbove(window)) << "still on top while the box is open";
        EXPECT_TRUE(stacksAbove(about, window));

        // Escape leaves it open; Enter on its OK closes it.
        ASSERT_TRUE(activate(about));
        key({QStringLiteral("Escape")});
        EXPECT_FALSE(waitFor([&] { return windows(QStringLiteral(".*"), program->pid()).size() == 1; }, 1000));
        key({QStringLiteral("Return")});
        EXPECT_TRUE(waitFor([&] { return windows(QStringLiteral(".*"), program->pid()) == QStringList{window}; }));
        EXPECT_TRUE(waitFor([&] { return isAbove(window); })) << "not back on top after the box";
        EXPECT_EQ(clientRect(window), mainBefore);
        exitThroughTheMenu(*program, language.swedish);
    }
}

TEST_F(PlacementTest, WithTheOptionOffTheAboutBoxLeavesTheWindowOutOfTheBand)
{
    auto program = start("100", "False");
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(activate(window));
    key({QStringLiteral("alt+h")});
    key({QStringLiteral("a")});
    const QString about = waitForWindow(QStringLiteral("^About$"), program->pid());
    ASSERT_FALSE(about.isEmpty());
    EXPECT_FALSE(isAbove(window));
    ASSERT_TRUE(activate(about));
    key({QStringLiteral("space")});
    EXPECT_TRUE(waitFor([&] { return windows(QStringLiteral(".*"), program->pid()) == QStringList{window}; }));
    // Past the box's unload: the menu opens on the main window again.
    EXPECT_FALSE(optionsMenu(*program).isEmpty());
    EXPECT_FALSE(isAbove(window));
    exitThroughTheMenu(*program);
}

// An X server of this test's own, without a window manager: while it runs,
// everything this test starts uses it.
class BareDisplay
{
public:
    BareDisplay() : m_previous(qgetenv("DISPLAY"))
    {
        m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                                 QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                                                 QStringLiteral("tcp")});
        waitFor([&] {
            m_server.waitForReadyRead(50);
            m_number += QString::fromLatin1(m_server.readAllStandardOutput());
            return m_number.contains(u'\n') || m_server.state() == QProcess::NotRunning;
        });
        m_number = m_number.trimmed();
        if (!m_number.isEmpty())
            qputenv("DISPLAY", ":" + m_number.toLatin1());
    }
    ~BareDisplay()
    {
        qputenv("DISPLAY", m_previous);
        m_server.kill();
        m_server.waitForFinished();
    }
    bool ready() const { return !m_number.isEmpty(); }

private:
    QByteArray m_previous;
    QProcess m_server;
    QString m_number;
};

TEST_F(PlacementTest, WithoutAWindowManagerTheProgramStartsAndTheOptionStillSwitches)
{
    BareDisplay bare;
    ASSERT_TRUE(bare.ready()) << "no Xvfb of its own";
    EXPECT_TRUE(property(QStringLiteral("root"), "_NET_SUPPORTING_WM_CHECK").isEmpty()) << "a window manager runs";

    auto program = start("100", "True");
    ASSERT_FALSE(window.isEmpty()) << "no main window without a window manager";
    // Nothing frames it: the window itself is centred.
    expectCentred(clientRect(window));
    const QRect before = clientRect(window);

    // Without a window manager the focus goes where it is put.
    run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    key({QStringLiteral("alt+o")});
    key({QStringLiteral("a")});
    key({QStringLiteral("alt+h")});
    key({QStringLiteral("a")});
    const QString about = waitForWindow(QStringLiteral("^About$"), program->pid());
    ASSERT_FALSE(about.isEmpty());
    expectCentred(clientRect(about));
    run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), about});
    key({QStringLiteral("Return")});
    EXPECT_TRUE(waitFor([&] { return windows(QStringLiteral(".*"), program->pid()) == QStringList{window}; }));
    EXPECT_TRUE(program->running());
    EXPECT_EQ(clientRect(window), before);

    run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    key({QStringLiteral("alt+f")});
    key({QStringLiteral("e")});
    ASSERT_TRUE(program->waitForExit());
    EXPECT_EQ(program->exitCode(), 0);
    EXPECT_EQ(home.stored(QStringLiteral("Option/OnTop")), u"False") << "the switch did not take";
}

} // namespace
} // namespace huemark
