/*
 * Checks what settings reads and writes through a FakeStore turn into, with no real settings file
 * involved. The two table-driven tests put one raw text, or nothing, straight into the store's
 * stored map and compare what Settings::read makes of it. The write test goes the other way and
 * looks at the texts that Settings::write leaves in the pending map. Reading is thus tied to
 * stored and writing to pending, and the two maps must stay apart until a commit.
 */
#include "settings/settings.h"

#include "settings/program_state.h"

#include "support/fakes.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace huemark {
namespace {

using testing::FakeStore;

struct StoredOnTop
{
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char *name;
    QString stored; // null: nothing stored
    bool on;
};

class OnTopReadTest : public ::testing::TestWithParam<StoredOnTop>
{
};

TEST_P(OnTopReadTest, OnlyTrueIsOn)
{
    FakeStore store;
    // Null and empty differ here: a null QString leaves the key out, while the "empty" row does
    // insert an entry, with no characters in it.
    if (!GetParam().stored.isNull())
        store.stored.insert(FakeStore::path(Settings::onTop()), GetParam().stored);
    EXPECT_EQ(Settings::read(store, Settings::onTop()), GetParam().on);
}

// A hand-edited value that is neither of the two texts reads as off.
INSTANTIATE_TEST_SUITE_P(Table, OnTopReadTest,
                         ::testing::Values(StoredOnTop{"nothing", QString(), false},
                                           StoredOnTop{"trueText", QStringLiteral("True"), true},
                                           StoredOnTop{"falseText", QStringLiteral("False"), false},
                                           StoredOnTop{"lowerCase", QStringLiteral("true"), false},
                                           StoredOnTop{"one", QStringLiteral("1"), false},
                                           StoredOnTop{"minusOne", QStringLiteral("-1"), false},
                                           StoredOnTop{"word", QStringLiteral("yes"), false},
                                           StoredOnTop{"empty", QStringLiteral(""), false}),
                         [](const auto &info) { return info.param.name; });

// Each write replaces the pending text under its key, so one store serves for the whole sequence.
// The expected keys are spelled out in full, which pins the names in the settings file as well as
// the values.
TEST(SettingsTest, WritesTheTextsAndNothingBeforeTheCommit)
{
    FakeStore store;
    Settings::write(store, Settings::onTop(), true);
    EXPECT_EQ(store.pending.value(QStringLiteral("Option/OnTop")), u"True");
    Settings::write(store, Settings::onTop(), false);
    EXPECT_EQ(store.pending.value(QStringLiteral("Option/OnTop")), u"False");
    Settings::write(store, Settings::language(), Language::English);
    EXPECT_EQ(store.pending.value(QStringLiteral("Option/Language")), u"100");
    Settings::write(store, Settings::language(), Language::Swedish);
    EXPECT_EQ(store.pending.value(QStringLiteral("Option/Language")), u"0");
    Settings::write(store, Settings::colorSlot(15), QStringLiteral("WXYZ"));
    EXPECT_EQ(store.pending.value(QStringLiteral("Colors/15")), u"WXYZ");
    EXPECT_TRUE(store.stored.isEmpty());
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

// The result is compared as a number, so a text that is refused has to come back as Unchosen and
// not as the number it holds.
TEST_P(LanguageReadTest, TakesSwedishOrEnglishAndAsksAgainForAnythingElse)
{
    FakeStore store;
    if (!GetParam().stored.isNull())
        store.stored.insert(FakeStore::path(Settings::language()), GetParam().stored);
    EXPECT_EQ(Settings::read(store, Settings::language()), GetParam().offset);
}

// The refused rows guard against lenient parsing. 65636 is 65536 + 100 and would turn into 100,
// English, if it were cut to 16 bits before the check; 0x64 is 100 in hexadecimal, which must not
// be recognised. Blanks around a plain 100 are accepted.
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

} // namespace
} // namespace huemark
