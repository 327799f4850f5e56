#pragma once

#include <QListView>

namespace huemark {

// The history list. Each key press is reported as a key-down, with Qt's
// key and the modifiers held, and then goes on to the list as usual.
class HistoryView final : public QListView
{
    Q_OBJECT
public:
    explicit HistoryView(QWidget *parent = nullptr);

signals:
    void keyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;
};

} // namespace huemark
