/*
 * Unsets folder variables that hold a relative path; one that is set but empty counts as relative
 * and goes too.
 */
#include "app/environment.h"

#include <QDir>
#include <QtGlobal>

namespace huemark {

void dropRelativeFolders()
{
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "TMPDIR"}) {
        const QString value = qEnvironmentVariable(name);
        if (qEnvironmentVariableIsSet(name) && !QDir::isAbsolutePath(value))
            qunsetenv(name);
    }
}

} // namespace huemark
