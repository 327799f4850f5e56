#pragma once

#include <QFont>
#include <QIcon>
#include <QPixmap>

class QWidget;

namespace huemark {

// Resources by name: "icon1", the program's icon, holds images of 16 to 64
// pixels, drawn from the one SVG.
QIcon iconResource(const QString &name);
QPixmap bitmapResource(const QString &name);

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
