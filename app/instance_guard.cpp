#include "app/instance_guard.h"

#include "platform/lock_file.h"
#include "platform/logging.h"
#include "platform/system_errors.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>


namespace huemark {

namespace {

constexpr int RequestTimeoutMs = 2000;
// Between making its lock file and writing its name into it.
constexpr std::chrono::milliseconds OwnerPatience{200};
// A copy that has just taken the lock starts listening a moment later.
constexpr int ActivationPatienceMs = 3000;

// A folder only this user can enter. Why not, when it is not.
QString privacyProblem(const struct stat &info)
{
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("it is not a folder");
    if (info.st_uid != ::geteuid())
        return QStringLiteral("it belongs to another user");
    if (info.st_mode & 077)
        return QStringLiteral("others can enter it");
    return {};
}

// Written out rather than as regular expressions, which cost the start
// more than the rest of the guard.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The length of an X display name without its screen number: "host:0"
// of "host:0.1".
qsizetype withoutScreen(const QString &display)
{
    const qsizetype colon = display.lastIndexOf(u':');
    const qsizetype dot = display.indexOf(u'.', colon + 1);
    if (colon < 0 || dot < 0 || dot == colon + 1 || dot == display.size() - 1)
        return display.size();
    for (qsizetype i = colon + 1; i < display.size(); ++i) {
        if (i != dot && !isAsciiDigit(display[i]))
            return display.size();
    }
    return dot;
}

bool peerIs(int descriptor, uid_t user)
{
    struct ucred peer {};
    socklen_t length = sizeof peer;
    if (::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0)
        return false;
    return peer.uid == user;
}

bool addressOf(const QString &path, struct sockaddr_un &address)
{
    const QByteArray name = QFile::encodeName(path);
    address = {};
    address.sun_family = AF_UNIX;
    if (size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()) + 1);
    return true;
}

void setTimeout(int descriptor, int option, int timeoutMs)
{
    const struct timeval timeout {timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(descriptor, SOL_SOCKET, option, &timeout, sizeof timeout);
}

// The caller's end of a connection to a running copy, closed with it.
// Every wait on it is bounded: the connection itself (a running copy
// whose queue of callers is full keeps a caller waiting), each write and
// each read.
class Caller
{
public:
    Caller(const QString &path, int timeoutMs)
    {
        struct sockaddr_un address {};
        if (!addressOf(path, address))
            return;
        m_descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_descriptor < 0)
            return;
        // On a local socket the send timeout also bounds the connection.
        setTimeout(m_descriptor, SO_SNDTIMEO, timeoutMs);
        setTimeout(m_descriptor, SO_RCVTIMEO, timeoutMs);
        int result;
        do
            result = ::connect(m_descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof address);
        while (result != 0 && errno == EINTR);
        if (result != 0) {
            ::close(m_descriptor);
            m_descriptor = -1;
        }
    }
    ~Caller()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    Caller(const Caller &) = delete;
    Caller &operator=(const Caller &) = delete;

    bool connected() const { return m_descriptor >= 0; }

    bool send(const QByteArray &bytes)
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t sent = ::send(m_descriptor, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
            if (sent < 0 && errno == EINTR)
                continue;
            if (sent <= 0)
                return false;
            done += sent;
        }
        return true;
    }

    // What the other end says, up to size bytes, until it hangs up or
    // falls silent.
    QByteArray receive(qsizetype size)
    {
        QByteArray received;
        char buffer[64];
        while (received.size() < size) {
            const ssize_t read = ::recv(m_descriptor, buffer, std::min(sizeof buffer, size_t(size - received.size())), 0);
            if (read < 0 && errno == EINTR)
                continue;
            if (read <= 0)
                break;
            received.append(buffer, read);
        }
        return received;
    }

private:
    int m_descriptor = -1;
};

} // namespace

