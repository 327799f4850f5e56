#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace huemark {

class MessageBoxes;
struct ProgramState;

// The help window, one call for each thing it shows. Each shows a help
// file in a window owned by the owner window (the open one, when it shows
// that file already) and says whether it could: false when the file is
// missing, cannot be read, is no help file or has no pages.
class HelpSystem
{
public:
    virtual ~HelpSystem() = default;

    // The start page, with the table of contents beside it.
    virtual bool showContents(QObject *owner, const QString &helpFile) = 0;
    // The keyword index, narrowed to the entries with a word that starts
    // with the keyword (all of them for none), ready for typing.
    virtual bool showIndex(QObject *owner, const QString &helpFile, const QString &keyword) = 0;
    // The page of a help topic number; the start page for a number the file
    // has no page for.
    virtual bool showTopic(QObject *owner, const QString &helpFile, int topic) = 0;
    // The page on using the help window itself.
    virtual bool showHelpOnHelp(QObject *owner, const QString &helpFile) = 0;
    // Closes the help window, if one is open. True when none is open
    // afterwards.
    virtual bool close() = 0;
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

    // The help file setting: the full path handed to every help call.
    QString helpFile() const { return m_helpFile; }

    static QString failureText() { return QStringLiteral("Error while loading Help File!"); }
    static QString failureTitle() { return QStringLiteral("Error"); }

private:
    // Says so when the help could not be shown.
    void report(bool shown);

    const ProgramState &m_state;
    HelpSystem &m_system;
    MessageBoxes &m_messages;
    const QString m_programFolder;
    QPointer<QObject> m_owner;
    QString m_helpFile;
};

} // namespace huemark
