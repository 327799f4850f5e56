#pragma once

#include "main_window/screen_pick.h"

#include <QDBusConnection>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class QDBusServiceWatcher;

namespace huemark {

// The screen pick of the desktop portal on the session bus
// (org.freedesktop.portal.Screenshot.PickColor), which GNOME's, KDE's and
// the wlroots portals carry out. Nothing touches the bus before the first
// findOut() or pick(): the program starts without it.
class PortalColorPicker final : public ScreenColorPicker
{
    Q_OBJECT

public:
    // The bus is the session bus, or the one a test connects to.
    explicit PortalColorPicker(std::function<QDBusConnection()> connect = &QDBusConnection::sessionBus,
                               QObject *parent = nullptr);
    ~PortalColorPicker() override;

    void findOut() override;
    bool pick(const QString &parentWindow) override;
    void cancel() override;
    bool picking() const override { return m_picking; }

private slots:
    void onResponse(uint response, const QVariantMap &results);

private:
    QDBusConnection bus();
    void startRequest();
    void listen(const QString &request);
    void stopListening();
    void finish(const ScreenPick &pick);
    void portalGone();

    std::function<QDBusConnection()> m_connect;
    std::unique_ptr<QDBusConnection> m_bus;
    std::unique_ptr<QDBusServiceWatcher> m_watcher;
    bool m_asking = false;
    bool m_picking = false;
    QString m_parentWindow;
    // The request's object, whose Response carries the colour; empty until
    // the request is made and after it ends.
    QString m_request;
    // Which request an answer of the bus belongs to: one that was ended in
    // the meantime is over, whatever comes.
    quint64 m_serial = 0;
};

} // namespace huemark
