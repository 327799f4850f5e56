#pragma once

namespace huemark {

class Clipboard;
class ColorChooser;
class HistoryModel;
class SettingsStore;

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
