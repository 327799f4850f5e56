#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class QAction;
class QFocusEvent;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QStyle;
class QVBoxLayout;

namespace huemark {

// A menu bar that wraps onto further rows when its items do not fit the
// window's width, so that every item stays in sight in a narrow window.
// Each row is an ordinary QMenuBar and the mouse works on it as on any
// menu bar; the items keep their order.
//
// From the keyboard the rows are one bar: F10, or Alt pressed and released
// alone, highlights the first item; Left and Right go through all items in
// their order and wrap at the ends, with a menu open or without; Escape
// gives the focus back to where it was. A QMenuBar keeps its keyboard
// state to itself, so the rows are told to leave keyboard navigation to
// this widget, which keeps the one highlighted item for the whole bar.
class MenuRows final : public QWidget
{
    Q_OBJECT
public:
    explicit MenuRows(QWidget *parent = nullptr);
    ~MenuRows() override;

    void addAction(QAction *action);
    // Lays the items out for the given width; returns the height it takes.
    int layoutFor(int width);

    QList<QMenuBar *> rows() const;
    // The item the keyboard is on while no menu of the bar is open; null
    // while the bar is not in keyboard use.
    QAction *currentItem() const { return m_current; }

signals:
    // The rows changed their height, e.g. after the items were renamed.
    void heightChanged(int height);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    class LoneAlt;
    class Row;

    bool fits(const QList<QAction *> &actions, int width);
    void relayout();
    void retranslate();

    // Keyboard use of the bar.
    bool rowKeyPress(QKeyEvent *event);
    void rowFocusOut(QFocusEvent *event);
    bool menuKeyPress(QMenu *menu, QKeyEvent *event);
    void watchLoneAlt(QEvent *event);
    void toggleKeyboard();
    void moveTo(QAction *item, bool openMenus);
    void highlight(QAction *item, bool openMenus);
    void open(QAction *item);
    void activate(QAction *item, bool command);
    void leave();
    void menusClosed();
    QAction *openItem() const;
    QAction *neighbour(QAction *item, int step) const;
    QAction *itemForKey(const QKeyEvent *event) const;
    Row *rowOf(QAction *item) const;
    bool isRow(const QObject *object) const;
    // One of the bar's menus or their submenus, open or closed.
    bool isOwnMenu(const QWidget *window) const;
    // Only one item of the whole bar shows as current: the row draws this.
    bool drawsAsCurrent(const QAction *item, bool *current) const;

    QList<QAction *> m_actions;
    QList<Row *> m_rows;
    std::unique_ptr<QStyle> m_rowStyle;
    // Measures candidate rows; never shown, and not a child, so that screen
    // readers do not meet it.
    std::unique_ptr<QMenuBar> m_probe;
    QVBoxLayout *m_layout;
    int m_width = 0;
    bool m_relayoutPending = false;

    // The item the keyboard is on while no menu is open; null while the
    // bar is not in keyboard use or one of its menus is open.
    QPointer<QAction> m_current;
    // Moving on opens the next item's menu, as it does after a menu was open.
    bool m_menusOpen = false;
    QPointer<QWidget> m_returnFocus;
    LoneAlt *m_loneAlt = nullptr;
};

} // namespace huemark
