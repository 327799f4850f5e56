#include "help/help.h"

#include "platform/message_boxes.h"
#include "settings/program_state.h"

namespace huemark {

QString HelpFile::path(const QString &programFolder, qint16 languageOffset)
{
    const QString &name = Language::isSwedish(languageOffset) ? Swedish : English;
    // Only the root ends in the separator. Spaces are part of a folder's
    // name here, so they are not trimmed away before looking.
    return programFolder.endsWith(u'/') ? programFolder + name : programFolder + u'/' + name;
}

Help::Help(const ProgramState &state, HelpSystem &system, MessageBoxes &messages, QString programFolder)
    : m_state(state), m_system(system), m_messages(messages), m_programFolder(std::move(programFolder))
{
}

void Help::SetHelpFile(QObject *owner)
{
    m_owner = owner;
    m_helpFile = HelpFile::path(m_programFolder, m_state.LanguageOffset);
}

void Help::HelpContents()
{
    report(m_system.showContents(m_owner, m_helpFile));
}

void Help::HelpSearch()
{
    // No keyword: the index opens without choosing an entry.
    report(m_system.showIndex(m_owner, m_helpFile, QString()));
}

void Help::HelpOnHelp()
{
    report(m_system.showHelpOnHelp(m_owner, m_helpFile));
}

void Help::HelpQuit()
{
    // Nothing to tell the user at the end of the program.
    m_system.close();
}

void Help::HelpContext(int topic)
{
    report(m_system.showTopic(m_owner, m_helpFile, topic));
}

void Help::report(bool shown)
{
    if (!shown)
        m_messages.show(failureText(), failureTitle());
}

} // namespace huemark
