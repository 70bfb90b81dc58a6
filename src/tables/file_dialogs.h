#pragma once

#include <QString>

// What a save or open dialog shows.
struct FileDialogRequest {
    QString title;        // "Save file...", "Open file..."
    QString folder;       // the folder it starts in
    QString proposedName; // "untitled.csv"
    QString filter;       // "CSV files (*.csv *.CSV)"
    bool askOverwrite = true;
};

// The file dialogs. Windows ask through this interface so that tests can
// script the chosen file names. An empty name means the dialog was cancelled.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    virtual QString GetSaveFileName(const FileDialogRequest &request) = 0;
    virtual QString GetOpenFileName(const FileDialogRequest &request) = 0;
};
