#pragma once

#include <QListView>

namespace huemark {

// The history list. Each key press is reported as a key-down, with Qt's
// key and the modifiers held, and then goes on to the list as usual.
// A right click on an entry, the Menu key or Shift+F10 asks for the
// entry's context menu: the keys for the entry with the focus frame.
class HistoryView final : public QListView
{
    Q_OBJECT
public:
    explicit HistoryView(QWidget *parent = nullptr);

signals:
    void keyDown(int key, Qt::KeyboardModifiers modifiers);
    void menuRequested(int row, const QPoint &globalPos);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;

private:
    void requestMenuForCurrent();
};

} // namespace huemark
