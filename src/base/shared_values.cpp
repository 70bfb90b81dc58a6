#include "base/shared_values.h"

#include "build_addresses.h"
#include "version.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

QString BuildVersion() {
    return QString::asprintf("%d.%d.%d.%d", QUILLORY_VERSION_MAJOR, QUILLORY_VERSION_MINOR,
                             QUILLORY_VERSION_PATCH, QUILLORY_VERSION_TWEAK);
}

namespace {

QString Folder(const QString &path) {
    return QDir::cleanPath(path) + QLatin1Char('/');
}

// The folder can take new files: a probe file of a name of its own (programs
// may start side by side) is created and removed, which also answers for
// read-only mounts and access lists that permission bits miss.
bool CanWriteIn(const QString &dir) {
    if (!QFileInfo(dir).isWritable())
        return false;
    QTemporaryFile probe(dir + QStringLiteral(".quillory-probe-XXXXXX"));
    return probe.open();
}

} // namespace

DataPlaces DataPlacesFor(const QString &executableDir) {
    DataPlaces places;
    places.besideExecutable = CanWriteIn(Folder(executableDir));
    places.demo = qEnvironmentVariableIsSet(DemoVariable);
    places.configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    places.dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // The prefix the program was installed into, also when it is not one of the
    // system's data folders (a copy installed into a folder of its own).
    places.systemDataDirs << QDir(executableDir).filePath(QStringLiteral("../share"));
    for (const QString &dir :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        if (QDir::cleanPath(dir) != QDir::cleanPath(places.dataHome))
            places.systemDataDirs << dir;
    return places;
}

SharedValues SharedValues::forExecutable(const QString &executablePath) {
    return forExecutable(executablePath, DataPlacesFor(QFileInfo(executablePath).absolutePath()));
}

SharedValues SharedValues::forExecutable(const QString &executablePath, const DataPlaces &places) {
    const QFileInfo exe(executablePath);
    const QString settingsName = exe.completeBaseName() + QStringLiteral(".ini");
    SharedValues v;
    v.AppDir = Folder(exe.absolutePath());
    // The demo's files go into a folder of their own inside the usual ones,
    // so that the fixture server's cookies and the demo's settings never
    // reach a real run.
    const auto own = [&](const QString &folder) {
        return places.demo ? Folder(folder + DemoFolderName) : folder;
    };
    if (places.besideExecutable) {
        const QString files = own(v.AppDir);
        v.WorkingDir = v.AppDir;
        v.SettingsFile = files + settingsName;
        v.DataDir = files + QStringLiteral("qdata/");
        v.CookieFile = files + QStringLiteral("cookies.txt");
        v.SavedPagesDir = files + QStringLiteral("saved_pages/");
        v.CategoryListDirs << v.AppDir;
    } else {
        const QString dataHome = Folder(places.dataHome + u'/' + DataFolderName);
        const QString files = own(dataHome);
        v.WorkingDir = Folder(QDir::homePath());
        v.SettingsFile = own(Folder(places.configHome + u'/' + DataFolderName)) + settingsName;
        v.DataDir = files + QStringLiteral("qdata/");
        v.CookieFile = files + QStringLiteral("cookies.txt");
        v.SavedPagesDir = files + QStringLiteral("saved_pages/");
        v.CategoryListDirs << v.AppDir << dataHome;
    }
    for (const QString &dir : places.systemDataDirs)
        v.CategoryListDirs << Folder(dir + u'/' + DataFolderName);
    v.AppVersion = BuildVersion();
    v.WelcomePageAddress = QString::fromUtf8(BuildAddresses::WelcomePage) +
                           QStringLiteral("?ver=") + v.AppVersion + QStringLiteral("&target=no");
    v.SupportAddress = QString::fromUtf8(BuildAddresses::Support);
    return v;
}

QString SharedValues::categoryListFile() const {
    for (const QString &dir : CategoryListDirs)
        if (QFileInfo::exists(dir + CategoryListFileName))
            return dir + CategoryListFileName;
    return AppDir + CategoryListFileName;
}
