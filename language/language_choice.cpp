/*
 * Passes the language offset to and from the settings; a stored 7, say, is read as Unchosen (-1).
 */
#include "language/language_choice.h"

#include "settings/settings.h"

namespace huemark::Language {

qint16 read(SettingsStore &store)
{
    const qint16 offset = Settings::read(store, Settings::language());
    return offset == Swedish || offset == English ? offset : Unchosen;
}

void save(SettingsStore &store, qint16 offset)
{
    Settings::write(store, Settings::language(), offset);
}

} // namespace huemark::Language
