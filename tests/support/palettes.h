#pragma once

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QStyle>

#include <utility>

namespace huemark::testing {

// Qt's own light palette of the style the tests run with (Fusion).
inline QPalette lightPalette()
{
    return QApplication::style()->standardPalette();
}

// The palette Qt 6.4's GTK platform theme gives with GTK_THEME=Adwaita:dark
// on Debian 12, as measured there. Its link colour alone would fail 4.5:1
// against its base.
inline QPalette darkPalette()
{
    QPalette dark;
    const std::pair<QPalette::ColorRole, const char *> roles[] = {
        {QPalette::Window, "#323232"},        {QPalette::WindowText, "#f0f0f0"},  {QPalette::Base, "#242424"},
        {QPalette::AlternateBase, "#2b2b2b"}, {QPalette::Text, "#f0f0f0"},        {QPalette::Button, "#323232"},
        {QPalette::ButtonText, "#f0f0f0"},    {QPalette::Highlight, "#308cc6"},   {QPalette::HighlightedText, "#f0f0f0"},
        {QPalette::Link, "#308cc6"},          {QPalette::LinkVisited, "#ff00ff"}, {QPalette::Light, "#4b4b4b"},
        {QPalette::Midlight, "#2a2a2a"},      {QPalette::Mid, "#262626"},         {QPalette::Dark, "#212121"},
        {QPalette::Shadow, "#191919"},        {QPalette::PlaceholderText, "#f0f0f0"},
    };
    for (const auto &[role, color] : roles)
        dark.setColor(role, QColor(QLatin1String(color)));
    return dark;
}

struct PaletteCase
{
    const char *name;
    QPalette (*palette)();
};

inline constexpr PaletteCase Palettes[] = {{"light", lightPalette}, {"dark", darkPalette}};

} // namespace huemark::testing
