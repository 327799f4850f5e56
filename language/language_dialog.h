#pragma once

#include <QDialog>

class QPushButton;
class QRadioButton;

namespace huemark {

struct ProgramState;

// Asks for the language at the first start. Its texts are the same in
// both languages. It has no close button; closed any other way (Escape,
// the window manager) it takes the language that is selected, as OK does,
// so the program never goes on without one.
class LanguageDialog final : public QDialog
{
    Q_OBJECT
public:
    explicit LanguageDialog(ProgramState &state, QWidget *parent = nullptr);

    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void cmdOK_Click();
    void fitTexts();

    ProgramState &m_state;
    QRadioButton *optLanguage[2];
    QPushButton *cmdOK;
};

} // namespace huemark
