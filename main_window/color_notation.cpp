#include "main_window/color_notation.h"

#include <algorithm>
#include <cmath>

namespace huemark {

namespace {

// n / d rounded half up, for d > 0.
int roundedHalfUp(long long n, long long d)
{
    const long long twice = 2 * n + d;
    const long long doubled = 2 * d;
    // Floor division, also for a negative numerator.
    return int(twice >= 0 ? twice / doubled : -((-twice + doubled - 1) / doubled));
}

QString hexDigits(Rgb color)
{
    return QStringLiteral("%1%2%3")
        .arg(color.red, 2, 16, QLatin1Char('0'))
        .arg(color.green, 2, 16, QLatin1Char('0'))
        .arg(color.blue, 2, 16, QLatin1Char('0'));
}

double linear(std::uint8_t channel)
{
    // WCAG 2.x writes the threshold 0.03928, sRGB itself 0.04045; no 8-bit
    // value lies between them.
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

QString notate(Rgb color, Notation notation)
{
    switch (notation) {
    case Notation::HexUpper:
        return u'#' + hexDigits(color).toUpper();
    case Notation::HexLower:
        return u'#' + hexDigits(color);
    case Notation::Rgb:
        return QStringLiteral("rgb(%1, %2, %3)").arg(color.red).arg(color.green).arg(color.blue);
    case Notation::Hsl: {
        const Hsl hsl = toHsl(color);
        return QStringLiteral("hsl(%1, %2%, %3%)").arg(hsl.hue).arg(hsl.saturation).arg(hsl.lightness);
    }
    }
    return QString();
}

QString colorCode(Rgb color)
{
    return notate(color, Notation::HexUpper);
}

std::optional<Rgb> fromCode(const QString &code)
{
    if (code.size() != 7 || code.front() != u'#')
        return std::nullopt;
    // toUInt would take a sign or spaces too.
    for (const QChar digit : QStringView(code).mid(1)) {
        const char16_t c = digit.unicode();
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f')))
            return std::nullopt;
    }
    const uint value = QStringView(code).mid(1).toUInt(nullptr, 16);
    return Rgb{std::uint8_t(value >> 16), std::uint8_t(value >> 8), std::uint8_t(value)};
}

Hsl toHsl(Rgb color)
{
    const int r = color.red, g = color.green, b = color.blue;
    const int max = std::max({r, g, b});
    const int min = std::min({r, g, b});
    const int delta = max - min;
    const int sum = max + min;

    Hsl hsl;
    // Lightness (max + min) / 2 of 255, in percent.
    hsl.lightness = roundedHalfUp(100LL * sum, 510);
    if (delta == 0)
        return hsl;
    // Saturation delta / (1 - |2L - 1|), all in 255ths.
    hsl.saturation = roundedHalfUp(100LL * delta, sum <= 255 ? sum : 510 - sum);
    // Hue in sixths of the circle, of 60 degrees each.
    long long sixths = 0; // numerator over delta
    if (max == r)
        sixths = (g - b) + (g < b ? 6LL * delta : 0);
    else if (max == g)
        sixths = (b - r) + 2LL * delta;
    else
        sixths = (r - g) + 4LL * delta;
    hsl.hue = roundedHalfUp(60 * sixths, delta) % 360;
    return hsl;
}

double relativeLuminance(Rgb color)
{
    return 0.2126 * linear(color.red) + 0.7152 * linear(color.green) + 0.0722 * linear(color.blue);
}

double contrastRatio(Rgb a, Rgb b)
{
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString contrastText(double ratio)
{
    // A hair above, so that a ratio computed as 6.9999999 for 7 is not cut
    // down to 6.9.
    const double tenths = std::floor(ratio * 10 + 1e-9) / 10;
    return QStringLiteral("%1:1").arg(tenths, 0, 'f', 1);
}

ContrastLevel normalTextLevel(double ratio)
{
    return ratio >= 7 ? ContrastLevel::AAA : ratio >= 4.5 ? ContrastLevel::AA : ContrastLevel::Fails;
}

ContrastLevel largeTextLevel(double ratio)
{
    return ratio >= 4.5 ? ContrastLevel::AAA : ratio >= 3 ? ContrastLevel::AA : ContrastLevel::Fails;
}

} // namespace huemark
