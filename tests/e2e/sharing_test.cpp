// Two copies of the program for one user on two displays at once, as with
// two login sessions: one settings file, each copy its own runtime folder.

#include "e2e/desktop.h"
#include "e2e/steps.h"

#include <gtest/gtest.h>

namespace huemark {
namespace {

using namespace huemark::desktop;

TEST(SharingTest, TwoCopiesOnTwoDisplaysKeepEachOthersSettings)
{
    const PrivateDisplay &first = openboxDisplay();
    const PrivateDisplay second;
    ASSERT_TRUE(first.failure().isEmpty()) << first.failure().toStdString();
    ASSERT_TRUE(second.failure().isEmpty()) << second.failure().toStdString();
    const Home homeA;
    const Home homeB(homeA.configFolder());
    homeA.writeStore("[Option]\nLanguage=100\n");

    // Both read the file before either saves.
    auto a = startInEnglish(first, homeA);
    auto b = startInEnglish(second, homeB);
    ASSERT_TRUE(a->running());
    ASSERT_TRUE(b->running());

    // B stores its custom colour and ends ...
    pick(*b, QStringLiteral("#a1b2c3"), true);
    ASSERT_TRUE(waitForStoredSlot(homeB, 0, qRgb(0xa1, 0xb2, 0xc3)));
    exitThroughTheMenu(*b);
    ASSERT_TRUE(b->waitForExit());

    // ... then A, which never saw B's colours, switches to Swedish and ends.
    ASSERT_TRUE(first.activate(a->mainWindow()));
    first.key({QStringLiteral("alt+o"), QStringLiteral("l"), QStringLiteral("s")}); // Options, Language, Svenska
    exitThroughTheMenu(*a, QStringLiteral("alt+a"), QStringLiteral("a"));       // Arkiv, Avsluta
    ASSERT_TRUE(a->waitForExit());

    EXPECT_EQ(homeA.stored(QStringLiteral("Option/Language")), u"0") << homeA.storeBytes().toStdString();
    EXPECT_EQ(homeA.stored(QStringLiteral("Colors/0")), QString::fromLatin1("\xa1\xb2\xc3\0", 4)) << homeA.storeBytes().toStdString();
    if (HasFailure()) {
        printWhatItSaid(homeA);
        printWhatItSaid(homeB);
    }
}

// Both copies read the store, then one adds a custom colour and the other
// picks without adding one: the new colour stays, whichever copy added it.
class SharedColoursTest : public ::testing::TestWithParam<bool>
{
};

TEST_P(SharedColoursTest, APickWithoutAddingKeepsTheOtherCopysNewColour)
{
    const PrivateDisplay &first = openboxDisplay();
    const PrivateDisplay second;
    ASSERT_TRUE(first.failure().isEmpty()) << first.failure().toStdString();
    ASSERT_TRUE(second.failure().isEmpty()) << second.failure().toStdString();
    const Home homeA;
    const Home homeB(homeA.configFolder());
    homeA.writeStore("[Option]\nLanguage=100\n");
    auto a = startInEnglish(first, homeA);
    auto b = startInEnglish(second, homeB);
    ASSERT_TRUE(a->running());
    ASSERT_TRUE(b->running());
    Huemark &adds = GetParam() ? *a : *b;
    Huemark &picks = GetParam() ? *b : *a;
    const Home &addsHome = GetParam() ? homeA : homeB;

    pick(adds, QStringLiteral("#a1b2c3"), true);
    ASSERT_TRUE(waitForStoredSlot(addsHome, 0, qRgb(0xa1, 0xb2, 0xc3)));
    pick(picks, QStringLiteral("#102030"));
    EXPECT_TRUE(waitFor([&] { return picks.display().clipboard() == u"#102030"; }));
    for (Huemark *copy : {&picks, &adds}) {
        exitThroughTheMenu(*copy);
        ASSERT_TRUE(copy->waitForExit());
    }

    EXPECT_EQ(homeA.stored(QStringLiteral("Colors/0")), QString::fromLatin1("\xa1\xb2\xc3\0", 4)) << homeA.storeBytes().toStdString();
    if (HasFailure()) {
        printWhatItSaid(homeA);
        printWhatItSaid(homeB);
    }
}

INSTANTIATE_TEST_SUITE_P(EitherCopy, SharedColoursTest, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "AAddsBPicks" : "BAddsAPicks"; });

} // namespace
} // namespace huemark
