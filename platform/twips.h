#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace huemark {

// The windows' places and sizes as they were laid out, in twips, 15 to a
// pixel at 96 dpi: converted once, where a window is built from them, so
// that everything else works in pixels. Qt's pixels are device independent,
// so a window sized in twips keeps its size in inches on a dense screen too.
constexpr int TwipsPerPixel = 15;

// To the nearest pixel, halves away from zero.
constexpr int twipsToPixels(int twips)
{
    return (twips >= 0 ? twips + TwipsPerPixel / 2 : twips - TwipsPerPixel / 2) / TwipsPerPixel;
}
constexpr QPoint twipsPoint(int left, int top)
{
    return QPoint(twipsToPixels(left), twipsToPixels(top));
}
constexpr QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}
constexpr QSize twipsSize(int width, int height)
{
    return QSize(twipsToPixels(width), twipsToPixels(height));
}

} // namespace huemark
