#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

#include <sys/types.h>
#include <unistd.h>

class QSocketNotifier;
class QTimer;

namespace huemark {

// One running copy of the program per user and display session. A lock file
// says who runs; a local socket in the user's private runtime folder lets a
// second copy ask the running one to come to the front. The running copy
// keeps a few connections at a time, the oldest giving way to a newer, and
// keeps listening when the process has no file descriptor to spare.
class InstanceGuard final : public QObject
{
    Q_OBJECT
public:
    enum class Claim {
        First,          // this copy runs; the lock is ours
        AlreadyRunning, // another copy holds the lock
        Unguarded,      // no lock could be made at all; this copy runs unguarded
    };

    // folder: private to the user (mode 0700); sessionKey tells display
    // sessions apart. Without a folder (empty, or not absolute) this copy
    // runs unguarded.
    InstanceGuard(const QString &folder, const QString &sessionKey, QObject *parent = nullptr);
    ~InstanceGuard() override;

    Claim claim();
    // The user whose copies this one answers: its own. A test stands in
    // for another user so, as only root could be one.
    void answerOnly(uid_t user) { m_user = user; }
    // From a second copy: true when the running copy took the request.
    bool requestActivation();
    void release();

    QString lockPath() const { return m_lockPath; }
    QString socketPath() const { return m_socketPath; }

    // The request a running copy acts on, and nothing else.
    static const QByteArray ActivateRequest;
    static const QByteArray ActivateReply;

    // Connections served at once.
    static constexpr int MostConnections = 8;
    // The connections the running copy holds open now.
    int openConnections() const { return int(m_served.size()); }

    // The user's runtime folder when it is usable: absolute, a folder of
    // this user's that nobody else can enter (made so when it is missing).
    // Else a folder of the program's own in the temporary folder,
    // huemark-UID, made 0700 and checked to be this user's and no link.
    // Empty, with a line on standard error, when there is neither.
    static QString defaultFolder();
    static QString defaultSessionKey();

signals:
    void activationRequested();

private:
    // One caller on the socket, served until it has said its request, said
    // something else or its time is up.
    struct Connection
    {
        int descriptor = -1;
        QSocketNotifier *notifier = nullptr;
        QTimer *deadline = nullptr;
        QByteArray received;
    };

    bool listen();
    void acceptWaiting();
    void take(int descriptor);
    void readFrom(int descriptor);
    void drop(int descriptor);
    bool reachable();

    QString m_lockPath;
    QString m_socketPath;
    std::unique_ptr<QLockFile> m_lock;
    int m_listening = -1;
    // Kept open to be given up when the process has no descriptor left:
    // then a caller can still be accepted and hung up on, rather than stay
    // waiting with the socket ready for ever.
    int m_spare = -1;
    QSocketNotifier *m_notifier = nullptr;
    // The oldest first.
    std::vector<Connection> m_served;
    bool m_shortSaid = false;
    uid_t m_user = ::geteuid();
};

// Where the guard keeps its lock and socket.
namespace PrivateFolder {
struct Choice
{
    QString folder;  // empty when there is none
    QString problem; // why the runtime folder, or any, could not serve
};
// runtime: the value of XDG_RUNTIME_DIR; temporary: where the program's own
// folder goes without it.
Choice choose(const QString &runtime, const QString &temporary);
} // namespace PrivateFolder

} // namespace huemark
