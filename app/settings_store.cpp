#include "app/settings_store.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>

#include <sys/stat.h>

#include <cstdio>
#include <optional>

namespace huemark {

namespace {

QString settingsKey(const QString &section, const QString &key)
{
    return section + u'/' + key;
}

struct FileIdentity
{
    dev_t device;
    ino_t inode;
    bool operator==(const FileIdentity &) const = default;
};

std::optional<FileIdentity> identityOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileIdentity{st.st_dev, st.st_ino};
}

void warn(const QString &message)
{
    std::fprintf(stderr, "huemark: %s\n", qPrintable(message));
}

// QSettings takes <file>.lock while it writes and waits for a lock it cannot
// read until the lock is half a minute old. Only this program writes the
// file, so a lock without an owner in it is debris, not a writer.
void removeUnreadableLock(const QString &settingsFile)
{
    const QString lockPath = settingsFile + QStringLiteral(".lock");
    if (!QFileInfo::exists(lockPath))
        return;
    QLockFile lock(lockPath);
    qint64 pid = 0;
    QString host, application;
    if (!lock.getLockInfo(&pid, &host, &application))
        QFile::remove(lockPath);
}

std::unique_ptr<QSettings> openSettings(const QString &application)
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       application, application);
}

} // namespace

QtSettingsStore::QtSettingsStore() = default;
QtSettingsStore::~QtSettingsStore() = default;

QString QtSettingsStore::fileName(const QString &application)
{
    return openSettings(application)->fileName();
}

QSettings &QtSettingsStore::reader(const QString &application)
{
    auto &settings = m_readers[application];
    if (!settings)
        settings = openSettings(application);
    return *settings;
}

QString QtSettingsStore::get(const QString &application, const QString &section, const QString &key,
                             const QString &fallback)
{
    QSettings &settings = reader(application);
    const QVariant value = settings.value(settingsKey(section, key));
    if (settings.status() != QSettings::NoError && !m_warnedUnreadable[application]) {
        m_warnedUnreadable[application] = true;
        warn(QStringLiteral("cannot read all settings from %1; using defaults where needed")
                 .arg(settings.fileName()));
    }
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
    for (const auto &[application, values] : m_pending)
        allWritten = commitApplication(application, values) && allWritten;
    m_pending.clear();
    return allWritten;
}

bool QtSettingsStore::commitApplication(const QString &application, const QMap<QString, QString> &values)
{
    // A fresh QSettings for every batch: its status() keeps the first error
    // it ever met, so an old object could not tell this write's fate.
    const auto settings = openSettings(application);
    const QString file = settings->fileName();
    removeUnreadableLock(file);
    const auto before = identityOf(file);

    for (auto it = values.begin(); it != values.end(); ++it)
        settings->setValue(it.key(), it.value());
    settings->sync();

    // QSettings writes a new file and renames it over the old one, so a
    // batch that landed leaves a different file behind. That also covers a
    // damaged file, whose read error would hide a failed write in status().
    const auto after = identityOf(file);
    const bool written = settings->status() != QSettings::AccessError && after && after != before;
    if (!written)
        warn(QStringLiteral("cannot save settings to %1; the stored settings are unchanged").arg(file));
    return written;
}

} // namespace huemark
