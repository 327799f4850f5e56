/*
 * Checks how a choice of language reaches the main window's menus, Qt's colour dialog and the
 * dialog that asks for the language. The menu tests start a window in Swedish, trigger mnuEng and
 * mnuSve, and compare captions, ticks and state.LanguageOffset with the ExpectedTexts table. The
 * colour dialog tests open the dialog twice through mnuRun, with a switch to English in between,
 * and compare what the two readings collected. The language dialog tests share one fixture: open()
 * must have made the dialog active before keys or focus are tested, and a table then runs through
 * the ways of closing it and the language each one leaves in the state.
 */
#include "language/language_dialog.h"
#include "main_window/main_window.h"

#include "settings/program_state.h"
#include "main_window/history_view.h"
#include "main_window/menu_rows.h"
#include "support/expected_texts.h"
#include "support/qt_printers.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QColorDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace huemark {
namespace {

using namespace huemark::testing;

class MenuLanguageTest : public ::testing::Test
{
protected:
    // Compares captions, ticks and stored offset in one go, so a switch that updates only some of
    // them fails. The two ticks must be opposite: with swedish true, mnuSve is checked and mnuEng
    // is not.
    void expectCaptions(bool swedish)
    {
        for (const ExpectedText &text : ExpectedTexts) {
            // Table entries with a null shownOn have no menu item to look up, so they are passed
            // over.
            if (text.shownOn) {
                EXPECT_EQ(child(window, text.shownOn)->text(), swedish ? text.swedish : text.english) << text.shownOn;
            }
        }
        EXPECT_EQ(child(window, "mnuSve")->isChecked(), swedish);
        EXPECT_EQ(child(window, "mnuEng")->isChecked(), !swedish);
        EXPECT_EQ(state.LanguageOffset, swedish ? Language::Swedish : Language::English);
    }

    // The order of these members matters: window is built from the other three, so they must be
    // declared before it. It is then also destroyed before them.
    FakeServices fakes;
    ProgramState state{Language::Swedish, false};
    ScriptedChooser dialog;
    MainWindow window{state, fakes.services, &dialog};
};

TEST_F(MenuLanguageTest, EveryMenuReadsInTheChosenLanguageAtOnce)
{
    // Checked before anything is triggered, so the Swedish captions here come from the state
    // handed to the window and not from a click.
    expectCaptions(true);
    child(window, "mnuEng")->trigger();
    expectCaptions(false);
    child(window, "mnuEng")->trigger(); // the current one again changes nothing
    expectCaptions(false);
    child(window, "mnuSve")->trigger();
    expectCaptions(true);
}

TEST_F(MenuLanguageTest, RelabelsTheThirteenItemsInTheirOrder)
{
    QStringList order;
    QStringList expected;
    for (const ExpectedText &text : ExpectedTexts) {
        if (!text.shownOn)
            continue;
        expected.append(QString::fromLatin1(text.shownOn));
        QAction *action = child(window, text.shownOn);
        // QAction signals changed only when its text really differs, so the caption is emptied
        // first to make the relabelling count. The connection comes after this, or the emptying
        // itself would be recorded too.
        action->setText(QString());
        // Records one name per signal, so an item that changes twice appears twice and the
        // comparison with the expected list fails, just as it does for a wrong order.
        QObject::connect(action, &QAction::changed, &window, [&order, action] { order.append(action->objectName()); });
    }
    // Called directly, without a new choice of language: the captions are filled in again for the
    // language already set, and only the order of the work is examined.
    window.Language_Change();

    EXPECT_EQ(order, expected);
}

TEST_F(MenuLanguageTest, EveryMenuBarItemStaysInSightInBothLanguages)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (QAction *language : {child(window, "mnuEng"), child(window, "mnuSve")}) {
        language->trigger();
        // Relabelling leaves layout work waiting in the event queue; without handling it, the
        // geometry read below could still be that of the former captions.
        QCoreApplication::processEvents();
        QList<QAction *> seen;
        // The items may be spread over several menu bars, so the count of 4 below is taken over
        // all rows together.
        for (QMenuBar *row : window.menuRows()->rows()) {
            for (QAction *action : row->actions()) {
                // An item that has no place in its row gives an empty rectangle, and one that is
                // partly cut off is not contained in the row; either fails.
                const QRect place = row->actionGeometry(action);
                EXPECT_TRUE(!place.isEmpty() && row->rect().contains(place)) << action->text().toStdString();
                seen.append(action);
            }
        }
        EXPECT_EQ(seen.size(), 4);
        // The same size is wanted in both languages, so longer captions must not take room from
        // the central widget.
        EXPECT_EQ(window.centralWidget()->size(), QSize(169, 52));
    }
}

