#pragma once

#include "app/clipboard.h"
#include "app/message_boxes.h"
#include "main_window/history_copy.h"

#include <QPointer>

class QObject;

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
    const ApplicationTitle &m_title;
};

// Qt's timers run on the monotonic clock.
class QtDelayTimer final : public DelayTimer
{
public:
    // Callbacks die with the context.
    explicit QtDelayTimer(QObject *context) : m_context(context) {}
    void start(std::chrono::milliseconds delay, std::function<void()> callback) override;

private:
    QPointer<QObject> m_context;
};

} // namespace huemark
