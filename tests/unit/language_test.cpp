/*
 * Holds the built-in string table against a separate list of expected texts, and the parser
 * against a small table written by hand.
 */
#include "language/string_table.h"

#include "support/expected_texts.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace huemark {
namespace {

TEST(StringTableTest, HoldsExactlyTheTextsOfBothLanguages)
{
    QMap<int, QString> expected;
    for (const testing::ExpectedText &text : testing::ExpectedTexts) {
        expected.insert(text.base, text.swedish);
        // English sits 100 above Swedish: a base of 7 gives identifiers 7 and 107.
        expected.insert(100 + text.base, text.english);
    }
    const StringTable &table = StringTable::builtIn();
    // QMap hands out its keys in ascending order, so identifiers() has to be sorted as well as
    // complete.
    EXPECT_EQ(table.identifiers(), expected.keys());
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(table.text(it.key()), it.value()) << "identifier " << it.key();
    EXPECT_EQ(table.text(12), QString());
}

TEST(StringTableTest, SkipsCommentsAndLinesWithoutANumber)
{
    const StringTable table = StringTable::parse(QStringLiteral("# note\n\n7\tseven\nx\tnot\n8 no tab\n9\twith\ttab\n"));
    EXPECT_EQ(table.identifiers(), (QList<int>{7, 9}));
    // Only the first tab separates number from text; a later one belongs to the text.
    EXPECT_EQ(table.text(9), u"with\ttab");
}

} // namespace
} // namespace huemark
