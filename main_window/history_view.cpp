#include "main_window/history_view.h"

#include "app/key_codes.h"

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
    emit keyDown(KeyCode::fromQt(event->key()), shiftBits(event->modifiers()));
    // A list view copies the current entry's text on its own, receipt or
    // not, selected or not; copying is the key-down handler's job here.
    if (event->matches(QKeySequence::Copy)) {
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

} // namespace huemark