// Qt's colour dialog as it stands, in words.
QStringList dialogTexts(QColorDialog *dialog)
{
    // Texts are kept raw, with the ampersands that mark shortcut keys, so a search in the list
    // must spell them too, as in "&Basfärger".
    QStringList texts{dialog->windowTitle()};
    for (QLabel *label : dialog->findChildren<QLabel *>())
        texts.append(label->text());
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        texts.append(button->text());
    return texts;
}

// What a screen reader hears of the parts the colour dialog draws itself
// (the colour square, the brightness, the chosen colour, the two grids):
// "name: description", in the order Qt makes them.
QStringList drawnPartNames(QColorDialog *dialog)
{
    QStringList names;
    for (QWidget *part : dialog->findChildren<QWidget *>()) {
        // These classes are private to Qt, with no public header to cast with, so they are
        // recognised by class name. A part that matches none of the four names is left out of the
        // list.
        if (part->inherits("QColorPicker") || part->inherits("QColorLuminancePicker") || part->inherits("QWellArray")
            || part->inherits("QColorShowLabel")) {
            names.append(part->accessibleName() + QStringLiteral(": ") + part->accessibleDescription());
        }
    }
    return names;
}

struct InBothLanguages
{
    QStringList swedish, english;
};

// What the colour dialog shows, read by the given function, as Run! opens
// it in Swedish and then, after the switch, in English.
InBothLanguages readColourDialogInBothLanguages(const std::function<QStringList(QColorDialog *)> &read)
{
    FakeServices fakes;
    ProgramState state{Language::Swedish, false};
    MainWindow window(state, fakes.services);
    window.show();

    InBothLanguages seen;
    // The callback holds this pointer by reference, so pointing it at the other list later
    // redirects the same callback to the English reading.
    QStringList *into = &seen.swedish;
    ModalAnswer<QColorDialog> answer([&](QColorDialog *dialog) {
        *into = read(dialog);
        // The dialog must be read before this, and must be closed here so that the modal run
        // started by the menu item can end.
        dialog->reject();
    });
    child(window, "mnuRun")->trigger();
    child(window, "mnuEng")->trigger();
    into = &seen.english;
    // Arms the callback for the second dialog; this has to come before the trigger that opens it.
    answer.again();
    child(window, "mnuRun")->trigger();
    // Two answers show that both runs really opened a dialog; otherwise an empty list could be
    // taken for a reading.
    EXPECT_EQ(answer.answers(), 2);
    return seen;
}

