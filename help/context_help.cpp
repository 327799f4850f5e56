#include "help/context_help.h"

#include "help/help_topics.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <QWhatsThis>

namespace huemark {

namespace {

bool inHelpViewer(const QObject *object)
{
    for (; object; object = object->parent()) {
        // By name: the help window lives in the help module.
        if (object->inherits("huemark::HelpViewer"))
            return true;
    }
    return false;
}

int actionTopic(const QAction *action)
{
    return action ? HelpTopic::context(action->objectName()) : 0;
}

bool isKey(const QEvent *event, Qt::KeyboardModifiers modifiers)
{
    const auto *key = static_cast<const QKeyEvent *>(event);
    return key->key() == Qt::Key_F1 && (key->modifiers() & ~Qt::KeypadModifier) == modifiers;
}

} // namespace

ContextHelp::ContextHelp(QWidget *mainWindow, std::function<void(int topic)> open, std::function<QAction *()> barItem)
    : QObject(mainWindow), m_mainWindow(mainWindow), m_open(std::move(open)), m_barItem(std::move(barItem))
{
    // On the application: open menus and dialogs are windows of their own.
    qApp->installEventFilter(this);
}

ContextHelp::~ContextHelp()
{
    qApp->removeEventFilter(this);
}

int ContextHelp::highlightedMenuTopic() const
{
    if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
        // An open menu with nothing highlighted yet stands for its own item.
        QAction *action = menu->activeAction() ? menu->activeAction() : menu->menuAction();
        return actionTopic(action);
    }
    if (auto *bar = qobject_cast<QMenuBar *>(QApplication::focusWidget())) {
        QAction *action = m_barItem ? m_barItem() : nullptr;
        if (!action)
            action = bar->activeAction();
        if (action)
            return actionTopic(action);
    }
    return -1;
}

int ContextHelp::whatsThisTopic(QWidget *widget, QPoint globalPos)
{
    for (QWidget *at = widget; at; at = at->parentWidget()) {
        if (auto *bar = qobject_cast<QMenuBar *>(at)) {
            if (QAction *action = bar->actionAt(bar->mapFromGlobal(globalPos)))
                return actionTopic(action);
        }
        if (auto *menu = qobject_cast<QMenu *>(at)) {
            QAction *action = menu->actionAt(menu->mapFromGlobal(globalPos));
            return actionTopic(action ? action : menu->menuAction());
        }
        if (const int topic = HelpTopic::whatsThis(at->objectName()))
            return topic;
        if (at->isWindow())
            break;
    }
    return 0;
}

bool ContextHelp::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        if (watched->isWidgetType() && !inHelpViewer(watched))
            return handleKey(static_cast<QWidget *>(watched), event);
        break;
    case QEvent::QueryWhatsThis:
        // Everything of the program has a page to show, if only the contents.
        if (watched->isWidgetType() && !inHelpViewer(watched)) {
            event->accept();
            return true;
        }
        break;
    case QEvent::WhatsThis:
        if (watched->isWidgetType() && !inHelpViewer(watched)) {
            const auto *help = static_cast<QHelpEvent *>(event);
            const int topic = whatsThisTopic(static_cast<QWidget *>(watched), help->globalPos());
            event->accept();
            QWhatsThis::leaveWhatsThisMode();
            openLater(topic);
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        // Menu bars and menus take What's This clicks themselves, and show
        // only texts: here they open pages like the rest.
        if (QWhatsThis::inWhatsThisMode() && (qobject_cast<QMenuBar *>(watched) || qobject_cast<QMenu *>(watched))
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const int topic = whatsThisTopic(static_cast<QWidget *>(watched), mouse->globalPosition().toPoint());
            QWhatsThis::leaveWhatsThisMode();
            openLater(topic);
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

bool ContextHelp::handleKey(QWidget *receiver, QEvent *event)
{
    if (isKey(event, Qt::ShiftModifier)) {
        if (event->type() != QEvent::KeyPress)
            return false;
        if (!QWhatsThis::inWhatsThisMode())
            QWhatsThis::enterWhatsThisMode();
        return true;
    }
    if (!isKey(event, Qt::NoModifier))
        return false;

    int topic = highlightedMenuTopic();
    if (topic < 0) {
        // In the main window F1 is its Contents item's shortcut. A message
        // box (the help's own failure among them) has nothing to explain.
        QWidget *window = receiver->window();
        if (window == m_mainWindow || QApplication::activePopupWidget() || qobject_cast<QMessageBox *>(window))
            return false;
        topic = HelpTopic::context(window->objectName());
    }
    // The override keeps F1 from reaching the Contents item's shortcut; the
    // key press that follows opens the topic.
    event->accept();
    if (event->type() == QEvent::ShortcutOverride)
        return true;
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    if (auto *bar = qobject_cast<QMenuBar *>(QApplication::focusWidget())) {
        // Out of keyboard use as with Escape, which gives the focus back.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &escape);
    }
    openLater(topic);
    return true;
}

void ContextHelp::openLater(int topic)
{
    // Once the menus have closed and the click or key has been handled.
    QTimer::singleShot(0, this, [this, topic] { m_open(topic); });
}

} // namespace huemark
