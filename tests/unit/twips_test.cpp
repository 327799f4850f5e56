#include "platform/twips.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace huemark {
namespace {

TEST(TwipsTest, FifteenToAPixel)
{
    EXPECT_EQ(twipsSize(2535, 780), QSize(169, 52));
    EXPECT_EQ(twipsRect(1320, 0, 1215, 975), QRect(88, 0, 81, 65));
    EXPECT_EQ(twipsPoint(3615, 2220), QPoint(241, 148));
    // Lengths between whole pixels round to the nearest, both ways from zero.
    EXPECT_EQ(twipsToPixels(7), 0);
    EXPECT_EQ(twipsToPixels(8), 1);
    EXPECT_EQ(twipsToPixels(-8), -1);
    EXPECT_EQ(twipsToPixels(-7), 0);
}

} // namespace
} // namespace huemark
