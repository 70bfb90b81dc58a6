#include "base/shared_values.h"

#include "build_addresses.h"
#include "version.h"

#include <QDir>
#include <QFileInfo>

QString BuildVersion() {
    return QString::asprintf("%d.%d.%d.%d", QUILLORY_VERSION_MAJOR, QUILLORY_VERSION_MINOR,
                             QUILLORY_VERSION_PATCH, QUILLORY_VERSION_TWEAK);
}

SharedValues SharedValues::forExecutable(const QString &executablePath) {
    const QFileInfo exe(executablePath);
    SharedValues v;
    v.AppDir = QDir::cleanPath(exe.absolutePath()) + QLatin1Char('/');
    v.WorkingDir = v.AppDir;
    v.DataDir = v.AppDir + QStringLiteral("qdata/");
    v.SettingsFile = v.AppDir + exe.completeBaseName() + QStringLiteral(".ini");
    v.AppVersion = BuildVersion();
    v.WelcomePageAddress = QString::fromUtf8(BuildAddresses::WelcomePage) +
                           QStringLiteral("?ver=") + v.AppVersion + QStringLiteral("&target=no");
    v.SupportAddress = QString::fromUtf8(BuildAddresses::Support);
    return v;
}
