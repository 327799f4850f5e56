#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QVariant>

namespace huemark {

// The per-user store of text values of one application, addressed by
// section and key. Values gathered with save() reach the disk together at
// commit(), so a batch is either stored whole or not at all.
class SettingsStore
{
public:
    virtual ~SettingsStore() = default;

    // The stored text, or fallback when there is none or it is not a text.
    virtual QString get(const QString &section, const QString &key, const QString &fallback) = 0;
    virtual void save(const QString &section, const QString &key, const QString &text) = 0;
    // Returns false, and says why on standard error, when the batch could
    // not be written; what was stored before stays as it was.
    virtual bool commit() = 0;
};

// The store in QSettings' native form: on Linux the file
// $XDG_CONFIG_HOME/<application>/<application>.conf.
//
// QSettings formats and parses the file. The store reads it once and goes
// on reading what it read and what it saved itself. Copies of the program
// in other display sessions share the file: each commit reads the file
// again under a lock and changes only the keys this copy saved since its
// last commit, so no copy undoes another's values. The file is replaced
// only with a new one that has been read back: QSettings reports success
// for a file it could write only in part (a full disk), and would put that
// in place of a good one. What this copy saved must come back exactly;
// another value that QSettings cannot write as it read it (a hand's work)
// is dropped from the new file, and that is said once.
//
// The file is outside input. It is read without ever blocking: anything but
// a regular file (or a link to one) is read as unreadable. One far larger
// than any store of this program is not parsed; a save keeps it aside
// (Huemark.conf.damaged) before writing a new one. A store that is a link
// is saved through the link, and a save keeps the file's mode; a file the
// user cannot write stays as it is.
class QtSettingsStore final : public SettingsStore
{
public:
    explicit QtSettingsStore(const QString &application);

    QString get(const QString &section, const QString &key, const QString &fallback) override;
    void save(const QString &section, const QString &key, const QString &text) override;
    bool commit() override;

    static QString fileName(const QString &application);
    // Past this a file is no store of this program's (it holds a few
    // hundred bytes).
    static constexpr qint64 LargestFile = 64 * 1024;

private:
    using Values = QMap<QString, QVariant>;

    Values &values();

    QString m_file;
    bool m_read = false;
    Values m_values;
    // Saved by this copy and not yet on disk.
    QSet<QString> m_unsaved;
    // The file on disk is damaged, and that has been said.
    bool m_damageSaid = false;
    // Values that could not be kept have been dropped, and that was said.
    bool m_droppedSaid = false;
};

} // namespace huemark
