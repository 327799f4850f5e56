#pragma once

#include "settings/settings_store.h"

#include <QString>

#include <optional>

// Everything the program keeps between runs, each value defined once: where
// it lives, what stands in when nothing usable is stored, and how it reads
// and writes as text. Nothing else is stored.
namespace huemark::Settings {

inline const QString Application = QStringLiteral("Huemark");

template <typename T>
struct Value
{
    QString section;
    QString key;
    T fallback;
    QString (*toText)(const T &);
    // Empty for a text that does not hold a valid value.
    std::optional<T> (*fromText)(const QString &);
};

// "Option"/"Language": the language offset in decimal, "0" Swedish or
// "100" English. Anything else (a hand-edited store) counts as no choice at
// all, -1, so the language dialog asks again: the program never builds its
// menus from entries the string table does not have.
const Value<qint16> &language();
// "Option"/"OnTop": "True" or "False"; anything else reads as off.
const Value<bool> &onTop();
// "Colors"/"0" ... "15": one custom colour slot, four characters as they
// stand; missing reads as the empty text.
Value<QString> colorSlot(int slot);

template <typename T>
T read(SettingsStore &store, const Value<T> &value)
{
    const QString text = store.get(value.section, value.key, value.toText(value.fallback));
    return value.fromText(text).value_or(value.fallback);
}

// Saved with the store's next commit.
template <typename T>
void write(SettingsStore &store, const Value<T> &value, const T &data)
{
    store.save(value.section, value.key, value.toText(data));
}

} // namespace huemark::Settings
