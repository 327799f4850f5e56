#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

#include <sys/types.h>
#include <unistd.h>

class QLocalServer;
class QLocalSocket;

namespace huemark {

// One running copy of the program per user and display session. A lock file
// says who runs; a local socket in the user's private runtime folder lets a
// second copy ask the running one to come to the front.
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
    // sessions apart.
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

    // The user's runtime folder and this display session, for the default guard.
    static QString defaultFolder();
    static QString defaultSessionKey();

signals:
    void activationRequested();

private:
    bool listen();
    void serve(QLocalSocket *socket);
    bool reachable();

    QString m_lockPath;
    QString m_socketPath;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    uid_t m_user = ::geteuid();
};

} // namespace huemark
