#pragma once

#include <QString>

namespace huemark {

// Puts the application's style in place: the one Qt chose, or the user
// with QT_STYLE_OVERRIDE, drawing everything as it does, but
// reading the picture of a menu bar's overflow button only when one is
// shown. Every QMenuBar makes that button, hidden, as it is built, and its
// picture is the only image a start would otherwise decode: it cost about
// a twentieth of the instructions to the main window shown, and Huemark's
// menu bar wraps onto more rows rather than overflow. Called once, after
// the QApplication and before any widget.
void useApplicationStyle();

// The key of the style the application draws with, for styles of the
// program's own made on the same one.
QString applicationStyleKey();

} // namespace huemark
