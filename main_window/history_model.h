#pragma once

#include <QAbstractListModel>
#include <QItemSelectionModel>

#include <deque>

namespace huemark {

// The history list: one colour code per entry, newest first, for this run
// only. An entry that has just been copied shows the receipt text instead
// of its code until its receipts are over; its code never changes.
//
// What a screen reader names an entry is what it shows. Its tooltip and
// description tell of its colour (the code, the other notations, the
// contrast), receipt or not; CodeRole gives its code for the swatch.
class HistoryModel final : public QAbstractListModel
{
    Q_OBJECT
public:
    using EntryId = quint64;
    enum Role { CodeRole = Qt::UserRole };

    explicit HistoryModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // A new entry on top; the others move down by one.
    void prepend(const QString &code);
    int count() const;
    // What the entry shows: its code, or the receipt.
    QString text(int row) const;
    QString code(int row) const;
    EntryId id(int row) const;
    // -1 when no entry has that id.
    int row(EntryId id) const;

    void beginReceipt(int row);
    void endReceipt(EntryId id);

    QItemSelectionModel &selection() { return m_selection; }
    // -1 when no entry is selected.
    int selectedRow() const;
    // Empty when no entry is selected.
    QString selectedText() const;

    static const QString ReceiptText;

signals:
    // Every copy of the entry, also while it already shows the receipt.
    void receiptGiven(int row);

private:
    struct Entry
    {
        QString code;
        int receipts = 0;
    };

    // Newest first. Entries only ever arrive on top, so an entry's id
    // tells its row without a search, however long the list grows.
    std::deque<Entry> m_entries;
    EntryId m_nextId = 0;
    QItemSelectionModel m_selection;
};

} // namespace huemark
