#include "app/instance_guard.h"

#include "app/logging.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>


namespace huemark {

namespace {

constexpr int RequestTimeoutMs = 2000;
// Between making its lock file and writing its name into it.
constexpr int OwnerPatienceMs = 200;
// A copy that has just taken the lock starts listening a moment later.
constexpr int ActivationPatienceMs = 3000;

bool peerIs(const QLocalSocket &socket, uid_t user)
{
    struct ucred peer {};
    socklen_t length = sizeof peer;
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0)
        return false;
    return peer.uid == user;
}

} // namespace

const QByteArray InstanceGuard::ActivateRequest = QByteArrayLiteral("huemark activate 1\n");
const QByteArray InstanceGuard::ActivateReply = QByteArrayLiteral("ok\n");

InstanceGuard::InstanceGuard(const QString &folder, const QString &sessionKey, QObject *parent)
    : QObject(parent),
      m_lockPath(QDir(folder).filePath(QStringLiteral("huemark-%1.lock").arg(sessionKey))),
      m_socketPath(QDir(folder).filePath(QStringLiteral("huemark-%1.socket").arg(sessionKey)))
{
}

InstanceGuard::~InstanceGuard()
{
    release();
}

QString InstanceGuard::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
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
        static const QRegularExpression screenSuffix(QStringLiteral("(:\\d+)\\.\\d+$"));
        display.replace(screenSuffix, QStringLiteral("\\1"));
    }
    if (display.isEmpty())
        return QStringLiteral("nodisplay");
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    return display.replace(unsafe, QStringLiteral("_"));
}

InstanceGuard::Claim InstanceGuard::claim()
{
    m_lock = std::make_unique<QLockFile>(m_lockPath);
    // A live owner is never stale, however long it has run; a dead one is
    // recognised by its process id at once.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        listen();
        return Claim::First;
    }

    if (m_lock->error() != QLockFile::LockFailedError) {
        qCWarning(lcApp, "cannot create %s; not checking for another running copy", qPrintable(m_lockPath));
        m_lock.reset();
        return Claim::Unguarded;
    }

    // Qt never judges a lock it cannot read as stale. A copy that has just
    // made its lock writes its name in at once: given that moment, a lock
    // that still names nobody, with nobody answering behind it, is debris.
    const auto namesAnOwner = [this] {
        qint64 pid = 0;
        QString host, application;
        return m_lock->getLockInfo(&pid, &host, &application);
    };
    if (!namesAnOwner()) {
        if (m_lock->tryLock(OwnerPatienceMs)) {
            listen();
            return Claim::First;
        }
        if (!namesAnOwner() && !reachable()) {
            m_lock->removeStaleLockFile();
            if (m_lock->tryLock(0)) {
                listen();
                return Claim::First;
            }
        }
    }
    m_lock.reset();
    return Claim::AlreadyRunning;
}

bool InstanceGuard::reachable()
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    const bool connected = socket.waitForConnected(500);
    socket.abort();
    return connected;
}

bool InstanceGuard::requestActivation()
{
    const QDeadlineTimer patience(ActivationPatienceMs);
    do {
        QLocalSocket socket;
        socket.connectToServer(m_socketPath);
        if (socket.waitForConnected(RequestTimeoutMs)) {
            socket.write(ActivateRequest);
            if (!socket.waitForBytesWritten(RequestTimeoutMs))
                return false;
            QByteArray reply;
            while (reply.size() < ActivateReply.size() && socket.waitForReadyRead(RequestTimeoutMs))
                reply += socket.readAll();
            return reply == ActivateReply;
        }
        QThread::msleep(100);
    } while (!patience.hasExpired());
    return false;
}

bool InstanceGuard::listen()
{
    // The lock is ours, so a socket file left behind belongs to nobody.
    QLocalServer::removeServer(m_socketPath);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection())
            serve(socket);
    });
    if (!m_server->listen(m_socketPath)) {
        qCWarning(lcApp, "cannot listen on %s (%s); a second copy cannot bring this one forward",
                  qPrintable(m_socketPath), qPrintable(m_server->errorString()));
        return false;
    }
    return true;
}

void InstanceGuard::serve(QLocalSocket *socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!peerIs(*socket, m_user)) {
        socket->abort();
        return;
    }

    // Nothing but the exact request, in time, gets an answer.
    auto *deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, socket, &QLocalSocket::abort);
    deadline->start(RequestTimeoutMs);

    auto received = std::make_shared<QByteArray>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, received] {
        *received += socket->read(ActivateRequest.size() + 1 - received->size());
        if (!ActivateRequest.startsWith(*received)) {
            socket->abort();
            return;
        }
        if (*received == ActivateRequest) {
            socket->write(ActivateReply);
            socket->disconnectFromServer();
            emit activationRequested();
        }
    });
}

void InstanceGuard::release()
{
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    if (m_lock) {
        m_lock->unlock();
        m_lock.reset();
    }
}

} // namespace huemark
