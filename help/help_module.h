#pragma once

#include "help/help.h"

#include <QString>

namespace huemark {

// The help window, with Qt Help and the SQL drivers it reads its files
// through, is a module of its own beside the program, loaded at the first
// help command: the program's start does not pay for it.
class HelpModuleSystem : public HelpSystem
{
public:
    // Removes the temporary folder the help made for its index, if any. The
    // program ends without destructors, so it asks for this on its way out.
    virtual void removeTemporaryFolder() = 0;
};

namespace HelpModule {
// The module's file in the program's folder.
inline const QString FileName = QStringLiteral("huemark-help.so");
// Its entries: a new help system, owned by the caller, and the version of
// Huemark it was built with. A module of another version (one a package
// upgrade put in place while an older Huemark runs) is not used: its help
// system need not be the one this program knows.
inline constexpr char EntryName[] = "huemark_help_system";
inline constexpr char VersionName[] = "huemark_help_version";
using Entry = HelpModuleSystem *(*)();
} // namespace HelpModule

} // namespace huemark
