#include "main_window/menu_rows.h"

#include "platform/application_style.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QShortcut>
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace huemark {

namespace {

// With Alt key navigation a QMenuBar takes Alt for itself and keeps a
// highlighted item and the return focus of its own, so two rows would each
// highlight an item at once. Without it a row still opens its menus on a
// click or an access key; MenuRows does the rest for the whole bar.
class RowStyle final : public QProxyStyle
{
public:
    explicit RowStyle(const QString &baseKey) : QProxyStyle(baseKey) {}

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

bool usable(const QAction *item)
{
    return item->isVisible() && item->isEnabled();
}

// The item a menu opened from the keyboard starts on, as QMenu picks it.
QAction *firstItem(QMenu *menu)
{
    const bool disabledToo = menu->style()->styleHint(QStyle::SH_Menu_AllowActiveAndDisabled, nullptr, menu);
    for (QAction *item : menu->actions()) {
        if (item->isVisible() && !item->isSeparator() && (item->isEnabled() || disabledToo))
            return item;
    }
    return nullptr;
}

} // namespace

// Alt pressed and released with no other input in between, told as a
// QMenuBar tells it: from the Alt's shortcut check to the next input.
class MenuRows::LoneAlt final : public QObject
{
public:
    LoneAlt(QObject *parent, std::function<void()> released) : QObject(parent), m_released(std::move(released)) {}

    void pressed()
    {
        if (m_watching)
            return;
        m_watching = true;
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Alt) {
                if (event->type() == QEvent::KeyPress)
                    break;
                stop();
                m_released();
                break;
            }
            stop();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::ActivationChange:
        case QEvent::Shortcut:
            stop();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void stop()
    {
        m_watching = false;
        qApp->removeEventFilter(this);
    }

    std::function<void()> m_released;
    bool m_watching = false;
};

class MenuRows::Row final : public QMenuBar
{
public:
    explicit Row(MenuRows &owner) : QMenuBar(&owner), m_owner(owner) {}

protected:
    void initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const override
    {
        QMenuBar::initStyleOption(option, action);
        bool current = false;
        if (m_owner.drawsAsCurrent(action, &current)) {
            option->state.setFlag(QStyle::State_Selected, current);
            // Fusion, Qt's usual style here, marks an item only when it is
            // also sunken, as an item with its menu open is.
            option->state.setFlag(QStyle::State_Sunken, current);
        }
    }

private:
    const MenuRows &m_owner;
};

MenuRows::MenuRows(QWidget *parent)
    : QWidget(parent),
      m_rowStyle(std::make_unique<RowStyle>(applicationStyleKey())),
      m_probe(std::make_unique<QMenuBar>()),
      m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_probe->setNativeMenuBar(false);
    m_probe->setStyle(m_rowStyle.get());
    retranslate();

    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    f10->setContext(Qt::WindowShortcut);
    connect(f10, &QShortcut::activated, this, &MenuRows::toggleKeyboard);
    // Alt reaches the window when the focused control does not take it.
    m_loneAlt = new LoneAlt(this, [this] { toggleKeyboard(); });
    if (parent)
        parent->window()->installEventFilter(this);
}

MenuRows::~MenuRows()
{
    // The rows use m_rowStyle until they are gone.
    qDeleteAll(std::exchange(m_rows, {}));
}

QList<QMenuBar *> MenuRows::rows() const
{
    return {m_rows.cbegin(), m_rows.cend()};
}

void MenuRows::addAction(QAction *action)
{
    m_actions.append(action);
    // A new caption can change what fits on a row.
    connect(action, &QAction::changed, this, [this] {
        if (m_relayoutPending)
            return;
        m_relayoutPending = true;
        // Unless the rows were laid out since (the window's first layout
        // comes after its captions are set).
        QTimer::singleShot(0, this, [this] {
            if (m_relayoutPending)
                relayout();
        });
    });
    if (QMenu *menu = action->menu()) {
        menu->installEventFilter(this);
        connect(menu, &QMenu::aboutToShow, this, [this] {
            // Whatever opened it, the bar now goes on with menus open.
            m_current = nullptr;
            m_menusOpen = true;
            for (Row *row : std::as_const(m_rows))
                row->update();
        });
        // Another menu may open in its place: look once that is done.
        connect(menu, &QMenu::aboutToHide, this,
                [this] { QTimer::singleShot(0, this, &MenuRows::menusClosed); });
    }
    relayout();
}

bool MenuRows::fits(const QList<QAction *> &actions, int width)
{
    // QMenuBar moves what does not fit into its overflow button and leaves
    // those items without a place.
    m_probe->clear();
    for (QAction *action : actions)
        m_probe->addAction(action);
    m_probe->resize(width, m_probe->sizeHint().height());
    for (QAction *action : actions) {
        const QRect place = m_probe->actionGeometry(action);
        if (place.isEmpty() || place.right() >= width)
            return false;
    }
    return true;
}

int MenuRows::layoutFor(int width)
{
    m_width = width;
    relayout();
    return height();
}

void MenuRows::relayout()
{
    if (m_width <= 0)
        return;
    m_relayoutPending = false;

    // Measured in the rows' font; the probe has no parent to inherit it from.
    m_probe->setFont(font());
    QList<QList<QAction *>> wanted;
    for (QAction *action : std::as_const(m_actions)) {
        if (!wanted.isEmpty()) {
            QList<QAction *> longer = wanted.last();
            longer.append(action);
            if (fits(longer, m_width)) {
                wanted.last() = longer;
                continue;
            }
        }
        wanted.append({action});
    }
    m_probe->clear();

    const qsizetype rowsBefore = m_rows.size();
    while (m_rows.size() < wanted.size()) {
        auto *row = new Row(*this);
        row->setNativeMenuBar(false);
        row->setStyle(m_rowStyle.get());
        row->installEventFilter(this);
        m_layout->addWidget(row);
        m_rows.append(row);
    }
    while (m_rows.size() > wanted.size())
        delete m_rows.takeLast();
    if (m_rows.size() != rowsBefore)
        retranslate();

    for (qsizetype i = 0; i < wanted.size(); ++i) {
        if (m_rows[i]->actions() != wanted[i]) {
            m_rows[i]->clear();
            m_rows[i]->addActions(wanted[i]);
        }
    }

    int total = 0;
    for (Row *row : std::as_const(m_rows))
        total += row->sizeHint().height();
    if (total != height()) {
        setFixedSize(m_width, total);
        emit heightChanged(total);
    } else {
        setFixedWidth(m_width);
    }
}

void MenuRows::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void MenuRows::retranslate()
{
    setAccessibleName(tr("Menu bar"));
    // A screen reader says the role after the name: "Row 1 of 2, menu bar".
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        m_rows[i]->setAccessibleName(m_rows.size() == 1 ? tr("Menu bar")
                                                       : tr("Row %1 of %2").arg(i + 1).arg(m_rows.size()));
    }
}

