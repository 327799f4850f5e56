/*
 * Opens the real colour dialog through QtColorChooser and answers it from inside. A ModalAnswer
 * with a callback is set up before choose() is called; the callback receives the open
 * QColorDialog, reads or changes it and closes it, and choose() then returns the colour and the
 * custom slots to check. What the dialog shows must therefore be copied into locals during the
 * callback. For screen picks, FakeScreenPicker takes the desktop's place: a test sets its
 * availability, presses the dialog's button and ends the pick by hand.
 */
#include "main_window/qt_color_chooser.h"

#include "language/qt_translations.h"
#include "main_window/screen_pick.h"
#include "settings/program_state.h"

#include "support/value_printers.h"
#include "support/window_fixture.h"

#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QtCore/qtestsupport_core.h>

#include <gtest/gtest.h>

namespace huemark {
namespace {

using testing::ModalAnswer;

// The dialog's two colour grids: the basic colours, then the custom ones.
QList<QWidget *> colorGrids(QColorDialog *dialog)
{
    QList<QWidget *> grids;
    for (QWidget *child : dialog->findChildren<QWidget *>()) {
        // QWellArray is private to Qt, with no header to cast to, so the class name from the
        // meta-object is compared.
        if (QByteArray(child->metaObject()->className()) == "QWellArray")
            grids.append(child);
    }
    return grids;
}

// The sixteen colours as the dialog draws them: its second colour grid,
// two rows of eight, filled column by column.
QList<QColor> shownCustomColors(QColorDialog *dialog)
{
    const QList<QWidget *> grids = colorGrids(dialog);
    // An empty list lets the caller's size check fail with a message instead of indexing a grid
    // that is not there.
    if (grids.size() != 2)
        return {};
    QWidget *custom = grids[1];
    // The colours are read from the drawn picture, at the middle of each cell to keep clear of the
    // borders. Slot 3, for example, is row 3 % 2 = 1 and column 3 / 2 = 1, sampled one and a half
    // cells from the left and from the top.
    const QImage image = custom->grab().toImage();
    const int cellWidth = custom->width() / 8, cellHeight = custom->height() / 2;
    QList<QColor> colors;
    for (int slot = 0; slot < 16; ++slot) {
        const int row = slot % 2, column = slot / 2;
        colors.append(image.pixelColor(column * cellWidth + cellWidth / 2, row * cellHeight + cellHeight / 2));
    }
    return colors;
}

CustomColors::Colors white()
{
    CustomColors::Colors colors;
    colors.fill(Rgb{255, 255, 255});
    return colors;
}

// White everywhere but in the one slot, so a comparison also catches a colour written to a wrong
// slot. The slot must be from 0 to 15.
CustomColors::Colors colorsWith(int slot, Rgb color)
{
    CustomColors::Colors colors = white();
    colors[size_t(slot)] = color;
    return colors;
}

class ColorChooserTest : public ::testing::Test
{
protected:
    // Declared before the chooser, which is given its address, so it is destroyed after it.
    QWidget owner;
    QtColorChooser chooser{&owner};
};

TEST_F(ColorChooserTest, OpensOnTheColourItIsGivenAndGivesBackTheChoice)
{
    // Two starting colours, one after the other on the same chooser: the second round fails if the
    // dialog still holds the colour accepted in the first.
    for (const Rgb start : {Rgb{}, Rgb{0xA0, 0xB0, 0xC0}}) {
        QColor openedOn;
        ModalAnswer<QColorDialog> answer([&](QColorDialog *dialog) {
            openedOn = dialog->currentColor();
            dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
            dialog->accept();
        });

        const ColorChoice choice = chooser.choose(start, white());
        EXPECT_EQ(openedOn, QColor(start.red, start.green, start.blue));
        EXPECT_EQ(choice.color, (Rgb{0x12, 0x34, 0x56}));
        EXPECT_EQ(choice.customColors, white());
    }
}

TEST_F(ColorChooserTest, ShowsExactlyTheProgramsSlotsWhateverQtsSharedFileHolds)
{
    // The test main seeded Qt's shared file with red custom colours.
    const CustomColors::Colors stored = colorsWith(3, Rgb{0x10, 0x80, 0xF0});
    QList<QColor> shown;
    ModalAnswer<QColorDialog> answer([&](QColorDialog *dialog) {
        shown = shownCustomColors(dialog);
        dialog->reject();
    });

    const ColorChoice choice = chooser.choose(Rgb{}, stored);
    // A rejected dialog gives no colour, but the custom slots come back all the same.
    EXPECT_FALSE(choice.color.has_value());
    ASSERT_EQ(shown.size(), 16) << "the custom colour grid was not found";
    for (int slot = 0; slot < 16; ++slot) {
        const QColor expected = slot == 3 ? QColor(0x10, 0x80, 0xF0) : QColor(Qt::white);
        EXPECT_EQ(shown[slot], expected) << "slot " << slot;
    }
    EXPECT_EQ(choice.customColors, stored);
}

TEST_F(ColorChooserTest, HandsBackEditedCustomColoursOnCancelToo)
{
    ModalAnswer<QColorDialog> answer([](QColorDialog *dialog) {
        // A static call that changes Qt's own table of custom colours for the whole process, not a
        // property of this dialog. The edit has to reach the result even though the dialog is then
        // rejected.
        QColorDialog::setCustomColor(0, QColor(1, 2, 3));
        dialog->reject();
    });

    const ColorChoice choice = chooser.choose(Rgb{}, white());
    EXPECT_FALSE(choice.color.has_value());
    EXPECT_EQ(choice.customColors, colorsWith(0, Rgb{1, 2, 3}));
}

TEST_F(ColorChooserTest, LeavesQtsSharedFileAlone)
{
    // Qt keeps the custom colours of its dialog in this file, shared by the user's Qt programs.
    const QString shared = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                           + QStringLiteral("/QtProject.conf");
    QFile before(shared);
    // The file must already exist, or there would be nothing to compare with afterwards.
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray content = before.readAll();

    // Two confirmed picks with different slots, 0 and then 1, plus an edit to slot 5 inside the
    // dialog: a write from either the stored or the edited colours would change the bytes.
    for (int pick = 0; pick < 2; ++pick) {
        ModalAnswer<QColorDialog> answer([](QColorDialog *dialog) {
            QColorDialog::setCustomColor(5, QColor(7, 7, 7));
            dialog->accept();
        });
        EXPECT_TRUE(chooser.choose(Rgb{}, colorsWith(pick, Rgb{9, 9, 9})).color.has_value());
    }

    QFile after(shared);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), content);
}

