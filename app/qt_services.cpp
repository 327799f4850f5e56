/*
 * Carries the program's clipboard and message calls over to Qt; both need a running application
 * object.
 */
#include "app/qt_services.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>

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
    // An empty title falls back to the program's own, read afresh for each box.
    QMessageBox box(QMessageBox::NoIcon, title.isEmpty() ? m_title.text() : title, text,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("messageBox"));
    // Blocks in a nested event loop until the box is closed.
    box.exec();
}

} // namespace huemark
