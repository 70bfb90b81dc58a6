#pragma once

#include "base/run_clock.h"
#include "base/search_outcome.h"
#include "web/ordered_pages.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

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

// How a collection run ended. Only a complete run changes a stored file.
enum class CollectionOutcome {
    Done,       // complete; the files are written
    Aborted,    // stopped by Abort; the files are as they were
    Failed,     // a download failed or eBay's page could not be read; the message was shown
    NoListFile, // the category list file is missing or lists nothing of the site
    FileError,  // a data file could not be written (the files are as they were); message shown
};

// The status text of a run that changed nothing on disk: `how` ("Stopped",
// "Failed: ...") and that the stored data is unchanged.
QString UnchangedStatusText(const QString &how);

// Saves a page that is not what the run expected in `folder` and shows the
// one message that says where.
void ReportUnreadableToolPage(Dialogs &dialogs, const QString &folder, const QString &page);

// The frame of a list tool's collection run (popular searches, best sellers)
// on its page's count and phase panels. Constructing it starts the run: the
// abort flag is reset, the count panel emptied, the phase panel shows
// "Collecting Data..." and the progress bar starts at 0.
class ListToolRun {
public:
    // Takes page `index` of the category links; false ends the reading as stopped.
    using PageTaker = std::function<bool(int index, const QString &page)>;

    ListToolRun(ToolRunContext &ctx, int countPanel, int phasePanel);

    // Reads the page of every category link ("name^address") in list order by
    // `route` and hands it to `take`; after each page the phase panel shows
    // "Processing page i of n" and the count panel the time left. Done when
    // every page was taken; Aborted when a stop was requested or `take`
    // refused a page; the download's failure (its message shown by the route).
    SearchOutcome readPages(PageRoute route, const QStringList &links, const PageTaker &take);
    // Writes the category and record files together; a failure is shown. Done or FileError.
    CollectionOutcome writeFiles(const QString &categoryPath, const QString &recordPath,
                                 const QStringList &headers, const QStringList &records);
    // Ends the run: the processing time (not after a file error, whose
    // message says what happened), the progress bar hidden, and "Done" only
    // for a complete run; otherwise how it ended, `cause` naming a failure.
    CollectionOutcome finish(CollectionOutcome outcome,
                             SearchOutcome cause = SearchOutcome::ConnectionFailed);
    // finish() for a run that ends early because of `cause`: Aborted for a
    // stop (or a cause that is no failure), else Failed.
    CollectionOutcome finishEarly(SearchOutcome cause);

private:
    ToolRunContext &ctx_;
    int countPanel_;
    int phasePanel_;
    RunClock start_;
};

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
