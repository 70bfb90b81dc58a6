/*
 * Shows Qt's own file dialogs for a FileDialogRequest; both dialogs open on the proposed name
 * inside the request's folder, or inside the home folder when the request gives none.
 */
#include "tables/file_dialogs_view.h"

#include <QDir>
#include <QFileDialog>

namespace {
// With an empty folder and "untitled.csv", this gives untitled.csv in the home folder.
QString StartPath(const FileDialogRequest &request) {
    const QString folder = request.folder.isEmpty() ? QDir::homePath() : request.folder;
    return QDir(folder).filePath(request.proposedName);
}
} // namespace

QString QtFileDialogs::GetSaveFileName(const FileDialogRequest &request) {
    QFileDialog::Options options;
    if (!request.askOverwrite)
        options |= QFileDialog::DontConfirmOverwrite;
    return QFileDialog::getSaveFileName(parent_, request.title, StartPath(request), request.filter,
                                        nullptr, options);
}

QString QtFileDialogs::GetOpenFileName(const FileDialogRequest &request) {
    return QFileDialog::getOpenFileName(parent_, request.title, StartPath(request), request.filter);
}
