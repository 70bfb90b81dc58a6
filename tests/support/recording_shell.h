#pragma once

#include "web/desktop.h"

#include <QList>
#include <QStringList>
#include <QUrl>

// A Shell for tests: records every address the program hands to the desktop
// and opens nothing.
class RecordingShell : public Shell {
public:
    void openUrl(const QUrl &url) override { opened.append(url); }

    QStringList addresses() const {
        QStringList all;
        for (const QUrl &url : opened)
            all.append(url.toString());
        return all;
    }

    QList<QUrl> opened;
};
