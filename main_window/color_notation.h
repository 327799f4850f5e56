#pragma once

#include "main_window/rgb.h"

#include <QString>

#include <optional>

namespace huemark {

// The ways a style sheet writes a colour.
enum class Notation {
    HexUpper, // #00FF80, the program's own colour code
    HexLower, // #00ff80
    Rgb,      // rgb(0, 255, 128)
    Hsl,      // hsl(150, 100%, 75%)
};

QString notate(Rgb color, Notation notation);

// The colour code that a pick puts on the clipboard and in the history:
// "#RRGGBB" in upper case.
QString colorCode(Rgb color);

// The colour of a code "#RRGGBB" (either case); nothing for any other text.
std::optional<Rgb> fromCode(const QString &code);

// Hue in degrees (0 to 359), saturation and lightness in percent, each a
// whole number: CSS Color's conversion from sRGB, done in exact fractions
// and rounded half up, so that a value on an edge (12.5 %) never falls to
// either side by a floating-point error. A grey has hue 0.
struct Hsl
{
    int hue = 0;
    int saturation = 0;
    int lightness = 0;

    friend constexpr bool operator==(Hsl, Hsl) = default;
};

Hsl toHsl(Rgb color);

// Relative luminance and contrast ratio as WCAG 2.x defines them.
double relativeLuminance(Rgb color);
// 1 to 21, whichever colour is the lighter.
double contrastRatio(Rgb a, Rgb b);

// "4.5:1": one decimal, never more than the ratio is, so that a figure
// shown as 4.5:1 always meets what 4.5:1 is needed for.
QString contrastText(double ratio);

enum class ContrastLevel { Fails, AA, AAA };

// What WCAG 2.x asks of text: normal text AA at 4.5, AAA at 7; large text
// (18 pt, or 14 pt bold) AA at 3, AAA at 4.5.
ContrastLevel normalTextLevel(double ratio);
ContrastLevel largeTextLevel(double ratio);

} // namespace huemark
