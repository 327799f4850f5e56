#include "settings/settings_store.h"

#include "platform/lock_file.h"
#include "platform/logging.h"
#include "platform/system_errors.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace huemark {

namespace {

// A save holds the lock for milliseconds.
constexpr std::chrono::milliseconds LockPatience{3000};
// One that names another machine (a home folder shared between machines)
// cannot be asked whether its owner lives; this old, it is debris.
constexpr qint64 ForeignLockStaleMs = 30000;

using Values = QMap<QString, QVariant>;

QString settingsKey(const QString &section, const QString &key)
{
    return section + u'/' + key;
}

// Every value QSettings reads from an INI file, under the key it writes it
// back with. Damaged lines can parse into keys with stray slashes or into
// values of no type: the former are tidied as QSettings would, the latter
// hold nothing and are dropped.
QSettings::Status readAll(const QString &path, Values &values)
{
    const QSettings settings(path, QSettings::IniFormat);
    for (const QString &key : settings.allKeys()) {
        const QVariant value = settings.value(key);
        const QString tidy = key.split(u'/', Qt::SkipEmptyParts).join(u'/');
        if (value.isValid() && !tidy.isEmpty())
            values.insert(tidy, value);
    }
    return settings.status();
}

// What the store's file holds, read without ever blocking.
struct Snapshot
{
    enum class Kind { Missing, Read, NotRegular, TooLarge, Unreadable };
    Kind kind = Kind::Missing;
    QByteArray bytes;
    int error = 0; // for Unreadable
    mode_t mode = 0;
    qint64 size = 0;
};

// A pipe or a device where the file belongs opens at once (non-blocking)
// and is refused for what it is before anything reads from it.
Snapshot readSnapshot(const QString &path)
{
    Snapshot snapshot;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        snapshot.error = errno;
        snapshot.kind = errno == ENOENT ? Snapshot::Kind::Missing
                      : errno == ENXIO  ? Snapshot::Kind::NotRegular // a socket
                                        : Snapshot::Kind::Unreadable;
        return snapshot;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        snapshot.error = errno;
        snapshot.kind = Snapshot::Kind::Unreadable;
    } else if (!S_ISREG(info.st_mode)) {
        snapshot.kind = Snapshot::Kind::NotRegular;
    } else {
        snapshot.mode = info.st_mode & 07777;
        snapshot.size = info.st_size;
        snapshot.kind = Snapshot::Kind::Read;
        // One byte past the limit tells a file that grew while it was read.
        char buffer[8192];
        while (snapshot.kind == Snapshot::Kind::Read) {
            if (snapshot.size > QtSettingsStore::LargestFile || snapshot.bytes.size() > QtSettingsStore::LargestFile) {
                snapshot.kind = Snapshot::Kind::TooLarge;
                snapshot.size = std::max<qint64>(snapshot.size, snapshot.bytes.size());
                break;
            }
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got == 0)
                break;
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                snapshot.error = errno;
                snapshot.kind = Snapshot::Kind::Unreadable;
                break;
            }
            snapshot.bytes.append(buffer, got);
        }
    }
    ::close(fd);
    return snapshot;
}

// QSettings parses files, not bytes: the bytes read go through a file in
// memory, so that QSettings never opens the store itself and nothing is
// left anywhere when the program is killed. QSettings keeps what it parsed
// by the file's name and parses it again only when its size or time
// differs; the name of a descriptor comes back, so each file gets a time
// of its own.
QSettings::Status parse(const QByteArray &bytes, Values &values)
{
    static qint64 serial = 0;
    const int fd = ::memfd_create("huemark-settings", MFD_CLOEXEC);
    if (fd < 0)
        return QSettings::AccessError;
    const struct timespec times[2] = {{0, UTIME_OMIT}, {time_t(++serial), 0}};
    QSettings::Status status = QSettings::AccessError;
    if (::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size() && ::futimens(fd, times) == 0)
        status = readAll(QStringLiteral("/proc/self/fd/%1").arg(fd), values);
    ::close(fd);
    return status;
}

// The file a save replaces: the store itself, or what its links lead to.
// A loop of links is left to the reading, which says so.
QString targetOf(const QString &file)
{
    QString path = file;
    for (int hop = 0; hop < 40; ++hop) {
        const QFileInfo info(path);
        if (!info.isSymLink())
            return path;
        path = info.symLinkTarget();
    }
    return file;
}

const char *const Stages[] = {"reading", "saving", "checking"};

// Names for the files of one commit. Each name is used once, so that
// QSettings, which caches every file it has read by name, parses the bytes
// on disk. (Plain concatenation: the path may hold a "%1" of its own.)
QString stagingName(const QString &file, const char *stage)
{
    static int serial = 0;
    return file + u'.' + QLatin1String(stage) + u'-' + QString::number(QCoreApplication::applicationPid()) + u'-'
           + QString::number(++serial);
}

