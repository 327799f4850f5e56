#pragma once

#include "help/help_module.h"

#include <memory>

namespace huemark {

// The help calls of the program, on the help module in the program's
// folder, which the first of them loads. Only that file is ever loaded:
// no search path, nothing the environment or the settings name. Without a
// module that loads (missing, damaged, of another version) every call says
// that it could not show the help, as for a help file that is missing, so
// the user sees the help's own message and the program carries on; each
// call tries again, so a module put in place meanwhile serves.
class LoadedHelp final : public HelpSystem
{
public:
    explicit LoadedHelp(const QString &programFolder);
    ~LoadedHelp() override;

    // The folder of the running program's own file, as the system knows
    // it; empty when it cannot tell. Not Qt's application folder, which
    // falls back on the command's name and PATH without /proc.
    static QString runningProgramFolder();

    bool showContents(QObject *owner, const QString &helpFile) override;
    bool showIndex(QObject *owner, const QString &helpFile, const QString &keyword) override;
    bool showTopic(QObject *owner, const QString &helpFile, int topic) override;
    bool showHelpOnHelp(QObject *owner, const QString &helpFile) override;
    // Nothing was loaded: no help window is open.
    bool close() override;
    void removeTemporaryFolder();

    QString modulePath() const { return m_modulePath; }
    bool isLoaded() const { return m_system != nullptr; }

private:
    HelpModuleSystem *system();

    const QString m_modulePath;
    std::unique_ptr<HelpModuleSystem> m_system;
};

} // namespace huemark
