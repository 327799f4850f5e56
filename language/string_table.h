#pragma once

#include <QHash>
#include <QString>

namespace huemark {

// The language-dependent texts by identifier: Swedish at the base number,
// English at 100 plus the base. Which half a window reads is nothing but
// the language offset added to the base.
class StringTable
{
public:
    // The table in the program's resources.
    static const StringTable &builtIn();
    static StringTable parse(const QString &text);

    // Empty for an identifier the table does not have.
    QString text(int identifier) const { return m_texts.value(identifier); }
    QList<int> identifiers() const;

private:
    QHash<int, QString> m_texts;
};

// Bases of the table's entries.
namespace Text {
enum : int {
    Arkiv = 1,
    Avsluta = 2,
    Run = 3,
    Sprak = 4,
    English = 5,
    Svenska = 6,
    Help = 7,
    Contents = 8,
    Search = 9,
    UsingHelp = 10,
    About = 11,
    AboutCaption = 22,
    Alternativ = 30,
    AlwaysOnTop = 31,
};
}

} // namespace huemark
