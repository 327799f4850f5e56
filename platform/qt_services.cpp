#include "platform/qt_services.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>

namespace huemark {

QtClipboard::QtClipboard()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    QObject::connect(clipboard, &QClipboard::changed, &m_watching, [this, clipboard](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard && !clipboard->ownsClipboard())
            m_held.clear();
    });
}

void QtClipboard::clear()
{
    m_held.clear();
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
}

void QtClipboard::setText(const QString &text)
{
    m_held = text;
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void QtMessageBoxes::show(const QString &text, const QString &title)
{
    QWidget *owner = QApplication::activeWindow();
    QMessageBox box(QMessageBox::NoIcon, title.isEmpty() ? m_applicationTitle : title, text,
                    QMessageBox::Ok, owner);
    box.setObjectName(QStringLiteral("messageBox"));
    // A box of no window of ours (a second copy's "Already running!") would
    // open below a window kept on top, the running copy's among them, which
    // would hide its OK: it stays above them while it is up.
    if (!owner)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

} // namespace huemark
