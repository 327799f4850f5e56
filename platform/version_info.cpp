/*
 * Fills the version record from the build's macros and formats its numbers for display.
 */
#include "platform/version_info.h"

#include "build_config.h"

namespace huemark {

VersionInfo VersionInfo::ofProgram()
{
    // Matched to the fields by position: two strings swapped here would still compile.
    return {
        QStringLiteral(HUEMARK_PRODUCT_NAME),
        QStringLiteral(HUEMARK_COMPANY_NAME),
        QStringLiteral(HUEMARK_FILE_DESCRIPTION),
        QStringLiteral(HUEMARK_LEGAL_COPYRIGHT),
        HUEMARK_VERSION_MAJOR,
        HUEMARK_VERSION_MINOR,
    };
}

QString versionText(const VersionInfo &version)
{
    return QStringLiteral("Version %1.%2").arg(version.majorVersion).arg(version.minorVersion);
}

} // namespace huemark
