#pragma once

#include <QObject>
#include <QPoint>

#include <functional>

class QAction;
class QWidget;

namespace huemark {

// Context help for the program's windows, on top of the help topic numbers
// of their controls and menu items:
// - F1 on a highlighted menu item (in an open menu, or on the menu bar when
//   it has the keyboard) opens that item's topic in place of the contents;
//   F1 in a dialog of the program opens the dialog's topic;
// - Shift+F1 enters Qt's What's This mode, in which a click on a window, a
//   control or a menu bar item opens its topic.
// Where nothing carries a topic, the contents open. The help window itself
// is left alone: it has its own F1.
class ContextHelp final : public QObject
{
    Q_OBJECT
public:
    // open: shows the page of a topic number, or the contents for 0.
    // barItem: the menu bar item the keyboard is on, if any (a menu bar of
    // several rows keeps it itself).
    ContextHelp(QWidget *mainWindow, std::function<void(int topic)> open, std::function<QAction *()> barItem = {});
    ~ContextHelp() override;

    // The topic F1 opens now: the highlighted menu item's, or -1 when no
    // menu item is highlighted.
    int highlightedMenuTopic() const;
    // The topic a What's This click at a global position opens; 0 for none.
    static int whatsThisTopic(QWidget *widget, QPoint globalPos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handleKey(QWidget *receiver, QEvent *event);
    void openLater(int topic);

    QWidget *m_mainWindow;
    std::function<void(int)> m_open;
    std::function<QAction *()> m_barItem;
};

} // namespace huemark