const QByteArray InstanceGuard::ActivateRequest = QByteArrayLiteral("huemark activate 1\n");
const QByteArray InstanceGuard::ActivateReply = QByteArrayLiteral("ok\n");

InstanceGuard::InstanceGuard(const QString &folder, const QString &sessionKey, QObject *parent) : QObject(parent)
{
    // Never a path relative to wherever the program was started.
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return;
    m_lockPath = QDir(folder).filePath(QStringLiteral("huemark-%1.lock").arg(sessionKey));
    m_socketPath = QDir(folder).filePath(QStringLiteral("huemark-%1.socket").arg(sessionKey));
}

InstanceGuard::~InstanceGuard()
{
    release();
}

PrivateFolder::Choice PrivateFolder::choose(const QString &runtime, const QString &temporary)
{
    Choice choice;
    if (!runtime.isEmpty()) {
        struct stat info {};
        const QByteArray path = QFile::encodeName(runtime);
        if (!QDir::isAbsolutePath(runtime)) {
            choice.problem = QStringLiteral("XDG_RUNTIME_DIR is not an absolute path");
        } else if (::stat(path.constData(), &info) != 0 && (errno != ENOENT || ::mkdir(path.constData(), 0700) != 0
                                                            || ::stat(path.constData(), &info) != 0)) {
            choice.problem = runtime + QStringLiteral(": ") + systemError(errno);
        } else if (const QString problem = privacyProblem(info); !problem.isEmpty()) {
            choice.problem = runtime + QStringLiteral(": ") + problem;
        } else {
            choice.folder = runtime;
            return choice;
        }
    } else {
        choice.problem = QStringLiteral("XDG_RUNTIME_DIR is not set");
    }

    // A folder of the program's own, where other users can make files too:
    // what is there already must be this user's own folder, not a link.
    const QString own = QDir::cleanPath(temporary) + QStringLiteral("/huemark-%1").arg(::geteuid());
    const QByteArray path = QFile::encodeName(own);
    struct stat info {};
    if (!QDir::isAbsolutePath(temporary)) {
        choice.problem += QStringLiteral(", and the temporary folder is not an absolute path");
        return choice;
    }
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        choice.problem += QStringLiteral(", and ") + own + QStringLiteral(" cannot be made: ") + systemError(errno);
        return choice;
    }
    if (::lstat(path.constData(), &info) != 0) {
        choice.problem += QStringLiteral(", and ") + own + QStringLiteral(": ") + systemError(errno);
        return choice;
    }
    // Made by this user with a looser mask, or opened since: it is ours to close.
    if (S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) && ::chmod(path.constData(), 0700) == 0)
        info.st_mode &= ~mode_t(077);
    if (const QString problem = privacyProblem(info); !problem.isEmpty()) {
        choice.problem += QStringLiteral(", and ") + own + QStringLiteral(": ") + problem;
        return choice;
    }
    choice.folder = own;
    return choice;
}