bool MenuRows::eventFilter(QObject *watched, QEvent *event)
{
    if (isRow(watched)) {
        switch (event->type()) {
        case QEvent::KeyPress:
            return rowKeyPress(static_cast<QKeyEvent *>(event));
        case QEvent::ShortcutOverride:
            // Escape leaves the bar before anything else may take it.
            if (m_current && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
                event->accept();
                return true;
            }
            break;
        case QEvent::FocusOut:
            rowFocusOut(static_cast<QFocusEvent *>(event));
            break;
        case QEvent::MouseButtonPress:
        case QEvent::Shortcut:
            // The mouse or an access key takes over, as on any menu bar.
            if (m_current)
                leave();
            break;
        default:
            break;
        }
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        if (auto *menu = qobject_cast<QMenu *>(watched))
            return menuKeyPress(menu, static_cast<QKeyEvent *>(event));
    }
    if (event->type() == QEvent::ShortcutOverride && watched == window()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Alt && key->modifiers() == Qt::AltModifier)
            m_loneAlt->pressed();
    }
    return false;
}

bool MenuRows::rowKeyPress(QKeyEvent *event)
{
    int key = event->key();
    if (isRightToLeft() && (key == Qt::Key_Left || key == Qt::Key_Right))
        key = key == Qt::Key_Left ? Qt::Key_Right : Qt::Key_Left;
    const int step = (key == Qt::Key_Right || key == Qt::Key_Tab)      ? 1
                     : (key == Qt::Key_Left || key == Qt::Key_Backtab) ? -1
                                                                       : 0;

    if (QAction *open = openItem()) {
        // A key its menu had no use for: QMenu passes those on to the row.
        if (step == 0)
            return false;
        moveTo(neighbour(open, step), true);
        return true;
    }
    if (!m_current)
        return false;
    if (step != 0) {
        moveTo(neighbour(m_current, step), m_menusOpen);
        return true;
    }
    switch (key) {
    case Qt::Key_Escape:
        leave();
        return true;
    case Qt::Key_Up:
        activate(m_current, false);
        return true;
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        activate(m_current, true);
        return true;
    default:
        break;
    }
    if (QAction *item = itemForKey(event)) {
        activate(item, true);
        return true;
    }
    return false;
}

