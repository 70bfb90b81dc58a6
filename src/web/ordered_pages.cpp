/*
 * Hands out pages strictly in order while up to inFlight_ quiet reads run ahead. page() trims and
 * refills that window through startReadsFrom, takes its front read and waits for it in waitFor. A
 * failed quiet read is read again by readByRoute, so it reports just as it would one page at a
 * time.
 */
#include "web/ordered_pages.h"

#include "base/abort_flag.h"
#include "web/page_fetcher.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace {
constexpr int AbortPollMs = 100;
} // namespace

OrderedPages::OrderedPages(PageFetcher &fetcher, AbortFlag &abortFlag, PageRoute route,
                           int inFlight, const QStringList &addresses)
    : fetcher_(fetcher), abortFlag_(abortFlag), route_(route),
      inFlight_(std::clamp(inFlight, 1, MaxDownloadsInFlight)), addresses_(addresses) {}

OrderedPages::~OrderedPages() = default;

QString OrderedPages::readByRoute(const QString &address, Download &download) {
    switch (route_) {
    case PageRoute::Silent: {
        QString text;
        fetcher_.ReadUrlToText(address, text, &download);
        // The body of an HTTP error answer is dropped, so the page comes back empty.
        return download.outcome == SearchOutcome::HttpError ? QString() : text;
    }
    case PageRoute::Reported:
        return fetcher_.FetchPage(address, &download);
    case PageRoute::Browser:
        return fetcher_.HttpGetPage(address, &download);
    }
    return QString();
}

void OrderedPages::startReadsFrom(int index) {
    // Reads behind the asked-for page are no longer needed.
    while (first_ < index && !reads_.isEmpty()) {
        reads_.removeFirst();
        ++first_;
    }
    // This also covers a jump past every pending read: with reads for 3..6 and a request for 9,
    // the list empties with first_ at 7, then the window restarts at 9.
    if (reads_.isEmpty())
        first_ = index;
    const bool browser = route_ == PageRoute::Browser;
    // With inFlight_ 4, 10 addresses and first_ 8, only reads for 8 and 9 start.
    while (reads_.size() < inFlight_ && first_ + reads_.size() < addresses_.size()) {
        const QString &address = addresses_.at(first_ + reads_.size());
        reads_.append(browser ? fetcher_.StartRead(address, HttpClientUserAgent, HttpReadTimeoutMs)
                              : fetcher_.StartRead(address));
    }
}

// Returns false only when a stop came before the read finished.
bool OrderedPages::waitFor(PageRead &read) {
    if (read.isFinished() || abortFlag_.isStopRequested())
        return read.isFinished();
    QEventLoop loop;
    QObject::connect(&read, &PageRead::finished, &loop, &QEventLoop::quit);
    QTimer poll;
    poll.setInterval(AbortPollMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (abortFlag_.isStopRequested())
            loop.quit();
    });
    poll.start();
    loop.exec();
    return read.isFinished();
}

QString OrderedPages::page(int index, Download *download) {
    Download ignored;
    Download &result = download ? *download : ignored;
    result = Download();
    if (index < 0 || index >= addresses_.size()) {
        result.outcome = SearchOutcome::ConnectionFailed;
        return QString();
    }
    // Skips reads_ entirely, and first_ stays as it is.
    if (inFlight_ <= 1)
        return readByRoute(addresses_.at(index), result);
    startReadsFrom(index);
    // Taking the front read and bumping first_ keeps reads_[i] matched to addresses_[first_ + i].
    const std::shared_ptr<PageRead> read = reads_.takeFirst();
    ++first_;
    if (!waitFor(*read)) {
        result.outcome = SearchOutcome::Aborted; // stopped while waiting
        return QString();
    }
    result = read->download();
    if (result.outcome == SearchOutcome::Done)
        return read->text();
    if (abortFlag_.isStopRequested()) {
        result.outcome = SearchOutcome::Aborted;
        return QString();
    }
    // Silent keeps the quiet read's verdict; the other routes read the page again so their message
    // shows.
    if (route_ == PageRoute::Silent)
        return QString();
    return readByRoute(addresses_.at(index), result);
}

// For example, " 8 " gives 8, "40" gives 16 and "0" gives 1.
int DownloadsInFlightValue(const QString &text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        return DefaultDownloadsInFlight;
    return std::clamp(value, 1, MaxDownloadsInFlight);
}
