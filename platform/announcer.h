#pragma once

#include <QString>
#include <QWidget>

namespace huemark {

// Tells a screen reader something that happened away from the focus, such
// as a new entry at the top of a list or a receipt, without moving the
// focus or the selection. Qt 6.4 has no announcement of its own; Orca
// speaks an object of the notification role as it appears, so the text
// appears as one, an invisible child of the window, and stays until the
// next. A window that is not active yet (a dialog has just closed) says
// it once it is, after the screen reader has heard where the focus is.
class Announcer final : public QWidget
{
    Q_OBJECT
public:
    explicit Announcer(QWidget *parent);

    void say(const QString &text);
    // What it says, or said last.
    QString text() const { return m_text; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void appear();

    QString m_text;
    bool m_waiting = false;
};

} // namespace huemark
