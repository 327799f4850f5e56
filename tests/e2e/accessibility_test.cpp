// What a person reads of the built program, and what a screen reader
// reads: the accessibility tree over AT-SPI on buses of the test's own,
// while the program is driven from the keyboard as in the other desktop
// tests.

#include "e2e/accessibility.h"
#include "e2e/desktop.h"
#include "e2e/steps.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace huemark {
namespace {

using namespace huemark::desktop;

const QString Receipt = QStringLiteral("Kopierad");

class AccessibilityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(display.failure().isEmpty()) << display.failure().toStdString();
        ASSERT_TRUE(bus.failure().isEmpty()) << bus.failure().toStdString();
        display.setClipboard(QStringLiteral("before"));
    }

    void TearDown() override
    {
        if (HasFailure())
            printWhatItSaid(home);
    }

    // A copy with a stored language whose tree the bus shows.
    std::unique_ptr<Huemark> start()
    {
        auto program = startInEnglish(display, home, {{}, {}, bus.environment()});
        application = bus.application(program->pid());
        EXPECT_TRUE(application.isValid()) << "no accessibility tree";
        return program;
    }

    // Presses the keys, and says whether the list showed these entries,
    // as a screen reader reads them, just before.
    bool pressWhileListReads(const QStringList &keys, const Accessible &list, const QStringList &entries)
    {
        const bool read = list.childNames() == entries;
        display.key(keys);
        return read;
    }

    const PrivateDisplay &display = openboxDisplay();
    AccessibilityBus bus{display};
    Home home;
    Accessible application;
};

TEST_F(AccessibilityTest, CtrlCShowsTheReceiptAndCopiesTheEntry)
{
    auto program = start();
    pick(*program, QStringLiteral("#0000ff"));
    pick(*program, QStringLiteral("#ff0000"));
    const Accessible list = application.find(QStringLiteral("list"), QStringLiteral("Colour history"));
    ASSERT_TRUE(list.isValid());
    const QStringList codes{QStringLiteral("#FF0000"), QStringLiteral("#0000FF")};
    ASSERT_TRUE(waitFor([&] { return list.childNames() == codes; })) << list.childNames().join(u' ').toStdString();

    // Moving the cursor selects; the copy shows the receipt in the entry's
    // place and leaves no entry selected.
    display.setClipboard(QStringLiteral("nothing yet"));
    ASSERT_TRUE(display.activate(program->mainWindow()));
    display.key({QStringLiteral("Home"), QStringLiteral("End"), QStringLiteral("ctrl+c")});
    const QStringList receiptBelow{QStringLiteral("#FF0000"), Receipt};
    EXPECT_TRUE(waitFor([&] { return list.childNames() == receiptBelow; })) << list.childNames().join(u' ').toStdString();
    EXPECT_EQ(display.clipboard(), u"#0000FF");

    // Ctrl+C on the receipt copies the entry's code, not the receipt.
    display.setClipboard(QStringLiteral("nothing yet"));
    display.key({QStringLiteral("Home"), QStringLiteral("End")});
    EXPECT_TRUE(pressWhileListReads({QStringLiteral("ctrl+c")}, list, receiptBelow)) << "the receipt ended before the second copy";
    EXPECT_TRUE(waitFor([&] { return display.clipboard() == u"#0000FF"; })) << display.clipboard().toStdString();

    // And the code comes back.
    EXPECT_TRUE(waitFor([&] { return list.childNames() == codes; })) << list.childNames().join(u' ').toStdString();

    EXPECT_EQ(copyEntry(*program, {QStringLiteral("Home")}), u"#FF0000");
    const QStringList receiptOnTop{Receipt, QStringLiteral("#0000FF")};
    EXPECT_TRUE(waitFor([&] { return list.childNames() == receiptOnTop; })) << list.childNames().join(u' ').toStdString();
    // Closing during a receipt ends the program there and then.
    EXPECT_TRUE(pressWhileListReads({QStringLiteral("alt+F4")}, list, receiptOnTop)) << "the receipt ended before the close";
    EXPECT_TRUE(program->waitForExit());
    EXPECT_EQ(program->exitCode(), 0);
}

// What Orca says: after a pick, the new code, though the focus and the
// selection stay on an older entry; after Ctrl+C, the receipt.
TEST_F(AccessibilityTest, OrcaSaysTheNewCodeAfterAPickAndTheReceiptAfterACopy)
{
    ScreenReader orca(bus, display);
    ASSERT_TRUE(orca.failure().isEmpty()) << orca.failure().toStdString();
    auto program = start();
    pick(*program, QStringLiteral("#0000ff"));
    const Accessible list = application.find(QStringLiteral("list"), QStringLiteral("Colour history"));
    ASSERT_TRUE(list.isValid());
    ASSERT_TRUE(waitFor([&] { return list.childNames() == QStringList{QStringLiteral("#0000FF")}; }));
    // The older entry selected, with the focus (the copy below tells).
    ASSERT_TRUE(display.activate(program->mainWindow()));
    display.key({QStringLiteral("Home")});

    // Whatever it says from here on. While Orca listens for keys, Qt holds
    // each key until the accessibility registry has asked Orca about it. In
    // 2 runs of 29 a busy Orca kept the registry from answering for D-Bus's
    // 25 s (Qt's "keyEventError NoReply"), longer than the usual patience.
    const auto sayingSince = [&](qsizetype from, const QString &text) {
        return waitFor(
            [&] {
                const QStringList said = orca.said();
                return std::any_of(said.begin() + from, said.end(), [&](const QString &line) { return line.contains(text); });
            },
            3 * Patience);
    };
    ASSERT_TRUE(orca.catchUp());
    qsizetype from = orca.said().size();
    const QString dialog = openColorDialog(*program);
    enterColor(display, dialog, QStringLiteral("#00ff80"), false);
    ASSERT_TRUE(orca.catchUp());
    display.key({QStringLiteral("Return")});
    EXPECT_TRUE(sayingSince(from, QStringLiteral("#00FF80")))
        << "never said the new code; said: " << orca.said().mid(from).join(u" | ").toStdString();

    ASSERT_TRUE(orca.catchUp());
    from = orca.said().size();
    EXPECT_EQ(copyEntry(*program, {}), u"#0000FF");
    EXPECT_TRUE(sayingSince(from, Receipt)) << "never said the receipt; said: " << orca.said().mid(from).join(u" | ").toStdString();
}

