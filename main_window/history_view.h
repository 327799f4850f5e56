#pragma once

#include <QListView>

#include <functional>

namespace huemark {

// The history list. Key presses reach the key-down handler first, with the
// modifier bits 1 Shift, 2 Ctrl, 4 Alt, and then the list as usual.
class HistoryView final : public QListView
{
    Q_OBJECT
public:
    explicit HistoryView(QWidget *parent = nullptr);

    std::function<void(int keyCode, int shift)> onKeyDown;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace huemark
