#include "main_window/qt_color_chooser.h"

#include "support/qt_printers.h"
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

CustomColors::Colors colorsWith(int slot, int red, int green, int blue)
{
    CustomColors::Colors colors = CustomColors::toColors(CustomColors::whiteBuffer());
    colors[size_t(slot)] = colorRef(red, green, blue);
    return colors;
}

class ColorChooserTest : public ::testing::Test
{
protected:
    QWidget owner;
    QtColorChooser chooser{&owner};
};

TEST_F(ColorChooserTest, OpensOnTheRecordsColourAndGivesBackTheChoice)
{
    CustomColors::Colors colors = CustomColors::toColors(CustomColors::whiteBuffer());
    ChooseColorRecord record;
    record.lpCustColors = &colors;
    QColor openedOn;
    ModalAnswer<QColorDialog> answer([&](QColorDialog *dialog) {
        openedOn = dialog->currentColor();
        dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
        dialog->accept();
    });

    ASSERT_TRUE(chooser.chooseColor(record));
    EXPECT_EQ(openedOn, QColor(Qt::black));
    EXPECT_EQ(record.rgbResult, 0x00563412u);
}

TEST_F(ColorChooserTest, ShowsExactlyTheProgramsSlotsWhateverQtsSharedFileHolds)
{
    // The test main seeded Qt's shared file with red custom colours.
    const CustomColors::Colors stored = colorsWith(3, 0x10, 0x80, 0xF0);
    CustomColors::Colors colors = stored;
    ChooseColorRecord record;
    record.lpCustColors = &colors;
    QList<QColor> shown;
    ModalAnswer<QColorDialog> answer([&](QColorDialog *dialog) {
        shown = shownCustomColors(dialog);
        dialog->reject();
    });

    EXPECT_FALSE(chooser.chooseColor(record));
    ASSERT_EQ(shown.size(), 16) << "the custom colour grid was not found";
    for (int slot = 0; slot < 16; ++slot) {
        const QColor expected = slot == 3 ? QColor(0x10, 0x80, 0xF0) : QColor(Qt::white);
        EXPECT_EQ(shown[slot], expected) << "slot " << slot;
    }
    EXPECT_EQ(colors, stored);
}

TEST_F(ColorChooserTest, HandsBackEditedCustomColoursOnCancelToo)
{
    CustomColors::Colors colors = CustomColors::toColors(CustomColors::whiteBuffer());
    ChooseColorRecord record;
    record.lpCustColors = &colors;
    ModalAnswer<QColorDialog> answer([](QColorDialog *dialog) {
        QColorDialog::setCustomColor(0, QColor(1, 2, 3));
        dialog->reject();
    });

    EXPECT_FALSE(chooser.chooseColor(record));
    EXPECT_EQ(colors, colorsWith(0, 1, 2, 3));
    EXPECT_EQ(record.rgbResult, 0u);
}

TEST_F(ColorChooserTest, LeavesQtsSharedFileAlone)
{
    const QString shared = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                           + QStringLiteral("/QtProject.conf");
    QFile before(shared);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray content = before.readAll();

    for (int pick = 0; pick < 2; ++pick) {
        CustomColors::Colors colors = colorsWith(pick, 9, 9, 9);
        ChooseColorRecord record;
        record.lpCustColors = &colors;
        ModalAnswer<QColorDialog> answer([](QColorDialog *dialog) {
            QColorDialog::setCustomColor(5, QColor(7, 7, 7));
            dialog->accept();
        });
        EXPECT_TRUE(chooser.chooseColor(record));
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
    CustomColors::Colors colors = CustomColors::toColors(CustomColors::whiteBuffer());
    ChooseColorRecord record;
    record.lpCustColors = &colors;
    ModalAnswer<QColorDialog> first([&](QColorDialog *dialog) {
        GetParam().act(dialog);
        dialog->reject();
    });
    chooser.chooseColor(record);
    ASSERT_EQ(first.answers(), 1);

    colors = CustomColors::toColors(CustomColors::whiteBuffer());
    QWidget *focusAtOpen = nullptr;
    QList<QWidget *> grids;
    ModalAnswer<QColorDialog> second([&](QColorDialog *dialog) {
        focusAtOpen = QApplication::focusWidget();
        grids = colorGrids(dialog);
        dialog->setCurrentColor(QColor(0x40, 0x50, 0x60));
        addToCustomColors(dialog)->click();
        dialog->accept();
    });
    ASSERT_TRUE(chooser.chooseColor(record));
    ASSERT_EQ(grids.size(), 2);
    EXPECT_EQ(focusAtOpen, grids[0]) << "the focus is not on the basic colours";
    EXPECT_EQ(colors, colorsWith(0, 0x40, 0x50, 0x60));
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
