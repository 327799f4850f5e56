/*
 * Runs programs on a private X desktop and watches them from outside, through command-line X tools
 * and /proc. A harness process prints its desktop's variables, and these, laid over a minimal base
 * environment, are handed to the programs started on that display. Queries start a tool, wait for
 * it and parse its text, so nothing here talks to the X server directly. Waiting blocks instead of
 * using an event loop, so process states are refreshed by the wait calls themselves. A display
 * must outlive the programs started on it, and its failure() should be checked before use.
 */
#include "e2e/desktop.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace huemark::desktop {

namespace {

// What every program started here gets, whatever the test program itself
// was started with: only what finds programs and libraries, a fixed
// locale, and the run's mark. Displays, buses and session managers of the
// user's own stay out.
QProcessEnvironment cleanEnvironment()
{
    const QProcessEnvironment outer = QProcessEnvironment::systemEnvironment();
    QProcessEnvironment environment;
    // A name the outer environment lacks stays absent here too, instead of being set to an empty
    // value.
    for (const QString &name : {QStringLiteral("PATH"), QStringLiteral("LD_LIBRARY_PATH")}) {
        if (outer.contains(name))
            environment.insert(name, outer.value(name));
    }
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    const QString mark = runMark();
    // Split at the first equals sign, so "HUEMARK_TEST_RUN=4321-170" becomes the name
    // HUEMARK_TEST_RUN and the value 4321-170. In /proc the two appear joined again, exactly as
    // runMark() gives them, which is what processesCarrying() compares.
    const qsizetype equals = mark.indexOf(u'=');
    environment.insert(mark.left(equals), mark.mid(equals + 1));
    return environment;
}

// A file that cannot be opened reads as empty, so callers cannot tell it from an empty one. That
// suits /proc, where a process may vanish at any moment.
QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// What xprop says of one property: "NAME(TYPE) = A, B, C", for windows
// "NAME(WINDOW): window id # 0x1, 0x2", or "NAME:  not found." An empty
// list has no values, not one empty value.
QStringList propertyValues(const QString &out)
{
    // The equals sign is looked for first and "#" only without one. "NAME(WINDOW): window id #
    // 0x1, 0x2" is cut at "#" and gives 0x1 and 0x2; "NAME:  not found." has neither and gives an
    // empty list.
    const qsizetype equals = out.indexOf(u'=');
    const qsizetype from = equals >= 0 ? equals : out.indexOf(u'#');
    if (from < 0)
        return {};
    // Every comma separates, even one inside a quoted string, and quotes stay in the values. This
    // fits atoms, numbers and window ids, not free text such as titles.
    QStringList values = out.mid(from + 1).split(u',');
    for (QString &value : values)
        value = value.trimmed();
    values.removeAll(QString());
    return values;
}

// xwininfo's "Absolute upper-left X:", "Width:" and the like.
QRect geometryOf(const QString &out)
{
    // The label goes into the pattern unescaped, so it must hold no characters special to regular
    // expressions. The optional minus sign matters for windows that start left of or above the
    // screen.
    const auto number = [&](const char *label) {
        const QRegularExpression line(QStringLiteral("%1:\\s*(-?\\d+)").arg(QString::fromLatin1(label)));
        const QRegularExpressionMatch match = line.match(out);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    // Without this check, output that describes no window would become a rectangle made of the -1
    // fallbacks instead of a null one.
    if (!out.contains(QStringLiteral("Width:")))
        return {};
    return QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"), number("Height"));
}

} // namespace

void startChild(QProcess &process, const QString &program, const QStringList &arguments,
                const QProcessEnvironment &environment)
{
    // Taken before the fork and captured by value, because getpid() inside the child would give
    // the child's own id.
    const pid_t parent = ::getpid();
    process.setProcessEnvironment(environment);
    // Runs in the child between fork and exec, where only async-signal-safe calls are allowed, so
    // nothing here may allocate or use Qt. The setting survives the exec of an ordinary program
    // but is not inherited by the child's own children. Linux ties it to the thread that forked: a
    // child started from a short-lived thread gets SIGTERM when that thread ends.
    process.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The test program may have died before the line above.
        if (::getppid() != parent)
            ::_exit(127);
    });
    process.start(program, arguments);
    // Once this returns after a successful start, processId() is valid, which Huemark's
    // constructor relies on. A failed start is not reported: the process is simply left in the
    // NotRunning state.
    process.waitForStarted();
}

