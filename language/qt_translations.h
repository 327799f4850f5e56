#pragma once

#include <QTranslator>

namespace huemark {

// Qt's translation catalogues for the program's language: the program's own
// texts outside the string table (what screen readers call its controls),
// and Qt's own dialogs (the colour dialog, the buttons of message boxes)
// from Qt's Swedish catalogue and the program's own for the texts that one
// lacks. The program's texts are written in English, which needs none.
// Widgets put up their texts again on QEvent::LanguageChange.
class QtTranslations
{
public:
    ~QtTranslations();
    void apply(qint16 languageOffset);

private:
    void remove();

    QTranslator m_own;
    QTranslator m_qt;
    QTranslator m_gaps;
    bool m_installed = false;
    bool m_warned = false;
};

} // namespace huemark
