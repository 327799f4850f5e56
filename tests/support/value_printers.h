#pragma once

// How gtest prints the program's own small value types, as qt_printers.h
// does for Qt's: included by every test source that compares one of them.

#include "main_window/color_notation.h"
#include "platform/window_system.h"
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

inline void PrintTo(WindowSystem system, std::ostream *out)
{
    switch (system) {
    case WindowSystem::X11:
        *out << "X11";
        return;
    case WindowSystem::XWayland:
        *out << "XWayland";
        return;
    case WindowSystem::Wayland:
        *out << "Wayland";
        return;
    case WindowSystem::Other:
        *out << "another window system";
        return;
    }
}

} // namespace huemark
