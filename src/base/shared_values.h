#pragma once

#include <QString>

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
inline const QString ItemsPerPage = QStringLiteral("200");
inline const QString ClearHistoryText = QStringLiteral("-- clear history --");
inline const QString CategoryLoadingHtml =
    QStringLiteral("<html><body><strong>eBay Category page is loading... </strong></body></html>");

// The paths and texts set once when the main window is created.
struct SharedValues {
    QString AppDir;     // folder of the executable, trailing separator
    QString WorkingDir; // first folder of every file dialog
    QString DataDir;    // AppDir + "qdata/"
    QString SettingsFile;
    QString AppVersion; // "%d.%d.%d.%d"
    QString WelcomePageAddress;
    QString SupportAddress; // empty: faults are reported as the README describes

    // Values for an executable at the given path.
    static SharedValues forExecutable(const QString &executablePath);
};

// The version of this build as "%d.%d.%d.%d".
QString BuildVersion();
