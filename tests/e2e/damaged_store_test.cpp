// A settings file that someone else's hand, a crash or a full disk has left
// in a bad state, met by the built program as a user starts it.

#include "e2e/desktop.h"
#include "e2e/steps.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <random>

namespace huemark {
namespace {

using namespace huemark::desktop;

class DamagedStoreTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(display.failure().isEmpty()) << display.failure().toStdString(); }
    void TearDown() override
    {
        if (HasFailure())
            printWhatItSaid(home);
    }

    const PrivateDisplay &display = openboxDisplay();
    Home home;
};

TEST_F(DamagedStoreTest, AFileOfGarbageAsksForTheLanguageAndIsReplacedByAGoodOne)
{
    QByteArray garbage;
    std::mt19937 random(3);
    for (int i = 0; i < 2048; ++i)
        garbage.append(char(random() % 256));
    home.writeStore(garbage);

    Huemark program(display, home);
    const QString question = display.waitForWindow(LanguageDialog, program.pid());
    ASSERT_FALSE(question.isEmpty()) << "the language was not asked for";
    ASSERT_TRUE(display.activate(question));
    display.key({QStringLiteral("Return")}); // English
    ASSERT_FALSE(program.mainWindow().isEmpty());
    pick(program, QStringLiteral("#334455"), true);
    ASSERT_TRUE(waitForStoredSlot(home, 0, qRgb(0x33, 0x44, 0x55)));
    exitThroughTheMenu(program);
    ASSERT_TRUE(program.waitForExit());
    EXPECT_EQ(program.exitCode(), 0);

    EXPECT_EQ(home.stored(QStringLiteral("Option/Language")), u"100");
    EXPECT_EQ(home.stored(QStringLiteral("Colors/0")), QString::fromLatin1("\x33\x44\x55\0", 4));
    // The damage is said once, though the file is read twice.
    EXPECT_EQ(home.ownMessages().filter(QStringLiteral("Huemark.conf")).size(), 1) << home.ownMessages().join(u'\n').toStdString();
}

TEST_F(DamagedStoreTest, HandEditedValuesFallBackOneByOneAndTheRestIsKept)
{
    // A language the program never writes, an on-top text that is neither
    // of its two, one slot of two characters; and a note of the user's.
    home.writeStore("[Option]\nLanguage=42\nOnTop=maybe\n[Colors]\n0=ab\n[Notes]\nmine=keep me\n");

    Huemark program(display, home);
    const QString question = display.waitForWindow(LanguageDialog, program.pid());
    ASSERT_FALSE(question.isEmpty()) << "a language of 42 was taken for a choice";
    ASSERT_TRUE(display.activate(question));
    display.key({QStringLiteral("Return")});
    const QString window = program.mainWindow();
    ASSERT_FALSE(window.isEmpty());
    EXPECT_FALSE(display.property(window, QStringLiteral("_NET_WM_STATE")).contains(QStringLiteral("_NET_WM_STATE_ABOVE")))
        << "\"maybe\" was taken for on";

    // The two stored characters replace the slot's red and green only: the
    // dialog shows a and b on white's blue in the first custom cell. A pick
    // that leaves the custom colours alone keeps the slot as it was stored.
    const QString dialog = openColorDialog(program);
    ASSERT_FALSE(dialog.isEmpty());
    EXPECT_TRUE(waitFor([&] { return display.countPixels(dialog, qRgb(0x61, 0x62, 0xff)) > 0; }));
    display.key({QStringLiteral("Return")});
    EXPECT_TRUE(waitFor([&] { return display.clipboard() == u"#000000"; })) << display.clipboard().toStdString();
    EXPECT_EQ(home.stored(QStringLiteral("Colors/0")), u"ab");
    exitThroughTheMenu(program);
    ASSERT_TRUE(program.waitForExit());

    EXPECT_EQ(home.stored(QStringLiteral("Option/Language")), u"100");
    EXPECT_EQ(home.stored(QStringLiteral("Option/OnTop")), u"False");
    EXPECT_EQ(home.stored(QStringLiteral("Notes/mine")), u"keep me");
}

TEST_F(DamagedStoreTest, AStoreThatCannotBeWrittenIsSaidOnceASaveAndTheProgramGoesOn)
{
    // A file where the settings folder belongs: nothing can be saved, as
    // root too.
    QDir().mkpath(home.configFolder());
    QFile blocker(home.configFolder() + QStringLiteral("/Huemark"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("not a folder");
    blocker.close();

    Huemark program(display, home);
    const QString question = display.waitForWindow(LanguageDialog, program.pid());
    ASSERT_FALSE(question.isEmpty());
    ASSERT_TRUE(display.activate(question));
    display.key({QStringLiteral("Return")});
    ASSERT_FALSE(program.mainWindow().isEmpty());

    // Each pick adds a custom colour, so each has something to save.
    pick(program, QStringLiteral("#00ff80"), true);
    EXPECT_TRUE(waitFor([&] { return display.clipboard() == u"#00FF80"; }));
    EXPECT_TRUE(waitFor([&] { return home.ownMessages().filter(QStringLiteral("cannot save settings")).size() == 1; }))
        << home.ownMessages().join(u'\n').toStdString();
    // A second pick works as the first did.
    pick(program, QStringLiteral("#123456"), true);
    EXPECT_TRUE(waitFor([&] { return display.clipboard() == u"#123456"; }));
    exitThroughTheMenu(program);
    ASSERT_TRUE(program.waitForExit());
    EXPECT_EQ(program.exitCode(), 0);

    // One line for each of the three saves: two picks and the end.
    EXPECT_EQ(home.ownMessages().filter(QStringLiteral("cannot save settings")).size(), 3)
        << home.ownMessages().join(u'\n').toStdString();
    QFile after(home.configFolder() + QStringLiteral("/Huemark"));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), QByteArray("not a folder"));
}

} // namespace
} // namespace huemark
