#pragma once

#include <QMap>
#include <QString>

#include <map>
#include <memory>

class QSettings;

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

// The store on QSettings in its native form: on Linux the file
// $XDG_CONFIG_HOME/<application>/<application>.conf.
class QtSettingsStore final : public SettingsStore
{
public:
    QtSettingsStore();
    ~QtSettingsStore() override;

    QString get(const QString &application, const QString &section, const QString &key,
                const QString &fallback) override;
    void save(const QString &application, const QString &section, const QString &key,
              const QString &text) override;
    bool commit() override;

    static QString fileName(const QString &application);

private:
    QSettings &reader(const QString &application);
    bool commitApplication(const QString &application, const QMap<QString, QString> &values);

    std::map<QString, std::unique_ptr<QSettings>> m_readers;
    std::map<QString, QMap<QString, QString>> m_pending;
    std::map<QString, bool> m_warnedUnreadable;
};

} // namespace huemark
