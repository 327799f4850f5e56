/*
 * Turns lines of number, tab and text into a hash from identifier to text. builtIn() does so once,
 * at its first call, and keeps the result for the whole run, even an empty one.
 */
#include "language/string_table.h"

#include "language/logging.h"

#include <QFile>

#include <algorithm>

namespace huemark {

StringTable StringTable::parse(const QString &text)
{
    StringTable table;
    for (const QString &line : text.split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype tab = line.indexOf(u'\t');
        bool isNumber = false;
        // "104", a tab and "Language" give entry 104. A line with no tab, with nothing before it
        // or with no number there is skipped.
        const int identifier = tab > 0 ? line.left(tab).toInt(&isNumber) : 0;
        if (isNumber)
            table.m_texts.insert(identifier, line.mid(tab + 1));
    }
    return table;
}

const StringTable &StringTable::builtIn()
{
    static const StringTable table = [] {
        QFile file(QStringLiteral(":/strings/strings.txt"));
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(lcLanguage, "the string table is missing from the program; the menus have no texts");
            return StringTable();
        }
        return parse(QString::fromUtf8(file.readAll()));
    }();
    return table;
}

QList<int> StringTable::identifiers() const
{
    QList<int> all = m_texts.keys();
    // The hash keeps no order, so the keys are sorted, lowest first.
    std::sort(all.begin(), all.end());
    return all;
}

} // namespace huemark