QString nextLine(QProcess &process, int timeoutMs)
{
    waitFor(
        [&] {
            // The short wait also lets QProcess take in pipe data and notice the child's end
            // without an event loop. At 50 ms a turn, the overall limit is still checked often.
            if (!process.canReadLine())
                process.waitForReadyRead(50);
            return process.canReadLine() || process.state() == QProcess::NotRunning;
        },
        timeoutMs);
    // Complete lines still buffered are handed out even after the child has ended, but a last
    // piece without a newline is not. A blank line also comes back empty, so callers cannot tell
    // it from silence.
    return process.canReadLine() ? QString::fromUtf8(process.readLine()).trimmed() : QString();
}

void stopChild(QProcess &process)
{
    // Also covers a process that never started, so destructors can call this whatever happened
    // before.
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    // Five seconds for an orderly end, then SIGKILL. The wait after it collects the child, so the
    // QProcess is not destroyed while still running.
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
    }
}

QString runMark()
{
    // Made once, at the first call, and fixed from then on; a mark that changed would no longer
    // match the children already started. The time tells this run from an earlier one whose
    // process id was reused.
    static const QString mark = QStringLiteral("HUEMARK_TEST_RUN=%1-%2")
                                    .arg(QCoreApplication::applicationPid())
                                    .arg(QDateTime::currentMSecsSinceEpoch());
    return mark;
}

QList<qint64> processesCarrying(const QStringList &entries, const QString &name)
{
    QList<qint64> found;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[0-9]*")}, QDir::Dirs);
    for (const QString &pid : pids) {
        // Leaves out the test program itself, so that stopCarrying() cannot signal its own
        // process.
        if (pid.toLongLong() == QCoreApplication::applicationPid())
            continue;
        // Other users' processes cannot be read, and zombies carry nothing.
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        if (!environ.open(QIODevice::ReadOnly))
            continue;
        // Entries in environ are separated by NUL bytes and compared whole, so a mark ending in
        // "-17" does not match one ending in "-170". The file shows the environment a program was
        // started with, not what it set later.
        const QList<QByteArray> carried = environ.readAll().split('\0');
        // The list must hold at least one entry: all_of over an empty list is true, and every
        // readable process would match.
        const bool marked = std::all_of(entries.begin(), entries.end(),
                                        [&](const QString &entry) { return carried.contains(entry.toUtf8()); });
        if (!marked)
            continue;
        // The kernel keeps only 15 characters of a name in comm, so longer names are cut the same
        // way before comparing. Two names that share their first 15 characters cannot be told
        // apart.
        if (!name.isEmpty() && readAll(QStringLiteral("/proc/%1/comm").arg(pid)).trimmed() != name.left(15))
            continue;
        found.append(pid.toLongLong());
    }
    return found;
}

void stopCarrying(const QStringList &entries)
{
    // The processes are looked up again for each signal, so SIGKILL goes only to those still
    // there, including any started since SIGTERM. Each signal gets up to five seconds to work.
    for (const int signal : {SIGTERM, SIGKILL}) {
        for (const qint64 pid : processesCarrying(entries))
            ::kill(pid_t(pid), signal);
        if (waitFor([&] { return processesCarrying(entries).isEmpty(); }, 5000))
            return;
    }
}

