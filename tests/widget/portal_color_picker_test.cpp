// The desktop portal's screen pick against a portal of the test's own, on a
// session bus the test starts, which starts nothing by itself: what it asks,
// what it takes from the answers, and what it ends.

#include "main_window/portal_color_picker.h"

#include "support/value_printers.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace huemark {
namespace {

const QString PortalName = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalObject = QStringLiteral("/org/freedesktop/portal/desktop");

// One request the portal was asked for, and whether it was closed.
class FakeRequest : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Request")

public:
    // Starts false and turns true only through Close, so a test can poll it to learn that the
    // close call has crossed the bus.
    bool closed = false;

public slots:
    // Reached over the bus because PickColor exports this object's slots. The slot name is the
    // D-Bus method name, so its capital letter matters.
    void Close() { closed = true; }
};

// The Screenshot portal's PickColor and version, as xdg-desktop-portal
// offers them, answering when the test says.
class FakePortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
    Q_PROPERTY(uint version READ version)

public:
    explicit FakePortal(QDBusConnection connection) : m_connection(connection) {}

    // Read over the bus as a property. setVersion announces no change, so a test sets the version
    // before the picker asks for it.
    uint version() const { return m_version; }
    void setVersion(uint version) { m_version = version; }

    // The request object is held by pointer so that its address stays the same when a Call is
    // moved into the vector or the vector grows. The bus registration made in PickColor relies on
    // that address.
    struct Call
    {
        QString parentWindow;
        QString request;
        std::unique_ptr<FakeRequest> object;
    };
    // Calls are only ever added, so the size is the number of picks asked for so far and the last
    // entry is the newest request.
    std::vector<Call> calls;

    // The Response signal of the last request.
    void respond(uint response, const QVariantMap &results)
    {
        // Needs at least one call, since the path comes from the last one. The signal goes out on
        // the portal's own connection and from the path PickColor returned.
        QDBusMessage signal = QDBusMessage::createSignal(calls.back().request, QStringLiteral("org.freedesktop.portal.Request"),
                                                         QStringLiteral("Response"));
        signal << response << results;
        m_connection.send(signal);
    }

public slots:
    // Qt fills in the trailing message parameter itself; it is not part of the method's D-Bus
    // signature. It is here for the caller's unique bus name.
    QDBusObjectPath PickColor(const QString &parentWindow, const QVariantMap &options, const QDBusMessage &message)
    {
        // Named from the caller and its token, as the portal names it.
        QString sender = message.service().mid(1);
        // A dot is not allowed in an object path. A caller ":1.5" with the token "t" becomes
        // "1.5", then "1_5", and its request path ends in "/request/1_5/t".
        sender.replace(u'.', u'_');
        Call call{parentWindow,
                  PortalObject + QStringLiteral("/request/") + sender + u'/' + options.value(QStringLiteral("handle_token")).toString(),
                  std::make_unique<FakeRequest>()};
        // Exported before the path is returned, so a Close sent as soon as the caller learns the
        // path finds an object there.
        m_connection.registerObject(call.request, call.object.get(), QDBusConnection::ExportAllSlots);
        calls.push_back(std::move(call));
        // Read from the vector, because the local call has been moved from.
        return QDBusObjectPath(calls.back().request);
    }

private:
    QDBusConnection m_connection;
    uint m_version = 2;
};

// The portal's colour: a structure of three doubles.
QVariant colour(double red, double green, double blue)
{
    // Gives the D-Bus type (ddd), one structure, which differs from an array of doubles even when
    // the numbers are the same.
    QDBusArgument structure;
    structure.beginStructure();
    structure << red << green << blue;
    structure.endStructure();
    return QVariant::fromValue(structure);
}

