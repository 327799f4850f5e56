#pragma once

#include <QtGlobal>

namespace huemark {

class SettingsStore;

namespace Language {

constexpr qint16 Swedish = 0;
constexpr qint16 English = 100;
// Nothing chosen yet: the language dialog asks.
constexpr qint16 Unchosen = -1;

// The stored language. A value that is neither Swedish nor English (a
// hand-edited store) counts as no choice at all, so the dialog asks again;
// the program never builds its menus from entries that are not there.
qint16 read(SettingsStore &store);
// Saves it; the caller commits.
void save(SettingsStore &store, qint16 offset);

constexpr bool isSwedish(qint16 offset)
{
    return offset == Swedish;
}

} // namespace Language
} // namespace huemark
