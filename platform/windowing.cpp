#include "platform/windowing.h"

#include "platform/x11.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace huemark {

QIcon iconResource(const QString &name)
{
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64})
        icon.addFile(QStringLiteral(":/icons/%1_%2.png").arg(name).arg(size), QSize(size, size));
    return icon;
}

QPixmap bitmapResource(const QString &name)
{
    return QPixmap(QStringLiteral(":/bitmaps/%1.xpm").arg(name));
}

namespace {

constexpr qreal DesignedPoints = 9;

QFont designedFont(QFont font)
{
    font.setPointSizeF(DesignedPoints);
    return font;
}

} // namespace

qreal fontGrowth(const QFont &font)
{
    return std::max<qreal>(1, font.pointSizeF() / DesignedPoints);
}

int lineGrowth(const QFont &font)
{
    return std::max(0, QFontMetrics(font).height() - QFontMetrics(designedFont(font)).height());
}

void bringToFront(QWidget *window)
{
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

bool activateWindowTitled(const QString &title)
{
    QWidget *target = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowTitle() == title)
            target = window;
    }
    if (!target)
        target = QApplication::activeModalWidget();
    if (!target)
        return false;
    bringToFront(target);
    // A modal dialog of the program stays the one to answer.
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != target)
        bringToFront(modal);
    return true;
}

void keepOutOfTaskbar(QWidget *window)
{
    xcb_connection_t *connection = x11::connection();
    if (!connection)
        return;
    const xcb_atom_t state = x11::atom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = x11::atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_NONE || skipTaskbar == XCB_NONE)
        return;
    // Qt keeps the states it finds on a window when it maps it.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, xcb_window_t(window->winId()), state, XCB_ATOM_ATOM,
                        32, 1, &skipTaskbar);
    xcb_flush(connection);
}

} // namespace huemark
