#include "app/settings_store.h"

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

void warn(const QString &message)
{
    std::fprintf(stderr, "huemark: %s\n", qPrintable(message));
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

// Names for the new file on its way in. Each name is used once, so that
// QSettings, which caches every file it has read by name, parses the bytes
// on disk when the new file is read back.
QString stagingName(const QString &file, const char *stage)
{
    static int serial = 0;
    return QStringLiteral("%1.%2-%3-%4").arg(file, QLatin1String(stage)).arg(QCoreApplication::applicationPid()).arg(++serial);
}

void removeLeftoverStaging(const QString &file)
{
    const QFileInfo info(file);
    QDir folder = info.absoluteDir();
    for (const QString &name : folder.entryList({info.fileName() + QStringLiteral(".saving-*"),
                                                 info.fileName() + QStringLiteral(".checking-*")},
                                                QDir::Files | QDir::Hidden))
        folder.remove(name);
}

// QLockFile waits for a lock it cannot read until the lock is old. Only this
// program writes the file, so a lock without an owner in it is debris.
void removeUnreadableLock(const QString &lockPath)
{
    if (!QFileInfo::exists(lockPath))
        return;
    QLockFile lock(lockPath);
    qint64 pid = 0;
    QString host, application;
    if (!lock.getLockInfo(&pid, &host, &application))
        QFile::remove(lockPath);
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

QString QtSettingsStore::fileName(const QString &application)
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, application, application).fileName();
}

QtSettingsStore::Values &QtSettingsStore::stored(const QString &application)
{
    auto found = m_stored.find(application);
    if (found != m_stored.end())
        return found->second;

    Values &values = m_stored[application];
    const QString file = fileName(application);
    if (QFileInfo::exists(file) && readAll(file, values) != QSettings::NoError)
        warn(QStringLiteral("cannot read all settings from %1; using defaults where needed").arg(file));
    return values;
}

QString QtSettingsStore::get(const QString &application, const QString &section, const QString &key,
                             const QString &fallback)
{
    const QVariant value = stored(application).value(settingsKey(section, key));
    // Hand-edited files can hold lists, byte arrays and other types where a
    // text belongs: those count as missing.
    if (value.metaType().id() != QMetaType::QString)
        return fallback;
    return value.toString();
}

void QtSettingsStore::save(const QString &application, const QString &section, const QString &key,
                           const QString &text)
{
    m_pending[application].insert(settingsKey(section, key), text);
}

bool QtSettingsStore::commit()
{
    bool allWritten = true;
    for (const auto &[application, changes] : m_pending)
        allWritten = commitApplication(application, changes) && allWritten;
    m_pending.clear();
    return allWritten;
}

bool QtSettingsStore::commitApplication(const QString &application, const QMap<QString, QString> &changes)
{
    const QString file = fileName(application);
    const QFileInfo info(file);
    const auto failed = [&](const QString &why) {
        warn(QStringLiteral("cannot save settings to %1 (%2); the stored settings are unchanged").arg(file, why));
        return false;
    };
    // What could not be read would be lost in the new file; leave it be.
    if (info.exists() && (!info.isFile() || !info.isReadable()))
        return failed(QStringLiteral("it is not a readable file"));
    if (!QDir().mkpath(info.absolutePath()))
        return failed(QStringLiteral("no folder for it"));

    // Copies of the program in other display sessions share the file.
    const QString lockPath = file + QStringLiteral(".lock");
    removeUnreadableLock(lockPath);
    QLockFile lock(lockPath);
    lock.setStaleLockTime(0);
    if (!lock.tryLock(LockPatienceMs))
        return failed(QStringLiteral("it is locked"));
    removeLeftoverStaging(file);

    Values whole = stored(application);
    for (auto it = changes.begin(); it != changes.end(); ++it)
        whole.insert(it.key(), it.value());

    const QString saving = stagingName(file, "saving");
    {
        QSettings out(saving, QSettings::IniFormat);
        for (auto it = whole.begin(); it != whole.end(); ++it)
            out.setValue(it.key(), it.value());
        out.sync();
        if (out.status() != QSettings::NoError) {
            QFile::remove(saving);
            return failed(QStringLiteral("writing failed"));
        }
    }

    const QString checking = stagingName(file, "checking");
    Values readBack;
    if (!QFile::rename(saving, checking) || readAll(checking, readBack) != QSettings::NoError
        || !sameValues(whole, readBack)) {
        QFile::remove(saving);
        QFile::remove(checking);
        return failed(QStringLiteral("the new file did not read back whole; is the disk full?"));
    }
    if (std::rename(QFile::encodeName(checking).constData(), QFile::encodeName(file).constData()) != 0) {
        QFile::remove(checking);
        return failed(QStringLiteral("it could not be replaced"));
    }
    m_stored[application] = whole;
    return true;
}

} // namespace huemark
