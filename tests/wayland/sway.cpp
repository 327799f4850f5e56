/*
 * Runs a private headless sway desktop for tests and drives it from outside through command-line
 * tools. The constructor makes the folders, starts a session bus, then sway, and if asked the
 * parts the portal needs; each step needs names or addresses the one before it produced, and the
 * first failure ends the start with an error text. After that, environment() describes the desktop
 * to clients, and nearly all work passes through prepare(), which also drops root rights. What
 * sway shows is read back by polling its tree or by grabbing its output with grim. stop() takes
 * the desktop down and reports stragglers it had to kill.
 */
#include "wayland/sway.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QThread>

#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace huemark::wayland {

namespace {

// Serves as both user and group id for the desktop's processes when the tests themselves run as
// root.
constexpr uid_t Nobody = 65534;

// Hands a folder and what lies below it to another owner. It goes on after a failure, so one bad
// entry does not leave the rest with the old owner, and returns false if any change failed.
bool chownTree(const QString &path, uid_t uid, gid_t gid)
{
    bool ok = ::chown(QFile::encodeName(path).constData(), uid, gid) == 0;
    QDirIterator entries(path, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                         QDirIterator::Subdirectories);
    // lchown changes a symbolic link itself, not the file it points to, which may lie outside the
    // tree. The call stands before "&& ok" so that it is still made once ok is false.
    while (entries.hasNext())
        ok = ::lchown(QFile::encodeName(entries.next()).constData(), uid, gid) == 0 && ok;
    return ok;
}

// Walks sway's layout tree from the given node down and appends the windows it meets, parents
// before children. Outputs, workspaces and plain containers lack the pid and shell pair, so they
// are passed through without being listed.
void collectViews(const QJsonObject &node, QList<View> &views)
{
    if (node.contains(QStringLiteral("pid")) && node.contains(QStringLiteral("shell"))) {
        View view;
        view.id = node.value(QStringLiteral("id")).toInteger();
        view.pid = node.value(QStringLiteral("pid")).toInteger();
        view.title = node.value(QStringLiteral("name")).toString();
        view.shell = node.value(QStringLiteral("shell")).toString();
        view.focused = node.value(QStringLiteral("focused")).toBool();
        view.urgent = node.value(QStringLiteral("urgent")).toBool();
        views.append(view);
    }
    // Floating windows hang in a list of their own. Without the second name, the windows that the
    // for_window rules in startDesktop() set floating would not be found.
    for (const QString &children : {QStringLiteral("nodes"), QStringLiteral("floating_nodes")}) {
        for (const QJsonValue child : node.value(children).toArray())
            collectViews(child.toObject(), views);
    }
}

} // namespace

// These are Qt's platform plugin names. An XWayland client is an ordinary X client to Qt, hence
// xcb.
const char *platformName(Platform platform)
{
    return platform == Platform::Wayland ? "wayland" : "xcb";
}

// The ids are settled before anything is started, since folders, files and processes all get them.
// A failed start does not throw; it leaves its reason in the error text, and the destructor can
// still clean up whatever had been started.
Sway::Sway(ScreenPicking picking)
    : m_picking(picking), m_uid(::geteuid() == 0 ? Nobody : ::getuid()), m_gid(::geteuid() == 0 ? Nobody : ::getgid())
{
    if (!m_dir.isValid()) {
        setError(QStringLiteral("no private folder"));
        return;
    }
    setError(startDesktop());
}

Sway::~Sway()
{
    stop();
}

// Adds sway's log to the message once a sway process object exists; before that there is no log to
// quote. An empty error stays empty, which is how success is recorded.
void Sway::setError(const QString &error)
{
    m_error = error;
    if (!error.isEmpty() && m_sway) {
        QFile log(m_dir.filePath(QStringLiteral("sway.log")));
        if (log.open(QIODevice::ReadOnly))
            m_error += QStringLiteral("\n--- sway ---\n") + QString::fromUtf8(log.readAll());
    }
}

