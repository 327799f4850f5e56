#include "language/language_choice.h"
#include "language/string_table.h"

#include "settings/settings.h"
#include "support/expected_texts.h"
#include "support/fakes.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace huemark {
namespace {

using testing::FakeStore;

TEST(StringTableTest, HoldsExactlyTheTextsOfBothLanguages)
{
    QMap<int, QString> expected;
    for (const testing::ExpectedText &text : testing::ExpectedTexts) {
        expected.insert(text.base, text.swedish);
        expected.insert(100 + text.base, text.english);
    }
    const StringTable &table = StringTable::builtIn();
    EXPECT_EQ(table.identifiers(), expected.keys());
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(table.text(it.key()), it.value()) << "identifier " << it.key();
    EXPECT_EQ(table.text(12), QString());
}

TEST(StringTableTest, SkipsCommentsAndLinesWithoutANumber)
{
    const StringTable table = StringTable::parse(QStringLiteral("# note\n\n7\tseven\nx\tnot\n8 no tab\n9\twith\ttab\n"));
    EXPECT_EQ(table.identifiers(), (QList<int>{7, 9}));
    EXPECT_EQ(table.text(9), u"with\ttab");
}

struct StoredLanguage
{
    const char *name;
    QString stored; // null: nothing stored
    qint16 offset;
};

class LanguageReadTest : public ::testing::TestWithParam<StoredLanguage>
{
};

TEST_P(LanguageReadTest, TakesSwedishOrEnglishAndAsksAgainForAnythingElse)
{
    FakeStore store;
    if (!GetParam().stored.isNull())
        store.stored.insert(FakeStore::path(Settings::language()),
                            GetParam().stored);
    EXPECT_EQ(Language::read(store), GetParam().offset);
}

INSTANTIATE_TEST_SUITE_P(Table, LanguageReadTest,
                         ::testing::Values(StoredLanguage{"nothing", QString(), Language::Unchosen},
                                           StoredLanguage{"swedish", QStringLiteral("0"), Language::Swedish},
                                           StoredLanguage{"english", QStringLiteral("100"), Language::English},
                                           StoredLanguage{"unchosen", QStringLiteral("-1"), Language::Unchosen},
                                           StoredLanguage{"spaces", QStringLiteral(" 100 "), Language::English},
                                           StoredLanguage{"otherNumber", QStringLiteral("50"), Language::Unchosen},
                                           StoredLanguage{"nearlyEnglish", QStringLiteral("101"), Language::Unchosen},
                                           StoredLanguage{"word", QStringLiteral("English"), Language::Unchosen},
                                           StoredLanguage{"empty", QStringLiteral(""), Language::Unchosen},
                                           StoredLanguage{"fraction", QStringLiteral("100.0"), Language::Unchosen},
                                           StoredLanguage{"tooBig", QStringLiteral("65636"), Language::Unchosen},
                                           StoredLanguage{"hex", QStringLiteral("0x64"), Language::Unchosen}),
                         [](const auto &info) { return info.param.name; });

TEST(LanguageSaveTest, SavesTheDecimalText)
{
    FakeStore store;
    Language::save(store, Language::English);
    EXPECT_EQ(store.pending.value(FakeStore::path(Settings::language())),
              u"100");
    Language::save(store, Language::Swedish);
    EXPECT_EQ(store.pending.value(FakeStore::path(Settings::language())),
              u"0");
}

} // namespace
} // namespace huemark