// Left over when a commit was interrupted; the lock is ours, so nobody is
// using them.
void removeLeftoverStaging(const QString &file)
{
    const QFileInfo info(file);
    QDir folder = info.absoluteDir();
    QStringList patterns;
    for (const char *stage : Stages)
        patterns.append(info.fileName() + u'.' + QLatin1String(stage) + QStringLiteral("-*"));
    for (const QString &name : folder.entryList(patterns, QDir::Files | QDir::Hidden))
        folder.remove(name);
}

// A lock that names nobody after all the patience is debris; one of another
// machine is judged by its age.
bool takeStoreLock(QLockFile &lock, const QString &path)
{
    return takeLock(lock, {LockPatience, LockPatience}, [&](LockHolder holder) {
        if (holder == LockHolder::Nobody)
            return true;
        const QDateTime made = QFileInfo(path).lastModified();
        return made.isValid() && qAbs(made.msecsTo(QDateTime::currentDateTime())) > ForeignLockStaleMs;
    });
}

QString lockProblem(const QLockFile &lock)
{
    switch (lock.error()) {
    case QLockFile::LockFailedError: {
        qint64 pid = 0;
        QString host, application;
        if (lock.getLockInfo(&pid, &host, &application))
            return QStringLiteral("another copy of Huemark is saving it (process %1 on %2)").arg(pid).arg(host);
        return QStringLiteral("another copy of Huemark is saving it");
    }
    case QLockFile::PermissionError:
        return QStringLiteral("permission denied");
    default:
        return QStringLiteral("its lock file cannot be made");
    }
}

// Why a folder cannot be made: the first part of its path that exists is
// no folder, or cannot be written.
QString folderProblem(const QString &folder)
{
    QFileInfo at(folder);
    while (!at.exists() && !at.isSymLink() && at.absoluteFilePath() != QDir::rootPath())
        at = QFileInfo(at.absolutePath());
    if (!at.isDir())
        return at.absoluteFilePath() + QStringLiteral(" is not a folder");
    if (!at.isWritable())
        return QStringLiteral("permission denied");
    return QStringLiteral("its folder cannot be made");
}

bool diskIsFull(const QString &file)
{
    struct statvfs space {};
    return ::statvfs(QFile::encodeName(QFileInfo(file).absolutePath()).constData(), &space) == 0 && space.f_bavail == 0;
}

// Why a new file could not be written, or did not read back whole: a full
// disk when the file system says so, else nothing more is known.
QString writeProblem(const QString &file, const char *otherwise)
{
    return diskIsFull(file) ? QStringLiteral("no space left on device") : QString::fromLatin1(otherwise);
}

QByteArray streamed(const QVariant &value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << value;
    return bytes;
}

// The same type and the same bits: a NaN is the NaN it was.
bool sameValue(const QVariant &written, const QVariant &readBack)
{
    return written.metaType() == readBack.metaType() && streamed(written) == streamed(readBack);
}

} // namespace

QtSettingsStore::QtSettingsStore(const QString &application) : m_file(fileName(application)) {}

QString QtSettingsStore::fileName(const QString &application)
{
    // Where QSettings' native form keeps the user's settings of that
    // application, worked out without QSettings, which would read the
    // file as it named it.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' + application + u'/' + application
         + QStringLiteral(".conf");
}

QtSettingsStore::Values &QtSettingsStore::values()
{
    if (m_read)
        return m_values;
    m_read = true;
    const Snapshot snapshot = readSnapshot(m_file);
    const QByteArray file = m_file.toLocal8Bit();
    switch (snapshot.kind) {
    case Snapshot::Kind::Missing:
        break;
    case Snapshot::Kind::Read:
        m_damageSaid = parse(snapshot.bytes, m_values) != QSettings::NoError;
        if (m_damageSaid)
            qCWarning(lcApp, "cannot read all settings from %s; using defaults where needed", file.constData());
        break;
    case Snapshot::Kind::NotRegular:
        qCWarning(lcApp, "cannot read settings from %s (it is not a regular file); using defaults", file.constData());
        break;
    case Snapshot::Kind::Unreadable:
        qCWarning(lcApp, "cannot read settings from %s (%s); using defaults", file.constData(),
                  qPrintable(systemError(snapshot.error)));
        break;
    case Snapshot::Kind::TooLarge:
        qCWarning(lcApp, "%s is too large (%lld bytes) to be Huemark's settings; using defaults, and the next save keeps "
                         "it aside as %s.damaged",
                  file.constData(), qlonglong(snapshot.size), file.constData());
        break;
    }
    return m_values;
}

QString QtSettingsStore::get(const QString &section, const QString &key, const QString &fallback)
{
    const QVariant value = values().value(settingsKey(section, key));
    // Hand-edited files can hold lists, byte arrays and other types where a
    // text belongs: those count as missing.
    if (value.metaType().id() != QMetaType::QString)
        return fallback;
    return value.toString();
}

void QtSettingsStore::save(const QString &section, const QString &key, const QString &text)
{
    const QString at = settingsKey(section, key);
    values().insert(at, text);
    m_unsaved.insert(at);
}

