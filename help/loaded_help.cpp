/*
 * Turns the program's help calls into calls on an object that a shared library makes at the first
 * need. The show methods ask system() for that object and answer false when they get null.
 * system() hands back the object it already holds, or goes through path, file, loading, symbols
 * and version in that order before it lets the module make one. A failed step leaves m_system
 * empty, so the next call begins again at the first step.
 */
#include "help/loaded_help.h"

#include "build_config.h"

#include "help/logging.h"
#include "help/module_file.h"

#include <QFile>

#include <cstring>
#include <dlfcn.h>

namespace huemark {

// Both spellings of a folder give one path: "/opt/app" and "/opt/app/" each lead to "/opt/app/"
// plus the file name, with no doubled slash.
LoadedHelp::LoadedHelp(const QString &programFolder)
    : m_modulePath(programFolder.endsWith(QLatin1Char('/')) ? programFolder + HelpModule::FileName
                                                             : programFolder + QLatin1Char('/') + HelpModule::FileName)
{
}

QString LoadedHelp::runningProgramFolder()
{
    const QString program = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    const qsizetype slash = program.lastIndexOf(QLatin1Char('/'));
    if (!program.startsWith(QLatin1Char('/')) || slash < 0)
        return {};
    // "/usr/bin/huemark" has its last slash at 8 and gives "/usr/bin". For "/huemark" the slash is
    // at 0 and left(0) would be empty, so the root is named outright.
    return slash == 0 ? QStringLiteral("/") : program.left(slash);
}

// The module stays loaded: its classes' code runs until the last of their
// objects is gone, and Qt keeps pointers into it (meta-objects, resources).
LoadedHelp::~LoadedHelp() = default;

HelpModuleSystem *LoadedHelp::system()
{
    if (m_system)
        return m_system.get();
    // A path with a separator is loaded from there alone, never searched for.
    if (!m_modulePath.startsWith(QLatin1Char('/'))) {
        qCWarning(lcHelp, "the help module's folder is not known; the help cannot be shown");
        return nullptr;
    }
    // Must come before dlopen, which would map a file that was cut short without complaint.
    if (const QString problem = ModuleFile::problem(m_modulePath); !problem.isEmpty()) {
        qCWarning(lcHelp, "cannot load the help module %s (%s)", qPrintable(m_modulePath), qPrintable(problem));
        return nullptr;
    }
    // RTLD_NOW makes a symbol that cannot be resolved fail here, where it can be reported, and not
    // at some later call. RTLD_LOCAL keeps the module's symbols from serving libraries loaded
    // after it.
    void *module = ::dlopen(QFile::encodeName(m_modulePath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        qCWarning(lcHelp, "cannot load the help module (%s)", ::dlerror());
        return nullptr;
    }
    // A wrong module stays loaded, unused: what its loading set up in Qt
    // (resources, meta-objects) is not undone safely.
    const auto entry = reinterpret_cast<HelpModule::Entry>(::dlsym(module, HelpModule::EntryName));
    const auto *version = static_cast<const char *>(::dlsym(module, HelpModule::VersionName));
    if (!entry || !version) {
        qCWarning(lcHelp, "%s is no help module of Huemark", qPrintable(m_modulePath));
        return nullptr;
    }
    // Compared before entry() is called, since the object is used through a C++ interface that
    // both sides must have built alike. The texts must be equal to the letter: "1.2" does not
    // match "1.2.0".
    if (std::strcmp(version, HUEMARK_VERSION_STRING) != 0) {
        qCWarning(lcHelp, "the help module %s is of Huemark %s, not of this Huemark %s; start Huemark again",
                  qPrintable(m_modulePath), version, HUEMARK_VERSION_STRING);
        return nullptr;
    }
    // m_system owns the object from here on and deletes it.
    m_system.reset(entry());
    return m_system.get();
}

bool LoadedHelp::showContents(QObject *owner, const QString &helpFile)
{
    HelpModuleSystem *help = system();
    return help && help->showContents(owner, helpFile);
}

bool LoadedHelp::showIndex(QObject *owner, const QString &helpFile, const QString &keyword)
{
    HelpModuleSystem *help = system();
    return help && help->showIndex(owner, helpFile, keyword);
}

bool LoadedHelp::showTopic(QObject *owner, const QString &helpFile, int topic)
{
    HelpModuleSystem *help = system();
    return help && help->showTopic(owner, helpFile, topic);
}

bool LoadedHelp::showHelpOnHelp(QObject *owner, const QString &helpFile)
{
    HelpModuleSystem *help = system();
    return help && help->showHelpOnHelp(owner, helpFile);
}

bool LoadedHelp::close()
{
    // Asks m_system and not system(), so that closing the help never loads the module.
    return !m_system || m_system->close();
}

void LoadedHelp::removeTemporaryFolder()
{
    if (m_system)
        m_system->removeTemporaryFolder();
}

} // namespace huemark
