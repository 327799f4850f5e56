#pragma once

#include <QList>
#include <QWidget>

class QAction;
class QMenuBar;
class QVBoxLayout;

namespace huemark {

// A menu bar that wraps onto further rows when its items do not fit the
// window's width, so that every item stays in sight in a narrow window.
// Each row is an ordinary QMenuBar; the items keep their order.
class MenuRows final : public QWidget
{
    Q_OBJECT
public:
    explicit MenuRows(QWidget *parent = nullptr);

    void addAction(QAction *action);
    // Lays the items out for the given width; returns the height it takes.
    int layoutFor(int width);

    QList<QMenuBar *> rows() const { return m_rows; }

signals:
    // The rows changed their height, e.g. after the items were renamed.
    void heightChanged(int height);

private:
    bool fits(const QList<QAction *> &actions, int width);
    void relayout();

    QList<QAction *> m_actions;
    QList<QMenuBar *> m_rows;
    QMenuBar *m_probe;
    QVBoxLayout *m_layout;
    int m_width = 0;
    bool m_relayoutPending = false;
};

} // namespace huemark