bool QtSettingsStore::commit()
{
    if (m_unsaved.isEmpty())
        return true;
    // Kept for the next commit, which tries again.
    const auto failed = [&](const QString &why) {
        qCWarning(lcApp, "cannot save settings to %s (%s); the stored settings are unchanged", qPrintable(m_file),
                  qPrintable(why));
        return false;
    };
    const QString folder = QFileInfo(m_file).absolutePath();
    if (!QDir().mkpath(folder))
        return failed(folderProblem(folder));
    // Saved through a link to what it leads to, so the link stays a link.
    const QString target = targetOf(m_file);

    // Copies in other display sessions save to the same file.
    const QString lockPath = m_file + QStringLiteral(".lock");
    QLockFile lock(lockPath);
    if (!takeStoreLock(lock, lockPath))
        return failed(lockProblem(lock));
    removeLeftoverStaging(m_file);
    if (target != m_file)
        removeLeftoverStaging(target);

    // The file as it is now, with what other copies saved since this one
    // read it; only this copy's own changes go on top. What could not be
    // read would be lost in the new file: it is left be.
    Values whole;
    Snapshot current = readSnapshot(target);
    switch (current.kind) {
    case Snapshot::Kind::Missing:
        break;
    case Snapshot::Kind::NotRegular:
        return failed(QStringLiteral("it is not a regular file"));
    case Snapshot::Kind::Unreadable:
        return failed(systemError(current.error));
    case Snapshot::Kind::TooLarge: {
        const QString aside = target + QStringLiteral(".damaged");
        if (std::rename(QFile::encodeName(target).constData(), QFile::encodeName(aside).constData()) != 0)
            return failed(QStringLiteral("it is too large to be read and cannot be kept aside: ") + systemError(errno));
        qCWarning(lcApp, "%s was too large to be Huemark's settings; kept it aside as %s", qPrintable(target),
                  qPrintable(aside));
        break;
    }
    case Snapshot::Kind::Read: {
        if (::access(QFile::encodeName(target).constData(), W_OK) != 0)
            return failed(errno == EACCES ? QStringLiteral("permission denied: the file is read-only") : systemError(errno));
        const QSettings::Status status = parse(current.bytes, whole);
        if (status == QSettings::AccessError)
            return failed(QStringLiteral("it could not be read again"));
        // Said once for each damage: the file read at the start may be the
        // same one.
        if (status == QSettings::FormatError && !m_damageSaid)
            qCWarning(lcApp, "%s is damaged; keeping what can be read of it", qPrintable(m_file));
        break;
    }
    }
    for (const QString &key : std::as_const(m_unsaved))
        whole.insert(key, m_values.value(key));

    // Written, then read back: this copy's values must come back exactly.
    // Others that QSettings does not write as it read them are dropped, and
    // the file written once more without them.
    QStringList dropped;
    QString checking;
    for (int attempt = 0;; ++attempt) {
        const QString saving = stagingName(target, "saving");
        {
            QSettings out(saving, QSettings::IniFormat);
            for (auto it = whole.begin(); it != whole.end(); ++it)
                out.setValue(it.key(), it.value());
            out.sync();
            if (out.status() != QSettings::NoError) {
                QFile::remove(saving);
                return failed(writeProblem(target, "writing failed"));
            }
        }
        if (current.mode != 0)
            ::chmod(QFile::encodeName(saving).constData(), current.mode);

        checking = stagingName(target, "checking");
        Values readBack;
        if (!QFile::rename(saving, checking) || readAll(checking, readBack) != QSettings::NoError) {
            QFile::remove(saving);
            QFile::remove(checking);
            return failed(writeProblem(target, "the new file did not read back whole"));
        }
        QStringList lost;
        for (auto it = whole.begin(); it != whole.end(); ++it) {
            if (readBack.contains(it.key()) && sameValue(it.value(), readBack.value(it.key())))
                continue;
            if (m_unsaved.contains(it.key()) || attempt > 0) {
                QFile::remove(checking);
                return failed(writeProblem(target, "the new file did not read back whole"));
            }
            lost.append(it.key());
        }
        if (lost.isEmpty())
            break;
        QFile::remove(checking);
        for (const QString &key : std::as_const(lost))
            whole.remove(key);
        dropped += lost;
    }
    if (std::rename(QFile::encodeName(checking).constData(), QFile::encodeName(target).constData()) != 0) {
        const int error = errno;
        QFile::remove(checking);
        return failed(QStringLiteral("it could not be replaced: ") + systemError(error));
    }
    if (!dropped.isEmpty() && !m_droppedSaid) {
        qCWarning(lcApp, "%s held values that cannot be stored as they were; they are no longer kept: %s", qPrintable(m_file),
                  qPrintable(oneLine(dropped.join(QStringLiteral(", ")))));
        m_droppedSaid = true;
    }
    m_unsaved.clear();
    m_damageSaid = false;
    return true;
}

} // namespace huemark
