#pragma once

#include "support/own_messages.h"
#include "support/wait_for.h"

#include <QColor>
#include <QList>
#include <QMargins>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// Drives X displays of the tests' own from outside, as a person at the
// keyboard would: xdotool for windows and keys, xclip for the clipboard,
// xprop for what the window manager says, ImageMagick for pixels. Nothing
// here reaches the user's display, session bus or processes: every program
// is started on a private display with an environment made from scratch,
// and programs are found by a mark in their environment that only this
// test program's children carry. Every wait is on a condition, polled, with
// a generous limit for slow machines.
namespace huemark::desktop {

using testing::Patience;
using testing::waitFor;

// Starts a program that ends at the latest with the test program: it is
// sent SIGTERM when the test program dies, however it dies.
void startChild(QProcess &process, const QString &program, const QStringList &arguments,
                const QProcessEnvironment &environment);
// The next line a child writes to standard output (the first, when none has
// been read), or empty when it ends or keeps silent.
QString nextLine(QProcess &process, int timeoutMs = Patience);
// Asks a child to end, and makes it when it does not.
void stopChild(QProcess &process);

// "HUEMARK_TEST_RUN=...": carried by every program this test program
// starts, and by whatever those start in turn.
QString runMark();
// Running processes whose environment holds every one of these entries
// (NAME=value), of this name (as in /proc/PID/comm) when one is given.
QList<qint64> processesCarrying(const QStringList &entries, const QString &name = {});
// Stops what still runs with these entries: SIGTERM, then SIGKILL.
void stopCarrying(const QStringList &entries);

struct Result
{
    int exitCode = -1;
    QString out;
};

// A desktop of the test's own, an X server (Xvfb, no TCP) with a session bus
// and a window manager, made by the harness every desktop test, the screen
// reader's tests and the benchmark share (tests/support/private_desktop.sh);
// and what a person does on it.
class PrivateDisplay
{
public:
    enum class WindowManager { None, Openbox, Metacity };

    explicit PrivateDisplay(WindowManager windowManager = WindowManager::Openbox);
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay &) = delete;
    PrivateDisplay &operator=(const PrivateDisplay &) = delete;

    // Empty when the server and its window manager answer, else why not.
    QString failure() const { return m_failure; }
    // ":N"
    QString name() const { return m_name; }
    // For every program started on this display: this display, no Wayland,
    // the display's own session bus (unless a test brings another), a home
    // and runtime folder of the display's own, and the run's mark.
    QProcessEnvironment environment() const;
    // A tool run on this display, waited for.
    Result run(const QString &program, const QStringList &arguments, int timeoutMs = 10000) const;

    // Visible top-level windows whose title matches the pattern (a regular
    // expression), of one process when pid is given.
    QStringList windows(const QString &titlePattern, qint64 pid = 0) const;
    QString waitForWindow(const QString &titlePattern, qint64 pid = 0, int timeoutMs = Patience) const;
    QSize windowSize(const QString &window) const;
    // The values of a window property, e.g. the atoms of
    // _NET_WM_ALLOWED_ACTIONS; empty when the window has none.
    QStringList property(const QString &window, const QString &name) const;
    // The same of the root window, e.g. _NET_SUPPORTING_WM_CHECK.
    QStringList rootProperty(const QString &name) const;
    // The window's _NET_WM_WINDOW_TYPE, e.g. "_NET_WM_WINDOW_TYPE_DIALOG".
    QString windowType(const QString &window) const { return property(window, QStringLiteral("_NET_WM_WINDOW_TYPE")).value(0); }
    // The window manager's frame around a window (the window itself
    // without a window manager).
    QString frame(const QString &window) const;
    QSize screenSize() const;
    // Where the window's client area is on the screen, its frame left out.
    QRect clientRect(const QString &window) const;
    // How far the frame reaches beyond the client area on each side, as
    // the window manager says; none without a window manager.
    QMargins frameExtents(const QString &window) const;
    // The window with its frame, title bar included.
    QRect outerRect(const QString &window) const { return clientRect(window).marginsAdded(frameExtents(window)); }
    // Whether the window manager keeps the window in the band above all
    // others (_NET_WM_STATE_ABOVE).
    bool isAbove(const QString &window) const;
    // The windows the window manager manages, bottom first, with ids as
    // windows() gives them.
    QStringList stackingOrder() const;
    // Whether the window manager stacks the one window above the other.
    bool stacksAbove(const QString &upper, const QString &lower) const;
    // How many pixels of the window have exactly this colour.
    int countPixels(const QString &window, QRgb color) const;
    // Saves a picture of the window in $HUEMARK_SCREENSHOTS, when set, for
    // a person to look at.
    void keepScreenshot(const QString &window, const QString &name) const;
    // The window manager does what it is asked in order: once it has shown
    // a window started now, it has done everything asked of it before. That
    // window takes the focus while it shows.
    bool windowManagerCaughtUp(int timeoutMs = Patience) const;
    // Through the window manager, as a click on the window would.
    bool activate(const QString &window) const;
    QString activeWindow() const;
    // The keyboard focus put on the window directly, as it is without a
    // window manager.
    bool focus(const QString &window) const;
    void key(const QStringList &keys) const;
    void type(const QString &text) const;

