#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

// What the program itself says on standard error, told apart from what Qt,
// a compositor or a library print there (Qt's Wayland plug-in warns of
// compositor quirks, libdbus of buses): the tests that start the built
// program give it a message pattern that begins every message with its
// logging category, and the program's own categories are "huemark.*".
// Lines that do not come through Qt's logging carry no category and are
// never the program's.
namespace huemark::testing {

// For QT_MESSAGE_PATTERN.
inline const QString MessagePattern = QStringLiteral("%{category}: %{message}");

// The program's own messages in what it wrote to standard error, each with
// its category: "huemark.app: cannot save settings to ...".
inline QStringList ownMessages(const QString &standardError)
{
    static const QRegularExpression own(QStringLiteral("^huemark\\.[a-z]+: "));
    QStringList found;
    for (const QString &line : standardError.split(u'\n', Qt::SkipEmptyParts)) {
        if (own.match(line).hasMatch())
            found.append(line);
    }
    return found;
}

} // namespace huemark::testing
