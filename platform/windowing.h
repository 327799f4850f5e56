#pragma once

#include <QFont>
#include <QIcon>
#include <QPixmap>

class QWidget;

namespace huemark {

// Resources by name: "icon1", the program's icon, holds images of 16 to 64
// pixels, drawn from the one SVG.
QIcon iconResource(const QString &name);
// A bitmap is shown as it is on a screen of one pixel to a pixel; on a
// denser one (pixelRatio above 1) it is drawn again at the screen's own
// pixels, each of its pixels a round dot, so that it stays sharp and
// every dot the same size, at 1.5 as at 2, rather than blown up.
QPixmap bitmapResource(const QString &name, qreal pixelRatio = 1);
// Every pixel of the bitmap but those of its background colour (that of
// its top left corner) as a round dot about a pixel wide, at the pixel
// ratio.
QPixmap drawnAsDots(const QImage &bitmap, qreal pixelRatio);

// The windows were laid out for Debian's own desktop font, 9 point: with a
// larger one, their texts need more room. How many times larger the font
// is (1 at 9 point or less), and how many pixels taller its lines are.
qreal fontGrowth(const QFont &font);
int lineGrowth(const QFont &font);

// Brings the visible top-level window with that title to the front, or, when
// the program shows none, the window it shows instead (a dialog before the
// main window). Returns false when there is nothing to show.
bool activateWindowTitled(const QString &title);
void bringToFront(QWidget *window);

// Asks the window manager to leave the window out of the taskbar. Call it
// before the window is first mapped (from showEvent).
void keepOutOfTaskbar(QWidget *window);

} // namespace huemark
