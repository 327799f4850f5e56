#pragma once

// How gtest prints the program's own small value types, as qt_printers.h
// does for Qt's: included by every test source that compares one of them.

#include "main_window/color_notation.h"
#include "support/qt_printers.h"

#include <ostream>

namespace huemark {

inline void PrintTo(Rgb color, std::ostream *out)
{
    *out << notate(color, Notation::HexUpper).toStdString();
}

inline void PrintTo(Hsl hsl, std::ostream *out)
{
    *out << "hsl(" << hsl.hue << ", " << hsl.saturation << "%, " << hsl.lightness << "%)";
}

} // namespace huemark
