#pragma once

#include <QString>
#include <QStringList>

// Column indices every table rule shares.
constexpr int ColKey = 0;
constexpr int ColBids = 0;
constexpr int ColItem = 1;
constexpr int ColPrice = 2;
constexpr int ColBIN = 3;
constexpr int ColShip = 4;
constexpr int ColTime = 5;
constexpr int ColTitle = 6;
constexpr int HotColumnCount = 7;

// The program's title: message boxes carry it; window captions name the program themselves.
inline const QString AppTitle = QStringLiteral("Quillory Version 2");
inline const QString BidsUpperLimit = QStringLiteral("100000");
inline const QString ItemsPerPage = QStringLiteral("240");
inline const QString ClearHistoryText = QStringLiteral("-- clear history --");
inline const QString CategoryLoadingHtml =
    QStringLiteral("<html><body><strong>eBay Category page is loading... </strong></body></html>");

// Where a copy of the program keeps its files. A copy whose folder is writable
// (a build tree, a portable copy) keeps everything beside the executable; an
// installed copy keeps settings in the user's config folder and its data, saved
// pages and cookies in the user's data folder. The demo (QUILLORY_DEMO set)
// keeps its settings, cookies, data and saved pages in a "demo" folder inside
// those, apart from a real run's.
struct DataPlaces {
    bool besideExecutable = true;
    bool demo = false;          // QUILLORY_DEMO is set
    QString configHome;         // $XDG_CONFIG_HOME, or ~/.config
    QString dataHome;           // $XDG_DATA_HOME, or ~/.local/share
    QStringList systemDataDirs; // the installed data folders, searched in order
};

// The environment variable that makes a run the demo (scripts/demo.sh).
inline constexpr char DemoVariable[] = "QUILLORY_DEMO";
// The folder inside the usual ones where the demo keeps its files.
inline const QString DemoFolderName = QStringLiteral("demo");

// The name of the folder the program uses inside the user's and the installed
// data folders, and the category list file it reads from them.
inline const QString DataFolderName = QStringLiteral("quillory");
inline const QString CategoryListFileName = QStringLiteral("catanalysisdata.txt");

// The paths and texts set once when the main window is created.
struct SharedValues {
    QString AppDir;     // folder of the executable, trailing separator
    QString WorkingDir; // first folder of every file dialog
    QString DataDir;    // "qdata/" beside the executable or in the user's data folder
    QString SettingsFile;
    QString CookieFile;           // where an eBay sign-in outlives the program
    QString SavedPagesDir;        // pages kept for a fault report
    QStringList CategoryListDirs; // where the category list file is looked for, in order
    QString AppVersion;           // "%d.%d.%d.%d"
    QString WelcomePageAddress;
    QString SupportAddress; // empty: faults are reported as the README describes

    // Values for an executable at the given path, in the places of this
    // machine and user (DataPlacesFor).
    static SharedValues forExecutable(const QString &executablePath);
    // Values for an executable at the given path with its files in the given places.
    static SharedValues forExecutable(const QString &executablePath, const DataPlaces &places);

    // The category list file of the first folder that holds one; the one
    // beside the executable when none does.
    QString categoryListFile() const;
};

// The places of an executable in the given folder, for the current user and
// this run (the demo or a real one).
DataPlaces DataPlacesFor(const QString &executableDir);

// The version of this build as "%d.%d.%d.%d".
QString BuildVersion();
