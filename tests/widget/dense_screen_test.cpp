// The pictures on a dense screen (run with QT_SCALE_FACTOR 1.5 and 2): drawn
// at the screen's own pixels, never a small image blown up.

#include "main_window/main_window.h"
#include "placement/about_box.h"
#include "platform/windowing.h"
#include "support/qt_printers.h"
#include "support/window_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace huemark {
namespace {

using namespace huemark::testing;

class DenseScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ratio = qApp->devicePixelRatio();
        ASSERT_GT(ratio, 1) << "run with QT_SCALE_FACTOR above 1";
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    const QImage bitmap{QStringLiteral(HUEMARK_FIREWORKS_XPM)};
    qreal ratio = 1;
    FakeServices fakes;
    ProgramState state{Language::English, false};
    ScriptedChooser dialog;
    MainWindow window{state, fakes.services, &dialog};
};

TEST_F(DenseScreenTest, ThePictureIsDrawnAtTheScreensPixelsWithEveryDotInItsPlace)
{
    const QPixmap shown = child<QLabel>(window, "Picture1")->pixmap();
    EXPECT_EQ(shown.devicePixelRatio(), ratio);
    EXPECT_EQ(shown.deviceIndependentSize().toSize(), bitmap.size());
    const QImage drawing = shown.toImage();
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            // Where each of the bitmap's dots lies, the drawing has its
            // colour, whole, at one pixel at least.
            const QColor wanted = bitmap.pixelColor(x, y);
            if (wanted == bitmap.pixelColor(0, 0))
                continue;
            const QRect cell(QPoint(int(std::ceil(x * ratio)), int(std::ceil(y * ratio))),
                             QPoint(int(std::ceil((x + 1) * ratio)) - 1, int(std::ceil((y + 1) * ratio)) - 1));
            int nearest = 3 * 255;
            for (int py = cell.top(); py <= cell.bottom(); ++py) {
                for (int px = cell.left(); px <= cell.right(); ++px) {
                    const QColor pixel = drawing.pixelColor(px, py);
                    nearest = std::min(nearest, std::abs(pixel.red() - wanted.red()) + std::abs(pixel.green() - wanted.green())
                                                    + std::abs(pixel.blue() - wanted.blue()));
                }
            }
            EXPECT_LE(nearest, 12) << x << ',' << y << " should be " << qPrintable(wanted.name());
        }
    }
    EXPECT_NE(drawing.convertToFormat(QImage::Format_RGB32),
              bitmap.scaled(drawing.size()).convertToFormat(QImage::Format_RGB32))
        << "the bitmap blown up";
}

TEST_F(DenseScreenTest, EveryDotOfThePictureIsTheSameSize)
{
    // A dot alone (nothing within two pixels) takes as much ink wherever it lies;
    // blown up by 1.5 a pixel becomes one, two or four pixels.
    const QImage drawing = child<QLabel>(window, "Picture1")->pixmap().toImage();
    const QColor white = bitmap.pixelColor(0, 0);
    QList<double> inks;
    for (int y = 2; y + 2 < bitmap.height(); ++y) {
        for (int x = 2; x + 2 < bitmap.width(); ++x) {
            if (bitmap.pixelColor(x, y) == white)
                continue;
            bool alone = true;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    alone = alone && ((dx == 0 && dy == 0) || bitmap.pixelColor(x + dx, y + dy) == white);
            if (!alone)
                continue;
            // How far each pixel about the dot, up to half its neighbours'
            // places, is from white.
            double ink = 0;
            const QRect around(QPoint(int(std::floor((x - 0.5) * ratio)), int(std::floor((y - 0.5) * ratio))),
                               QPoint(int(std::ceil((x + 1.5) * ratio)) - 1, int(std::ceil((y + 1.5) * ratio)) - 1));
            for (int py = around.top(); py <= around.bottom(); ++py) {
                for (int px = around.left(); px <= around.right(); ++px) {
                    const QColor pixel = drawing.pixelColor(px, py);
                    ink += (3 * 255 - pixel.red() - pixel.green() - pixel.blue()) / (3.0 * 255);
                }
            }
            const QColor color = bitmap.pixelColor(x, y);
            inks.append(ink / ((3 * 255 - color.red() - color.green() - color.blue()) / (3.0 * 255)));
        }
    }
    ASSERT_GE(inks.size(), 5);
    const auto [least, most] = std::minmax_element(inks.begin(), inks.end());
    EXPECT_LT(*most / *least, 1.15) << "dots of " << *least << " to " << *most << " pixels";
}

TEST_F(DenseScreenTest, TheAboutBoxShowsTheIconFromItsImageForTheScreen)
{
    AboutBox box(state, fakes.version, fakes.stacking, &window);
    const QPixmap icon = child<QLabel>(box, "imgAppIcon")->pixmap();
    EXPECT_EQ(icon.deviceIndependentSize().toSize(), QSize(32, 32));
    EXPECT_EQ(icon.devicePixelRatio(), ratio);
    EXPECT_EQ(icon.size(), QSize(qRound(32 * ratio), qRound(32 * ratio)));
    // From the drawing of that size, not the 32 px one blown up.
    const QImage drawn = iconResource(QStringLiteral("icon1")).pixmap(icon.size(), 1.0).toImage();
    EXPECT_EQ(icon.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

} // namespace
} // namespace huemark
