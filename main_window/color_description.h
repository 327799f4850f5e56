#pragma once

#include "main_window/rgb.h"

#include <QString>

namespace huemark {

// What a history entry's tooltip and its description to a screen reader
// say of its colour, in the interface's language (the catalogue installed
// for it), one fact a line: the code, its rgb() and hsl() forms, and its
// contrast against white and against black with the levels it meets for
// normal and large text.
QString colorDescription(Rgb color);

} // namespace huemark
