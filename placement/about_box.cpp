#include "placement/about_box.h"

#include "language/string_table.h"
#include "placement/center_form.h"
#include "platform/column_flow.h"
#include "placement/set_on_top.h"
#include "platform/twips.h"
#include "platform/version_info.h"
#include "platform/windowing.h"
#include "settings/program_state.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace huemark {

namespace {

// The box was laid out for "MS Sans Serif", which Linux systems lack; the
// system's sans font stands in at the same size and weight, and grows as
// the desktop's font is larger than designed, so that the name stays the
// largest text of the box.
QFont boxFont(qreal pointSize, QFont::Weight weight)
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize * fontGrowth(QFont()));
    font.setWeight(weight);
    return font;
}

QLabel *centredLabel(QWidget *parent, const char *name, const QRect &place)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    label->setGeometry(place);
    return label;
}

} // namespace

AboutBox::AboutBox(ProgramState &state, const VersionInfo &version, WindowStacking &stacking, QWidget *mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowCloseButtonHint),
      m_state(state),
      m_stacking(stacking),
      m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("frmOm"));
    setFixedSize(designedClientSize());

    imgAppIcon = new QLabel(this);
    imgAppIcon->setObjectName(QStringLiteral("imgAppIcon"));
    imgAppIcon->setGeometry(twipsRect(120, 120, 615, 615));
    imgAppIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Label3 = centredLabel(this, "Label3", twipsRect(600, 120, 2655, 375));
    Label3->setFont(boxFont(13.5, QFont::Normal));
    Label4 = centredLabel(this, "Label4", twipsRect(600, 480, 2655, 195));
    Label5 = centredLabel(this, "Label5", twipsRect(600, 840, 2655, 255));
    Label5->setFont(boxFont(9.75, QFont::Bold));
    Label6 = centredLabel(this, "Label6", twipsRect(600, 1080, 2655, 255));

    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twipsRect(360, 2280, 1335, 375));
    // Neither the box's default button nor one that becomes it with the
    // focus: Enter presses it only while it has the focus (keyPressEvent).
    Command1->setAutoDefault(false);
    Command1->setDefault(false);
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);

    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameStyle(QFrame::HLine | QFrame::Plain);
    Line1->setLineWidth(1);
    Line1->setGeometry(QRect(twipsToPixels(120), twipsToPixels(3000), twipsToPixels(3600 - 120), 1));

    lblCopyright = centredLabel(this, "lblCopyright", twipsRect(120, 3120, 3495, 375));

    Form_Load(version);
    Command1->setFocus();
}

QSize AboutBox::designedClientSize()
{
    return twipsSize(3870, 3615);
}

void AboutBox::Form_Load(const VersionInfo &version)
{
    const QIcon icon = m_mainWindow ? m_mainWindow->windowIcon() : QIcon();
    // The icon at 32 pixels, the size it was drawn for, from its image for
    // the screen's pixels (64 of them on a screen scaled by 2).
    if (!icon.isNull()) {
        const QSize own(32, 32);
        imgAppIcon->setPixmap(icon.pixmap(own, devicePixelRatioF()));
        imgAppIcon->resize(own);
    }
    imgAppIcon->setAccessibleName(version.productName);

    Label3->setText(version.productName);
    Label4->setText(versionText(version));
    Label5->setText(version.companyName);
    Label6->setText(version.fileDescription);
    setWindowTitle(StringTable::builtIn().text(m_state.LanguageOffset + Text::AboutCaption));
    lblCopyright->setText(version.legalCopyright);
    fitTexts();
    CenterForm(this);
}

void AboutBox::fitTexts()
{
    // A larger font than designed widens the box and its texts in step, so
    // that they break into lines as they were laid out to; and so does a
    // word wider than its label. The button grows to its text.
    int wider = qRound(Label3->width() * (fontGrowth(font()) - 1));
    for (QLabel *label : {Label3, Label4, Label5, Label6, lblCopyright}) {
        const QFontMetrics metrics(label->font());
        for (const QString &word : label->text().split(u' ', Qt::SkipEmptyParts))
            wider = std::max(wider, metrics.horizontalAdvance(word) - label->contentsRect().width());
    }
    const int designedWidth = designedClientSize().width();
    if (wider > 0) {
        for (QWidget *control : {static_cast<QWidget *>(Label3), static_cast<QWidget *>(Label4),
                                 static_cast<QWidget *>(Label5), static_cast<QWidget *>(Label6),
                                 static_cast<QWidget *>(Line1), static_cast<QWidget *>(lblCopyright)})
            control->resize(control->width() + wider, control->height());
    }
    Command1->resize(std::max(Command1->width(), Command1->sizeHint().width()), Command1->height());
    const int width = std::max(designedWidth + std::max(wider, 0), Command1->geometry().right() + 1 + Command1->x());

    // Texts that need more room than designed (a longer text, a wider
    // font) push what lies below them down, and the box grows to keep them
    // all in sight.
    const QList<QWidget *> column{Label3, Label4, Label5, Label6, Command1, Line1, lblCopyright};
    QList<Band> designed;
    QList<int> needed;
    for (QWidget *control : column) {
        designed.append({control->y(), control->height()});
        auto *label = qobject_cast<QLabel *>(control);
        needed.append(label ? label->heightForWidth(label->width())
                            : control == Command1 ? control->height() + lineGrowth(Command1->font()) : control->height());
    }
    const Column laidOut = flowColumn(designed, needed, designedClientSize().height());
    for (qsizetype at = 0; at < column.size(); ++at) {
        QWidget *control = column.at(at);
        control->setGeometry(control->x(), laidOut.bands.at(at).top, control->width(), laidOut.bands.at(at).height);
    }
    setFixedSize(width, laidOut.bottom);
}

void AboutBox::done(int result)
{
    QDialog::done(result);
    Form_Unload();
}

void AboutBox::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    if (m_state.AlwaysOnTop && m_mainWindow) {
        SetOnTop(m_stacking, m_mainWindow, true);
    }
}

void AboutBox::keyPressEvent(QKeyEvent *event)
{
    // The box has no cancel button.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    // Nor a default one: Enter goes to the focused button, as it does
    // anywhere on the desktop, and otherwise nowhere.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (auto *button = qobject_cast<QPushButton *>(focusWidget()); button && button->isEnabled())
            button->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void AboutBox::showEvent(QShowEvent *event)
{
    keepOutOfTaskbar(this);
    QDialog::showEvent(event);
}

} // namespace huemark
