#include "settings/settings.h"

#include "support/fakes.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace huemark {
namespace {

using testing::FakeStore;

struct StoredOnTop
{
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

TEST(SettingsTest, WritesTheTextsAndNothingBeforeTheCommit)
{
    FakeStore store;
    Settings::write(store, Settings::onTop(), true);
    EXPECT_EQ(store.pending.value(QStringLiteral("Option/OnTop")), u"True");
    Settings::write(store, Settings::onTop(), false);
    EXPECT_EQ(store.pending.value(QStringLiteral("Option/OnTop")), u"False");
    Settings::write(store, Settings::language(), qint16(100));
    EXPECT_EQ(store.pending.value(QStringLiteral("Option/Language")), u"100");
    Settings::write(store, Settings::colorSlot(15), QStringLiteral("WXYZ"));
    EXPECT_EQ(store.pending.value(QStringLiteral("Colors/15")), u"WXYZ");
    EXPECT_TRUE(store.stored.isEmpty());
}

TEST(SettingsTest, TheLanguageIsASixteenBitNumberOrNothing)
{
    FakeStore store;
    EXPECT_EQ(Settings::read(store, Settings::language()), -1);
    store.stored.insert(QStringLiteral("Option/Language"), QStringLiteral(" 100 "));
    EXPECT_EQ(Settings::read(store, Settings::language()), 100);
    store.stored.insert(QStringLiteral("Option/Language"), QStringLiteral("70000"));
    EXPECT_EQ(Settings::read(store, Settings::language()), -1);
}

} // namespace
} // namespace huemark
