#include "main_window/history_view.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QKeyEvent>

namespace huemark {

HistoryView::HistoryView(QWidget *parent) : QListView(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
}

void HistoryView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    // An entry changes only its text (a receipt comes and goes), and every
    // row has the same size: it needs painting again, not the new layout of
    // every row that QListView would make, at a cost that grows with the
    // list.
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
    // Qt tells a screen reader of nothing here: the entry's new name (the
    // receipt, and the code again after it) is said as the name of the
    // entry, which a screen reader speaks when the entry has the focus.
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(this);
    for (int row = topLeft.row(); list && row <= bottomRight.row(); ++row) {
        if (QAccessibleInterface *entry = list->child(row)) {
            QAccessibleEvent named(entry, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&named);
        }
    }
}

void HistoryView::keyPressEvent(QKeyEvent *event)
{
    emit keyDown(event->key(), event->modifiers());
    // A list view copies the current entry's text on its own, receipt or
    // not, selected or not; copying is the key-down handler's job here.
    if (event->matches(QKeySequence::Copy)) {
        event->accept();
        return;
    }
    // Qt 6.4 makes no context menu of either key on X11 or Wayland; a
    // later Qt that does makes it only of a key nobody took.
    const Qt::KeyboardModifiers held = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if ((event->key() == Qt::Key_Menu && held == Qt::NoModifier)
        || (event->key() == Qt::Key_F10 && held == Qt::ShiftModifier)) {
        event->accept();
        requestMenuForCurrent();
        return;
    }
    QListView::keyPressEvent(event);

    // The list moves its cursor with the selection, but a key that cannot
    // move it (Down on the last entry) leaves the selection as it was, and
    // Ctrl+C has just given that up. The entry with the focus frame is the
    // one Ctrl+C copies.
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (const QModelIndex current = currentIndex();
            current.isValid() && !selectionModel()->isSelected(current)) {
            selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
        }
        break;
    default:
        break;
    }
}

} // namespace huemark

namespace huemark {

void HistoryView::contextMenuEvent(QContextMenuEvent *event)
{
    if (event->reason() != QContextMenuEvent::Mouse) {
        requestMenuForCurrent();
        return;
    }
    // At the pointer, on the entry under it; none on the empty list below.
    if (const QModelIndex at = indexAt(event->pos()); at.isValid())
        emit menuRequested(at.row(), event->globalPos());
}

void HistoryView::requestMenuForCurrent()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    scrollTo(current);
    // Below the entry, as a menu opens below what it belongs to.
    emit menuRequested(current.row(), viewport()->mapToGlobal(visualRect(current).bottomLeft()));
}

} // namespace huemark
