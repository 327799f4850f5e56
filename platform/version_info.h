#pragma once

#include <QString>

namespace huemark {

// The fields of the program's version information, as the About box shows
// them. The program's own come from the build; a test can make up any.
struct VersionInfo
{
    QString productName;
    QString companyName;
    QString fileDescription;
    QString legalCopyright;
    int majorVersion = 0;
    int minorVersion = 0;

    static VersionInfo ofProgram();
};

// "Version 3.7": the major and minor numbers in decimal.
QString versionText(const VersionInfo &version);

} // namespace huemark
