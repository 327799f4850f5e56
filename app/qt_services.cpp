#include "app/qt_services.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QTimer>

namespace huemark {

void QtClipboard::clear()
{
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
}

void QtClipboard::setText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void QtMessageBoxes::show(const QString &text, const QString &title)
{
    QMessageBox box(QMessageBox::NoIcon, title.isEmpty() ? m_title.text() : title, text,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("messageBox"));
    box.exec();
}

void QtDelayTimer::start(std::chrono::milliseconds delay, std::function<void()> callback)
{
    // A coarse timer may fire up to 5 % early; the delay is a promise.
    QTimer::singleShot(delay, Qt::PreciseTimer, m_context.data(), std::move(callback));
}

} // namespace huemark