// A failed start does not throw; the object exists all the same and failure() gives the reason.
PrivateDisplay::PrivateDisplay(WindowManager windowManager)
{
    m_failure = start(windowManager);
}

// Stopping in the destructor's body means the harness ends while m_dir, the folder it was given to
// work in, still exists; the members are destroyed only afterwards.
PrivateDisplay::~PrivateDisplay()
{
    // The harness ends what it started in order, the display last.
    stopChild(m_desktop);
}

QString PrivateDisplay::start(WindowManager windowManager)
{
    if (!m_dir.isValid())
        return QStringLiteral("no temporary folder");
    const QString log = m_dir.filePath(QStringLiteral("desktop.log"));
    // Kept apart from standard output, which carries only the start-up lines, and in a file so
    // that a failure message can quote it.
    m_desktop.setStandardErrorFile(log);
    const char *manager = windowManager == WindowManager::Openbox    ? "openbox"
                          : windowManager == WindowManager::Metacity ? "metacity"
                                                                     : "none";
    startChild(m_desktop, QStringLiteral(PRIVATE_DESKTOP),
               {QStringLiteral("--window-manager"), QString::fromLatin1(manager), QStringLiteral("--folder"), m_dir.path()},
               cleanEnvironment());
    // NAME=value lines, then "ready"; it takes a window manager a while.
    for (QString line = nextLine(m_desktop, 2 * Patience); line != u"ready"; line = nextLine(m_desktop, 2 * Patience)) {
        // Only the first equals sign splits, so a bus address such as "unix:path=/tmp/bus" stays
        // whole as a value. When the harness ends or keeps silent, nextLine() gives an empty line;
        // with no equals sign in it, the start counts as failed. The time limit applies to each
        // line, not to the whole start.
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0)
            return QStringLiteral("the desktop did not start: ") + readAll(log);
        m_desktopEnvironment.insert(line.left(equals), line.mid(equals + 1));
    }
    m_name = m_desktopEnvironment.value(QStringLiteral("DISPLAY"));
    return {};
}

bool PrivateDisplay::windowManagerCaughtUp(int timeoutMs) const
{
    // The temporary program lives until the end of this expression, so its window has been looked
    // for and its process stopped before the result is returned. False means the window did not
    // appear in time.
    return !OtherProgram(*this, QRect(0, 0, 10, 10), timeoutMs).window().isEmpty();
}

QProcessEnvironment PrivateDisplay::environment() const
{
    QProcessEnvironment environment = cleanEnvironment();
    // Inserted last, so what the harness reported wins over the base values of the same name.
    environment.insert(m_desktopEnvironment);
    return environment;
}

Result PrivateDisplay::run(const QString &program, const QStringList &arguments, int timeoutMs) const
{
    QProcess process;
    // Tool errors show up in the test's own output, and result.out holds standard output alone.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    startChild(process, program, arguments, environment());
    Result result;
    // Also false when the program could not be started. Both cases return the default result, exit
    // code -1 and no output.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    // A crash counts as -1 too, but what the program wrote before it is kept.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    return result;
}

QStringList PrivateDisplay::windows(const QString &titlePattern, qint64 pid) const
{
    // xdotool joins conditions with "or" unless told otherwise.
    QStringList arguments{QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible")};
    if (pid)
        arguments << QStringLiteral("--pid") << QString::number(pid);
    arguments << QStringLiteral("--name") << titlePattern;
    return run(QStringLiteral("xdotool"), arguments).out.split(u'\n', Qt::SkipEmptyParts);
}

QString PrivateDisplay::waitForWindow(const QString &titlePattern, qint64 pid, int timeoutMs) const
{
    QString found;
    waitFor(
        [&] {
            const QStringList matches = windows(titlePattern, pid);
            // When several windows match, the last one listed is taken. Each poll sets the value
            // anew, so nothing stale is returned after a timeout.
            found = matches.isEmpty() ? QString() : matches.last();
            return !found.isEmpty();
        },
        timeoutMs);
    return found;
}

QSize PrivateDisplay::windowSize(const QString &window) const
{
    const QString out = run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window}).out;
    // These stay -1 when the tool prints no geometry, which makes the returned size invalid.
    int width = -1, height = -1;
    for (const QString &line : out.split(u'\n')) {
        if (line.startsWith(u"WIDTH="))
            width = line.mid(6).toInt();
        if (line.startsWith(u"HEIGHT="))
            height = line.mid(7).toInt();
    }
    return QSize(width, height);
}