// Gives each test its own bus daemon, with the fake portal and the picker as two separate clients
// of it inside one process. Nothing is offered and no picker exists until the test calls the
// helpers, so a test chooses the order.
class PortalColorPickerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The socket lies in the temporary directory, and the policy lets any client own any name
        // and send to any other. No service directory is listed, so calling an unowned name
        // launches nothing.
        file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                   " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig><type>session</type>"
                   "<listen>unix:path=" + QFile::encodeName(m_dir.filePath(QStringLiteral("bus"))) + "</listen>"
                   "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                   "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        // Closing flushes the text to disk before the daemon reads it.
        file.close();
        // Without forking, the process started here is the daemon itself, so TearDown can
        // terminate it. The address is printed on standard output, where the next lines read it.
        m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                                                    QStringLiteral("--print-address=1")});
        ASSERT_TRUE(m_bus.waitForStarted()) << "dbus-daemon (Debian package dbus-daemon)";
        // Waits for a whole line, since a partial read would give a cut-off address.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_bus.canReadLine(); }, 10000));
        m_address = QString::fromUtf8(m_bus.readLine()).trimmed();

        // The connection name differs from the picker's. Qt shares one connection per name, and
        // the two sides must be distinct peers on the bus.
        portalConnection = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(m_address, QStringLiteral("portal")));
        ASSERT_TRUE(portalConnection->isConnected());
        portal = std::make_unique<FakePortal>(*portalConnection);
    }

    void TearDown() override
    {
        // The picker and the portal go first, while their connections and the daemon are still
        // there.
        picker.reset();
        portal.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
        QDBusConnection::disconnectFromBus(QStringLiteral("picker"));
        m_bus.terminate();
        m_bus.waitForFinished();
    }

    void offerPortal()
    {
        // The object is exported before the name is taken, so whoever sees the name appear can
        // already call it.
        ASSERT_TRUE(portalConnection->registerObject(PortalObject, portal.get(),
                                                     QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
        ASSERT_TRUE(portalConnection->registerService(PortalName));
    }

    void makePicker()
    {
        // The picker gets a function that opens the connection, not an open one, so the count
        // shows when and how often it connects.
        picker = std::make_unique<PortalColorPicker>([this] {
            ++connections;
            return QDBusConnection::connectToBus(m_address, QStringLiteral("picker"));
        });
        picks = std::make_unique<QSignalSpy>(picker.get(), &ScreenColorPicker::picked);
    }

    // Asks, and waits for the answer.
    ScreenColorPicker::Availability availability()
    {
        picker->findOut();
        // The answer comes through the event loop, which this wait keeps running. After ten
        // seconds without one the result is Unknown, which fails the caller's expectation.
        if (!QTest::qWaitFor([&] { return picker->availability() != ScreenColorPicker::Availability::Unknown; }, 10000))
            return ScreenColorPicker::Availability::Unknown;
        return picker->availability();
    }

    // A portal, a picker that knows it is there, and a pick the portal
    // was asked for.
    void startPick()
    {
        // A fatal failure in here returns only from this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE. On return the portal has received the call, but the picker may
        // not have read the reply yet.
        offerPortal();
        makePicker();
        ASSERT_EQ(availability(), ScreenColorPicker::Availability::Available);
        ASSERT_TRUE(picker->pick(QString()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !portal->calls.empty(); }, 10000));
    }

    ScreenPick lastPick() const { return picks->isEmpty() ? ScreenPick{} : picks->last().at(0).value<ScreenPick>(); }

    // Members are destroyed in reverse order, so the directory with the socket outlives the daemon
    // process.
    QTemporaryDir m_dir;
    QProcess m_bus;
    QString m_address;
    std::unique_ptr<QDBusConnection> portalConnection;
    std::unique_ptr<FakePortal> portal;
    int connections = 0;
    std::unique_ptr<PortalColorPicker> picker;
    std::unique_ptr<QSignalSpy> picks;
};

TEST_F(PortalColorPickerTest, TouchesTheBusOnlyWhenAsked)
{
    offerPortal();
    makePicker();
    EXPECT_EQ(connections, 0);
    EXPECT_EQ(availability(), ScreenColorPicker::Availability::Available);
    EXPECT_EQ(connections, 1);
}

TEST_F(PortalColorPickerTest, NotOfferedWithoutAPortalOrBeforeVersionTwo)
{
    makePicker();
    EXPECT_EQ(availability(), ScreenColorPicker::Availability::Unavailable) << "no portal at all";

    // Set before the portal is offered, so the picker can never see version 2 here.
    portal->setVersion(1);
    offerPortal();
    EXPECT_EQ(availability(), ScreenColorPicker::Availability::Unavailable) << "a Screenshot portal without PickColor";
    EXPECT_FALSE(picker->pick(QString()));
    EXPECT_TRUE(portal->calls.empty());
}

TEST_F(PortalColorPickerTest, ThePortalsColourForTheWindowItIsGiven)
{
    offerPortal();
    makePicker();
    // Asked for before the answer: the pick waits for it.
    ASSERT_TRUE(picker->pick(QStringLiteral("x11:600003")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !portal->calls.empty(); }, 10000));
    EXPECT_EQ(portal->calls.back().parentWindow, u"x11:600003");

    // Each double is scaled to 255: 0.2 gives 51 or 0x33, 0.4 gives 102 or 0x66, and 0.6 gives 153
    // or 0x99.
    portal->respond(0, {{QStringLiteral("color"), colour(0.2, 0.4, 0.6)}});
    ASSERT_TRUE(picks->wait(10000));
    EXPECT_EQ(lastPick(), (ScreenPick{ScreenPick::Outcome::Picked, Rgb{0x33, 0x66, 0x99}}));
    EXPECT_FALSE(picker->picking());
    // An answered request is finished, so the picker sends no Close for it.
    EXPECT_FALSE(portal->calls.back().object->closed);
}

