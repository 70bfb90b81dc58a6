/*
 * Reads the result total from a first result page and turns it into a page count. ReadItemTotal
 * tries the count heading first, then cuts the text of an older "listingscnt" or "rshdr" span out
 * of the lower-cased page and keeps its digits. PageShowsResults tells a result page from eBay's
 * answer to an unknown category. CheckCategoryFound and GetNumItems add the messages and the stop
 * request around these reads.
 */
#include "search/result_totals.h"

#include "base/abort_flag.h"
#include "base/dialogs.h"
#include "base/shared_values.h"
#include "search/listing_layout.h"

#include <QStringList>

namespace {
// Removes through the first character of a marker (nothing when absent).
QStringView Through(QStringView text, QStringView marker) {
    const qsizetype found = FindIn(text, marker);
    return found < 0 ? text : text.sliced(found + 1);
}

// The text before a marker, empty when absent.
QStringView Before(QStringView text, QStringView marker) {
    const qsizetype found = FindIn(text, marker);
    return found < 0 ? QStringView() : text.first(found);
}

// Prefers "listingscnt", taking the span text after the next ">"; otherwise takes the first span
// after "rshdr". A missing marker leaves the text whole, so the cut runs on from there; Before
// gives an empty text when no "</span" follows.
QStringView CountText(QStringView lower) {
    QStringView t = lower;
    if (FindIn(t, u"listingscnt") >= 0) {
        t = Through(t, u"listingscnt");
        t = Through(t, u">");
        return Before(t, u"</span");
    }
    t = Through(t, u"rshdr");
    t = Through(t, u"<span");
    t = Through(t, u">");
    return Before(t, u"</span");
}
} // namespace

bool PageShowsResults(const FoldedText &page) {
    // The markup is the same in every language; the cheap tests come first.
    return CountHeadingTotal(page).has_value() || HasElementOfClass(page, u"rshdr") ||
           HasElementOfClass(page, u"listingscnt") || PageShowsResultListings(page) ||
           HasLayoutListings(page);
}

bool CheckCategoryFound(const FoldedText &page, Dialogs &dialogs) {
    if (PageShowsResults(page))
        return true;
    dialogs.ShowError(CategoryNotFoundText);
    return false;
}

int ReadItemTotal(const FoldedText &page) {
    if (const std::optional<int> heading = CountHeadingTotal(page))
        return *heading;
    QStringView count = CountText(page.lower);
    // When the span holds a bold element, only the text between its ">" and the next "<" is kept.
    if (count.contains(u"<b")) {
        count = Through(count, u"<b");
        count = Through(count, u">");
        count = Before(count, u"<");
    }
    QString digits;
    // Only ASCII digits are kept, so "1,234" and "1.234" both give 1234.
    for (const QChar ch : count) {
        if (ch >= u'0' && ch <= u'9')
            digits.append(ch);
    }
    bool ok = false;
    // No digits, or more than an int holds, make toInt fail, and the result is -1.
    const int total = digits.toInt(&ok);
    return ok ? total : -1;
}

int PageCountFor(int total, int perPage) {
    if (total <= 0 || perPage <= 0)
        return 0;
    // Rounds up: a total of 250 at 100 per page gives 2 + 1 = 3 pages; 200 gives exactly 2.
    return total / perPage + (total % perPage != 0 ? 1 : 0);
}

QString GetNumItemsErrorText(const QString &supportAddress) {
    const QStringList lines = {
        QStringLiteral("qlrdata: GetNumItems Error!"),
        QString(),
        // A build without a support address names no address at all.
        supportAddress.isEmpty()
            ? QStringLiteral("Please report it as \"Reporting faults\" in Quillory's README says,")
            : QStringLiteral("Please send an email to ") + supportAddress,
        QStringLiteral("with all the details on EXACTLY how you created this error."),
        QString(),
        QStringLiteral("Please include:"),
        QStringLiteral("- if you used the keyword or category search"),
        QStringLiteral("- what keywords you entered"),
        QStringLiteral("- what ebay site you are searching"),
        QStringLiteral("- what category"),
        QStringLiteral("- if you are searching in titles and description"),
        QStringLiteral("- if you searched completed items"),
    };
    // Every line ends with CR LF, the last one included.
    return JoinLines(lines) + QStringLiteral("\r\n");
}

ItemTotals GetNumItems(const FoldedText &page, Dialogs &dialogs, AbortFlag &abortFlag,
                       const QString &supportAddress) {
    ItemTotals totals;
    totals.total = ReadItemTotal(page);
    if (totals.total == -1) {
        dialogs.ShowError(GetNumItemsErrorText(supportAddress));
        // The defaults stay in place: a total of -1, no pages, and the outcome PageUnreadable.
        abortFlag.requestStop();
        return totals;
    }
    // If ItemsPerPage does not read as a number, toInt gives 0, and PageCountFor then gives 0
    // pages.
    totals.pageCount = PageCountFor(totals.total, ItemsPerPage.toInt());
    totals.outcome = totals.total == 0 ? SearchOutcome::NoItems : SearchOutcome::Done;
    return totals;
}
