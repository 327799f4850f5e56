/*
 * Hands the language and the always-on-top option to the store, then commits both at once and
 * returns that result.
 */
#include "settings/end_settings.h"

#include "settings/program_state.h"
#include "settings/settings.h"

namespace huemark {

bool saveEndSettings(SettingsStore &store, const ProgramState &state)
{
    Settings::write(store, Settings::language(), state.LanguageOffset);
    Settings::write(store, Settings::onTop(), state.AlwaysOnTop);
    return store.commit();
}

} // namespace huemark
