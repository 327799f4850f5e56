// The two small dialogs at the desktop fonts people who need them use:
// every text whole, nothing on top of anything else, and the About box's
// labels in the sizes they have to each other.

#include "language/language_dialog.h"
#include "placement/about_box.h"
#include "platform/twips.h"
#include "platform/version_info.h"
#include "platform/windowing.h"
#include "settings/program_state.h"
#include "support/fake_window_stacking.h"
#include "support/qt_printers.h"
#include "support/window_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace huemark {
namespace {

using namespace huemark::testing;

class LargeFontTest : public ::testing::TestWithParam<qreal>
{
protected:
    void SetUp() override
    {
        QFont font = QApplication::font();
        font.setPointSizeF(GetParam());
        QApplication::setFont(font);
    }

    void TearDown() override { QApplication::setFont(before); }

    // Every label and button of the dialog shows its whole text, inside
    // the dialog, clear of every other control.
    static void expectWhole(const QWidget &dialog)
    {
        const QList<QWidget *> controls = dialog.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (const QWidget *control : controls) {
            const std::string name = control->objectName().toStdString();
            EXPECT_TRUE(dialog.rect().contains(control->geometry())) << name << " reaches out of the box";
            if (const auto *label = qobject_cast<const QLabel *>(control); label && !label->text().isEmpty()) {
                const QFontMetrics metrics(label->font());
                // No word wider than the label, which would be cut; the
                // lines it wraps into all within its height.
                for (const QString &word : label->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                    EXPECT_LE(metrics.horizontalAdvance(word), label->contentsRect().width()) << name << ": " << word.toStdString();
                EXPECT_GE(label->height(), label->heightForWidth(label->width())) << name << " cut off below";
            }
            if (const auto *button = qobject_cast<const QAbstractButton *>(control)) {
                EXPECT_GE(button->width(), button->sizeHint().width()) << name << " cuts \"" << button->text().toStdString() << '"';
                EXPECT_GE(button->height(), QFontMetrics(button->font()).height()) << name << " cut off below";
            }
            // The design lets a label reach one pixel into the next.
            const auto body = [](const QWidget *widget) { return widget->geometry().adjusted(0, 0, 0, -1); };
            for (const QWidget *other : controls) {
                if (other != control && other->objectName() != u"Line1" && control->objectName() != u"Line1") {
                    EXPECT_FALSE(body(control).intersects(body(other)))
                        << name << " lies on " << other->objectName().toStdString() << ' ' << ::testing::PrintToString(control->geometry()) << ' ' << ::testing::PrintToString(other->geometry());
                }
            }
        }
    }

    static int pixels(const QWidget *widget) { return QFontInfo(widget->font()).pixelSize(); }

    const QFont before = QApplication::font();
};

TEST_P(LargeFontTest, TheLanguageDialogShowsItsLanguagesAndOkWhole)
{
    ProgramState state;
    LanguageDialog dialog(state);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    expectWhole(dialog);
    // At the font it was laid out for, it keeps its size.
    if (GetParam() == 9.0) {
        EXPECT_EQ(dialog.size(), twipsSize(3030, 1125));
    }
}

TEST_P(LargeFontTest, TheAboutBoxShowsEveryTextWholeInItsSizes)
{
    QWidget owner;
    owner.setWindowIcon(iconResource(QStringLiteral("icon1")));
    ProgramState state{Language::English, false};
    FakeWindowStacking stacking;
    AboutBox box(state, VersionInfo::ofProgram(), stacking, &owner);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    expectWhole(box);
    if (GetParam() == 9.0) {
        EXPECT_EQ(box.width(), AboutBox::designedClientSize().width());
    }
    // The name above all, the maker next, and the rest in the desktop's font.
    const auto *name = child<QLabel>(box, "Label3");
    const auto *version = child<QLabel>(box, "Label4");
    const auto *maker = child<QLabel>(box, "Label5");
    EXPECT_GT(pixels(name), pixels(maker));
    EXPECT_GT(pixels(maker), pixels(version));
    EXPECT_EQ(version->font().pointSizeF(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Points, LargeFontTest, ::testing::Values(9.0, 14.0, 18.0),
                         [](const auto &info) { return std::to_string(int(info.param)) + "pt"; });

} // namespace
} // namespace huemark
