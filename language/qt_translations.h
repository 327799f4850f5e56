#pragma once

#include <QTranslator>

namespace huemark {

// Qt's own dialogs (the colour dialog, the buttons of message boxes) in the
// program's language: Qt's Swedish catalogue, and the program's own for
// the texts that one lacks. English needs neither.
class QtTranslations
{
public:
    ~QtTranslations();
    void apply(qint16 languageOffset);

private:
    void remove();

    QTranslator m_qt;
    QTranslator m_gaps;
    bool m_installed = false;
    bool m_warned = false;
};

} // namespace huemark