void MenuRows::rowFocusOut(QFocusEvent *event)
{
    if (!m_current || event->reason() == Qt::PopupFocusReason)
        return;
    QWidget *to = QApplication::focusWidget();
    if (to && isRow(to))
        return;
    if (event->reason() == Qt::ActiveWindowFocusReason) {
        // The window system can report a menu's activation late (on X its
        // keyboard grab), after the menu has closed again: the bar stays,
        // and the window gives the row the focus back as it returns.
        if (isOwnMenu(QApplication::activeWindow()))
            return;
        // Back where it was for when the window is active again.
        leave();
        return;
    }
    // The focus went elsewhere, e.g. with a click in the list.
    m_returnFocus = nullptr;
    m_current = nullptr;
    m_menusOpen = false;
    for (Row *row : std::as_const(m_rows))
        row->update();
}

bool MenuRows::menuKeyPress(QMenu *menu, QKeyEvent *event)
{
    // Escape closes a menu of the bar and leaves its item highlighted, as on
    // a single menu bar; QMenu alone would leave no item highlighted.
    if (event->key() != Qt::Key_Escape || !m_actions.contains(menu->menuAction()))
        return false;
    highlight(menu->menuAction(), false);
    return true;
}

void MenuRows::toggleKeyboard()
{
    if (m_current) {
        leave();
        return;
    }
    if (openItem())
        return;
    for (QAction *item : std::as_const(m_actions)) {
        if (usable(item) && rowOf(item)) {
            highlight(item, false);
            return;
        }
    }
}

void MenuRows::moveTo(QAction *item, bool openMenus)
{
    if (!item)
        return;
    if (openMenus && item->menu())
        open(item);
    else
        highlight(item, openMenus);
}

void MenuRows::highlight(QAction *item, bool openMenus)
{
    Row *row = rowOf(item);
    if (!row)
        return;
    if (QAction *open = openItem())
        open->menu()->hide();
    if (!m_returnFocus) {
        QWidget *focus = window()->focusWidget();
        if (focus && !isRow(focus))
            m_returnFocus = focus;
    }
    m_current = item;
    m_menusOpen = openMenus;
    row->setFocus(Qt::MenuBarFocusReason);
    for (Row *each : std::as_const(m_rows))
        each->update();
    // Tells screen readers which item is current, as the row itself does.
    item->hover();
}

