#pragma once

#include "support/wait_for.h"

#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>

// A Wayland desktop of the tests' own: sway on its headless backend, with
// XWayland and a session bus, in a private folder. Sway will not run as
// root, so under root the desktop and every client run as "nobody";
// otherwise as this user. Nothing here uses a display, compositor or bus it
// did not start, and every process it finds is one that carries its
// private runtime folder.
namespace huemark::wayland {

using testing::Patience;
using testing::waitFor;

// How a copy of the program reaches the desktop.
enum class Platform { Wayland, XWayland };
const char *platformName(Platform platform);

// A window as sway lists it.
struct View
{
    qint64 id = 0; // sway's container id
    qint64 pid = 0;
    QString title;
    QString shell; // "xdg_shell" or "xwayland"
    bool focused = false;
    bool urgent = false;
    bool valid() const { return id != 0; }
};

// One step of typing: a chord in xdotool's names ("alt+r", "Return") or a
// text typed as it stands.
struct Input
{
    enum class Kind { Chord, Text } kind;
    QString value;
};
inline Input chord(const QString &keys) { return {Input::Kind::Chord, keys}; }
inline Input text(const QString &value) { return {Input::Kind::Text, value}; }

// What the desktop offers for picking a colour off the screen.
enum class ScreenPicking {
    Unneeded, // nothing of it: the desktop the other tests need
    // The desktop portal with the wlroots backend (grim, PipeWire), a
    // background of PortalBackground, floating windows that leave it in
    // sight, and a stand-in slurp that answers as setSlurpAnswer() says.
    Portal,
    // The same desktop with a session bus that starts no portal.
    NoPortal,
};
// The background's colour, 0xRRGGBB.
constexpr unsigned PortalBackground = 0x336699;

struct Result
{
    int exitCode = -1; // -1: did not end normally in time
    QString out;
    QString err;
};

class Sway
{
public:
    // The desktop is up when ok() says so; error() tells why not.
    explicit Sway(ScreenPicking picking = ScreenPicking::Unneeded);
    ~Sway();
    Sway(const Sway &) = delete;
    Sway &operator=(const Sway &) = delete;

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    QString folder() const { return m_dir.path(); }
    QString runtimeFolder() const;
    QString configFolder() const;
    // What a client of this desktop sees: a private home, the runtime
    // folder, sway's WAYLAND_DISPLAY, DISPLAY and SWAYSOCK, and the
    // desktop's own session bus.
    QProcessEnvironment environment() const;
    QString waylandDisplay() const { return m_waylandDisplay; }
    QString display() const { return m_display; }

    // Makes a file (and its folders) that the clients' user owns.
    bool writeFile(const QString &path, const QByteArray &content) const;
    // A folder the clients' user can run programs from: the given one when
    // it can, else a copy in the private folder.
    QString reachableProgramFolder(const QString &folder);

    // A client as the clients' user: to its end, or left running with
    // what it says going to a log file.
    Result run(const QString &program, const QStringList &arguments, int timeoutMs = 10000) const;
    Result run(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
               int timeoutMs = 10000) const;
    std::unique_ptr<QProcess> start(const QString &program, const QStringList &arguments,
                                    const QProcessEnvironment &environment, const QString &logFile) const;

    QList<View> views() const;
    // The newest window whose title matches the pattern, of one process
    // when pid is given.
    View waitForView(const QString &titlePattern, qint64 pid = 0, int timeoutMs = Patience) const;
    std::optional<View> view(qint64 id) const;
    bool focus(const View &view) const;
    // Asks the window to close, as its close box does.
    bool close(const View &view) const;

    // Keys from a virtual keyboard for native clients (wtype), from XTEST
    // on XWayland's display for X clients (xdotool). wtype's keymaps carry
    // no modifier map, which XWayland passes on to X clients as they are:
    // an X client never sees its Alt or Ctrl. Each wtype call brings a new
    // keyboard that Qt takes only after a round trip, hence its pause.
    // A wtype keymap also stays with XWayland, so within one desktop X
    // clients are typed to before native ones, never after.
    void send(Platform platform, const QList<Input> &inputs) const;

    // The Wayland clipboard, read with wl-paste; nothing when it is empty.
    std::optional<QString> paste() const;
    // Another program taking the clipboard.
    bool copy(const QString &text) const;

    // What the stand-in slurp prints, as a click would choose: a point
    // ("X,Y 1x1"); nothing makes it fail as a cancelled pick does.
    bool setSlurpAnswer(const QString &answer) const;
    // How many times the stand-in slurp was asked.
    int slurpCalls() const;
    // The compositor's pixel there, read with grim; nothing when it
    // cannot be read.
    std::optional<unsigned> pixel(int x, int y) const;
    // How many pixels of the whole output have this colour, 0xRRGGBB.
    qsizetype countPixels(unsigned color) const;

    // The whole output as a PNG file, read with grim.
    bool screenshot(const QString &file) const;

    // The processes that carry this desktop's runtime folder, sway
    // included, by process id and name.
    QList<std::pair<pid_t, QString>> processes() const;

    // Ends sway and the session bus, and waits for everything of this
    // desktop to end with them.
    // Returns what was still running and had to be killed.
    QStringList stop();

private:
    void setError(const QString &error);
    QString startDesktop();
    QString startSessionBus(const QProcessEnvironment &environment);
    QString startPortal();
    // What grim writes of the output, as these arguments ask.
    QByteArray grab(const QStringList &arguments) const;
    void prepare(QProcess &process, const QProcessEnvironment &environment) const;

    QTemporaryDir m_dir;
    QString m_error;
    ScreenPicking m_picking;
    std::unique_ptr<QProcess> m_bus;
    std::unique_ptr<QProcess> m_pipewire;
    QString m_busAddress;
    std::unique_ptr<QProcess> m_sway;
    QString m_waylandDisplay;
    QString m_display;
    QString m_swaySocket;
    uid_t m_uid;
    gid_t m_gid;
};

} // namespace huemark::wayland
