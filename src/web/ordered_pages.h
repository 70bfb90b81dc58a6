#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

struct Download;
class AbortFlag;
class PageFetcher;
class PageRead;

// The route a collection reads its pages by.
enum class PageRoute {
    Silent,   // ReadUrlToText: a failure gives an empty page and no message
    Reported, // FetchPage: a failure shows the connection message and sets the abort flag
    Browser,  // HttpGetPage: the browser-like client, falling back to FetchPage
};

// How many pages a collection keeps on their way at once unless told otherwise.
constexpr int DefaultDownloadsInFlight = 4;
constexpr int MaxDownloadsInFlight = 16;

// The pages of a collection run, handed out strictly in list order while up to
// `inFlight` of them download at once. With 1 every page is read by its route
// only when asked for, one after another.
//
// With more, the pages ahead are read quietly; a page whose quiet read fails
// is read again by its route when its turn comes, so failures are reported
// exactly as one at a time. A stop request ends the wait for a page within a
// tenth of a second; the transfers still running stop with this object.
class OrderedPages {
public:
    OrderedPages(PageFetcher &fetcher, AbortFlag &abortFlag, PageRoute route, int inFlight,
                 const QStringList &addresses);
    ~OrderedPages();

    int count() const { return addresses_.size(); }
    // The page at `index`; indexes are asked for in increasing order. Empty
    // when the read failed or a stop was requested while waiting; `download`
    // says which (the Silent route judges the answer too, without a message).
    QString page(int index, Download *download = nullptr);

private:
    QString readByRoute(const QString &address, Download &download);
    void startReadsFrom(int index);
    bool waitFor(PageRead &read);

    PageFetcher &fetcher_;
    AbortFlag &abortFlag_;
    PageRoute route_;
    int inFlight_;
    QStringList addresses_;
    // reads_[i] belongs to addresses_[first_ + i].
    QList<std::shared_ptr<PageRead>> reads_;
    int first_ = 0;
};

// The number of downloads in flight a setting or option asks for, kept
// within 1 and MaxDownloadsInFlight; anything that is no number gives the default.
int DownloadsInFlightValue(const QString &text);
