#pragma once

#include <QString>

// Every place the program keeps something between runs. Nothing else is
// stored.
namespace huemark::Settings {

inline const QString Application = QStringLiteral("Huemark");

inline const QString OptionSection = QStringLiteral("Option");
inline const QString LanguageKey = QStringLiteral("Language"); // "0" Swedish, "100" English
inline const QString OnTopKey = QStringLiteral("OnTop");       // "True" or "False"

inline const QString ColorsSection = QStringLiteral("Colors"); // keys "0" to "15", four characters each

} // namespace huemark::Settings