// Holds the sockets and the small files exchanged with the helper scripts. Its path is also the
// mark by which processes() recognises what belongs to this desktop.
QString Sway::runtimeFolder() const
{
    return m_dir.filePath(QStringLiteral("run"));
}

QString Sway::configFolder() const
{
    return m_dir.filePath(QStringLiteral("config"));
}

// Returns an empty string on success, otherwise the reason. The folders change owner before any
// process starts, because the bus and sway run as m_uid and have to create files in them.
QString Sway::startDesktop()
{
    for (const QString &name : {QStringLiteral("run"), QStringLiteral("home"), QStringLiteral("config")}) {
        if (!QDir().mkpath(m_dir.filePath(name)))
            return QStringLiteral("cannot make %1").arg(name);
    }
    ::chmod(QFile::encodeName(runtimeFolder()).constData(), 0700);
    // The folder itself is 0700 too: only its owner (and root) gets in.
    if (!chownTree(m_dir.path(), m_uid, m_gid))
        return QStringLiteral("cannot hand the private folder to uid %1").arg(m_uid);

    // Sway runs its exec lines once it is up; this one tells the names it
    // gave the Wayland socket and XWayland's display.
    const QString session = m_dir.filePath(QStringLiteral("session.sh"));
    // The names are written to a temporary file that is then renamed. A rename within one folder
    // is atomic, so whoever sees the file "session" finds both lines complete.
    if (!writeFile(session, "#!/bin/sh\n"
                            "printf '%s\\n%s\\n' \"$WAYLAND_DISPLAY\" \"$DISPLAY\" > \"$XDG_RUNTIME_DIR/session.tmp\" &&\n"
                            "    mv \"$XDG_RUNTIME_DIR/session.tmp\" \"$XDG_RUNTIME_DIR/session\"\n")
        || !QFile::setPermissions(session, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return QStringLiteral("cannot write %1").arg(session);
    const QString config = m_dir.filePath(QStringLiteral("sway.conf"));
    // The exec line is what makes sway run the script; without it the wait for the session file
    // below would run out.
    QByteArray lines = "xwayland enable\nexec " + QFile::encodeName(session) + '\n';
    if (m_picking != ScreenPicking::Unneeded) {
        // A known colour to pick, kept in sight: sway would tile the first
        // window over the whole output.
        lines += "output * bg #" + QByteArray::number(PortalBackground, 16).rightJustified(6, '0') + " solid_color\n"
                 "for_window [app_id=\".*\"] floating enable\n"
                 "for_window [class=\".*\"] floating enable\n";
    }
    // writeFile() also hands the file to m_uid, so sway can read it after it has given up root.
    if (!writeFile(config, lines))
        return QStringLiteral("cannot write %1").arg(config);

    // Built from nothing, so that no display, bus or config folder of the surrounding session
    // reaches sway; PATH alone is taken over. environment() cannot serve yet, as the display names
    // it hands out are not known.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH", QStringLiteral("/usr/bin:/bin")));
    environment.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configFolder());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder());
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    // The bus comes before sway because its address has to be in the environment sway is started
    // with, and which sway's own children inherit.
    if (const QString error = startSessionBus(environment); !error.isEmpty())
        return error;
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
    // Headless outputs, no input devices required and drawing in software: sway then runs on a
    // machine without a screen, a seat or a graphics card.
    environment.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
    environment.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
    environment.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
    m_sway = std::make_unique<QProcess>();
    prepare(*m_sway, environment);
    m_sway->setStandardInputFile(QProcess::nullDevice());
    m_sway->setStandardOutputFile(m_dir.filePath(QStringLiteral("sway.log")));
    m_sway->setStandardErrorFile(m_dir.filePath(QStringLiteral("sway.log")));
    m_sway->start(QStringLiteral("sway"), {QStringLiteral("-c"), config});
    if (!m_sway->waitForStarted())
        return QStringLiteral("cannot start sway (Debian package sway): ") + m_sway->errorString();

    const QString names = runtimeFolder() + QStringLiteral("/session");
    // A sway that dies ends the wait at once rather than using up the whole time. The file is then
    // looked for again, since the wait also succeeds on a dead process.
    if (!waitFor([&] { return QFile::exists(names) || m_sway->state() == QProcess::NotRunning; })
        || !QFile::exists(names))
        return QStringLiteral("sway did not come up");
    QFile file(names);
    file.open(QIODevice::ReadOnly);
    // A file of "wayland-1\n:0\n" splits into "wayland-1", ":0" and an empty rest. value() gives
    // an empty string for a missing line, which the check below catches.
    const QStringList values = QString::fromUtf8(file.readAll()).split(u'\n');
    m_waylandDisplay = values.value(0);
    m_display = values.value(1);
    // Sway puts its user and process id into the socket's name. This works because m_sway is sway
    // itself; with a wrapper script in between, the process id would be another.
    m_swaySocket = QStringLiteral("%1/sway-ipc.%2.%3.sock").arg(runtimeFolder()).arg(m_uid).arg(m_sway->processId());
    if (m_waylandDisplay.isEmpty() || m_display.isEmpty() || !QFile::exists(m_swaySocket))
        return QStringLiteral("sway came up without a Wayland socket, XWayland or its IPC socket");
    // Comes last, since startPortal() calls environment(), which needs the display names and the
    // socket path set just above.
    if (m_picking == ScreenPicking::Portal)
        return startPortal();
    return {};
}