QStringList PrivateDisplay::property(const QString &window, const QString &name) const
{
    return propertyValues(run(QStringLiteral("xprop"), {QStringLiteral("-id"), window, name}).out);
}

QStringList PrivateDisplay::rootProperty(const QString &name) const
{
    return propertyValues(run(QStringLiteral("xprop"), {QStringLiteral("-root"), name}).out);
}

QString PrivateDisplay::frame(const QString &window) const
{
    static const QRegularExpression root(QStringLiteral("Root window id: (0x[0-9a-f]+)"));
    static const QRegularExpression parent(QStringLiteral("Parent window id: (0x[0-9a-f]+)"));
    QString current = window;
    // A window manager may nest a window several levels deep, so this climbs until the parent is
    // the root: with a client in 0x200 and 0x200 in the root, the answer is 0x200. If xwininfo
    // gives no parent, the window reached so far is returned. An unframed window comes back as
    // passed in, while a frame's id is in xwininfo's hexadecimal form.
    for (int depth = 0; depth < 8; ++depth) {
        const QString out = run(QStringLiteral("xwininfo"), {QStringLiteral("-children"), QStringLiteral("-id"), current}).out;
        const QString rootId = root.match(out).captured(1), parentId = parent.match(out).captured(1);
        if (parentId.isEmpty() || parentId == rootId)
            return current;
        current = parentId;
    }
    return current;
}

QSize PrivateDisplay::screenSize() const
{
    return geometryOf(run(QStringLiteral("xwininfo"), {QStringLiteral("-root")}).out).size();
}

QRect PrivateDisplay::clientRect(const QString &window) const
{
    return geometryOf(run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window}).out);
}

QMargins PrivateDisplay::frameExtents(const QString &window) const
{
    // Left, right, top, bottom.
    const QStringList values = property(window, QStringLiteral("_NET_FRAME_EXTENTS"));
    // A missing property gives zero margins, so outerRect() then equals clientRect().
    if (values.size() != 4)
        return {};
    // QMargins takes left, top, right, bottom, hence the swapped middle indexes: "1, 2, 20, 5"
    // becomes left 1, top 20, right 2, bottom 5.
    return QMargins(values[0].toInt(), values[2].toInt(), values[1].toInt(), values[3].toInt());
}

bool PrivateDisplay::isAbove(const QString &window) const
{
    return property(window, QStringLiteral("_NET_WM_STATE")).contains(QStringLiteral("_NET_WM_STATE_ABOVE"));
}

QStringList PrivateDisplay::stackingOrder() const
{
    // xprop writes window ids in hexadecimal, xdotool in decimal.
    QStringList order;
    // Converted so that ids compare equal to those from windows(): "0x1400003" becomes "20971523".
    for (const QString &id : rootProperty(QStringLiteral("_NET_CLIENT_LIST_STACKING")))
        order.append(QString::number(id.toULongLong(nullptr, 16)));
    return order;
}

bool PrivateDisplay::stacksAbove(const QString &upper, const QString &lower) const
{
    const QStringList order = stackingOrder();
    const qsizetype up = order.indexOf(upper), down = order.indexOf(lower);
    // A window missing from the list has index -1 and makes the answer false, so false alone does
    // not prove the opposite order.
    return up >= 0 && down >= 0 && up > down;
}

