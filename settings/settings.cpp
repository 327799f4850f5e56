/*
 * Defines each stored value as a place, a fallback and two text conversions, which Settings::read
 * and Settings::write apply to a store. A conversion that returns nothing makes read use the
 * fallback.
 */
#include "settings/settings.h"

#include "settings/program_state.h"

namespace huemark::Settings {

const Value<qint16> &language()
{
    static const Value<qint16> value{
        QStringLiteral("Option"),
        QStringLiteral("Language"),
        Language::Unchosen,
        [](const qint16 &offset) { return QString::number(offset); },
        [](const QString &text) -> std::optional<qint16> {
            bool isNumber = false;
            const qint16 offset = text.trimmed().toShort(&isNumber);
            // toShort() also refuses numbers too large for qint16. " 100 " is accepted after
            // trimming, while "50" is refused and reads as Unchosen.
            if (isNumber && (offset == Language::Swedish || offset == Language::English))
                return offset;
            return std::nullopt;
        },
    };
    return value;
}

const Value<bool> &onTop()
{
    static const Value<bool> value{
        QStringLiteral("Option"),
        QStringLiteral("OnTop"),
        false,
        [](const bool &on) { return on ? QStringLiteral("True") : QStringLiteral("False"); },
        [](const QString &text) -> std::optional<bool> {
            // The match is exact: "true" or "True " with a space gives nothing, and so reads as
            // off.
            if (text == u"True")
                return true;
            if (text == u"False")
                return false;
            return std::nullopt;
        },
    };
    return value;
}

// Returned by value, since the key depends on the slot: slot 3 is "Colors"/"3".
Value<QString> colorSlot(int slot)
{
    return {
        QStringLiteral("Colors"),
        QString::number(slot),
        QString(),
        [](const QString &text) { return text; },
        [](const QString &text) -> std::optional<QString> { return text; },
    };
}

} // namespace huemark::Settings
