#pragma once

#include <QString>

#include <cstdint>

namespace huemark {

// A colour as the colour dialog hands it over: 0x00BBGGRR, red in the
// lowest byte.
using ColorRef = std::uint32_t;

constexpr ColorRef colorRef(int red, int green, int blue)
{
    return ColorRef(red & 0xFF) | ColorRef(green & 0xFF) << 8 | ColorRef(blue & 0xFF) << 16;
}

// "#RRGGBB", upper case.
QString colorCode(ColorRef value);

} // namespace huemark
