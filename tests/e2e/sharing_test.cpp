// Two copies of the program for one user on two displays at once, as with
// two login sessions: one settings file, each copy its own runtime folder.

#include "e2e/desktop.h"
#include "e2e/steps.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <memory>

namespace huemark {
namespace {

using namespace huemark::desktop;

// Two copies, each on a display of its own, sharing one settings file
// that holds English; both have read it before either saves.
class SharingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(first.failure().isEmpty()) << first.failure().toStdString();
        ASSERT_TRUE(second.failure().isEmpty()) << second.failure().toStdString();
        homeA.writeStore("[Option]\nLanguage=100\n");
        a = startInEnglish(first, homeA);
        b = startInEnglish(second, homeB);
        ASSERT_TRUE(a->running());
        ASSERT_TRUE(b->running());
    }

    void TearDown() override
    {
        if (HasFailure()) {
            printWhatItSaid(homeA);
            printWhatItSaid(homeB);
        }
    }

    const PrivateDisplay &first = openboxDisplay();
    const PrivateDisplay second;
    const Home homeA;
    const Home homeB{homeA.configFolder()};
    std::unique_ptr<Huemark> a, b;
};

TEST_F(SharingTest, TwoCopiesOnTwoDisplaysKeepEachOthersSettings)
{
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
}

// One copy adds a custom colour and the other picks without adding one:
// the new colour stays, whichever copy added it.
class SharedColoursTest : public SharingTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(SharedColoursTest, APickWithoutAddingKeepsTheOtherCopysNewColour)
{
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
}

INSTANTIATE_TEST_SUITE_P(EitherCopy, SharedColoursTest, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "AAddsBPicks" : "BAddsAPicks"; });

} // namespace
} // namespace huemark
