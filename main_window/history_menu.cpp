/*
 * Offers the colour of one history entry in several notations and hands the chosen one to the
 * history's copy. Opening stores the entry's id and labels the items; triggering an item turns
 * that id back into a row. An entry that moves down while the menu is open is thus still the one
 * copied.
 */
#include "main_window/history_menu.h"

#include "main_window/history_copy.h"

#include <QEvent>

namespace huemark {

namespace {

// The menu owns the action. Its text stays empty until label() fills it in.
QAction *namedAction(QMenu *menu, const char *name)
{
    QAction *action = menu->addAction(QString());
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

QString generalForm(Notation notation)
{
    switch (notation) {
    case Notation::HexUpper:
        return QStringLiteral("#RRGGBB");
    case Notation::HexLower:
        return QStringLiteral("#rrggbb");
    case Notation::Rgb:
        return QStringLiteral("rgb(R, G, B)");
    case Notation::Hsl:
        return QStringLiteral("hsl(H, S%, L%)");
    }
    return QString();
}

} // namespace

// QMenu is constructed before the members, so the actions can be added to this menu in the
// initialiser list. The order inside the braces is the order of the items on screen.
HistoryMenu::HistoryMenu(HistoryModel &history, HistoryCopy &copy, QWidget *parent)
    : QMenu(parent),
      m_history(history),
      m_copy(copy),
      m_items{Item{Notation::HexUpper, namedAction(this, "mnuCopyCode")},
              Item{Notation::HexLower, namedAction(this, "mnuCopyLower")},
              Item{Notation::Rgb, namedAction(this, "mnuCopyRgb")},
              Item{Notation::Hsl, namedAction(this, "mnuCopyHsl")}}
{
    setObjectName(QStringLiteral("mnuCopy"));
    // Context help asks an open menu with nothing highlighted for its item.
    menuAction()->setObjectName(QStringLiteral("mnuCopy"));
    for (const Item &item : m_items) {
        // The notation is captured by value because the loop's reference ends with the loop, while
        // m_entry is read when the item is triggered.
        connect(item.action, &QAction::triggered, this, [this, notation = item.notation] {
            // The entry it opened for, wherever it is now.
            if (const int row = m_history.row(m_entry); row >= 0)
                m_copy.copyAs(row, notation);
        });
    }
    label(std::nullopt);
}

void HistoryMenu::popupFor(int row, const QPoint &globalPos)
{
    // A row outside the list opens nothing and leaves the stored entry as it was.
    if (row < 0 || row >= m_history.count())
        return;
    // popup() returns without waiting for a choice, so the entry and the labels must be set before
    // it.
    m_entry = m_history.id(row);
    label(fromCode(m_history.code(row)));
    popup(globalPos);
}

void HistoryMenu::label(const std::optional<Rgb> &color)
{
    // A screen reader names the open menu by its title.
    setTitle(tr("Copy colour"));
    setAccessibleName(title());
    for (const Item &item : m_items) {
        const QString value = color ? notate(*color, item.notation) : generalForm(item.notation);
        switch (item.notation) {
        case Notation::HexUpper:
            item.action->setText(tr("&Copy %1").arg(value));
            break;
        case Notation::HexLower:
            item.action->setText(tr("Copy %1 (&lower case)").arg(value));
            break;
        case Notation::Rgb:
        case Notation::Hsl:
            // The mnemonic falls on the first letter of the value, R for rgb() and H for hsl(), so
            // a translation has to keep the ampersand directly before %1.
            item.action->setText(tr("Copy &%1").arg(value));
            break;
        }
    }
}

// General forms are enough here, since popupFor() labels the items again before it opens the menu.
void HistoryMenu::changeEvent(QEvent *event)
{
    // The language changes only while the menu is closed.
    if (event->type() == QEvent::LanguageChange)
        label(std::nullopt);
    QMenu::changeEvent(event);
}

} // namespace huemark