QString Sway::startPortal()
{
    // The wlroots portal runs "grim -g \"$(slurp -p)\"" through the shell,
    // with the PATH it was started with. Headless sway has no pointer to
    // click with, so a slurp of the test's own answers.
    const QString stand = m_dir.filePath(QStringLiteral("stand-in"));
    // Each call adds one line to slurp-calls, which slurpCalls() counts, and then prints the text
    // left by setSlurpAnswer(). With no answer or an empty one it fails as a cancelled selection
    // does.
    const QString slurp = stand + QStringLiteral("/slurp");
    if (!writeFile(slurp, "#!/bin/sh\n"
                          "echo >> \"$XDG_RUNTIME_DIR/slurp-calls\"\n"
                          "answer=$(cat \"$XDG_RUNTIME_DIR/slurp-answer\" 2>/dev/null)\n"
                          "if [ -z \"$answer\" ]; then echo 'selection cancelled' >&2; exit 1; fi\n"
                          "printf '%s\\n' \"$answer\"\n")
        || !QFile::setPermissions(slurp, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                             | QFile::ExeOther))
        return QStringLiteral("cannot write %1").arg(slurp);
    // The wlroots portal will not start without a PipeWire daemon.
    QProcessEnvironment environment = this->environment();
    m_pipewire = start(QStringLiteral("pipewire"), {}, environment, m_dir.filePath(QStringLiteral("pipewire.log")));
    // start() does not report a failed launch, so the state has to be asked for here.
    if (m_pipewire->state() != QProcess::Running)
        return QStringLiteral("cannot start pipewire (Debian package pipewire)");
    // The portals start by D-Bus activation, with what the bus is told:
    // the desktop whose backend to take, its display, the stand-in first.
    const Result told = run(QStringLiteral("dbus-update-activation-environment"),
                            {QStringLiteral("WAYLAND_DISPLAY=") + m_waylandDisplay,
                             QStringLiteral("DISPLAY=") + m_display, QStringLiteral("XDG_CURRENT_DESKTOP=sway"),
                             QStringLiteral("XDG_SESSION_TYPE=wayland"),
                             QStringLiteral("PATH=") + stand + u':' + environment.value(QStringLiteral("PATH"))});
    if (told.exitCode != 0)
        return QStringLiteral("dbus-update-activation-environment (Debian package dbus-bin) failed: ") + told.err;
    return {};
}

