#include "app/settings_store.h"

#include "app/logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>

#include <cstdio>

namespace huemark {

namespace {

constexpr int LockPatienceMs = 3000;

QString settingsKey(const QString &section, const QString &key)
{
    return section + u'/' + key;
}

// Every value of the file under the key QSettings writes it back with.
// Damaged lines can parse into keys with stray slashes or into values of
// no type: the former are tidied as QSettings would, the latter hold
// nothing and are dropped.
QSettings::Status readAll(const QString &path, QMap<QString, QVariant> &values)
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

// Whether the lock file names its owner. A copy that takes the lock writes
// its name into the file right after making it.
bool namesAnOwner(const QLockFile &lock)
{
    qint64 pid = 0;
    QString host, application;
    return lock.getLockInfo(&pid, &host, &application);
}

bool sameValues(const QMap<QString, QVariant> &written, const QMap<QString, QVariant> &readBack)
{
    if (written.keys() != readBack.keys())
        return false;
    for (auto it = written.begin(); it != written.end(); ++it) {
        const QVariant &back = readBack[it.key()];
        if (back.metaType() != it.value().metaType() || back != it.value())
            return false;
    }
    return true;
}

} // namespace

QtSettingsStore::QtSettingsStore(const QString &application) : m_file(fileName(application)) {}

QString QtSettingsStore::fileName(const QString &application)
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, application, application).fileName();
}

QtSettingsStore::Values &QtSettingsStore::values()
{
    if (!m_read) {
        m_read = true;
        m_damageSaid = QFileInfo::exists(m_file) && readAll(m_file, m_values) != QSettings::NoError;
        if (m_damageSaid)
            qCWarning(lcApp, "cannot read all settings from %s; using defaults where needed", qPrintable(m_file));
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
    const QFileInfo info(m_file);
    // Kept for the next commit, which tries again.
    const auto failed = [&](const char *why) {
        qCWarning(lcApp, "cannot save settings to %s (%s); the stored settings are unchanged", qPrintable(m_file),
                  why);
        return false;
    };
    // What could not be read would be lost in the new file; leave it be.
    if (info.exists() && (!info.isFile() || !info.isReadable()))
        return failed("it is not a readable file");
    if (!QDir().mkpath(info.absolutePath()))
        return failed("no folder for it");

    // Copies in other display sessions save to the same file.
    QLockFile lock(m_file + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(LockPatienceMs)) {
        // Qt never takes a lock it cannot read for stale, and only this
        // program makes this one: one that still names nobody after all that
        // wait (not just the moment between its making and its writing) was
        // left by a crash or a hand.
        if (lock.error() != QLockFile::LockFailedError || namesAnOwner(lock))
            return failed("it is locked");
        lock.removeStaleLockFile();
        if (!lock.tryLock(0))
            return failed("it is locked");
    }
    removeLeftoverStaging(m_file);

    // The file as it is now, with what other copies saved since this one
    // read it; only this copy's own changes go on top.
    Values whole;
    if (info.exists()) {
        const QString reading = stagingName(m_file, "reading");
        const bool copied = QFile::copy(m_file, reading);
        const QSettings::Status status = copied ? readAll(reading, whole) : QSettings::AccessError;
        QFile::remove(reading);
        if (status == QSettings::AccessError)
            return failed("it could not be read again");
        // Said once for each damage: the file read at the start may be the
        // same one.
        if (status == QSettings::FormatError && !m_damageSaid)
            qCWarning(lcApp, "%s is damaged; keeping what can be read of it", qPrintable(m_file));
    }
    for (const QString &key : std::as_const(m_unsaved))
        whole.insert(key, m_values.value(key));

    const QString saving = stagingName(m_file, "saving");
    {
        QSettings out(saving, QSettings::IniFormat);
        for (auto it = whole.begin(); it != whole.end(); ++it)
            out.setValue(it.key(), it.value());
        out.sync();
        if (out.status() != QSettings::NoError) {
            QFile::remove(saving);
            return failed("writing failed");
        }
    }

    const QString checking = stagingName(m_file, "checking");
    Values readBack;
    if (!QFile::rename(saving, checking) || readAll(checking, readBack) != QSettings::NoError
        || !sameValues(whole, readBack)) {
        QFile::remove(saving);
        QFile::remove(checking);
        return failed("the new file did not read back whole; is the disk full?");
    }
    if (std::rename(QFile::encodeName(checking).constData(), QFile::encodeName(m_file).constData()) != 0) {
        QFile::remove(checking);
        return failed("it could not be replaced");
    }
    m_unsaved.clear();
    m_damageSaid = false;
    return true;
}

} // namespace huemark
