/*
 * Runs a private session bus and accessibility bus for a test display, reads programs' object
 * trees over AT-SPI, and runs Orca there to collect what it would speak. The buses come first, and
 * a program or Orca meets them only with AccessibilityBus::environment() in its own. An Accessible
 * keeps just a connection name, a service and a path, so each answer is a fresh blocking call that
 * needs the connection still open. A start that fails leaves a text for the caller to check.
 */
#include "e2e/accessibility.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <sys/stat.h>

#include <algorithm>

namespace huemark::desktop {

namespace {

const QString AccessibleInterface = QStringLiteral("org.a11y.atspi.Accessible");
const QString RootPath = QStringLiteral("/org/a11y/atspi/accessible/root");
// AT-SPI's state numbers (AtspiStateType).
constexpr int StateChecked = 4;
constexpr int StatePressed = 20;
constexpr int StateShowing = 25;

// An a(so) of object references.
QList<std::pair<QString, QString>> references(const QDBusMessage &reply)
{
    QList<std::pair<QString, QString>> found;
    // An error reply, as from an object that has gone, gives an empty list, so callers see it as
    // having no children.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return found;
    // The const matters: beginStructure() and the end calls have a reading and a writing overload,
    // and a const argument picks the reading one. Fields must be read in the order of the
    // signature.
    const QDBusArgument argument = reply.arguments().first().value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        QString service;
        QDBusObjectPath path;
        argument.beginStructure();
        argument >> service >> path;
        argument.endStructure();
        found.append({service, path.path()});
    }
    argument.endArray();
    return found;
}

} // namespace

Accessible::Accessible(const QString &busName, const QString &service, const QString &path)
    : m_busName(busName), m_service(service), m_path(path)
{
}

// Blocks for up to five seconds. A failure comes back as a message of another type than
// ReplyMessage, not as an exception, so callers that unpack containers look at the type first.
QDBusMessage Accessible::call(const QString &interface, const QString &method, const QVariantList &arguments) const
{
    QDBusMessage message = QDBusMessage::createMethodCall(m_service, m_path, interface, method);
    message.setArguments(arguments);
    return QDBusConnection(m_busName).call(message, QDBus::Block, 5000);
}

QString Accessible::name() const
{
    // The name is a D-Bus property, not a method, and Get wraps its value in a variant, hence the
    // two layers unwrapped below.
    const QDBusMessage reply = call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                    {AccessibleInterface, QStringLiteral("Name")});
    return reply.arguments().isEmpty() ? QString() : reply.arguments().first().value<QDBusVariant>().variant().toString();
}

QString Accessible::role() const
{
    const QDBusMessage reply = call(AccessibleInterface, QStringLiteral("GetRoleName"));
    return reply.arguments().isEmpty() ? QString() : reply.arguments().first().toString();
}

bool Accessible::hasState(int state) const
{
    // An object that has gone answers with an error; others with a bit
    // set of 64 states in two 32-bit words.
    const QDBusMessage reply = call(AccessibleInterface, QStringLiteral("GetState"));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    QList<quint32> words;
    reply.arguments().first().value<QDBusArgument>() >> words;
    // The number picks word and bit: 25 is word 0, bit 25, and 40 would be word 1, bit 8. The size
    // check comes first, so a shorter reply reads as not set.
    return words.size() > state / 32 && (words[state / 32] & (1u << (state % 32)));
}

bool Accessible::isChecked() const
{
    return hasState(StateChecked);
}

bool Accessible::isPressed() const
{
    return hasState(StatePressed);
}

bool Accessible::isShowing() const
{
    return hasState(StateShowing);
}

QList<Accessible> Accessible::children() const
{
    QList<Accessible> found;
    // Each reference brings its own service, because the registry's children live in other
    // programs; this object's m_service would send their calls to the wrong one.
    for (const auto &[service, path] : references(call(AccessibleInterface, QStringLiteral("GetChildren"))))
        found.append(Accessible(m_busName, service, path));
    return found;
}

QStringList Accessible::childNames() const
{
    QStringList names;
    for (const Accessible &child : children())
        names.append(child.name());
    return names;
}

Accessible Accessible::find(const QString &role, const QString &name) const
{
    for (const Accessible &child : children()) {
        if (child.role() == role && child.name() == name)
            return child;
        // A child's whole subtree is searched before its next sibling, so a match deep under an
        // earlier child wins over a later sibling. Without a match the default Accessible comes
        // back, whose empty path makes isValid() false.
        if (const Accessible below = child.find(role, name); below.isValid())
            return below;
    }
    return {};
}

QList<Accessible> Accessible::descendants() const
{
    QList<Accessible> found;
    for (const Accessible &child : children()) {
        // The parent goes in before what lies below it, so menu items come out as the menus are
        // read: Options, Always on top, Language, English.
        found.append(child);
        found += child.descendants();
    }
    return found;
}

