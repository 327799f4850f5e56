/*
 * Puts the language offset and the always-on-top flag into the store, then commits once and passes
 * on whether that worked.
 */
#include "app/end_settings.h"

#include "app/program_state.h"
#include "app/settings.h"
#include "language/language_choice.h"

namespace huemark {

bool saveEndSettings(SettingsStore &store, const ProgramState &state)
{
    Language::save(store, state.LanguageOffset);
    Settings::write(store, Settings::onTop(), state.AlwaysOnTop);
    return store.commit();
}

} // namespace huemark