// Returns the image grim writes to its standard output, which the final "-" asks for. Any failure
// or time-out gives an empty array; a grim still running then is killed as the QProcess goes out
// of scope.
QByteArray Sway::grab(const QStringList &arguments) const
{
    QProcess grim;
    prepare(grim, environment());
    grim.setStandardInputFile(QProcess::nullDevice());
    grim.start(QStringLiteral("grim"), QStringList(arguments) << QStringLiteral("-"));
    if (!grim.waitForFinished(10000) || grim.exitStatus() != QProcess::NormalExit || grim.exitCode() != 0)
        return {};
    return grim.readAllStandardOutput();
}

bool Sway::screenshot(const QString &file) const
{
    const QByteArray png = grab({QStringLiteral("-t"), QStringLiteral("png")});
    QFile out(file);
    // The order matters: when the grab failed, the file is not opened, so an earlier screenshot of
    // that name survives. The test process writes it itself, so the file may lie outside the
    // private folder.
    return !png.isEmpty() && out.open(QIODevice::WriteOnly) && out.write(png) == png.size();
}

// Holds for the slurp calls that follow until it is set again. An empty answer makes them cancel.
bool Sway::setSlurpAnswer(const QString &answer) const
{
    return writeFile(runtimeFolder() + QStringLiteral("/slurp-answer"), answer.toUtf8());
}

// Without a file there has been no call yet, which counts as 0.
int Sway::slurpCalls() const
{
    QFile calls(runtimeFolder() + QStringLiteral("/slurp-calls"));
    return calls.open(QIODevice::ReadOnly) ? int(calls.readAll().count('\n')) : 0;
}

namespace {

// The pixels of a binary PPM as 0xRRGGBB: "P6", the width, the height and
// the largest value, each ended by one white space, then three bytes a
// pixel.
QList<unsigned> ppmPixels(const QByteArray &image)
{
    // Ends on the first byte of the first pixel. For "P6\n1 1\n255\n" the four fields end at
    // offsets 2, 4, 6 and 10, so the pixels begin at 11, and a 1x1 image is 14 bytes long.
    qsizetype at = 0;
    for (int field = 0; field < 4; ++field) {
        while (at < image.size() && !QChar::isSpace(uchar(image[at])))
            ++at;
        // Steps over exactly one white space. Skipping a run of them would eat pixel bytes that
        // happen to have the value of a space or a newline.
        ++at;
    }
    // A header that breaks off pushes the offset past the end, which is how it is noticed. An
    // empty grab is turned away here too.
    if (!image.startsWith("P6") || at > image.size())
        return {};
    QList<unsigned> pixels;
    // Stops before an incomplete last pixel. The casts through uchar keep bytes of 0x80 and above
    // from being sign-extended into the other colours.
    for (; at + 2 < image.size(); at += 3)
        pixels.append((unsigned(uchar(image[at])) << 16) | (unsigned(uchar(image[at + 1])) << 8) | uchar(image[at + 2]));
    return pixels;
}

} // namespace

// Asks grim for a region of one by one at the given position in the layout. Anything but exactly
// one pixel in return, a failed grab included, means no value.
std::optional<unsigned> Sway::pixel(int x, int y) const
{
    const QList<unsigned> pixels = ppmPixels(grab({QStringLiteral("-g"), QStringLiteral("%1,%2 1x1").arg(x).arg(y),
                                                   QStringLiteral("-t"), QStringLiteral("ppm")}));
    if (pixels.size() != 1)
        return std::nullopt;
    return pixels.first();
}

// Counts exact matches of 0xRRGGBB over the whole layout. A failed grab has no pixels and so gives
// 0 as well.
qsizetype Sway::countPixels(unsigned color) const
{
    return ppmPixels(grab({QStringLiteral("-t"), QStringLiteral("ppm")})).count(color);
}

