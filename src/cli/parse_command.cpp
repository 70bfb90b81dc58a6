/*
 * Reads a results page saved from a browser and prints the hot-items table that a search would
 * build from it, without going to the network. The options are checked first, then the file is
 * read with a size bound and decoded, and a page eBay sent in place of results is refused. The
 * page is folded once into a FolderPage, and either the options or the page itself decide whether
 * the current or the completed listings reader fills the Grid. A page that shows results but
 * yields no rows is saved for a fault report; otherwise the table is printed through
 * FinishWithTable.
 */
#include "base/shared_values.h"
#include "base/status_panels.h"
#include "cli/cli_commands.h"
#include "cli/console_dialogs.h"
#include "search/bot_check.h"
#include "search/completed_listings_parser.h"
#include "search/current_listings_parser.h"
#include "search/hot_table.h"
#include "search/listing_layout.h"
#include "search/search_address.h"
#include "tables/grid.h"
#include "web/number_text.h"
#include "web/page_decoding.h"
#include "web/page_fetcher.h"
#include "web/unreadable_page.h"

#include <QCommandLineParser>
#include <QFile>

namespace {
// Reads a saved page as a browser would (web/page_decoding.h). Gives the
// error text, empty on success.
QString ReadSavedPage(const QString &path, QString &page) {
    // The declared size is tested first so that a large regular file is refused before anything is
    // read.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Cannot read ") + path + QStringLiteral(": ") + file.errorString();
    const QString tooLarge = path + QStringLiteral(" is larger than 64 MB, the largest page "
                                                   "quillory-cli reads.");
    // A size above the bound is refused here, and the read below is still capped for sources that
    // report no size.
    if (file.size() > MaxPageBytes)
        return tooLarge;
    // Bounded also for files whose size is not known in advance (pipes).
    const QByteArray bytes = file.read(MaxPageBytes + 1);
    if (bytes.size() > MaxPageBytes)
        return tooLarge;
    // An error after a short read is reported as such, so partial bytes are never decoded as a
    // page.
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("Cannot read ") + path + QStringLiteral(": ") + file.errorString();
    page = DecodePageBytes(bytes);
    return QString();
}

// The options are kept as one object so that the later isSet and value calls use the same
// instances the parser was given.
struct ParseOptions {
    QCommandLineOption current{QStringLiteral("current"),
                               QStringLiteral("Read the page as current listings, whatever it "
                                              "looks like.")};
    QCommandLineOption completed{QStringLiteral("completed"),
                                 QStringLiteral("Read the page as completed listings, whatever it "
                                                "looks like.")};
    // The default "0" means value(minBids) always has text to check, even when the option is
    // absent.
    QCommandLineOption minBids{QStringLiteral("min-bids"),
                               QStringLiteral("Only listings with at least N bids (default 0)."),
                               QStringLiteral("N"), QStringLiteral("0")};
    QCommandLineOption soldOnly{QStringLiteral("sold-only"),
                                QStringLiteral("Only completed listings that sold (needs a "
                                               "completed page or --completed).")};
};
} // namespace

int RunParseCommand(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Prints the hot items that a search would add from a results page saved "
                       "from a browser: tab-separated columns, a header line first."));
    AddCommandArgument(parser, QStringLiteral("parse"));
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("The saved results page (at most 64 MB)."));
    const ParseOptions options;
    parser.addOptions({options.current, options.completed, options.minBids, options.soldOnly});
    // A code of zero or more means the command ends here; a negative one lets it go on.
    if (const int code = ReadCommandLine(parser, arguments, 2); code >= 0)
        return code;

    const QString minimumBids = parser.value(options.minBids);
    const bool forcedCurrent = parser.isSet(options.current);
    const bool forcedCompleted = parser.isSet(options.completed);
    const bool soldOnly = parser.isSet(options.soldOnly);
    // Contradictory forced kinds are refused before the file is touched.
    if (forcedCurrent && forcedCompleted)
        return RefuseInput(QStringLiteral("--current and --completed exclude each other."));
    if (const QString error = MinimumBidsError(minimumBids); !error.isEmpty())
        return RefuseInput(error);
    // With --current the page kind is already fixed, so --sold-only is refused before any reading.
    // Without it, the check waits until the page has shown its kind.
    if (forcedCurrent) {
        if (const QString error = SoldOnlyError(soldOnly, false); !error.isEmpty())
            return RefuseInput(error);
    }

    QString page;
    // FILE comes after the command's own positional argument, so it is at index 1.
    if (const QString error = ReadSavedPage(parser.positionalArguments().at(1), page);
        !error.isEmpty())
        return ReportFailure(error);
    // A page eBay sent instead of results.
    if (const CheckPageKind check = CheckPageOf(page); check != CheckPageKind::None)
        return ReportFailure(SavedCheckPageText(check));
    // Folded once, for the test of its kind and for the reading.
    const FoldedPage folded(page);
    // Without an option the page tells which rules read it.
    const bool completed = forcedCompleted || (!forcedCurrent && IsCompletedListingsPage(folded));
    if (soldOnly && !completed)
        return RefuseInput(QStringLiteral("--sold-only applies to completed listings, and the "
                                          "page lists current ones (--completed reads it as "
                                          "completed listings)."));
    // MinimumBidsError has already accepted this text. If ParseWholeNumber reads no number from
    // the MinimumBidsValue text, minimum stays 0.
    int minimum = 0;
    ParseWholeNumber(MinimumBidsValue(minimumBids), &minimum);
    Grid table;
    // SetHotGrid takes panels along with the table; nothing here shows them.
    StatusPanels status(HotPanelCount);
    SetHotGrid(table, status, completed ? ListingKind::Completed : ListingKind::Current);
    // Both readers fill the same table and return the number of listings they read.
    const int read = completed ? ParseCompletedListingsPage(folded, table, minimum, soldOnly)
                               : ParseCurrentListingsPage(folded, table, minimum);
    // Results that no reader knows are no empty result: the page goes to a
    // fault report, as a search's would.
    if (read == 0 && PageShowsResultListings(folded)) {
        // The unreadable page is saved under the window's data directory, and the report names the
        // support address from the same values.
        const SharedValues values = WindowValues();
        return ReportFailure(
            UnreadablePageText(SaveUnreadablePage(values.DataDir, page), values.SupportAddress));
    }
    // The flag is false here; the search command sets it for a run that found no items.
    return FinishWithTable(table, false);
}
