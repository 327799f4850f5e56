#pragma once

#include "main_window/custom_colors.h"
#include "main_window/rgb.h"

#include <optional>

namespace huemark {

// What the user left in the colour dialog.
struct ColorChoice
{
    // The colour confirmed with OK; nothing when the dialog was cancelled or
    // failed.
    std::optional<Rgb> color;
    // The custom colours as the dialog left them, confirmed or not.
    CustomColors::Colors customColors{};
};

// The colour dialog, modal to the main window.
class ColorChooser
{
public:
    virtual ~ColorChooser() = default;
    // Asks for a colour, opening on start, with these custom colours to
    // choose from and to edit.
    virtual ColorChoice choose(Rgb start, const CustomColors::Colors &customColors) = 0;
};

} // namespace huemark