QStringList AccessibilityBus::listenedEvents() const
{
    const QDBusMessage reply = QDBusConnection(m_accessibilityBusName)
                                   .call(QDBusMessage::createMethodCall(QStringLiteral("org.a11y.atspi.Registry"),
                                                                        QStringLiteral("/org/a11y/atspi/registry"),
                                                                        QStringLiteral("org.a11y.atspi.Registry"),
                                                                        QStringLiteral("GetRegisteredEvents")));
    QStringList events;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return events;
    // a(ss): who listens, and to what.
    const QDBusArgument argument = reply.arguments().first().value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        QString listener;
        QString event;
        argument.beginStructure();
        argument >> listener >> event;
        argument.endStructure();
        events.append(event);
    }
    argument.endArray();
    return events;
}

ScreenReader::ScreenReader(const AccessibilityBus &bus, const PrivateDisplay &display)
{
    if (!m_dir.isValid()) {
        m_failure = QStringLiteral("no temporary folder");
        return;
    }
    QProcessEnvironment environment = display.environment();
    environment.insert(bus.environment());
    environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    // Orca writes its debug output to a file it opens itself, in blocks,
    // unless that file is a terminal: its output goes to a terminal of
    // script's, line by line, and from there to the test.
    const QString orca = QStringList{QStringLiteral(ORCA), QStringLiteral("--user-prefs"), m_dir.filePath(QStringLiteral("settings")),
                                     QStringLiteral("--disable"), QStringLiteral("speech"), QStringLiteral("--disable"),
                                     QStringLiteral("braille"), QStringLiteral("--debug-file"), QStringLiteral("/dev/stdout")}
                             .join(u' ');
    // script takes the command as one string for a shell, hence the joined words above. What the
    // terminal shows is read from script's standard output, so its own record can go to /dev/null.
    startChild(m_orca, QStringLiteral("script"), {QStringLiteral("--quiet"), QStringLiteral("--flush"), QStringLiteral("--command"), orca, QStringLiteral("/dev/null")},
               environment);
    // What the tests need it to hear: windows, the focus, what appears.
    const QStringList needed{QStringLiteral("Window:Activate:"), QStringLiteral("Object:StateChanged:Focused"),
                             QStringLiteral("Object:StateChanged:Showing")};
    // The wait below also ends when the process exits, so this is asked once more afterwards to
    // tell a listening Orca from one that stopped.
    const auto listening = [&] {
        const QStringList events = bus.listenedEvents();
        return std::all_of(needed.begin(), needed.end(), [&](const QString &event) { return events.contains(event); });
    };
    // Orca, in Python, loads a great deal before it listens: on a loaded
    // machine that took more than the usual patience.
    if (!waitFor([&] { return listening() || m_orca.state() == QProcess::NotRunning; }, 3 * Patience) || !listening()) {
        // What it wrote last says where it stopped.
        m_output += m_orca.readAllStandardOutput();
        const QList<QByteArray> lines = m_output.trimmed().split('\n');
        // At most the last 30 lines: of 100 the excerpt starts at index 70, and of 12 at 0, where
        // max() stops a negative start.
        m_failure = QStringLiteral("Orca did not start listening; its last lines:\n")
                    + QString::fromUtf8(lines.mid(std::max<qsizetype>(0, lines.size() - 30)).join('\n'));
    }
}

ScreenReader::~ScreenReader()
{
    stopChild(m_orca);
}

bool ScreenReader::catchUp(int quietMs)
{
    // Orca passes over what appears away from the focus while more than a
    // hundred events wait (a colour dialog typed into at the speed of
    // xdotool): it has caught up once it has nothing more to write.
    QElapsedTimer quiet;
    // The clock runs from the call, so a silent Orca still costs quietMs. With 1000 ms asked for,
    // output at 700 ms starts the count again and the earliest end is 1700 ms.
    quiet.start();
    return waitFor([&] {
        m_orca.waitForReadyRead(50);
        if (m_orca.bytesAvailable() > 0) {
            m_output += m_orca.readAllStandardOutput();
            quiet.restart();
        }
        return quiet.elapsed() >= quietMs;
    });
}

// Takes the whole lines out of m_output, where catchUp() leaves its output too, and adds the
// spoken ones to m_said. That list only grows, so a caller can note its size and later look only
// at what came after.
QStringList ScreenReader::said()
{
    m_orca.waitForReadyRead(100);
    m_output += m_orca.readAllStandardOutput();
    // "SPEECH OUTPUT: 'Colour history.'{'established': False}", the voice
    // in braces after the text.
    static const QRegularExpression spoken(QStringLiteral("SPEECH OUTPUT: '(.*)' ?(?:voice=\\S+ ?)?\\{[^{}]*\\}\\s*$"));
    // Only lines with their line feed are taken; a half line waits in m_output for the next call.
    for (qsizetype end = m_output.indexOf('\n'); end >= 0; end = m_output.indexOf('\n')) {
        const QString line = QString::fromUtf8(m_output.left(end));
        m_output.remove(0, end + 1);
        // The greedy group runs to the last quote that the voice or the brace can follow, so the
        // apostrophe in "It's on" stays in the text. The terminal adds a carriage return to each
        // line end, which the pattern's closing white space lets through.
        if (const QRegularExpressionMatch match = spoken.match(line); match.hasMatch())
            m_said.append(match.captured(1).trimmed());
    }
    return m_said;
}

