/*
 * Installs three translators in the application for Swedish and takes them out for any other
 * offset, Unchosen included. m_installed tells which state holds, so repeated calls change
 * nothing. Loaded catalogues stay in memory after remove(), and a switch back to Swedish does not
 * load them again.
 */
#include "language/qt_translations.h"

#include "settings/program_state.h"
#include "language/logging.h"

#include <QCoreApplication>
#include <QLibraryInfo>


namespace huemark {

QtTranslations::~QtTranslations()
{
    remove();
}

void QtTranslations::apply(qint16 languageOffset)
{
    if (!Language::isSwedish(languageOffset)) {
        remove();
        return;
    }
    if (m_installed)
        return;
    // While the catalogue is empty, each switch to Swedish tries to load it again; m_warned only
    // keeps the warning from being repeated.
    if (m_qt.isEmpty()
        && !m_qt.load(QStringLiteral("qt_sv"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) && !m_warned) {
        m_warned = true;
        qCWarning(lcLanguage, "Qt's Swedish translations are missing; Qt's dialogs stay partly English");
    }
    if (m_gaps.isEmpty() && !m_gaps.load(QStringLiteral(":/translations/huemark_qt_sv.qm")))
        qCWarning(lcLanguage, "the program's own Swedish texts for Qt's dialogs are missing");
    if (m_own.isEmpty() && !m_own.load(QStringLiteral(":/translations/huemark_sv.qm")))
        qCWarning(lcLanguage, "the program's Swedish names of its controls are missing; screen readers hear them in English");
    // Searched last-installed first; the catalogues share no text.
    QCoreApplication::installTranslator(&m_qt);
    QCoreApplication::installTranslator(&m_gaps);
    QCoreApplication::installTranslator(&m_own);
    m_installed = true;
}

void QtTranslations::remove()
{
    if (!m_installed)
        return;
    // Taken out in the reverse order of installing; the destructor comes here too, while the
    // translators still exist.
    QCoreApplication::removeTranslator(&m_own);
    QCoreApplication::removeTranslator(&m_gaps);
    QCoreApplication::removeTranslator(&m_qt);
    m_installed = false;
}

} // namespace huemark