    QString clipboard() const;
    void setClipboard(const QString &text) const;

private:
    QString start(WindowManager windowManager);

    QTemporaryDir m_dir;
    QString m_name;
    QString m_failure;
    QProcess m_desktop;
    // What the harness says of its desktop: DISPLAY, the session bus, the
    // desktop's own folders.
    QProcessEnvironment m_desktopEnvironment;
};

// Another program's window on a display (xlogo), at a place and size of
// the test's choosing and with a title of its own; it goes with the object.
class OtherProgram
{
public:
    OtherProgram(const PrivateDisplay &display, const QRect &place, int timeoutMs = Patience);
    ~OtherProgram();
    OtherProgram(const OtherProgram &) = delete;
    OtherProgram &operator=(const OtherProgram &) = delete;

    // Empty when no window appeared in time.
    QString window() const { return m_window; }

private:
    QProcess m_process;
    QString m_window;
};

// Settings, runtime folder and what the program writes, for one copy of
// the program (or for several that meet there).
class Home
{
public:
    Home();
    // A home of its own that shares another's settings folder, as a second
    // login session of the same user does.
    explicit Home(const QString &sharedConfigFolder);

    QString configFolder() const;
    QString runtimeFolder() const;
    QString storeFile() const;
    QString outputFile() const;
    QString errorFile() const;
    void writeStore(const QByteArray &content) const;
    QByteArray storeBytes() const;
    // A value as a new process reads it from the file.
    QString stored(const QString &key) const;
    QStringList storedKeys() const;
    // The program's own messages (its logging categories, "huemark.*")
    // among what programs of this home wrote to standard error.
    QStringList ownMessages() const;
    // Whether a process of this home (found by its runtime folder) runs.
    bool runs(const QString &processName) const;

private:
    QTemporaryDir m_dir;
    QString m_configFolder;
};

// What to start and how: by default the built program, nothing added.
struct Launch
{
    QString program;
    QStringList arguments;
    // Added to (or replacing) what the display and the home give.
    QProcessEnvironment environment;
};

QString builtProgram();

// A copy of the program started on a display in a home.
class Huemark
{
public:
    Huemark(const PrivateDisplay &display, const Home &home, const Launch &launch = {});
    ~Huemark();

    const PrivateDisplay &display() const { return m_display; }
    qint64 pid() const { return m_pid; }
    bool waitForExit(int timeoutMs = Patience);
    bool running();
    int exitCode() const { return m_process->exitCode(); }
    void kill();
    QString mainWindow(int timeoutMs = Patience) const
    {
        return m_display.waitForWindow(QStringLiteral("^Huemark$"), m_pid, timeoutMs);
    }

private:
    const PrivateDisplay &m_display;
    std::unique_ptr<QProcess> m_process;
    qint64 m_pid = 0;
};

// The built program copied alone into a folder of its own: nothing that
// it looks for beside itself (its clipboard keeper, its help) is there.
class LoneCopy
{
public:
    LoneCopy();
    QString program() const;

private:
    QTemporaryDir m_dir;
};

// The display most tests share: Xvfb with openbox, started for the first
// test that asks and stopped after the last test.
PrivateDisplay &openboxDisplay();
void stopOpenboxDisplay();

} // namespace huemark::desktop