TEST(QtDialogLanguageTest, TheColourDialogsOwnPartsAreNamedInTheChosenLanguage)
{
    const auto [swedish, english] = readColourDialogInBothLanguages([](QColorDialog *dialog) {
        // The chosen colour is told as it changes.
        dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
        return drawnPartNames(dialog);
    });

    const QStringList swedishWanted{
        QStringLiteral("Nyans och mättnad: Från vänster till höger nyansen, nerifrån och upp mättnaden; här väljer musen, "
                       "fälten bredvid tar samma färg skriven"),
        QStringLiteral("Ljushet: Överst det ljusaste, nederst svart; här väljer musen, fältet Ljushet tar den skriven"),
        QStringLiteral("Vald färg: #123456"),
        QStringLiteral("Basfärger: 48 färger i 6 rader med 8; piltangenterna flyttar, blanksteg väljer"),
        QStringLiteral("Anpassade färger: 16 egna färger i 2 rader med 8; piltangenterna flyttar, blanksteg väljer")};
    const QStringList englishWanted{
        QStringLiteral("Hue and saturation: Left to right the hue, bottom to top the saturation; the mouse chooses here, "
                       "the fields beside it take the same colour typed"),
        QStringLiteral("Brightness: Top the brightest, bottom black; the mouse chooses here, the field Val takes it typed"),
        QStringLiteral("Chosen colour: #123456"),
        QStringLiteral("Basic colors: 48 colours in 6 rows of 8; the arrow keys move, Space chooses"),
        QStringLiteral("Custom colors: 16 colours of your own in 2 rows of 8; the arrow keys move, Space chooses")};
    // Qt makes the grids first.
    QStringList sortedSwedish = swedish, sortedEnglish = english, sortedSwedishWanted = swedishWanted,
                sortedEnglishWanted = englishWanted;
    // Sorts all four lists in place through pointers, so the order in which Qt creates the parts
    // has no effect, while a missing or doubled part still makes the lists differ.
    for (QStringList *list : {&sortedSwedish, &sortedEnglish, &sortedSwedishWanted, &sortedEnglishWanted})
        list->sort();
    EXPECT_EQ(sortedSwedish, sortedSwedishWanted);
    EXPECT_EQ(sortedEnglish, sortedEnglishWanted);
}

TEST(QtDialogLanguageTest, TheColourDialogSpeaksTheChosenLanguage)
{
    const auto [swedish, english] = readColourDialogInBothLanguages(dialogTexts);

    // With nothing collected, the loop over the English texts would find no leftovers and pass, so
    // the test stops here first.
    ASSERT_FALSE(swedish.isEmpty());
    EXPECT_TRUE(swedish.contains(QStringLiteral("Välj färg")));
    EXPECT_TRUE(swedish.contains(QStringLiteral("Avbryt")));
    EXPECT_TRUE(swedish.contains(QStringLiteral("Hämta färg &på skärmen")));
    EXPECT_TRUE(swedish.contains(QStringLiteral("&HTML-kod:")));
    EXPECT_TRUE(swedish.contains(QStringLiteral("&Basfärger")));
    // Every English text the dialog shows is gone.
    for (const QString &text : english) {
        // Two ASCII letters in a row make a text count as a word: "Cancel" does, while an empty
        // text or a bare number does not. "OK" is exempt because it reads the same in both
        // languages.
        const bool isWord = text.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2}")));
        EXPECT_FALSE(isWord && text != u"OK" && swedish.contains(text)) << text.toStdString();
    }
    EXPECT_TRUE(english.contains(QStringLiteral("Select Color")));
    EXPECT_TRUE(english.contains(QStringLiteral("Cancel")));
}

class LanguageDialogTest : public ::testing::Test
{
protected:
    // Waits until the window is active, because QApplication::focusWidget() is null while no
    // window of the program has the focus.
    void open()
    {
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    ProgramState state;
    LanguageDialog dialog{state};
};

TEST_F(LanguageDialogTest, OpensWithEnglishSelectedAndTheFocusOnOk)
{
    open();
    EXPECT_EQ(dialog.windowTitle(), u"Language selection");
    EXPECT_TRUE(child<QRadioButton>(dialog, "optLanguage0")->isChecked());
    EXPECT_EQ(child<QRadioButton>(dialog, "optLanguage0")->text(), u"English");
    EXPECT_EQ(child<QRadioButton>(dialog, "optLanguage1")->text(), u"Svenska");
    EXPECT_EQ(child<QPushButton>(dialog, "cmdOK")->text(), u"&OK");
    EXPECT_TRUE(child<QPushButton>(dialog, "cmdOK")->isDefault());
    EXPECT_EQ(QApplication::focusWidget(), child<QPushButton>(dialog, "cmdOK"));
    // The same size as 3030 by 1125 twips at 15 twips a pixel: 3030 / 15 = 202 and 1125 / 15 = 75.
    EXPECT_EQ(dialog.size(), QSize(202, 75));
    // Equal minimum and maximum mean the user cannot resize the dialog.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(child<QRadioButton>(dialog, "optLanguage0")->geometry(), QRect(16, 16, 89, 17));
    EXPECT_EQ(child<QRadioButton>(dialog, "optLanguage1")->geometry(), QRect(16, 40, 89, 17));
    EXPECT_EQ(child<QPushButton>(dialog, "cmdOK")->geometry(), QRect(112, 24, 81, 25));
    // The mask below is nonzero as soon as one of the four hints is set, so the expectation holds
    // only if all are absent.
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_FALSE(flags & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowMaximizeButtonHint));
}

