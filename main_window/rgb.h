#pragma once

#include <cstdint>

namespace huemark {

// A colour of the screen as web pages name it: red, green and blue, 0 to 255
// each. The one colour type of the program's rules (Qt's QColor stays with
// the widgets); black is Rgb{}.
struct Rgb
{
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend constexpr bool operator==(Rgb, Rgb) = default;
};

} // namespace huemark
