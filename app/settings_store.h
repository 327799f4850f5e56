#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

#include <map>

namespace huemark {

// The per-user store of text values, addressed by application, section and
// key. Values gathered with save() reach the disk together at commit(), so a
// batch is either stored whole or not at all.
class SettingsStore
{
public:
    virtual ~SettingsStore() = default;

    // The stored text, or fallback when there is none or it is not a text.
    virtual QString get(const QString &application, const QString &section, const QString &key,
                        const QString &fallback) = 0;
    virtual void save(const QString &application, const QString &section, const QString &key,
                      const QString &text) = 0;
    // Returns false, and says why on standard error, when the batch could
    // not be written; what was stored before stays as it was.
    virtual bool commit() = 0;
};

// The store in QSettings' native form: on Linux the file
// $XDG_CONFIG_HOME/<application>/<application>.conf.
//
// QSettings formats and parses the file. The store reads it once, keeps
// what it read, and replaces it only with a new file that has been read
// back whole: QSettings reports success for a file it could write only in
// part (a full disk), and would put that in place of a good one.
class QtSettingsStore final : public SettingsStore
{
public:
    QString get(const QString &application, const QString &section, const QString &key,
                const QString &fallback) override;
    void save(const QString &application, const QString &section, const QString &key,
              const QString &text) override;
    bool commit() override;

    static QString fileName(const QString &application);

private:
    using Values = QMap<QString, QVariant>;

    Values &stored(const QString &application);
    bool commitApplication(const QString &application, const QMap<QString, QString> &changes);

    std::map<QString, Values> m_stored;
    std::map<QString, QMap<QString, QString>> m_pending;
};

} // namespace huemark