TEST_F(LanguageDialogTest, TabGoesFromOkToTheLanguagesAndBack)
{
    open();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Tab is expected to land on the second option although the dialog opens with the first one
    // checked.
    EXPECT_EQ(QApplication::focusWidget(), child<QRadioButton>(dialog, "optLanguage1"));
    // The two options are one stop; arrows move between them.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), child<QRadioButton>(dialog, "optLanguage0"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), child<QPushButton>(dialog, "cmdOK"));
}

struct Answer
{
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits or underscores.
    const char *name;
    // Has to close the dialog by itself, since the test does nothing more before it checks that
    // the dialog is gone.
    std::function<void(LanguageDialog &)> act;
    qint16 offset;
};

// The base fixture is already a Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class LanguageAnswerTest : public LanguageDialogTest, public ::testing::WithParamInterface<Answer>
{
};

TEST_P(LanguageAnswerTest, EndsWithALanguage)
{
    open();
    GetParam().act(dialog);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(state.LanguageOffset, GetParam().offset);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LanguageAnswerTest,
    ::testing::Values(
        Answer{"enter", [](LanguageDialog &d) { QTest::keyClick(&d, Qt::Key_Return); }, Language::English},
        Answer{"space", [](LanguageDialog &d) { QTest::keyClick(child<QPushButton>(d, "cmdOK"), Qt::Key_Space); }, Language::English},
        Answer{"svenskaThenOk",
               [](LanguageDialog &d) {
                   QTest::mouseClick(child<QRadioButton>(d, "optLanguage1"), Qt::LeftButton);
                   QTest::mouseClick(child<QPushButton>(d, "cmdOK"), Qt::LeftButton);
               },
               Language::Swedish},
        Answer{"doubleClickSvenska",
               [](LanguageDialog &d) {
                   // The click selects and the double click then closes the dialog, without cmdOK
                   // being touched.
                   QTest::mouseClick(child<QRadioButton>(d, "optLanguage1"), Qt::LeftButton);
                   QTest::mouseDClick(child<QRadioButton>(d, "optLanguage1"), Qt::LeftButton);
               },
               Language::Swedish},
        Answer{"doubleClickEnglishAfterSvenska",
               [](LanguageDialog &d) {
                   // Moves the selection away from English first, so the English result must come
                   // from the clicks and not from the state the dialog opened in.
                   child<QRadioButton>(d, "optLanguage1")->setChecked(true);
                   QTest::mouseClick(child<QRadioButton>(d, "optLanguage0"), Qt::LeftButton);
                   QTest::mouseDClick(child<QRadioButton>(d, "optLanguage0"), Qt::LeftButton);
               },
               Language::English},
        // Closing it another way takes the selected language, as OK would.
        Answer{"escapeAfterSvenska",
               [](LanguageDialog &d) {
                   // Selects something other than the opening language, so an Escape that dropped
                   // the selection would leave English and fail.
                   child<QRadioButton>(d, "optLanguage1")->setChecked(true);
                   QTest::keyClick(&d, Qt::Key_Escape);
               },
               Language::Swedish},
        Answer{"windowManagerClose", [](LanguageDialog &d) { d.close(); }, Language::English}),
    [](const auto &info) { return info.param.name; });

} // namespace
} // namespace huemark
