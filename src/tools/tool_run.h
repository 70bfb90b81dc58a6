#pragma once

#include "tools/ordered_pages.h"

#include <QList>
#include <QString>
#include <QStringList>

class AbortFlag;
class Dialogs;
class PageFetcher;
class StatusPanels;

// What a collection run works with: the window's or quillory-cli's fetcher,
// message boxes, abort flag and the page's status panels.
struct ToolRunContext {
    PageFetcher &fetcher;
    Dialogs &dialogs;
    AbortFlag &abortFlag;
    StatusPanels &status;
    int downloadsInFlight = DefaultDownloadsInFlight;
};

// How a collection run ended.
enum class CollectionOutcome {
    Done,       // complete; the files are written
    Aborted,    // stopped by Abort or a failed download
    NoListFile, // the category list file is missing
    FileError,  // a data file could not be written; the message was shown
};

// True for an http or https address on the site's own hosts (the site text
// or a host ending in "." + site text). Addresses read from pages and lists
// lead nowhere else.
bool IsSiteAddress(const QString &address, const QString &site);

// Blanks and control characters removed at both ends.
QString TrimText(const QString &text);
// Clean: trimmed at both ends, line breaks removed.
QString CleanField(const QString &text);
// Deletes from the start up to and including the first character of the
// marker's first occurrence in the lower-cased text (nothing when absent).
void CutThrough(QString &text, const QString &marker);
// Deletes from the start up to and including the whole marker.
void DeleteThrough(QString &text, const QString &marker);
// The text before the marker's first occurrence, empty when it is absent.
QString TakeUpTo(const QString &text, const QString &marker);

// A tool table as a page shows it: captions, column widths from the first
// column on (the last column stretches) and data rows.
struct ToolTable {
    QStringList captions;
    QList<int> widths;
    QList<QStringList> rows;
};
