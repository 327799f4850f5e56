#include "platform/announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QTimer>

namespace huemark {

namespace {

class AccessibleAnnouncer final : public QAccessibleWidget
{
public:
    explicit AccessibleAnnouncer(Announcer *announcer) : QAccessibleWidget(announcer, QAccessible::Notification) {}

    QString text(QAccessible::Text kind) const override
    {
        // Before it has anything to say, the name it is given.
        if (const QString said = static_cast<const Announcer *>(widget())->text(); kind == QAccessible::Name && !said.isEmpty())
            return said;
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface *accessibleAnnouncer(const QString &className, QObject *object)
{
    if (className == QLatin1String(Announcer::staticMetaObject.className()))
        return new AccessibleAnnouncer(static_cast<Announcer *>(object));
    return nullptr;
}

} // namespace

Announcer::Announcer(QWidget *parent) : QWidget(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleAnnouncer);
        return true;
    }();
    (void)installed;
    setObjectName(QStringLiteral("announcer"));
    setFocusPolicy(Qt::NoFocus);
    // Nothing to see: it takes no room and lets clicks through.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    hide();
    window()->installEventFilter(this);
}

void Announcer::say(const QString &text)
{
    m_text = text;
    // Nobody to tell: Qt tells screen readers only while one listens.
    if (!QAccessible::isActive())
        return;
    if (window()->isActiveWindow()) {
        appear();
        return;
    }
    m_waiting = true;
}

bool Announcer::eventFilter(QObject *watched, QEvent *event)
{
    // Queued: Qt tells of the window and the focus as it activates, and the
    // screen reader speaks of them first.
    if (watched == window() && event->type() == QEvent::WindowActivate && m_waiting) {
        m_waiting = false;
        QTimer::singleShot(0, this, &Announcer::appear);
    }
    return QWidget::eventFilter(watched, event);
}

void Announcer::appear()
{
    // A screen reader hears a notification as it comes into sight: out of
    // sight first, even when it was there already.
    hide();
    show();
}

} // namespace huemark
