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
    const int row = m_history.selectedRow();
    copy(row, m_history.code(row));
}

void HistoryCopy::copyAs(int row, Notation notation)
{
    if (row < 0 || row >= m_history.count())
        return;
    const QString code = m_history.code(row);
    const std::optional<Rgb> color = fromCode(code);
    copy(row, color ? notate(*color, notation) : code);
}

void HistoryCopy::copy(int row, const QString &text)
{
    m_clipboard.clear();
    m_clipboard.setText(text);

    // The copied entry gives up its selection, as it would when replaced.
    m_history.selection().clearSelection();
    m_history.beginReceipt(row);
    const HistoryModel::EntryId entry = m_history.id(row);
    // Tied to the history's life: the window may go before the receipt ends.
    HistoryModel *history = &m_history;
    m_timer.start(ReceiptTime, history, [history, entry] { history->endReceipt(entry); });
}

} // namespace huemark