AccessibilityBus::AccessibilityBus(const PrivateDisplay &display)
{
    m_failure = start(display);
}

AccessibilityBus::~AccessibilityBus()
{
    QDBusConnection::disconnectFromBus(m_accessibilityBusName);
    QDBusConnection::disconnectFromBus(m_sessionBusName);
    // The launcher takes the accessibility bus down with it, and the
    // registry leaves with its bus.
    stopChild(m_launcher);
    stopChild(m_sessionBus);
    // Waits for processes the buses started themselves, which no QProcess here stands for. The
    // runtime path is this object's own, so those of another AccessibilityBus do not count. m_dir
    // deletes the folder only after this body.
    waitFor([&] { return processesCarrying({runMark(), QStringLiteral("XDG_RUNTIME_DIR=") + m_dir.filePath(QStringLiteral("runtime"))}).isEmpty(); },
            5000);
}

QString AccessibilityBus::start(const PrivateDisplay &display)
{
    if (!m_dir.isValid())
        return QStringLiteral("no temporary folder");
    const QString runtime = m_dir.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    ::chmod(QFile::encodeName(runtime).constData(), 0700);

    // The session bus, its socket in the test's folder.
    QProcessEnvironment environment = display.environment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    m_sessionBus.setStandardErrorFile(m_dir.filePath(QStringLiteral("session-bus.log")));
    startChild(m_sessionBus, QStringLiteral("dbus-daemon"),
               {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                QStringLiteral("--address=unix:path=") + m_dir.filePath(QStringLiteral("session-bus"))},
               environment);
    m_sessionAddress = nextLine(m_sessionBus);
    if (m_sessionAddress.isEmpty())
        return QStringLiteral("the session bus did not start");

    // The accessibility bus beside it; its socket goes in XDG_RUNTIME_DIR.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_sessionAddress);
    environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    m_launcher.setProcessChannelMode(QProcess::MergedChannels);
    m_launcher.setStandardOutputFile(m_dir.filePath(QStringLiteral("bus-launcher.log")));
    startChild(m_launcher, QStringLiteral(AT_SPI_BUS_LAUNCHER), {QStringLiteral("--launch-immediately")}, environment);

    // Connection names are shared by the whole process; the folder's path keeps those of two
    // AccessibilityBus objects apart.
    m_sessionBusName = QStringLiteral("session-") + m_dir.path();
    const QDBusConnection session = QDBusConnection::connectToBus(m_sessionAddress, m_sessionBusName);
    if (!session.isConnected())
        return QStringLiteral("cannot reach the session bus: ") + session.lastError().message();
    QString accessibilityAddress;
    // The launcher needs a while to take its name on the bus; until then the call fails and is
    // repeated. The address, not the wait's result, tells how it went, since the wait also ends
    // when the launcher exits.
    waitFor([&] {
        const QDBusMessage reply = session.call(QDBusMessage::createMethodCall(
            QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            accessibilityAddress = reply.arguments().first().toString();
        return !accessibilityAddress.isEmpty() || m_launcher.state() == QProcess::NotRunning;
    });
    if (accessibilityAddress.isEmpty())
        return QStringLiteral("the accessibility bus did not start");

    m_accessibilityBusName = QStringLiteral("accessibility-") + m_dir.path();
    const QDBusConnection accessibility = QDBusConnection::connectToBus(accessibilityAddress, m_accessibilityBusName);
    if (!accessibility.isConnected())
        return QStringLiteral("cannot reach the accessibility bus: ") + accessibility.lastError().message();
    return {};
}

// Holds just the additions, so it has to be inserted into a display's environment. It is of use
// only when failure() is empty, as m_sessionAddress comes from start().
QProcessEnvironment AccessibilityBus::environment() const
{
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_sessionAddress);
    // Qt publishes its tree only when told that someone reads it.
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    return environment;
}

Accessible AccessibilityBus::application(qint64 pid, int timeoutMs) const
{
    // The registry lists every program that shows a tree; a screen reader
    // starts there too.
    const Accessible registry(m_accessibilityBusName, QStringLiteral("org.a11y.atspi.Registry"), RootPath);
    Accessible found;
    waitFor(
        [&] {
            for (const Accessible &application : registry.children()) {
                // The registry gives bus names, not process ids, so the bus is asked who owns
                // each. A program that has just left gives 0, which matches no program's pid.
                // After a timeout found is still invalid, and the caller has to check isValid().
                if (QDBusConnection(m_accessibilityBusName).interface()->servicePid(application.service()).value() == pid)
                    found = application;
            }
            return found.isValid();
        },
        timeoutMs);
    return found;
}

} // namespace huemark::desktop
