#include "language/language_choice.h"

#include "app/settings_keys.h"
#include "app/settings_store.h"

namespace huemark::Language {

qint16 read(SettingsStore &store)
{
    const QString text = store.get(Settings::Application, Settings::OptionSection, Settings::LanguageKey,
                                   QString::number(Unchosen));
    bool isNumber = false;
    const int value = text.trimmed().toInt(&isNumber);
    if (isNumber && (value == Swedish || value == English))
        return qint16(value);
    return Unchosen;
}

void save(SettingsStore &store, qint16 offset)
{
    store.save(Settings::Application, Settings::OptionSection, Settings::LanguageKey, QString::number(offset));
}

} // namespace huemark::Language