// Leaves the address in m_busAddress, which both sway and the later clients are given. Returns the
// reason on failure, else an empty string.
QString Sway::startSessionBus(const QProcessEnvironment &environment)
{
    // A desktop's session bus, of the clients' user (a session bus lets in
    // its own user alone). Without one, libdbus in every client that asks
    // for it would start a bus of its own through the X server (Debian's
    // dbus-x11 makes it so), and find the user's where one runs.
    m_bus = std::make_unique<QProcess>();
    prepare(*m_bus, environment);
    m_bus->setStandardInputFile(QProcess::nullDevice());
    m_bus->setStandardErrorFile(m_dir.filePath(QStringLiteral("session-bus.log")));
    QString kind = QStringLiteral("--session");
    if (m_picking == ScreenPicking::NoPortal) {
        // A session bus that starts nothing: its only folder of services
        // is an empty one of its own, not the system's, where the portal is.
        const QString services = m_dir.filePath(QStringLiteral("no-services"));
        const QString config = m_dir.filePath(QStringLiteral("session-bus.conf"));
        // The .keep file is there for its side effect: writeFile() makes the folder around it and
        // hands it to the bus's user.
        if (!writeFile(services + QStringLiteral("/.keep"), {})
            || !writeFile(config, "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                                  " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                  "<busconfig>\n"
                                  "  <type>session</type>\n"
                                  "  <keep_umask/>\n"
                                  "  <listen>unix:path=" + QFile::encodeName(runtimeFolder()) + "/bus</listen>\n"
                                  "  <servicedir>" + QFile::encodeName(services) + "</servicedir>\n"
                                  "  <policy context=\"default\">\n"
                                  "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                                  "    <allow eavesdrop=\"true\"/>\n"
                                  "    <allow own=\"*\"/>\n"
                                  "  </policy>\n"
                                  "</busconfig>\n"))
            return QStringLiteral("cannot write %1").arg(config);
        kind = QStringLiteral("--config-file=") + config;
    }
    // The daemon stays in the foreground so that m_bus is the daemon itself and stop() can end it.
    // It prints its address on standard output once it listens.
    m_bus->start(QStringLiteral("dbus-daemon"),
                 {kind, QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                  QStringLiteral("--address=unix:path=") + runtimeFolder() + QStringLiteral("/bus")});
    if (!m_bus->waitForStarted())
        return QStringLiteral("cannot start dbus-daemon (Debian package dbus-daemon): ") + m_bus->errorString();
    QByteArray out;
    // The pipe is read inside the condition because no event loop runs here to do it. The text is
    // gathered over several rounds, as the address may arrive in pieces, and is complete at the
    // newline.
    waitFor([&] {
        m_bus->waitForReadyRead(50);
        out += m_bus->readAllStandardOutput();
        return out.contains('\n') || m_bus->state() == QProcess::NotRunning;
    });
    m_busAddress = QString::fromUtf8(out.left(out.indexOf('\n'))).trimmed();
    if (m_busAddress.isEmpty())
        return QStringLiteral("the session bus did not start");
    return {};
}

// What a client of this desktop needs, built afresh on each call, so callers can change their
// copy, for instance to pick a Qt platform. The display names and the socket are empty until
// startDesktop() has learned them.
QProcessEnvironment Sway::environment() const
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH", QStringLiteral("/usr/bin:/bin")));
    environment.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configFolder());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder());
    environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), m_waylandDisplay);
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    environment.insert(QStringLiteral("SWAYSOCK"), m_swaySocket);
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
    return environment;
}