struct MenuTexts
{
    QStringList items;
    QString checked;
    QString unchecked;
};

const MenuTexts EnglishMenus{{QStringLiteral("File"), QStringLiteral("Exit"), QStringLiteral("Run!"), QStringLiteral("Options"),
                              QStringLiteral("Always on top"), QStringLiteral("Language"), QStringLiteral("English"),
                              QStringLiteral("Svenska"), QStringLiteral("Help"), QStringLiteral("Contents"),
                              QStringLiteral("Search for help on.."), QStringLiteral("Using Help"), QStringLiteral("About")},
                             QStringLiteral("English"),
                             QStringLiteral("Svenska")};
const MenuTexts SwedishMenus{{QStringLiteral("Arkiv"), QStringLiteral("Avsluta"), QStringLiteral("Kör!"), QStringLiteral("Alternativ"),
                              QStringLiteral("Alltid överst"), QStringLiteral("Språk"), QStringLiteral("English"),
                              QStringLiteral("Svenska"), QStringLiteral("Hjälp"), QStringLiteral("Innehåll"),
                              QStringLiteral("Sök hjälp om.."), QStringLiteral("Använda hjälp"), QStringLiteral("Om")},
                             QStringLiteral("Svenska"),
                             QStringLiteral("English")};

// The names of the menu items as a screen reader has them, in order.
QStringList menuItemNames(const Accessible &application)
{
    QStringList names;
    for (const Accessible &object : application.descendants()) {
        if (object.role() == u"menu item")
            names.append(object.name());
    }
    return names;
}

void expectMenus(const Accessible &application, const MenuTexts &texts)
{
    EXPECT_EQ(menuItemNames(application), texts.items);
    EXPECT_TRUE(application.find(QStringLiteral("menu item"), texts.checked).isChecked()) << texts.checked.toStdString();
    EXPECT_FALSE(application.find(QStringLiteral("menu item"), texts.unchecked).isChecked()) << texts.unchecked.toStdString();
}

TEST_F(AccessibilityTest, MenuItemsAreNamedInTheCurrentLanguageAndTheLanguageIsChecked)
{
    auto program = start();
    expectMenus(application, EnglishMenus);

    ASSERT_TRUE(display.activate(program->mainWindow()));
    display.key({QStringLiteral("alt+o"), QStringLiteral("l"), QStringLiteral("s")}); // Options, Language, Svenska
    ASSERT_TRUE(waitFor([&] { return menuItemNames(application) == SwedishMenus.items; }))
        << menuItemNames(application).join(u'|').toStdString();
    expectMenus(application, SwedishMenus);
}

struct OnScreen
{
    const char *language;
    QByteArray store;
    // Names that belong to the other language only.
    QStringList foreign;
};

void PrintTo(const OnScreen &onScreen, std::ostream *out)
{
    *out << onScreen.language;
}

class OnScreenTest : public AccessibilityTest, public ::testing::WithParamInterface<OnScreen>
{
};

// Everything on screen has a name, and none from the other language.
TEST_P(OnScreenTest, EverythingIsNamedInTheCurrentLanguage)
{
    home.writeStore(GetParam().store);
    auto program = start();
    const Accessible window = application.find(QStringLiteral("frame"), QStringLiteral("Huemark"));
    ASSERT_TRUE(window.isValid());

    QStringList seen;
    for (const Accessible &object : window.descendants()) {
        if (!object.isShowing() || object.role() == u"filler")
            continue;
        seen << object.role() + QStringLiteral(": ") + object.name();
        EXPECT_FALSE(object.name().isEmpty()) << "a " << object.role().toStdString() << " without a name";
        EXPECT_FALSE(GetParam().foreign.contains(object.name()))
            << "a " << object.role().toStdString() << " named \"" << object.name().toStdString() << "\" in " << GetParam().language;
    }
    for (const char *role : {"menu bar", "menu item", "list"})
        EXPECT_TRUE(seen.join(u'\n').contains(QString::fromLatin1(role) + u':')) << "no " << role << " on screen:\n" << seen.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Languages, OnScreenTest,
    ::testing::Values(
        OnScreen{"English", "[Option]\nLanguage=100\n",
                 {QStringLiteral("Arkiv"), QStringLiteral("Kör!"), QStringLiteral("Alternativ"), QStringLiteral("Hjälp")}},
        OnScreen{"Swedish", "[Option]\nLanguage=0\n",
                 {QStringLiteral("File"), QStringLiteral("Run!"), QStringLiteral("Options"), QStringLiteral("Help"),
                  QStringLiteral("Colour history"), QStringLiteral("Fireworks"), QStringLiteral("Menu bar"),
                  QStringLiteral("Menu bar, row 2")}}),
    [](const ::testing::TestParamInfo<OnScreen> &info) { return std::string(info.param.language); });

} // namespace
} // namespace huemark
