/*
 * Runs the FileDialogs requests through QFileDialog, over the parent widget given at construction,
 * which may be null.
 */
#pragma once

#include "tables/file_dialogs.h"

class QWidget;

// The file dialogs on screen.
class QtFileDialogs : public FileDialogs {
public:
    explicit QtFileDialogs(QWidget *parent = nullptr) : parent_(parent) {}
    QString GetSaveFileName(const FileDialogRequest &request) override;
    QString GetOpenFileName(const FileDialogRequest &request) override;

private:
    QWidget *parent_;
};