// Creates missing folders, replaces the file and gives both to m_uid. As root, the new folders
// would otherwise belong to root and the clients could not write beside the file.
bool Sway::writeFile(const QString &path, const QByteArray &content) const
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.path()))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        return false;
    // Closing flushes the content to the file before it changes hands.
    file.close();
    // Every folder from the private one down to the file.
    for (QString folder = info.path(); folder.startsWith(m_dir.path()); folder = QFileInfo(folder).path()) {
        // For config/Huemark/Huemark.conf this covers config/Huemark, config and the private
        // folder, in that order. A path outside the private folder skips the loop, and its folders
        // keep their owner.
        if (::chown(QFile::encodeName(folder).constData(), m_uid, m_gid) != 0)
            return false;
        if (folder == m_dir.path())
            break;
    }
    return ::chown(QFile::encodeName(path).constData(), m_uid, m_gid) == 0;
}

// Returns a folder the desktop's user can run the program from: the given one if its files are
// readable, else a copy in the private folder. An empty string means that copying failed.
QString Sway::reachableProgramFolder(const QString &folder)
{
    // The question is put through run() so that it is answered for the desktop's user. Asked in
    // this process, root would find nearly everything readable.
    if (run(QStringLiteral("test"), {QStringLiteral("-r"), folder, QStringLiteral("-a"), QStringLiteral("-x"), folder}).exitCode == 0) {
        bool all = true;
        QDirIterator entries(folder, QDir::Files, QDirIterator::Subdirectories);
        while (all && entries.hasNext())
            all = run(QStringLiteral("test"), {QStringLiteral("-r"), entries.next()}).exitCode == 0;
        if (all)
            return folder;
    }
    // The copy is made once and reused by later calls whatever folder they name, so one Sway
    // serves one program folder.
    const QString copy = m_dir.filePath(QStringLiteral("program"));
    if (QFileInfo::exists(copy))
        return copy;
    QDirIterator entries(folder, QDir::Files, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString source = entries.next();
        // Keeps the layout below the folder: with /b/bin, the file /b/bin/plugins/x.so goes to
        // program/plugins/x.so. The folder must come without a trailing slash, as the cut-off part
        // has to begin with one.
        const QString target = copy + source.mid(folder.size());
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(source, target))
            return {};
    }
    chownTree(copy, m_uid, m_gid);
    return copy;
}

// Common set-up for the processes started here. It has to be called before start(), since
// environment, folder and child modifier take effect at launch.
void Sway::prepare(QProcess &process, const QProcessEnvironment &environment) const
{
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(m_dir.path());
    if (::geteuid() == 0) {
        const uid_t uid = m_uid;
        const gid_t gid = m_gid;
        // Runs in the child between fork and exec, so the test process keeps its own rights. The
        // ids are copied into locals so that the lambda holds plain values and not this object.
        process.setChildProcessModifier([uid, gid] {
            // The order is forced: after setuid() the child may no longer change its groups. If a
            // step fails the child leaves before exec, so the program does not run as root;
            // _exit() skips the exit handlers inherited from the parent.
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                ::_exit(125);
        });
    }
}

Result Sway::run(const QString &program, const QStringList &arguments, int timeoutMs) const
{
    return run(program, arguments, environment(), timeoutMs);
}

