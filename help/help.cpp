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
    run(HelpCommand::Finder, QByteArray("0"));
}

void Help::HelpSearch()
{
    // An empty keyword opens the index without choosing an entry.
    run(HelpCommand::PartialKey, QByteArray(""));
}

void Help::HelpOnHelp()
{
    run(HelpCommand::HelpOnHelp, QByteArray("0"));
}

void Help::HelpQuit()
{
    // Nothing to tell the user at the end of the program.
    m_system.call(m_owner, m_helpFile, HelpCommand::Quit, QByteArray(4, '\0'));
}

void Help::HelpContext(int topic)
{
    run(HelpCommand::Context, topic);
}

void Help::run(HelpCommand command, const QVariant &data)
{
    if (m_system.call(m_owner, m_helpFile, command, data) == 0)
        m_messages.show(failureText(), failureTitle());
}

} // namespace huemark