QString InstanceGuard::defaultFolder()
{
    // Not $TMPDIR when it is relative: never a folder that depends on where
    // the program was started.
    const QString temporary = qEnvironmentVariable("TMPDIR");
    const PrivateFolder::Choice choice = PrivateFolder::choose(
        qEnvironmentVariable("XDG_RUNTIME_DIR"), QDir::isAbsolutePath(temporary) ? temporary : QStringLiteral("/tmp"));
    // Without XDG_RUNTIME_DIR the program's own folder is the documented
    // place; one that is set and cannot serve is worth a line.
    if (choice.folder.isEmpty())
        qCWarning(lcApp, "no private folder for the single-copy lock (%s); this copy runs unguarded",
                  qPrintable(choice.problem));
    else if (!choice.problem.isEmpty() && qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        qCWarning(lcApp, "the runtime folder cannot be used (%s); the single-copy lock is in %s",
                  qPrintable(choice.problem), qPrintable(choice.folder));
    return choice.folder;
}

QString InstanceGuard::defaultSessionKey()
{
    // On a Wayland desktop the compositor is the session and its XWayland a
    // part of it, so a native copy and one through XWayland meet under the
    // Wayland name. It comes first also because not every way of starting
    // a program passes DISPLAY on (D-Bus activation often carries
    // WAYLAND_DISPLAY alone).
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (!display.isEmpty()) {
        // A socket named by its full path in the runtime folder is the one
        // named by its file name.
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        const QFileInfo socket(display);
        if (socket.isAbsolute() && !runtime.isEmpty() && QDir::cleanPath(socket.path()) == QDir::cleanPath(runtime))
            display = socket.fileName();
    } else {
        display = qEnvironmentVariable("DISPLAY");
        // ":0" and ":0.0" are the same session; only the screen differs.
        display.truncate(withoutScreen(display));
    }
    if (display.isEmpty())
        return QStringLiteral("nodisplay");
    for (QChar &c : display) {
        if (!isAsciiDigit(c) && !isAsciiLetter(c) && c != u'.' && c != u'_' && c != u'-')
            c = u'_';
    }
    return display;
}

InstanceGuard::Claim InstanceGuard::claim()
{
    if (m_lockPath.isEmpty())
        return Claim::Unguarded;
    m_lock = std::make_unique<QLockFile>(m_lockPath);
    // A live owner is never stale, however long it has run, and is not
    // waited for: it is the running copy. A lock that names nobody, or
    // another machine whose processes Qt cannot see (a runtime folder
    // shared, the host renamed), is debris when nobody answers behind it:
    // whoever runs here answers on the socket.
    if (takeLock(*m_lock, {std::chrono::milliseconds(0), OwnerPatience}, [this](LockHolder) { return !reachable(); })) {
        listen();
        return Claim::First;
    }
    if (m_lock->error() != QLockFile::LockFailedError) {
        qCWarning(lcApp, "cannot create %s (%s); not checking for another running copy", qPrintable(m_lockPath),
                  m_lock->error() == QLockFile::PermissionError ? "permission denied" : "the lock cannot be made");
        m_lock.reset();
        return Claim::Unguarded;
    }
    m_lock.reset();
    return Claim::AlreadyRunning;
}

bool InstanceGuard::reachable()
{
    return Caller(m_socketPath, 500).connected();
}

bool InstanceGuard::requestActivation()
{
    const QDeadlineTimer patience(ActivationPatienceMs);
    do {
        Caller caller(m_socketPath, RequestTimeoutMs);
        if (caller.connected())
            return caller.send(ActivateRequest) && caller.receive(ActivateReply.size()) == ActivateReply;
        QThread::msleep(100);
    } while (!patience.hasExpired());
    return false;
}

bool InstanceGuard::listen()
{
    const auto failed = [this](const QString &why) {
        qCWarning(lcApp, "cannot listen on %s (%s); a second copy cannot bring this one forward", qPrintable(m_socketPath),
                  qPrintable(why));
        if (m_listening >= 0)
            ::close(m_listening);
        m_listening = -1;
        return false;
    };
    const QByteArray path = QFile::encodeName(m_socketPath);
    struct sockaddr_un address {};
    if (!addressOf(m_socketPath, address))
        return failed(QStringLiteral("the path is too long for a socket"));

    // The lock is ours, so a socket file left behind belongs to nobody.
    ::unlink(path.constData());
    m_listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_listening < 0)
        return failed(systemError(errno));
    if (::bind(m_listening, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        return failed(systemError(errno));
    // The folder is private already; the socket is the user's alone too.
    ::chmod(path.constData(), 0600);
    if (::listen(m_listening, MostConnections) != 0)
        return failed(systemError(errno));
    m_spare = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    m_notifier = new QSocketNotifier(m_listening, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &InstanceGuard::acceptWaiting);
    return true;
}

void InstanceGuard::acceptWaiting()
{
    for (;;) {
        const int connection = ::accept4(m_listening, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection >= 0) {
            take(connection);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        if (errno != EMFILE && errno != ENFILE)
            return; // EAGAIN: nobody else waits
        // No descriptor for the caller. Giving up the spare one makes room
        // to accept it and hang up at once: it learns that it was turned
        // away, and the socket does not stay ready for ever.
        if (!m_shortSaid) {
            qCWarning(lcApp, "out of file descriptors; a second copy's request was turned away");
            m_shortSaid = true;
        }
        if (m_spare >= 0)
            ::close(m_spare);
        const int turnedAway = ::accept4(m_listening, nullptr, nullptr, SOCK_CLOEXEC);
        if (turnedAway >= 0)
            ::close(turnedAway);
        m_spare = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (turnedAway < 0) {
            // Not even that: look again in a moment rather than spin.
            m_notifier->setEnabled(false);
            QTimer::singleShot(100, m_notifier, [notifier = m_notifier] { notifier->setEnabled(true); });
            return;
        }
    }
}

void InstanceGuard::take(int descriptor)
{
    if (!peerIs(descriptor, m_user)) {
        ::close(descriptor);
        return;
    }
    // The oldest gives way: a caller that says nothing holds nothing up.
    while (m_served.size() >= size_t(MostConnections))
        drop(m_served.front().descriptor);

    // Nothing but the exact request, in time, gets an answer.
    Connection connection;
    connection.descriptor = descriptor;
    connection.notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
    connect(connection.notifier, &QSocketNotifier::activated, this, [this, descriptor] { readFrom(descriptor); });
    connection.deadline = new QTimer(this);
    connection.deadline->setSingleShot(true);
    connect(connection.deadline, &QTimer::timeout, this, [this, descriptor] { drop(descriptor); });
    connection.deadline->start(RequestTimeoutMs);
    m_served.push_back(connection);
}

void InstanceGuard::readFrom(int descriptor)
{
    const auto found = std::find_if(m_served.begin(), m_served.end(),
                                    [descriptor](const Connection &c) { return c.descriptor == descriptor; });
    if (found == m_served.end())
        return;
    QByteArray &received = found->received;
    // One byte more than the request: whatever follows it makes it wrong.
    char buffer[64];
    const size_t wanted = std::min(sizeof buffer, size_t(ActivateRequest.size() + 1 - received.size()));
    const ssize_t read = ::recv(descriptor, buffer, wanted, 0);
    if (read < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
        return;
    if (read <= 0) {
        drop(descriptor); // hung up, or broken
        return;
    }
    received.append(buffer, read);
    if (!ActivateRequest.startsWith(received)) {
        drop(descriptor);
        return;
    }
    if (received == ActivateRequest) {
        // A fresh connection has room for the few bytes of the reply.
        ::send(descriptor, ActivateReply.constData(), size_t(ActivateReply.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
        drop(descriptor);
        emit activationRequested();
    }
}

void InstanceGuard::drop(int descriptor)
{
    const auto found = std::find_if(m_served.begin(), m_served.end(),
                                    [descriptor](const Connection &c) { return c.descriptor == descriptor; });
    if (found == m_served.end())
        return;
    // Called from the notifier's or the timer's own signal: they go once
    // that is over.
    found->notifier->setEnabled(false);
    found->notifier->deleteLater();
    found->deadline->stop();
    found->deadline->deleteLater();
    ::close(found->descriptor);
    m_served.erase(found);
}

void InstanceGuard::release()
{
    if (m_notifier) {
        delete m_notifier;
        m_notifier = nullptr;
    }
    while (!m_served.empty())
        drop(m_served.front().descriptor);
    if (m_listening >= 0) {
        ::close(m_listening);
        m_listening = -1;
        ::unlink(QFile::encodeName(m_socketPath).constData());
    }
    if (m_spare >= 0) {
        ::close(m_spare);
        m_spare = -1;
    }
    if (m_lock) {
        m_lock->unlock();
        m_lock.reset();
    }
}

} // namespace huemark
