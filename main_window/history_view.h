#pragma once

#include <QListView>

namespace huemark {

// The history list. Each key press is reported as a key-down with the
// key's code and the modifier bits 1 Shift, 2 Ctrl, 4 Alt, and then goes
// on to the list as usual.
class HistoryView final : public QListView
{
    Q_OBJECT
public:
    explicit HistoryView(QWidget *parent = nullptr);

signals:
    void keyDown(int keyCode, int shift);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;
};

} // namespace huemark
