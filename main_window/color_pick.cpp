#include "main_window/color_pick.h"

#include "main_window/color_chooser.h"
#include "main_window/color_notation.h"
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
    // Every pick opens on black, with nothing but what the store holds.
    const CustomColors::Colors offered = CustomColors::load(m_store);
    const ColorChoice choice = m_chooser.choose(Rgb{}, offered);
    if (!choice.color)
        return;

    const QString code = colorCode(*choice.color);
    m_clipboard.setText(code);
    m_history.prepend(code);

    // Only what the user changed in this dialog. The commit also carries
    // what an earlier failed save left.
    CustomColors::saveChanged(offered, choice.customColors, m_store);
    m_store.commit();
}

} // namespace huemark
