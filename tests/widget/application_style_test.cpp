// The program's application style is the style Qt or the user chose, and a
// menu bar's overflow button, whose picture it reads late, still shows the
// style's own picture when items overflow.

#include "platform/application_style.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace huemark {
namespace {

// The parameter is a QStyleFactory key. Each test compares the application's installed style with
// a separate instance made from the same key.
class ApplicationStyleTest : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        // The style has to be set before useApplicationStyle() runs, as that call is tested for
        // keeping the style chosen earlier. QApplication owns the object it is given.
        QApplication::setStyle(QStyleFactory::create(QString::fromLatin1(GetParam())));
        useApplicationStyle();
    }
    void TearDown() override { QApplication::setStyle(QStyleFactory::create(m_before)); }

    // Never installed in the application, so it shows what the plain style answers.
    std::unique_ptr<QStyle> chosen{QStyleFactory::create(QString::fromLatin1(GetParam()))};

private:
    // Read while the fixture is constructed, before SetUp() replaces the style. The name is kept,
    // not a pointer, because setStyle() deletes the style it replaces.
    const QString m_before = QApplication::style()->name();
};

TEST_P(ApplicationStyleTest, IsTheStyleChosenBefore)
{
    EXPECT_EQ(applicationStyleKey(), chosen->name());
    // A matching name alone would not show that metrics and palette also come from the chosen
    // style.
    EXPECT_EQ(QApplication::style()->pixelMetric(QStyle::PM_MenuBarItemSpacing),
              chosen->pixelMetric(QStyle::PM_MenuBarItemSpacing));
    EXPECT_EQ(QApplication::style()->standardPalette(), chosen->standardPalette());
}

TEST_P(ApplicationStyleTest, AnOverflowingMenuBarShowsTheStylesPictureOnItsButton)
{
    QMainWindow window;
    for (const char *title : {"&File", "&Edit", "&View", "&Options", "&Window", "&Help"})
        window.menuBar()->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("&Something"));
    // Six titles do not fit in 120 pixels, which makes the menu bar show its overflow button.
    window.resize(120, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // This is the object name Qt itself gives the button inside QMenuBar.
    auto *button = window.menuBar()->findChild<QToolButton *>(QStringLiteral("qt_menubar_ext_button"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->isVisible(); }));
    const QIcon expected = chosen->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    ASSERT_FALSE(expected.isNull());
    for (const int size : {8, 16, 32}) {
        EXPECT_EQ(button->icon().pixmap(QSize(size, size)).toImage(), expected.pixmap(QSize(size, size)).toImage())
            << size;
    }
    // On the button itself, not only in the icon.
    const QImage drawn = button->grab().toImage();
    // The corner stands for the background: one pixel of another colour is enough to count as a
    // picture.
    const QRgb corner = drawn.pixel(0, 0);
    bool inked = false;
    for (int y = 0; y < drawn.height() && !inked; ++y) {
        for (int x = 0; x < drawn.width() && !inked; ++x)
            inked = drawn.pixel(x, y) != corner;
    }
    EXPECT_TRUE(inked) << "the overflow button is blank";
}

INSTANTIATE_TEST_SUITE_P(Styles, ApplicationStyleTest, ::testing::Values("Fusion", "Windows"),
                         [](const auto &info) { return std::string(info.param); });

} // namespace
} // namespace huemark