TEST_F(PortalColorPickerTest, OneRequestAtATime)
{
    ASSERT_NO_FATAL_FAILURE(startPick());
    EXPECT_FALSE(picker->pick(QString()));
    // Gives a wrongly sent second call time to arrive before the count is checked.
    QTest::qWait(100);
    EXPECT_EQ(portal->calls.size(), 1u);

    // Response 1 is the user's cancelling and is reported as Cancelled, apart from the Failed that
    // response 2 gives.
    portal->respond(1, {});
    ASSERT_TRUE(picks->wait(10000));
    EXPECT_EQ(lastPick(), ScreenPick{ScreenPick::Outcome::Cancelled});
    // Over: the next press asks again.
    ASSERT_TRUE(picker->pick(QString()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return portal->calls.size() == 2; }, 10000));
}

TEST_F(PortalColorPickerTest, CancellingClosesTheRequestAndItsAnswerIsIgnored)
{
    ASSERT_NO_FATAL_FAILURE(startPick());
    // The reply that names the request has come in by now.
    QTest::qWait(100);

    picker->cancel();
    EXPECT_FALSE(picker->picking());
    EXPECT_TRUE(QTest::qWaitFor([&] { return portal->calls.back().object->closed; }, 10000));
    portal->respond(0, {{QStringLiteral("color"), colour(1, 1, 1)}});
    // Passes only when the whole 300 ms go by without a picked signal.
    EXPECT_FALSE(picks->wait(300));
}

TEST_F(PortalColorPickerTest, ARequestCancelledBeforeThePortalNamedItIsClosedWhenItDoes)
{
    offerPortal();
    makePicker();
    ASSERT_EQ(availability(), ScreenColorPicker::Availability::Available);
    ASSERT_TRUE(picker->pick(QString()));
    // Before the event loop has seen the portal's reply.
    picker->cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !portal->calls.empty(); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return portal->calls.back().object->closed; }, 10000));
    portal->respond(0, {{QStringLiteral("color"), colour(1, 1, 1)}});
    EXPECT_FALSE(picks->wait(300));
}

TEST_F(PortalColorPickerTest, ThePortalGoingAwayEndsThePickAndTheNextOpeningAsksAgain)
{
    ASSERT_NO_FATAL_FAILURE(startPick());

    // Giving up the name while a request is open means no Response will come, so the pick has to
    // end on the loss of the name. Availability falls back to Unknown, not Unavailable.
    ASSERT_TRUE(portalConnection->unregisterService(PortalName));
    ASSERT_TRUE(picks->wait(10000));
    EXPECT_EQ(lastPick(), ScreenPick{ScreenPick::Outcome::Failed});
    EXPECT_FALSE(picker->picking());
    EXPECT_EQ(picker->availability(), ScreenColorPicker::Availability::Unknown);
}

TEST_F(PortalColorPickerTest, AnErrorAnswerOrAColourItCannotReadIsAFailure)
{
    offerPortal();
    makePicker();
    ASSERT_EQ(availability(), ScreenColorPicker::Availability::Available);
    // In order: an error response, success without a colour, a colour as text, and the right three
    // numbers sent as an array instead of a structure.
    for (const auto &[response, results] : std::initializer_list<std::pair<uint, QVariantMap>>{
             {2, {}},
             {0, {}},
             {0, {{QStringLiteral("color"), QStringLiteral("#336699")}}},
             {0, {{QStringLiteral("color"), QVariant::fromValue(QList<double>{0.2, 0.4, 0.6})}}}}) {
        // Each round adds one call and one pick, so the two counts stay level. In the third round
        // before is 2, and the test waits for the third call and then the third pick.
        const qsizetype before = picks->size();
        ASSERT_TRUE(picker->pick(QString()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return portal->calls.size() == size_t(before + 1); }, 10000));
        // Lets the reply naming the request reach the picker before the response is sent.
        QTest::qWait(50);
        portal->respond(response, results);
        ASSERT_TRUE(QTest::qWaitFor([&] { return picks->size() == before + 1; }, 10000));
        EXPECT_EQ(lastPick(), ScreenPick{ScreenPick::Outcome::Failed}) << response << " " << results.keys().join(u',').toStdString();
    }
}

} // namespace
} // namespace huemark

#include "portal_color_picker_test.moc"
