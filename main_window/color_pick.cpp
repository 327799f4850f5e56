#include "main_window/color_pick.h"

#include "main_window/history_model.h"
#include "platform/clipboard.h"
#include "settings/settings_store.h"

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
    const CustomColors::Colors offered = colors;
    record.lpCustColors = &colors;
    const bool confirmed = m_chooser.chooseColor(record);
    buffer = CustomColors::fromColors(colors);
    if (!confirmed)
        return;

    const QString code = colorCode(record.rgbResult);
    m_clipboard.setText(code);
    m_history.prepend(code);

    // Only what the user changed in this dialog: a copy of the program on
    // another display may have stored the other slots since this one read
    // them. The commit also carries what an earlier failed save left.
    CustomColors::saveSlots(buffer, CustomColors::changedSlots(offered, colors), m_store);
    m_store.commit();
}

} // namespace huemark