// Found by its English text, ampersand included, so the dialog must be in English. Gives null when
// no button matches.
QPushButton *addToCustomColors(QColorDialog *dialog)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->text() == u"&Add to Custom Colors")
            return button;
    }
    return nullptr;
}

// Whatever the last pick did in the dialog, the next one opens as a new
// dialog would: the focus on the basic colours, and "Add to Custom Colors"
// writing to the first custom slot.
struct EarlierPick
{
    // Also the suffix of the test's name, so it may hold only letters, digits and underscores.
    const char *name;
    // Runs in the first dialog, which the test itself rejects afterwards, so an action must not
    // close it.
    std::function<void(QColorDialog *)> act;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the bytes of
// the struct.
void PrintTo(const EarlierPick &pick, std::ostream *out)
{
    *out << pick.name;
}

// The base fixture is not parameterised; WithParamInterface adds GetParam() to it.
class FreshDialogTest : public ColorChooserTest, public ::testing::WithParamInterface<EarlierPick>
{
};

TEST_P(FreshDialogTest, EveryPickOpensAsANewDialog)
{
    ModalAnswer<QColorDialog> first([&](QColorDialog *dialog) {
        GetParam().act(dialog);
        dialog->reject();
    });
    chooser.choose(Rgb{}, white());
    // Without an answered first dialog, the second would be new in any case and the test would
    // prove nothing.
    ASSERT_EQ(first.answers(), 1);

    QWidget *focusAtOpen = nullptr;
    QList<QWidget *> grids;
    ModalAnswer<QColorDialog> second([&](QColorDialog *dialog) {
        // Read before anything else, since the click below can move the focus.
        focusAtOpen = QApplication::focusWidget();
        grids = colorGrids(dialog);
        // Differs from white, so the slot that the button writes to stands out in the result.
        dialog->setCurrentColor(QColor(0x40, 0x50, 0x60));
        addToCustomColors(dialog)->click();
        dialog->accept();
    });
    const ColorChoice choice = chooser.choose(Rgb{}, white());
    ASSERT_TRUE(choice.color.has_value());
    ASSERT_EQ(grids.size(), 2);
    EXPECT_EQ(focusAtOpen, grids[0]) << "the focus is not on the basic colours";
    // The whole array is compared: slot 0 has the new colour and the other fifteen are still
    // white.
    EXPECT_EQ(choice.customColors, colorsWith(0, Rgb{0x40, 0x50, 0x60}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, FreshDialogTest,
    ::testing::Values(EarlierPick{"addedTwice",
                                  [](QColorDialog *dialog) {
                                      // Qt moves on one slot after each press, so after two the
                                      // next would go to slot 2. If that position survived, the
                                      // second dialog would not write to slot 0.
                                      addToCustomColors(dialog)->click();
                                      addToCustomColors(dialog)->click();
                                  }},
                      EarlierPick{"clickedACustomCell",
                                  [](QColorDialog *dialog) {
                                      QWidget *custom = colorGrids(dialog).value(1);
                                      // Second row, fourth column: slot 7.
                                      const QPoint cell(custom->width() / 8 * 3 + custom->width() / 16,
                                                        custom->height() * 3 / 4);
                                      // An eighth of the width is one cell and a sixteenth is half
                                      // of one, so x is the middle of column 3 counted from zero.
                                      // Three quarters of the height is the middle of the lower
                                      // row, which gives slot 3 * 2 + 1 = 7.
                                      QTest::mouseClick(custom, Qt::LeftButton, {}, cell);
                                  }},
                      EarlierPick{"focusOnTheCustomColours",
                                  [](QColorDialog *dialog) {
                                      QWidget *custom = colorGrids(dialog).value(1);
                                      // Leaves both the focus and the grid's cursor away from
                                      // where a new dialog has them.
                                      custom->setFocus();
                                      QTest::keyClick(custom, Qt::Key_Right);
                                      QTest::keyClick(custom, Qt::Key_Down);
                                  }}),
    [](const auto &info) { return info.param.name; });

// The desktop's screen pick as the test answers it.
class FakeScreenPicker final : public ScreenColorPicker
{
public:
    // Just counts the question. The availability stays undecided until the test calls answer(),
    // which lets a test look at the dialog in between.
    void findOut() override { ++asked; }
    bool pick(const QString &parentWindow) override
    {
        // One pick at a time, and none once the desktop has said no. An availability not yet known
        // does not refuse the pick.
        if (m_picking || availability() == Availability::Unavailable)
            return false;
        m_picking = true;
        parents.append(parentWindow);
        return true;
    }
    void cancel() override
    {
        // Counts the cancels that stopped a running pick; a cancel with nothing to stop leaves the
        // number alone.
        if (m_picking)
            ++cancelled;
        m_picking = false;
    }
    bool picking() const override { return m_picking; }

    void answer(Availability availability) { setAvailability(availability); }
    void finish(const ScreenPick &pick)
    {
        // Cleared before the signal, so a receiver that asks picking() or starts another pick
        // finds this one over.
        m_picking = false;
        emit picked(pick);
    }

    int asked = 0;
    int cancelled = 0;
    // One entry for each pick that was accepted, so an empty list means that none started.
    QStringList parents;

private:
    bool m_picking = false;
};

// Looked up by object name, which holds in either language, unlike the button's text.
QPushButton *pickButton(QColorDialog *dialog)
{
    return dialog->findChild<QPushButton *>(QStringLiteral("pickScreenColor"));
}

QString pickNote(QColorDialog *dialog)
{
    auto *note = dialog->findChild<QLabel *>(QStringLiteral("pickScreenColorNote"));
    // A missing label gives a text that no test expects, so the comparison fails readably instead
    // of following a null pointer.
    return note ? note->text() : QStringLiteral("(no note)");
}

// The red, green and blue spin boxes and the HTML field, as the user reads
// them.
struct ShownColor
{
    QList<int> spinBoxes;
    QString html;
};

ShownColor shownColor(QColorDialog *dialog)
{
    ShownColor shown;
    // The values come in the order of the dialog's children, so two readings of the same dialog
    // can be compared as lists.
    for (QSpinBox *box : dialog->findChildren<QSpinBox *>())
        shown.spinBoxes.append(box->value());
    // The one line of its own; the spin boxes have theirs inside.
    for (QLineEdit *line : dialog->findChildren<QLineEdit *>()) {
        if (!qobject_cast<QAbstractSpinBox *>(line->parentWidget()))
            shown.html = line->text();
    }
    return shown;
}

class ScreenPickTest : public ::testing::Test
{
protected:
    QWidget owner;
    // Declared before the chooser that gets its address, so it outlives it.
    FakeScreenPicker picker;
    QtColorChooser chooser{&owner, &picker};
};

TEST_F(ScreenPickTest, TheDesktopsColourBecomesTheDialogsAsQtsOwnPickWouldSetIt)
{
    picker.answer(ScreenColorPicker::Availability::Available);
    ShownColor shown, expected;
    QString noteWhilePicking;
    ModalAnswer<QColorDialog> answer([&](QColorDialog *dialog) {
        ASSERT_NE(pickButton(dialog), nullptr);
        EXPECT_EQ(pickButton(dialog)->text(), u"&Pick Screen Color");
        EXPECT_TRUE(pickButton(dialog)->isEnabled());
        // What the same colour typed in shows, to compare with.
        dialog->setCurrentColor(QColor(0x33, 0x66, 0x99));
        // The reference is taken first and the dialog then moved to another colour, so the fields
        // can match again only if the pick sets them.
        expected = shownColor(dialog);
        dialog->setCurrentColor(QColor(0x10, 0x20, 0x30));

        pickButton(dialog)->click();
        // Has to be read between the click and finish(), while the pick is still running.
        noteWhilePicking = pickNote(dialog);
        picker.finish({ScreenPick::Outcome::Picked, Rgb{0x33, 0x66, 0x99}});
        shown = shownColor(dialog);
        dialog->accept();
    });

    const ColorChoice choice = chooser.choose(Rgb{}, white());
    ASSERT_EQ(answer.answers(), 1);
    EXPECT_EQ(choice.color, (Rgb{0x33, 0x66, 0x99}));
    EXPECT_EQ(shown.html, u"#336699");
    ASSERT_FALSE(expected.spinBoxes.isEmpty());
    EXPECT_EQ(shown.spinBoxes, expected.spinBoxes);
    EXPECT_EQ(noteWhilePicking, u"Click a colour on the screen\nPress Esc to cancel");
    // Offscreen there is no window system to name the dialog in.
    EXPECT_EQ(picker.parents, QStringList{QString()});
}

// A pick that brings no colour leaves the dialog's as it was, and the
// dialog usable for another.
struct NoColour
{
    // Names the test case, and PrintTo shows it when the test fails.
    const char *name;
    ScreenPick::Outcome outcome;
    const char16_t *note;
};

void PrintTo(const NoColour &c, std::ostream *out)
{
    *out << c.name;
}

class NoColourTest : public ScreenPickTest, public ::testing::WithParamInterface<NoColour>
{
};

TEST_P(NoColourTest, KeepsTheDialogsColour)
{
    picker.answer(ScreenColorPicker::Availability::Available);
    QString note;
    bool enabledAfter = false;
    ModalAnswer<QColorDialog> answer([&](QColorDialog *dialog) {
        dialog->setCurrentColor(QColor(0x10, 0x20, 0x30));
        pickButton(dialog)->click();
        // A colour comes along although the outcome is not Picked. White must be ignored, and the
        // dialog must keep 10 20 30.
        picker.finish({GetParam().outcome, Rgb{0xFF, 0xFF, 0xFF}});
        note = pickNote(dialog);
        enabledAfter = pickButton(dialog)->isEnabled();
        dialog->accept();
    });

    EXPECT_EQ(chooser.choose(Rgb{}, white()).color, (Rgb{0x10, 0x20, 0x30}));
    EXPECT_EQ(note, QStringView(GetParam().note));
    EXPECT_TRUE(enabledAfter);
}

// The cancelled case expects a lone line break: no words, but two lines like the other notes.
INSTANTIATE_TEST_SUITE_P(Table, NoColourTest,
                         ::testing::Values(NoColour{"cancelled", ScreenPick::Outcome::Cancelled, u"\n"},
                                           NoColour{"failed", ScreenPick::Outcome::Failed,
                                                    u"The desktop could not\npick a colour"}),
                         [](const auto &info) { return info.param.name; });

TEST_F(ScreenPickTest, TheDesktopIsAskedWhenTheDialogOpensAndNeverBefore)
{
    // The fixture has already built the chooser here, so zero shows that construction alone does
    // not ask.
    EXPECT_EQ(picker.asked, 0);
    ModalAnswer<QColorDialog> answer([&](QColorDialog *dialog) { dialog->reject(); });
    chooser.choose(Rgb{}, white());
    EXPECT_EQ(picker.asked, 1);
}

TEST_F(ScreenPickTest, ClosingTheDialogEndsTheDesktopsPicker)
{
    picker.answer(ScreenColorPicker::Availability::Available);
    for (const bool confirm : {false, true}) {
        // Both rounds share one picker and its count keeps growing, so the check is for one more
        // than before.
        const int before = picker.cancelled;
        ModalAnswer<QColorDialog> answer([&](QColorDialog *dialog) {
            // The pick is started and never finished, so closing the dialog is what has to end it.
            pickButton(dialog)->click();
            confirm ? dialog->accept() : dialog->reject();
        });
        chooser.choose(Rgb{}, white());
        EXPECT_EQ(picker.cancelled, before + 1) << (confirm ? "OK" : "Cancel");
        EXPECT_FALSE(picker.picking());
    }
}

TEST_F(ScreenPickTest, WithoutTheDesktopsPickTheButtonIsDisabledAndSaysWhy)
{
    QString tooltip, note;
    // Both flags start as the opposite of what is expected, so a callback that never ran cannot
    // pass.
    bool enabledWhileAsking = false, enabled = true;
    QColor afterPress;
    ModalAnswer<QColorDialog> answer([&](QColorDialog *dialog) {
        // Until the desktop answers, a press waits for it.
        enabledWhileAsking = pickButton(dialog)->isEnabled();
        // The answer comes while the dialog is already open, so the button, its tooltip and the
        // note have to change in place.
        picker.answer(ScreenColorPicker::Availability::Unavailable);
        enabled = pickButton(dialog)->isEnabled();
        tooltip = pickButton(dialog)->toolTip();
        note = pickNote(dialog);
        // A known colour other than black, so a pick that read black would show in afterPress.
        dialog->setCurrentColor(QColor(0x10, 0x20, 0x30));
        // Never Qt's own pick, which would read black off XWayland.
        pickButton(dialog)->click();
        afterPress = dialog->currentColor();
        dialog->accept();
    });

    EXPECT_EQ(chooser.choose(Rgb{}, white()).color, (Rgb{0x10, 0x20, 0x30}));
    EXPECT_TRUE(enabledWhileAsking);
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(tooltip.contains(u"xdg-desktop-portal")) << tooltip.toStdString();
    EXPECT_EQ(note, u"This desktop cannot\npick from the screen");
    EXPECT_EQ(afterPress, QColor(0x10, 0x20, 0x30));
    // A disabled button ignores click(), so no pick may have reached the desktop.
    EXPECT_TRUE(picker.parents.isEmpty());
}

TEST_F(ScreenPickTest, SaysWhyInTheInterfacesLanguage)
{
    QtTranslations translations;
    // Has to come before choose(), so that the dialog opens with Swedish texts.
    translations.apply(Language::Swedish);
    picker.answer(ScreenColorPicker::Availability::Unavailable);
    QString text, tooltip, note;
    ModalAnswer<QColorDialog> answer([&](QColorDialog *dialog) {
        text = pickButton(dialog)->text();
        tooltip = pickButton(dialog)->toolTip();
        note = pickNote(dialog);
        dialog->reject();
    });
    chooser.choose(Rgb{}, white());
    // The language applies to the whole application, and other tests find buttons by their English
    // text, so it is set back before the checks.
    translations.apply(Language::English);

    EXPECT_EQ(text, u"Hämta färg &på skärmen");
    EXPECT_TRUE(tooltip.startsWith(u"Det här skrivbordet")) << tooltip.toStdString();
    EXPECT_TRUE(note.startsWith(u"Det här skrivbordet")) << note.toStdString();
}

} // namespace
} // namespace huemark
