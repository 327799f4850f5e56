#include "main_window/history_view.h"

#include "main_window/history_copy.h"

#include <QKeyEvent>

namespace huemark {

HistoryView::HistoryView(QWidget *parent) : QListView(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
}

void HistoryView::keyPressEvent(QKeyEvent *event)
{
    if (onKeyDown) {
        const Qt::KeyboardModifiers modifiers = event->modifiers();
        const int shift = (modifiers & Qt::ShiftModifier ? ShiftBit : 0)
                          | (modifiers & Qt::ControlModifier ? CtrlBit : 0)
                          | (modifiers & Qt::AltModifier ? AltBit : 0);
        onKeyDown(event->key(), shift);
    }
    // A list view copies the current entry's text on its own, receipt or
    // not, selected or not; copying is the key-down handler's job here.
    if (event->matches(QKeySequence::Copy)) {
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

} // namespace huemark