int PrivateDisplay::countPixels(const QString &window, QRgb color) const
{
    // Started directly instead of through run(), which decodes output as UTF-8 and would garble
    // raw pixel bytes.
    QProcess import;
    startChild(import, QStringLiteral("import"),
               {QStringLiteral("-silent"), QStringLiteral("-window"), window, QStringLiteral("-depth"), QStringLiteral("8"),
                QStringLiteral("rgb:-")},
               environment());
    // -1 keeps a failed capture apart from a picture without a single matching pixel.
    if (!import.waitForFinished(10000))
        return -1;
    const QByteArray rgb = import.readAllStandardOutput();
    int count = 0;
    // Each pixel is three bytes, red, green, blue, with no header before them. The bytes are cast
    // because char may be signed, and 0xFF would then compare as -1 instead of 255. The alpha of
    // the given colour plays no part.
    for (qsizetype at = 0; at + 2 < rgb.size(); at += 3) {
        if (uchar(rgb[at]) == qRed(color) && uchar(rgb[at + 1]) == qGreen(color) && uchar(rgb[at + 2]) == qBlue(color))
            ++count;
    }
    return count;
}

void PrivateDisplay::keepScreenshot(const QString &window, const QString &name) const
{
    const QString folder = qEnvironmentVariable("HUEMARK_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    // The frame is captured instead of the bare window, so the title bar is in the picture.
    run(QStringLiteral("import"), {QStringLiteral("-silent"), QStringLiteral("-window"), frame(window),
                                   QDir(folder).filePath(name + QStringLiteral(".png"))});
}

bool PrivateDisplay::activate(const QString &window) const
{
    run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
    // The tool's own waiting is bounded by run()'s time limit; this check decides the result. Ids
    // are compared as text, so the window must be given in decimal, as windows() does, not in the
    // hexadecimal that frame() may return.
    return waitFor([&] { return activeWindow() == window; }, 5000);
}

QString PrivateDisplay::activeWindow() const
{
    return run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}).out.trimmed();
}

bool PrivateDisplay::focus(const QString &window) const
{
    run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    // Asks for the input focus, not the active window, since the latter is something a window
    // manager has to publish.
    return waitFor([&] { return run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}).out.trimmed() == window; }, 5000);
}

void PrivateDisplay::key(const QStringList &keys) const
{
    if (keys.isEmpty())
        return;
    // At a quick typist's pace. At xdotool's own 12 ms a key can arrive on a
    // loaded machine while a menu that the key before opened is still being
    // mapped, and Qt then loses it.
    run(QStringLiteral("xdotool"), QStringList{QStringLiteral("key"), QStringLiteral("--clearmodifiers"),
                                               QStringLiteral("--delay"), QStringLiteral("60")}
                                       + keys);
}

