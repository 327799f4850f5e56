#include "main_window/portal_color_picker.h"

#include "platform/logging.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace huemark {

namespace {

const QString Portal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalObject = QStringLiteral("/org/freedesktop/portal/desktop");
const QString Screenshot = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString Request = QStringLiteral("org.freedesktop.portal.Request");
// PickColor came with version 2 of the Screenshot portal.
constexpr uint PickColorVersion = 2;

// A value of a result as plain Qt values: a structure becomes the list of
// its fields; other compound values stay what they are, which no rule
// reads as a colour.
QVariant plainValue(const QVariant &value)
{
    if (value.metaType() != QMetaType::fromType<QDBusArgument>())
        return value;
    const QDBusArgument argument = value.value<QDBusArgument>();
    if (argument.currentType() != QDBusArgument::StructureType)
        return value;
    QVariantList fields;
    argument.beginStructure();
    while (!argument.atEnd())
        fields.append(plainValue(argument.asVariant()));
    argument.endStructure();
    return fields;
}

} // namespace

PortalColorPicker::PortalColorPicker(std::function<QDBusConnection()> connect, QObject *parent)
    : m_connect(std::move(connect))
{
    setParent(parent);
}

PortalColorPicker::~PortalColorPicker()
{
    cancel();
}

QDBusConnection PortalColorPicker::bus()
{
    if (!m_bus) {
        m_bus = std::make_unique<QDBusConnection>(m_connect());
        if (m_bus->isConnected()) {
            m_watcher = std::make_unique<QDBusServiceWatcher>(Portal, *m_bus,
                                                              QDBusServiceWatcher::WatchForUnregistration);
            connect(m_watcher.get(), &QDBusServiceWatcher::serviceUnregistered, this, &PortalColorPicker::portalGone);
        }
    }
    return *m_bus;
}

void PortalColorPicker::findOut()
{
    if (m_asking || availability() == Availability::Available)
        return;
    QDBusConnection connection = bus();
    if (!connection.isConnected()) {
        setAvailability(Availability::Unavailable);
        return;
    }
    QDBusMessage get = QDBusMessage::createMethodCall(Portal, PortalObject, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << Screenshot << QStringLiteral("version");
    m_asking = true;
    // Starts the portal when it does not run yet (D-Bus activation); the
    // dialog goes on meanwhile.
    auto *watcher = new QDBusPendingCallWatcher(connection.asyncCall(get), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        call->deleteLater();
        m_asking = false;
        const QDBusPendingReply<QDBusVariant> reply = *call;
        const bool offered = !reply.isError() && reply.value().variant().toUInt() >= PickColorVersion;
        setAvailability(offered ? Availability::Available : Availability::Unavailable);
        if (!m_picking || !m_request.isEmpty())
            return;
        if (offered)
            startRequest();
        else
            finish({ScreenPick::Outcome::Failed});
    });
}

bool PortalColorPicker::pick(const QString &parentWindow)
{
    if (m_picking || availability() == Availability::Unavailable)
        return false;
    m_picking = true;
    m_parentWindow = parentWindow;
    if (availability() == Availability::Available)
        startRequest();
    else
        findOut();
    return true;
}

void PortalColorPicker::startRequest()
{
    QDBusConnection connection = bus();
    const quint64 serial = ++m_serial;
    // The request's object is named from our name on the bus and a token
    // of ours; listening there before the call catches an answer that
    // comes before the call's reply.
    const QString token = QStringLiteral("huemark%1").arg(serial);
    QString sender = connection.baseService().mid(1);
    sender.replace(u'.', u'_');
    listen(PortalObject + QStringLiteral("/request/") + sender + u'/' + token);

    QDBusMessage call = QDBusMessage::createMethodCall(Portal, PortalObject, Screenshot, QStringLiteral("PickColor"));
    call << m_parentWindow << QVariantMap{{QStringLiteral("handle_token"), token}};
    auto *watcher = new QDBusPendingCallWatcher(connection.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, serial](QDBusPendingCallWatcher *pending) {
        pending->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *pending;
        if (serial != m_serial || !m_picking) {
            // Ended before the portal said where: end it there too.
            if (!reply.isError()) {
                bus().asyncCall(QDBusMessage::createMethodCall(Portal, reply.value().path(), Request,
                                                               QStringLiteral("Close")));
            }
            return;
        }
        if (reply.isError()) {
            qCWarning(lcApp, "the desktop portal did not pick a colour: %s", qPrintable(reply.error().message()));
            finish({ScreenPick::Outcome::Failed});
            return;
        }
        // Portals before version 0.9 of the protocol choose the name
        // themselves.
        if (reply.value().path() != m_request)
            listen(reply.value().path());
    });
}

void PortalColorPicker::listen(const QString &request)
{
    stopListening();
    m_request = request;
    bus().connect(Portal, m_request, Request, QStringLiteral("Response"), this, SLOT(onResponse(uint,QVariantMap)));
}

void PortalColorPicker::stopListening()
{
    if (m_request.isEmpty())
        return;
    bus().disconnect(Portal, m_request, Request, QStringLiteral("Response"), this, SLOT(onResponse(uint,QVariantMap)));
    m_request.clear();
}

void PortalColorPicker::onResponse(uint response, const QVariantMap &results)
{
    if (!m_picking)
        return;
    QVariantMap plain;
    for (auto result = results.begin(); result != results.end(); ++result)
        plain.insert(result.key(), plainValue(result.value()));
    const ScreenPick answer = portalPickAnswer(response, plain);
    // An answer of 2 is no fault of the portal's: the wlroots one gives it
    // for a pick cancelled with Escape too. A success without a colour is.
    if (response == 0 && answer.outcome == ScreenPick::Outcome::Failed)
        qCWarning(lcApp, "the desktop portal's answer holds no colour Huemark can read");
    finish(answer);
}

void PortalColorPicker::cancel()
{
    if (!m_picking)
        return;
    m_picking = false;
    ++m_serial;
    if (!m_request.isEmpty()) {
        bus().asyncCall(QDBusMessage::createMethodCall(Portal, m_request, Request, QStringLiteral("Close")));
        stopListening();
    }
}

void PortalColorPicker::finish(const ScreenPick &pick)
{
    m_picking = false;
    ++m_serial;
    stopListening();
    emit picked(pick);
}

void PortalColorPicker::portalGone()
{
    // A portal that starts again may be another one: ask again next time.
    setAvailability(Availability::Unknown);
    if (m_picking) {
        qCWarning(lcApp, "the desktop portal ended while picking a colour");
        finish({ScreenPick::Outcome::Failed});
    }
}

} // namespace huemark
