#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

namespace huemark {

class MessageBoxes;
struct ProgramState;

// The commands of the platform's help call, with their historical numbers.
enum class HelpCommand : quint32 {
    Context = 0x0001,    // the page of a topic number
    Quit = 0x0002,       // close the help window of the owner
    HelpOnHelp = 0x0004, // the page on using the help window
    Finder = 0x000B,     // the contents
    PartialKey = 0x0105, // the keyword index, filtered by the data's text
};

// The platform's help call, kept small so the rules above it are tested
// without a help viewer.
class HelpSystem
{
public:
    virtual ~HelpSystem() = default;
    // Carries out the command on the help file for the owner window. data:
    // an 8-bit text (QByteArray) for every command but Context, whose data
    // is the topic number. Returns nonzero on success and 0 when the command
    // cannot be carried out (the file is missing or not a help file).
    virtual int call(QObject *owner, const QString &helpFile, HelpCommand command, const QVariant &data) = 0;
};

namespace HelpFile {
inline const QString Swedish = QStringLiteral("HUEMARK.HLP");
inline const QString English = QStringLiteral("HUEMARKEN.HLP");

// The help file of a language in the program's folder. The folder is used
// as it stands; only the root, which already ends in "/", gets no second
// separator.
QString path(const QString &programFolder, qint16 languageOffset);
} // namespace HelpFile

// The help commands of the program: which file, which window owns the
// help, and what a user sees when a command fails.
class Help
{
public:
    // programFolder: the folder the running program lies in.
    Help(const ProgramState &state, HelpSystem &system, MessageBoxes &messages, QString programFolder);

    // Takes the owner window and the current language's help file.
    void SetHelpFile(QObject *owner);
    void HelpContents();
    void HelpSearch();
    void HelpOnHelp();
    void HelpQuit();
    // The page of a help topic number; the contents for a number the file
    // does not have.
    void HelpContext(int topic);

    QObject *HelpOwner() const { return m_owner; }
    // The help file setting: the full path handed to every help call.
    QString helpFile() const { return m_helpFile; }

    static QString failureText() { return QStringLiteral("Error while loading Help File!"); }
    static QString failureTitle() { return QStringLiteral("Error"); }

private:
    void run(HelpCommand command, const QVariant &data);

    const ProgramState &m_state;
    HelpSystem &m_system;
    MessageBoxes &m_messages;
    const QString m_programFolder;
    QPointer<QObject> m_owner;
    QString m_helpFile;
};

} // namespace huemark
