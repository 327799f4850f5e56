#include "build_config.h"

#include "help/help_module.h"
#include "help/qt_help_system.h"

// A test builds the module as another version would be.
#ifndef HUEMARK_HELP_MODULE_VERSION
#define HUEMARK_HELP_MODULE_VERSION HUEMARK_VERSION_STRING
#endif

// The module's only exported names (everything else in it is hidden).
extern "C" {
__attribute__((visibility("default"))) extern const char huemark_help_version[] = HUEMARK_HELP_MODULE_VERSION;

__attribute__((visibility("default"))) huemark::HelpModuleSystem *huemark_help_system()
{
    return new huemark::QtHelpSystem;
}
}
