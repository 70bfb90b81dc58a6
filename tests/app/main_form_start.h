#pragma once

#include "app/main_form.h"
#include "base/dialogs.h"
#include "base/shared_values.h"

#include <QTemporaryDir>

#include <memory>

// What the window tests share: a program of its own in a temporary folder
// (its settings and data beside it) and its main window without the splash
// screen.
inline SharedValues ValuesIn(const QTemporaryDir &dir) {
    return SharedValues::forExecutable(dir.filePath("quillory"));
}

inline std::unique_ptr<TMainForm> StartMainForm(const QTemporaryDir &dir, Dialogs &dialogs) {
    TMainForm::Options options;
    options.showSplash = false;
    return std::make_unique<TMainForm>(ValuesIn(dir), dialogs, options);
}
