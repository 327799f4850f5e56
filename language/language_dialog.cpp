/*
 * Lays out two options and a button at fixed places, then stretches them to their texts. The
 * choice leaves through m_state.LanguageOffset, written in cmdOK_Click() alone; the button, a
 * double click on an option and reject() all end there, so the dialog's result is always Accepted.
 * The constructor calls fitTexts() last, because that takes the geometry set before it as the
 * design.
 */
#include "language/language_dialog.h"

#include "platform/column_flow.h"
#include "platform/twips.h"
#include "platform/windowing.h"
#include "settings/program_state.h"

#include <QButtonGroup>
#include <QEvent>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace huemark {

LanguageDialog::LanguageDialog(ProgramState &state, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_state(state)
{
    setObjectName(QStringLiteral("frmLanguage"));
    setWindowTitle(QStringLiteral("Language selection"));
    setFixedSize(twipsSize(3030, 1125));
    move(twipsPoint(3615, 2220));

    auto *group = new QButtonGroup(this);
    const char *const names[] = {"English", "Svenska"};
    // The index is the place in the dialog, not the language offset: 0 is English (offset 100) and
    // 1 is Swedish (offset 0). cmdOK_Click() relies on this order.
    for (int index = 0; index < 2; ++index) {
        optLanguage[index] = new QRadioButton(QString::fromLatin1(names[index]), this);
        optLanguage[index]->setObjectName(QStringLiteral("optLanguage%1").arg(index));
        optLanguage[index]->setGeometry(twipsRect(240, index == 0 ? 240 : 600, 1335, 255));
        optLanguage[index]->installEventFilter(this);
        group->addButton(optLanguage[index], index);
    }
    // One option is selected from the start, so closing at once still gives a language: English.
    optLanguage[0]->setChecked(true);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twipsRect(1680, 360, 1215, 375));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &LanguageDialog::cmdOK_Click);

    // Tab goes from the button to Svenska and then to English, against the order in which they
    // were made.
    setTabOrder(cmdOK, optLanguage[1]);
    setTabOrder(optLanguage[1], optLanguage[0]);
    cmdOK->setFocus();
    fitTexts();
}

void LanguageDialog::fitTexts()
{
    // With a larger font than designed, the options and the button grow
    // to their texts, each pushing what lies beside or below it, and the
    // dialog with them; at the designed font everything stays as laid out.
    const QSize designed = twipsSize(3030, 1125);
    const int taller = lineGrowth(font());
    const QRect first = optLanguage[0]->geometry();
    const QRect second = optLanguage[1]->geometry();
    const QRect ok = cmdOK->geometry();
    // Both options get the width of the wider text, so that the button beside them clears both.
    const int optionsWide = std::max(optLanguage[0]->sizeHint().width(), optLanguage[1]->sizeHint().width());
    // The same flow serves sideways: here a band's top is an x and its height a width.
    const Column across = flowColumn({{first.x(), first.width()}, {ok.x(), ok.width()}},
                                     {optionsWide, cmdOK->sizeHint().width()}, designed.width());
    const Column options = flowColumn({{first.y(), first.height()}, {second.y(), second.height()}},
                                      {first.height() + taller, second.height() + taller}, designed.height());
    // The button stands beside the options, not below them, so it flows in a column of its own and
    // is not pushed down when they grow.
    const Column button = flowColumn({{ok.y(), ok.height()}}, {ok.height() + taller}, designed.height());
    for (int index = 0; index < 2; ++index) {
        optLanguage[index]->setGeometry(across.bands[0].top, options.bands[index].top, across.bands[0].height,
                                        options.bands[index].height);
    }
    cmdOK->setGeometry(across.bands[1].top, button.bands[0].top, across.bands[1].height, button.bands[0].height);
    // The two columns can end at different heights; the dialog takes the lower end. This replaces
    // the fixed size set in the constructor.
    setFixedSize(across.bottom, std::max(options.bottom, button.bottom));
}

void LanguageDialog::cmdOK_Click()
{
    // Looking at one option is enough: the button group is exclusive, so if English is not
    // checked, Svenska is.
    m_state.LanguageOffset = optLanguage[0]->isChecked() ? Language::English : Language::Swedish;
    accept();
}

void LanguageDialog::reject()
{
    // QDialog brings both Escape and a close from the window manager here. The base reject() is
    // not called, as it would end the dialog without storing a language.
    cmdOK_Click();
}

bool LanguageDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The first click of a double click has already selected the option.
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (QRadioButton *option : optLanguage) {
            if (watched == option) {
                option->setChecked(true);
                cmdOK_Click();
                // The event stops here, as the dialog has already been accepted; all others go on
                // to QDialog.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void LanguageDialog::showEvent(QShowEvent *event)
{
    keepOutOfTaskbar(this);
    QDialog::showEvent(event);
}

} // namespace huemark
