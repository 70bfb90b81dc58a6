#pragma once

#include "tables/file_dialogs.h"

#include <QList>
#include <QQueue>

// File dialogs for tests: records every request and answers with the queued
// names (an empty name, or an empty queue, is Cancel).
class ScriptedFileDialogs : public FileDialogs {
public:
    QString GetSaveFileName(const FileDialogRequest &request) override { return answer(request); }
    QString GetOpenFileName(const FileDialogRequest &request) override { return answer(request); }

    QList<FileDialogRequest> requests;
    QQueue<QString> names;

private:
    QString answer(const FileDialogRequest &request) {
        requests.append(request);
        return names.isEmpty() ? QString() : names.dequeue();
    }
};
