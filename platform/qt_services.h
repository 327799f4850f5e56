#pragma once

#include "platform/clipboard.h"
#include "platform/message_boxes.h"

#include <QObject>

namespace huemark {

class QtClipboard final : public Clipboard
{
public:
    QtClipboard();
    void clear() override;
    void setText(const QString &text) override;

    // The text this program put on the clipboard, as long as no other
    // program has taken the clipboard since: known without asking the
    // display, which may be gone.
    QString heldText() const { return m_held; }

private:
    QString m_held;
    // Ends the watch on the clipboard with this object.
    QObject m_watching;
};

class QtMessageBoxes final : public MessageBoxes
{
public:
    // applicationTitle: the title of a box that is given none.
    explicit QtMessageBoxes(QString applicationTitle) : m_applicationTitle(std::move(applicationTitle)) {}
    void show(const QString &text, const QString &title = QString()) override;

private:
    const QString m_applicationTitle;
};

} // namespace huemark
