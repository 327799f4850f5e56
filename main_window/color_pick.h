#pragma once

#include "main_window/color_code.h"
#include "main_window/custom_colors.h"

namespace huemark {

class Clipboard;
class HistoryModel;
class SettingsStore;

// What the colour dialog is opened with and hands back.
struct ChooseColorRecord
{
    ColorRef rgbResult = 0;                       // the dialog opens on it; the chosen colour on OK
    CustomColors::Colors *lpCustColors = nullptr; // read before, written after, OK or not
};

// The platform's colour dialog, modal to the main window.
class ColorChooser
{
public:
    virtual ~ColorChooser() = default;
    // True when the user pressed OK.
    virtual bool chooseColor(ChooseColorRecord &record) = 0;
};

// The Run! command: ask for a colour, put its code on the clipboard and on
// top of the history, and keep the custom colours the user changed and
// confirmed.
class ColorPick
{
public:
    ColorPick(ColorChooser &chooser, Clipboard &clipboard, HistoryModel &history, SettingsStore &store);

    void run();

private:
    ColorChooser &m_chooser;
    Clipboard &m_clipboard;
    HistoryModel &m_history;
    SettingsStore &m_store;
};

} // namespace huemark
