/*
 * Qt versions of the clipboard and message box interfaces, so that callers depend on the
 * interfaces alone.
 */
#pragma once

#include "app/clipboard.h"
#include "app/message_boxes.h"

namespace huemark {

class QtClipboard final : public Clipboard
{
public:
    void clear() override;
    void setText(const QString &text) override;
};

class QtMessageBoxes final : public MessageBoxes
{
public:
    explicit QtMessageBoxes(const ApplicationTitle &title) : m_title(title) {}
    void show(const QString &text, const QString &title = QString()) override;

private:
    // Held by reference, so the title must outlive this object.
    const ApplicationTitle &m_title;
};

} // namespace huemark
