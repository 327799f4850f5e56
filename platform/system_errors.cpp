/*
 * Makes error numbers and outside text fit to stand inside a one-line message.
 */
#include "platform/system_errors.h"

#include <cerrno>
#include <cstring>

namespace huemark {

QString systemError(int error)
{
    // Both mean the same to a user.
    if (error == EACCES || error == EPERM)
        return QStringLiteral("permission denied");
    QString text = QString::fromLocal8Bit(std::strerror(error));
    // An empty text has no first character to change.
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text;
}

QString oneLine(QString text)
{
    for (QChar &c : text) {
        // Line breaks and tabs count too: "a\nb" becomes "a?b".
        if (c.category() == QChar::Other_Control)
            c = u'?';
    }
    return text;
}

} // namespace huemark