Result Sway::run(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
                 int timeoutMs) const
{
    QProcess process;
    prepare(process, environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    Result result;
    // Also false when the program could not be started. The Result then goes back as it was
    // constructed, without any output collected so far.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    // exitCode() means nothing after a crash, so -1 stands for it and callers need only compare
    // with 0.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// For programs that keep running. The caller owns the process, and destroying the QProcess kills
// it. A launch that failed still returns an object, so callers who care look at its state.
std::unique_ptr<QProcess> Sway::start(const QString &program, const QStringList &arguments,
                                      const QProcessEnvironment &environment, const QString &logFile) const
{
    auto process = std::make_unique<QProcess>();
    prepare(*process, environment);
    process->setStandardInputFile(QProcess::nullDevice());
    // Both streams go to one file; appending keeps them from overwriting each other and keeps the
    // output of earlier runs with the same log.
    process->setStandardOutputFile(logFile, QIODevice::Append);
    process->setStandardErrorFile(logFile, QIODevice::Append);
    process->start(program, arguments);
    process->waitForStarted();
    return process;
}

// A snapshot of the moment. If swaymsg fails the list is empty, just as when there are no windows.
QList<View> Sway::views() const
{
    const Result tree = run(QStringLiteral("swaymsg"), {QStringLiteral("-r"), QStringLiteral("-t"), QStringLiteral("get_tree")});
    QList<View> views;
    if (tree.exitCode == 0)
        collectViews(QJsonDocument::fromJson(tree.out.toUtf8()).object(), views);
    return views;
}

// A pid of 0 accepts a window of any process. The pattern is searched for within the title, so a
// full match needs ^ and $. On a time-out the returned View is not valid.
View Sway::waitForView(const QString &titlePattern, qint64 pid, int timeoutMs) const
{
    const QRegularExpression title(titlePattern);
    View found;
    waitFor(
        [&] {
            for (const View &view : views()) {
                // Sway numbers new containers upwards, so of several matches the highest id is the
                // newest window: with 5 and 9 both fitting, 9 is returned.
                if ((!pid || view.pid == pid) && title.match(view.title).hasMatch() && view.id > found.id)
                    found = view;
            }
            return found.valid();
        },
        timeoutMs);
    return found;
}

std::optional<View> Sway::view(qint64 id) const
{
    for (const View &view : views()) {
        if (view.id == id)
            return view;
    }
    return std::nullopt;
}

// The answer of swaymsg is not looked at; what counts is that the tree shows the window focused
// before the time is up. A window that has gone gives false.
bool Sway::focus(const View &view) const
{
    run(QStringLiteral("swaymsg"), {QStringLiteral("[con_id=%1] focus").arg(view.id)});
    return waitFor([&] {
        const auto now = this->view(view.id);
        return now && now->focused;
    });
}

// Sway's kill asks the window to close. True means that sway took the command, not that the window
// is gone, so callers have to wait for the process themselves.
bool Sway::close(const View &view) const
{
    return run(QStringLiteral("swaymsg"), {QStringLiteral("[con_id=%1] kill").arg(view.id)}).exitCode == 0;
}

// Sends the inputs in order to whatever has the focus, so focus() comes first. Wayland clients are
// served by one wtype call for the whole list, X clients by a series of xdotool calls.
void Sway::send(Platform platform, const QList<Input> &inputs) const
{
    QStringList arguments;
    if (platform == Platform::Wayland) {
        // wtype takes this as a pause in milliseconds before it handles the arguments that follow.
        arguments << QStringLiteral("-s") << QStringLiteral("800");
        for (const Input &input : inputs) {
            if (input.kind == Input::Kind::Text) {
                arguments << input.value;
                continue;
            }
            // "ctrl+shift+v" becomes -M ctrl -M shift -k v -m shift -m ctrl: modifiers are pressed
            // in the order written, then the key is struck, then they are released in reverse. A
            // chord without a plus has no modifiers and is just the key.
            QStringList modifiers = input.value.split(u'+');
            const QString key = modifiers.takeLast();
            for (const QString &modifier : modifiers)
                arguments << QStringLiteral("-M") << modifier;
            arguments << QStringLiteral("-k") << key;
            std::reverse(modifiers.begin(), modifiers.end());
            for (const QString &modifier : modifiers)
                arguments << QStringLiteral("-m") << modifier;
        }
        run(QStringLiteral("wtype"), arguments);
        return;
    }
    // xdotool's key command takes every argument after it as a key, so
    // each run of chords and each text is a call of its own.
    for (qsizetype at = 0; at < inputs.size();) {
        if (inputs[at].kind == Input::Kind::Text) {
            run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), inputs[at++].value});
            continue;
        }
        arguments = {QStringLiteral("key"), QStringLiteral("--clearmodifiers")};
        // Gathers neighbouring chords into one call. Two chords, a text and a chord make three
        // calls: key with two arguments, type, and key with one.
        for (; at < inputs.size() && inputs[at].kind == Input::Kind::Chord; ++at)
            arguments << inputs[at].value;
        run(QStringLiteral("xdotool"), arguments);
    }
}

