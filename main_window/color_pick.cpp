#include "main_window/color_pick.h"

#include "app/clipboard.h"
#include "app/settings_store.h"
#include "main_window/history_model.h"

namespace huemark {

ColorPick::ColorPick(ColorChooser &chooser, Clipboard &clipboard, HistoryModel &history, SettingsStore &store)
    : m_chooser(chooser), m_clipboard(clipboard), m_history(history), m_store(store)
{
}

void ColorPick::run()
{
    // Built afresh every time, so the dialog opens on black and on nothing
    // but what the store holds.
    ChooseColorRecord record;
    QString buffer = CustomColors::whiteBuffer();
    CustomColors::loadSlots(buffer, m_store);

    CustomColors::Colors colors = CustomColors::toColors(buffer);
    record.lpCustColors = &colors;
    const bool confirmed = m_chooser.chooseColor(record);
    buffer = CustomColors::fromColors(colors);
    if (!confirmed)
        return;

    const QString code = colorCode(record.rgbResult);
    m_clipboard.setText(code);
    m_history.prepend(code);

    CustomColors::saveSlots(buffer, m_store);
    m_store.commit();
}

} // namespace huemark
