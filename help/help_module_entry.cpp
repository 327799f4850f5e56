#include "help/help_module.h"
#include "help/qt_help_system.h"

// The module's only exported name (everything else in it is hidden).
extern "C" __attribute__((visibility("default"))) huemark::HelpModuleSystem *huemark_help_system()
{
    return new huemark::QtHelpSystem;
}
