#pragma once

#include <QString>

// The maker's web pages. An empty address means the build has none: the
// feature that uses it is off.
struct MakerAddresses {
    QString VersionPageAddress;    // plain text: the newest version number
    QString VersionMessageAddress; // an HTML fragment for the new-version window, or nothing
    QString DownloadPageAddress;   // opened with "?ver=" + AppVersion
    QString HelpPageAddress;
    QString AffiliatesPageAddress;
    QString ResourcesPageAddress;
    QString SpecialOfferAddress;
    QString MakerHomeAddress;

    // The addresses this build was configured with.
    static MakerAddresses fromBuild();
};

// The download page for this version: DownloadPageAddress + "?ver=" + the
// version; empty when the build has no download page.
QString DownloadAddress(const MakerAddresses &addresses, const QString &appVersion);
