#include "main_window/qt_color_chooser.h"

#include "support/value_printers.h"
#include "support/window_fixture.h"

#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QPushButton>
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
    if (grids.size() != 2)
        return {};
    QWidget *custom = grids[1];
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

CustomColors::Colors colorsWith(int slot, Rgb color)
{
    CustomColors::Colors colors = white();
    colors[size_t(slot)] = color;
    return colors;
}

class ColorChooserTest : public ::testing::Test
{
protected:
    QWidget owner;
    QtColorChooser chooser{&owner};
};

TEST_F(ColorChooserTest, OpensOnTheColourItIsGivenAndGivesBackTheChoice)
{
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
        QColorDialog::setCustomColor(0, QColor(1, 2, 3));
        dialog->reject();
    });

    const ColorChoice choice = chooser.choose(Rgb{}, white());
    EXPECT_FALSE(choice.color.has_value());
    EXPECT_EQ(choice.customColors, colorsWith(0, Rgb{1, 2, 3}));
}

TEST_F(ColorChooserTest, LeavesQtsSharedFileAlone)
{
    const QString shared = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                           + QStringLiteral("/QtProject.conf");
    QFile before(shared);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray content = before.readAll();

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
    const char *name;
    std::function<void(QColorDialog *)> act;
};

void PrintTo(const EarlierPick &pick, std::ostream *out)
{
    *out << pick.name;
}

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
    ASSERT_EQ(first.answers(), 1);

    QWidget *focusAtOpen = nullptr;
    QList<QWidget *> grids;
    ModalAnswer<QColorDialog> second([&](QColorDialog *dialog) {
        focusAtOpen = QApplication::focusWidget();
        grids = colorGrids(dialog);
        dialog->setCurrentColor(QColor(0x40, 0x50, 0x60));
        addToCustomColors(dialog)->click();
        dialog->accept();
    });
    const ColorChoice choice = chooser.choose(Rgb{}, white());
    ASSERT_TRUE(choice.color.has_value());
    ASSERT_EQ(grids.size(), 2);
    EXPECT_EQ(focusAtOpen, grids[0]) << "the focus is not on the basic colours";
    EXPECT_EQ(choice.customColors, colorsWith(0, Rgb{0x40, 0x50, 0x60}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, FreshDialogTest,
    ::testing::Values(EarlierPick{"addedTwice",
                                  [](QColorDialog *dialog) {
                                      addToCustomColors(dialog)->click();
                                      addToCustomColors(dialog)->click();
                                  }},
                      EarlierPick{"clickedACustomCell",
                                  [](QColorDialog *dialog) {
                                      QWidget *custom = colorGrids(dialog).value(1);
                                      // Second row, fourth column: slot 7.
                                      const QPoint cell(custom->width() / 8 * 3 + custom->width() / 16,
                                                        custom->height() * 3 / 4);
                                      QTest::mouseClick(custom, Qt::LeftButton, {}, cell);
                                  }},
                      EarlierPick{"focusOnTheCustomColours",
                                  [](QColorDialog *dialog) {
                                      QWidget *custom = colorGrids(dialog).value(1);
                                      custom->setFocus();
                                      QTest::keyClick(custom, Qt::Key_Right);
                                      QTest::keyClick(custom, Qt::Key_Down);
                                  }}),
    [](const auto &info) { return info.param.name; });

} // namespace
} // namespace huemark
