#include "main_window/qt_color_chooser.h"

#include "support/window_fixture.h"

#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QtCore/qtestsupport_core.h>

#include <gtest/gtest.h>

namespace huemark {
namespace {

using testing::ModalAnswer;

// The sixteen colours as the dialog draws them: its second colour grid,
// two rows of eight, filled column by column.
QList<QColor> shownCustomColors(QColorDialog *dialog)
{
    QList<QWidget *> grids;
    for (QWidget *child : dialog->findChildren<QWidget *>()) {
        if (QByteArray(child->metaObject()->className()) == "QWellArray")
            grids.append(child);
    }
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

CustomColors::Bytes bytesWith(int slot, int red, int green, int blue)
{
    CustomColors::Bytes bytes = CustomColors::toBytes(CustomColors::whiteBuffer());
    bytes[size_t(slot * 4)] = std::uint8_t(red);
    bytes[size_t(slot * 4 + 1)] = std::uint8_t(green);
    bytes[size_t(slot * 4 + 2)] = std::uint8_t(blue);
    return bytes;
}

class ColorChooserTest : public ::testing::Test
{
protected:
    QWidget owner;
    QtColorChooser chooser{&owner};
};

TEST_F(ColorChooserTest, OpensOnTheRecordsColourAndGivesBackTheChoice)
{
    CustomColors::Bytes bytes = CustomColors::toBytes(CustomColors::whiteBuffer());
    ChooseColorRecord record;
    record.lpCustColors = &bytes;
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
    const CustomColors::Bytes stored = bytesWith(3, 0x10, 0x80, 0xF0);
    CustomColors::Bytes bytes = stored;
    ChooseColorRecord record;
    record.lpCustColors = &bytes;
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
    EXPECT_EQ(bytes, stored);
}

TEST_F(ColorChooserTest, HandsBackEditedCustomColoursOnCancelToo)
{
    CustomColors::Bytes bytes = CustomColors::toBytes(CustomColors::whiteBuffer());
    ChooseColorRecord record;
    record.lpCustColors = &bytes;
    ModalAnswer<QColorDialog> answer([](QColorDialog *dialog) {
        QColorDialog::setCustomColor(0, QColor(1, 2, 3));
        dialog->reject();
    });

    EXPECT_FALSE(chooser.chooseColor(record));
    EXPECT_EQ(bytes, bytesWith(0, 1, 2, 3));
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
        CustomColors::Bytes bytes = bytesWith(pick, 9, 9, 9);
        ChooseColorRecord record;
        record.lpCustColors = &bytes;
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

} // namespace
} // namespace huemark