void PrivateDisplay::type(const QString &text) const
{
    run(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
}

QString PrivateDisplay::clipboard() const
{
    // xclip says so on standard error when nothing owns the clipboard.
    QProcess xclip;
    xclip.setStandardErrorFile(QProcess::nullDevice());
    startChild(xclip, QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")},
               environment());
    if (!xclip.waitForFinished(5000)) {
        xclip.kill();
        xclip.waitForFinished();
        return {};
    }
    // An unowned clipboard, a failure and an empty text all read as empty. The text is not
    // trimmed, because setClipboard() compares it exactly.
    return xclip.exitStatus() == QProcess::NormalExit && xclip.exitCode() == 0 ? QString::fromUtf8(xclip.readAllStandardOutput())
                                                                              : QString();
}

void PrivateDisplay::setClipboard(const QString &text) const
{
    // xclip stays behind to serve the text, so nothing may wait on its pipes.
    QProcess xclip;
    xclip.setStandardOutputFile(QProcess::nullDevice());
    xclip.setStandardErrorFile(QProcess::nullDevice());
    startChild(xclip, QStringLiteral("xclip"), {QStringLiteral("-i"), QStringLiteral("-selection"), QStringLiteral("clipboard")},
               environment());
    xclip.write(text.toUtf8());
    // xclip reads its input to the end before it offers the text, so without this it would go on
    // waiting for more.
    xclip.closeWriteChannel();
    // Waits for the xclip started here, which exits once its background copy has taken over. That
    // copy is no direct child, but it inherits the run's mark, so stopCarrying() can find it.
    xclip.waitForFinished();
    // Reading the text back confirms that the new owner answers. For an empty text this shows
    // little, since clipboard() is also empty when nothing owns the selection.
    waitFor([&] { return clipboard() == text; }, 5000);
}

OtherProgram::OtherProgram(const PrivateDisplay &display, const QRect &place, int timeoutMs)
{
    // Numbers the titles within this test program, so that several such windows can be open at
    // once.
    static int made = 0;
    const QString title = QStringLiteral("huemark-test-other-%1").arg(++made);
    // It warns of an icon it cannot find on every start, and says nothing else.
    m_process.setStandardErrorFile(QProcess::nullDevice());
    startChild(m_process, QStringLiteral("xlogo"),
               {QStringLiteral("-title"), title, QStringLiteral("-geometry"),
                QStringLiteral("%1x%2+%3+%4").arg(place.width()).arg(place.height()).arg(place.x()).arg(place.y())},
               display.environment());
    // The anchors keep "huemark-test-other-1" from also matching "huemark-test-other-10". The
    // title alone identifies the window, so no process id is given.
    m_window = display.waitForWindow(u'^' + title + u'$', 0, timeoutMs);
}

OtherProgram::~OtherProgram()
{
    stopChild(m_process);
}

Home::Home() : Home(QString()) {}

// Relies on m_dir being declared before m_configFolder, as members are initialised in that order.
// A shared settings folder still belongs to the home it came from, which must outlive this one;
// the runtime folder is separate in either case.
Home::Home(const QString &sharedConfigFolder)
    : m_configFolder(sharedConfigFolder.isEmpty() ? m_dir.filePath(QStringLiteral("config")) : sharedConfigFolder)
{
    QDir().mkpath(configFolder());
    // The XDG base directory specification wants the runtime folder open to its owner only, hence
    // the mode set right after.
    QDir().mkpath(runtimeFolder());
    ::chmod(QFile::encodeName(runtimeFolder()).constData(), 0700);
}

QString Home::configFolder() const
{
    return m_configFolder;
}

QString Home::runtimeFolder() const
{
    return m_dir.filePath(QStringLiteral("runtime"));
}

// Where QSettings on Linux keeps the native settings of an organisation and application both
// called Huemark, below XDG_CONFIG_HOME.
QString Home::storeFile() const
{
    return configFolder() + QStringLiteral("/Huemark/Huemark.conf");
}

QString Home::outputFile() const
{
    return m_dir.filePath(QStringLiteral("huemark.out"));
}

QString Home::errorFile() const
{
    return m_dir.filePath(QStringLiteral("huemark.err"));
}

// Replaces the whole file and closes it on return, so a program started afterwards reads the new
// content.
void Home::writeStore(const QByteArray &content) const
{
    QDir().mkpath(configFolder() + QStringLiteral("/Huemark"));
    QFile file(storeFile());
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(content);
}

QByteArray Home::storeBytes() const
{
    QFile file(storeFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A key that is absent and one stored as an empty string both give an empty result; storedKeys()
// tells them apart.
QString Home::stored(const QString &key) const
{
    return QSettings(storeFile(), QSettings::IniFormat).value(key).toString();
}

QStringList Home::storedKeys() const
{
    return QSettings(storeFile(), QSettings::IniFormat).allKeys();
}

QStringList Home::ownMessages() const
{
    return testing::ownMessages(readAll(errorFile()));
}

bool Home::runs(const QString &processName) const
{
    // The mark limits the search to this run, and the runtime folder tells apart homes that share
    // settings. Helpers that inherit both entries count as well, even after the program that
    // started them has ended.
    return !processesCarrying({runMark(), QStringLiteral("XDG_RUNTIME_DIR=") + runtimeFolder()}, processName).isEmpty();
}

// The quoted name is a variable read when the tests run; the bare one is a macro whose path is
// fixed when they are built.
QString builtProgram()
{
    // The program built beside the tests, or another copy (installed,
    // unpacked from the package) when HUEMARK_BINARY names one.
    return qEnvironmentVariable("HUEMARK_BINARY", QStringLiteral(HUEMARK_BINARY));
}

// Keeps a reference to the display, which must therefore outlive this object. The home is only
// read here, but its temporary folders vanish with it, so it too must last as long as the program
// runs.
Huemark::Huemark(const PrivateDisplay &display, const Home &home, const Launch &launch)
    : m_display(display), m_process(std::make_unique<QProcess>())
{
    QProcessEnvironment environment = display.environment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.configFolder());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.runtimeFolder());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Each message with its category, to tell the program's own from Qt's.
    environment.insert(QStringLiteral("QT_MESSAGE_PATTERN"), testing::MessagePattern);
    // Applied after everything else, so a test can replace any variable set above, the session bus
    // or the platform included.
    for (const QString &name : launch.environment.keys())
        environment.insert(name, launch.environment.value(name));
    // Appending lets several copies, or one started again, share a home without wiping earlier
    // output. Home::ownMessages() therefore covers all of them.
    m_process->setStandardOutputFile(home.outputFile(), QIODevice::Append);
    m_process->setStandardErrorFile(home.errorFile(), QIODevice::Append);
    startChild(*m_process, launch.program.isEmpty() ? builtProgram() : launch.program, launch.arguments, environment);
    // Remembered because processId() falls back to 0 once the process has ended, while tests may
    // still need the number.
    m_pid = m_process->processId();
}

Huemark::~Huemark()
{
    kill();
}

bool Huemark::waitForExit(int timeoutMs)
{
    // The state is checked first because waitForFinished() returns false for a process that has
    // already ended.
    return m_process->state() == QProcess::NotRunning || m_process->waitForFinished(timeoutMs);
}

bool Huemark::running()
{
    // A wait of zero lets QProcess notice an exit; without an event loop, state() would otherwise
    // go on saying Running.
    m_process->waitForFinished(0);
    return m_process->state() != QProcess::NotRunning;
}

// Sends SIGKILL at once, so the program gets no chance to save or tidy up. The wait afterwards
// means it is gone when this returns.
void Huemark::kill()
{
    if (m_process->state() == QProcess::NotRunning)
        return;
    m_process->kill();
    m_process->waitForFinished();
}

LoneCopy::LoneCopy()
{
    QFile::copy(builtProgram(), program());
    // Makes the copy executable and writable for its owner, whatever permissions came with the
    // source file.
    QFile::setPermissions(program(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString LoneCopy::program() const
{
    return m_dir.filePath(QStringLiteral("huemark"));
}

namespace {
// stopOpenboxDisplay() should run before main ends; left to static destruction, the harness would
// be stopped only after a QCoreApplication living in main is gone.
std::unique_ptr<PrivateDisplay> sharedOpenbox;
}

PrivateDisplay &openboxDisplay()
{
    // A display that failed to start is kept as well, so later callers get the same failure()
    // instead of another long attempt. After stopOpenboxDisplay() earlier references are invalid,
    // and the next call starts a new display.
    if (!sharedOpenbox)
        sharedOpenbox = std::make_unique<PrivateDisplay>(PrivateDisplay::WindowManager::Openbox);
    return *sharedOpenbox;
}

void stopOpenboxDisplay()
{
    sharedOpenbox.reset();
}

} // namespace huemark::desktop