// wl-paste would add a newline of its own, which would spoil comparison with the copied text. It
// fails when the clipboard is empty, so that case gives no value rather than an empty string.
std::optional<QString> Sway::paste() const
{
    const Result result = run(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline")}, 5000);
    if (result.exitCode != 0)
        return std::nullopt;
    return result.out;
}

bool Sway::copy(const QString &text) const
{
    // wl-copy leaves a copy of itself behind that holds no pipe of ours.
    QProcess process;
    prepare(process, environment());
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // The "--" ends the options, so a text that starts with a dash is still taken as text.
    process.start(QStringLiteral("wl-copy"), {QStringLiteral("--"), text});
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return false;
    // Reads the clipboard back until it holds the text, so that a paste sent right after this call
    // gets the new content. A failed paste has no value and counts as different.
    return waitFor([&] { return paste() == text; }, 5000);
}

// Finds the desktop's processes by their environment rather than by parentage, so that those which
// went to the background or were started by the bus are found too. The test process itself is left
// out.
QList<std::pair<pid_t, QString>> Sway::processes() const
{
    const QByteArray mark = "XDG_RUNTIME_DIR=" + QFile::encodeName(runtimeFolder());
    QList<std::pair<pid_t, QString>> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        const pid_t pid = entry.toInt(&number);
        if (!number || pid == ::getpid())
            continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        // Entries in environ are separated by zero bytes and compared whole, so a longer path that
        // begins with this folder does not match. Processes that have just ended or may not be
        // read are skipped.
        if (!environ.open(QIODevice::ReadOnly) || !environ.readAll().split('\0').contains(mark))
            continue;
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        comm.open(QIODevice::ReadOnly);
        // The kernel cuts this name to 15 characters and ends it with a newline. It is empty if
        // the process has gone in the meantime.
        found.append({pid, QString::fromUtf8(comm.readAll()).trimmed()});
    }
    return found;
}

// Returns the names of leftover processes that had to be killed, empty after an orderly end. A
// second call, such as the destructor's after an explicit one, finds no process objects and
// returns at once.
QStringList Sway::stop()
{
    if (!m_sway && !m_bus && !m_pipewire)
        return {};
    // PipeWire, which stays whatever else goes; the compositor, which the
    // wlroots portal leaves with; then the bus, which what was started on
    // it (the other portals, the accessibility bus) leaves with.
    for (std::unique_ptr<QProcess> *process : {&m_pipewire, &m_sway, &m_bus}) {
        // Each gets ten seconds to end on request before it is killed, and is gone before the next
        // one is asked, which keeps the order below from overlapping.
        if (*process && (*process)->state() != QProcess::NotRunning) {
            (*process)->terminate();
            if (!(*process)->waitForFinished(10000)) {
                (*process)->kill();
                (*process)->waitForFinished();
            }
        }
        process->reset();
    }
    // Clients go with their compositor; give them a moment to see it.
    QStringList killed;
    // Looks at the remaining clients through /proc, since the processes that run their own way
    // have no QProcess here. Those still present after ten seconds are killed and named.
    if (!waitFor([&] { return processes().isEmpty(); }, 10000)) {
        for (const auto &[pid, name] : processes()) {
            ::kill(pid, SIGKILL);
            killed << name;
        }
        // SIGKILL takes effect a little later, so the call waits for the processes to vanish
        // before it returns.
        waitFor([&] { return processes().isEmpty(); }, 5000);
    }
    return killed;
}

} // namespace huemark::wayland
