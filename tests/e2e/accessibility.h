#pragma once

#include "e2e/desktop.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// What a screen reader reads of a program: its accessibility tree over
// AT-SPI, on buses of the test's own.
namespace huemark::desktop {

// One object of a program's accessibility tree, read afresh on every call.
class Accessible
{
public:
    Accessible() = default;
    Accessible(const QString &busName, const QString &service, const QString &path);

    bool isValid() const { return !m_path.isEmpty(); }
    // The bus name of the program it belongs to.
    QString service() const { return m_service; }
    QString name() const;
    // As AT-SPI names roles: "frame", "list", "list item", "menu item", ...
    QString role() const;
    bool isChecked() const;
    // A button held down, by the mouse or by Space, and not let go yet.
    bool isPressed() const;
    // On screen: shown, and not inside something hidden or a closed menu.
    bool isShowing() const;
    QList<Accessible> children() const;
    QStringList childNames() const;
    // The first object of this role and name below this one, depth first.
    Accessible find(const QString &role, const QString &name) const;
    // Every object below this one, depth first.
    QList<Accessible> descendants() const;

private:
    bool hasState(int state) const;
    QDBusMessage call(const QString &interface, const QString &method, const QVariantList &arguments = {}) const;

    QString m_busName;
    QString m_service;
    QString m_path;
};

// A session bus for one display with the accessibility bus on it, as a
// desktop with a screen reader has them. Programs shown there with
// environment() added to theirs publish their tree.
class AccessibilityBus
{
public:
    explicit AccessibilityBus(const PrivateDisplay &display);
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus &) = delete;
    AccessibilityBus &operator=(const AccessibilityBus &) = delete;

    // Empty when both buses answer, else why not.
    QString failure() const { return m_failure; }
    QProcessEnvironment environment() const;
    // The tree of the program with this process id, once it has one.
    Accessible application(qint64 pid, int timeoutMs = Patience) const;
    // The kinds of event some screen reader has asked the registry for.
    QStringList listenedEvents() const;

private:
    QString start(const PrivateDisplay &display);

    QTemporaryDir m_dir;
    QProcess m_sessionBus;
    QProcess m_launcher;
    QString m_sessionAddress;
    QString m_sessionBusName;
    QString m_accessibilityBusName;
    QString m_failure;
};

// Orca, Debian's screen reader, on a display and its accessibility bus:
// no speech and no braille, with settings of its own, and what it would
// say read from its debug output as it goes.
class ScreenReader
{
public:
    explicit ScreenReader(const AccessibilityBus &bus, const PrivateDisplay &display);
    ~ScreenReader();
    ScreenReader(const ScreenReader &) = delete;
    ScreenReader &operator=(const ScreenReader &) = delete;

    // Empty once it listens to the programs' events, else why not.
    QString failure() const { return m_failure; }
    // Everything it would have said so far, in order.
    QStringList said();
    // Waits until it has dealt with everything so far, as a person waits
    // to hear what they typed before going on.
    bool catchUp(int quietMs = 1000);

private:
    QTemporaryDir m_dir;
    QProcess m_orca;
    QByteArray m_output;
    QStringList m_said;
    QString m_failure;
};

} // namespace huemark::desktop
