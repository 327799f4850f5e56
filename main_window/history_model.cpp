/*
 * Holds the history's entries and serves them to views by role, with a selection model of its own.
 * Ids are computed from the row and the number of entries added so far, not stored. Receipts are
 * counted per entry, and views hear of a change only when the count leaves or reaches zero, which
 * is when the shown text changes.
 */
#include "main_window/history_model.h"

#include "main_window/color_description.h"
#include "main_window/color_notation.h"

namespace huemark {

const QString HistoryModel::ReceiptText = QStringLiteral("Kopierad");

HistoryModel::HistoryModel(QObject *parent)
    : QAbstractListModel(parent), m_selection(this)
{
}

int HistoryModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: an entry has no children.
    return parent.isValid() ? 0 : count();
}

QVariant HistoryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return text(index.row());
    case CodeRole:
        return code(index.row());
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        if (const std::optional<Rgb> color = fromCode(code(index.row())))
            return colorDescription(*color);
        return {};
    default:
        return {};
    }
}

void HistoryModel::prepend(const QString &code)
{
    // The entry and the id counter must both change before endInsertRows(), because views may
    // query the model from there.
    beginInsertRows({}, 0, 0);
    m_entries.push_front(Entry{code});
    ++m_nextId;
    endInsertRows();
}

int HistoryModel::count() const
{
    return int(m_entries.size());
}

QString HistoryModel::text(int row) const
{
    const Entry &entry = m_entries.at(size_t(row));
    return entry.receipts > 0 ? ReceiptText : entry.code;
}

QString HistoryModel::code(int row) const
{
    return m_entries.at(size_t(row)).code;
}

HistoryModel::EntryId HistoryModel::id(int row) const
{
    // After three prepends m_nextId is 3, so row 0 has id 2 and row 2 has id 0. A fourth makes it
    // 4, and id 2 is then found at row 1. Removing entries or inserting them elsewhere would break
    // this.
    return m_nextId - 1 - EntryId(row);
}

int HistoryModel::row(EntryId id) const
{
    return id < m_nextId ? int(m_nextId - 1 - id) : -1;
}

void HistoryModel::beginReceipt(int row)
{
    // Copying again during a receipt raises the count to 2; the first end lowers it to 1 and the
    // receipt stays until the second.
    if (++m_entries.at(size_t(row)).receipts == 1)
        emit dataChanged(index(row), index(row));
    emit receiptGiven(row);
}

void HistoryModel::endReceipt(EntryId id)
{
    // The row is worked out afresh, as later picks may have moved the entry since its receipt
    // began.
    const int at = row(id);
    if (at < 0 || m_entries[size_t(at)].receipts == 0)
        return;
    if (--m_entries[size_t(at)].receipts == 0)
        emit dataChanged(index(at), index(at));
}

int HistoryModel::selectedRow() const
{
    const QModelIndexList rows = m_selection.selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

QString HistoryModel::selectedText() const
{
    const int row = selectedRow();
    return row < 0 ? QString() : text(row);
}

} // namespace huemark
