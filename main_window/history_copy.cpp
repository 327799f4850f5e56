#include "main_window/history_copy.h"

#include "main_window/history_model.h"
#include "platform/clipboard.h"
#include "platform/delay_timer.h"

namespace huemark {

HistoryCopy::HistoryCopy(HistoryModel &history, Clipboard &clipboard, DelayTimer &timer)
    : m_history(history), m_clipboard(clipboard), m_timer(timer)
{
}

void HistoryCopy::keyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers held = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (key != Qt::Key_C || held != Qt::ControlModifier || m_history.selectedText().isEmpty())
        return;
    copy(m_history.selectedRow());
}

void HistoryCopy::copy(int row)
{
    const QString code = m_history.code(row);
    m_clipboard.clear();
    m_clipboard.setText(code);

    // The copied entry gives up its selection, as it would when replaced.
    m_history.selection().clearSelection();
    m_history.beginReceipt(row);
    const HistoryModel::EntryId entry = m_history.id(row);
    // Tied to the history's life: the window may go before the receipt ends.
    HistoryModel *history = &m_history;
    m_timer.start(ReceiptTime, history, [history, entry] { history->endReceipt(entry); });
}

} // namespace huemark
