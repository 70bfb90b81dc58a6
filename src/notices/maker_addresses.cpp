/*
 * Copies the build's UTF-8 address constants into a MakerAddresses, and forms the download link
 * for a version.
 */
#include "notices/maker_addresses.h"

#include "build_addresses.h"

MakerAddresses MakerAddresses::fromBuild() {
    MakerAddresses a;
    a.VersionPageAddress = QString::fromUtf8(BuildAddresses::VersionPage);
    a.VersionMessageAddress = QString::fromUtf8(BuildAddresses::VersionMessage);
    a.DownloadPageAddress = QString::fromUtf8(BuildAddresses::DownloadPage);
    a.HelpPageAddress = QString::fromUtf8(BuildAddresses::HelpPage);
    a.AffiliatesPageAddress = QString::fromUtf8(BuildAddresses::AffiliatesPage);
    a.ResourcesPageAddress = QString::fromUtf8(BuildAddresses::ResourcesPage);
    a.SpecialOfferAddress = QString::fromUtf8(BuildAddresses::SpecialOffer);
    a.MakerHomeAddress = QString::fromUtf8(BuildAddresses::MakerHome);
    return a;
}

QString DownloadAddress(const MakerAddresses &addresses, const QString &appVersion) {
    if (addresses.DownloadPageAddress.isEmpty())
        return QString();
    return addresses.DownloadPageAddress + QStringLiteral("?ver=") + appVersion;
}
