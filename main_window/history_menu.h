#pragma once

#include "main_window/color_notation.h"
#include "main_window/history_model.h"

#include <QMenu>

#include <array>

namespace huemark {

class HistoryCopy;

// The history list's context menu: an entry's colour in each notation a
// style sheet uses, each item showing what it copies. Copying goes through
// the history's copy, as Ctrl+C does, with the same receipt.
class HistoryMenu final : public QMenu
{
    Q_OBJECT
public:
    HistoryMenu(HistoryModel &history, HistoryCopy &copy, QWidget *parent);

    // Opens for the entry at the row, at a global position.
    void popupFor(int row, const QPoint &globalPos);

protected:
    void changeEvent(QEvent *event) override;

private:
    struct Item
    {
        Notation notation;
        QAction *action;
    };

    // The items' texts in the current language, for the entry's colour or,
    // with none, for the notations' general forms.
    void label(const std::optional<Rgb> &color);

    HistoryModel &m_history;
    HistoryCopy &m_copy;
    HistoryModel::EntryId m_entry = 0;
    std::array<Item, 4> m_items;
};

} // namespace huemark