void MenuRows::open(QAction *item)
{
    Row *row = rowOf(item);
    QAction *open = openItem();
    if (!row || !item->menu() || open == item)
        return;
    // A row closes its own menu when it opens another.
    if (open && rowOf(open) != row)
        open->menu()->hide();
    m_current = nullptr;
    m_menusOpen = true;
    for (Row *each : std::as_const(m_rows))
        each->update();
    // On its first entry, as a menu opened from the keyboard starts. Set
    // while the menu is still closed, as on an open menu setActiveAction
    // also opens the entry's submenu; QMenu opens the current entry's
    // submenu as it shows, too, so an entry with a submenu waits for Down.
    QMenu *menu = item->menu();
    QAction *first = firstItem(menu);
    if (first && first->menu())
        first = nullptr;
    if (first)
        menu->setActiveAction(first);
    row->setActiveAction(item);
    if (first && menu->isVisible() && QAccessible::isActive()) {
        // Said again now that the menu is there to be read.
        QAccessibleEvent focus(menu, QAccessible::Focus);
        focus.setChild(int(menu->actions().indexOf(first)));
        QAccessible::updateAccessibility(&focus);
    }
}

void MenuRows::activate(QAction *item, bool command)
{
    if (item->menu()) {
        open(item);
    } else if (command) {
        leave();
        item->trigger();
    }
}

void MenuRows::leave()
{
    const QPointer<QWidget> back = std::exchange(m_returnFocus, nullptr);
    m_current = nullptr;
    m_menusOpen = false;
    for (Row *row : std::as_const(m_rows))
        row->update();
    QWidget *focus = window()->focusWidget();
    if (focus && isRow(focus)) {
        if (back)
            back->setFocus(Qt::MenuBarFocusReason);
        else
            focus->clearFocus();
    }
}

void MenuRows::menusClosed()
{
    // Closed by a command, a click elsewhere or Alt; Escape and the moves
    // along the bar leave an item current.
    if (m_menusOpen && !m_current && !openItem())
        leave();
}

QAction *MenuRows::openItem() const
{
    for (QAction *item : m_actions) {
        if (item->menu() && item->menu()->isVisible())
            return item;
    }
    return nullptr;
}

QAction *MenuRows::neighbour(QAction *item, int step) const
{
    QList<QAction *> items;
    for (QAction *each : m_actions) {
        if (usable(each) && rowOf(each))
            items.append(each);
    }
    const qsizetype at = items.indexOf(item);
    if (items.isEmpty() || at < 0)
        return nullptr;
    return items.at((at + step + items.size()) % items.size());
}

QAction *MenuRows::itemForKey(const QKeyEvent *event) const
{
    if (event->text().size() != 1 || (event->modifiers() & ~(Qt::AltModifier | Qt::ShiftModifier)))
        return nullptr;
    const int letter = event->text().at(0).toUpper().unicode();
    // Several items with one access key take turns, as on a single menu bar.
    QAction *first = nullptr;
    bool pastCurrent = false;
    for (QAction *item : m_actions) {
        if (!usable(item) || !rowOf(item))
            continue;
        const QKeySequence mnemonic = QKeySequence::mnemonic(item->text());
        if (!mnemonic.isEmpty() && int(mnemonic[0].key()) == letter) {
            if (pastCurrent)
                return item;
            if (!first)
                first = item;
        }
        if (item == m_current)
            pastCurrent = true;
    }
    return first;
}

MenuRows::Row *MenuRows::rowOf(QAction *item) const
{
    for (Row *row : m_rows) {
        if (row->actions().contains(item))
            return row;
    }
    return nullptr;
}

bool MenuRows::isOwnMenu(const QWidget *window) const
{
    const auto *wanted = qobject_cast<const QMenu *>(window);
    if (!wanted)
        return false;
    // Submenus too, such as Language under Options.
    QList<QMenu *> menus;
    for (QAction *item : m_actions) {
        if (item->menu())
            menus.append(item->menu());
    }
    for (qsizetype at = 0; at < menus.size(); ++at) {
        if (menus[at] == wanted)
            return true;
        for (QAction *entry : menus[at]->actions()) {
            if (entry->menu() && !menus.contains(entry->menu()))
                menus.append(entry->menu());
        }
    }
    return false;
}

bool MenuRows::isRow(const QObject *object) const
{
    for (const Row *row : m_rows) {
        if (row == object)
            return true;
    }
    return false;
}

bool MenuRows::drawsAsCurrent(const QAction *item, bool *current) const
{
    if (!m_current)
        return false;
    *current = item == m_current;
    return true;
}

} // namespace huemark
