#include "platform/windowing.h"

#include "platform/x11.h"
#include "resources/embedded_images.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace huemark {

QIcon iconResource(const QString &name)
{
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64}) {
        const QImage drawing = embeddedImage(QStringLiteral("%1_%2").arg(name).arg(size));
        if (!drawing.isNull())
            icon.addPixmap(QPixmap::fromImage(drawing));
    }
    return icon;
}

QPixmap bitmapResource(const QString &name, qreal pixelRatio)
{
    const QImage bitmap = embeddedImage(name);
    if (pixelRatio <= 1 || bitmap.isNull())
        return QPixmap::fromImage(bitmap);
    return drawnAsDots(bitmap, pixelRatio);
}

QPixmap drawnAsDots(const QImage &bitmap, qreal pixelRatio)
{
    // Its background is the colour of its corner.
    const QColor background = bitmap.pixelColor(0, 0);
    QPixmap drawing(bitmap.size() * pixelRatio);
    drawing.setDevicePixelRatio(pixelRatio);
    drawing.fill(background);
    QPainter painter(&drawing);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Each dot a circle through its pixel's corners, a round edge about
    // it; then each pixel's own square again on top, so that a dot never
    // covers its neighbour's place and every pixel keeps its colour where
    // the bitmap has it.
    for (const bool round : {true, false}) {
        for (int y = 0; y < bitmap.height(); ++y) {
            for (int x = 0; x < bitmap.width(); ++x) {
                const QColor color = bitmap.pixelColor(x, y);
                if (color == background)
                    continue;
                painter.setBrush(color);
                if (round)
                    painter.drawEllipse(QPointF(x + 0.5, y + 0.5), M_SQRT1_2, M_SQRT1_2);
                else
                    painter.drawRect(QRectF(x, y, 1, 1));
            }
        }
    }
    return drawing;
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
