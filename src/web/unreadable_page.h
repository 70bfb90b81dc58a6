#pragma once

#include <QString>

// A page from eBay that is neither results, nor a check, nor an error: eBay
// has changed it. It is kept in the data folder for a fault report.

// Where the page went: the saved file's path, or why it could not be saved.
struct SavedPage {
    QString path;  // empty when it could not be written
    QString error; // the message naming the file and the reason; empty when saved
};

// Saves the page as "unreadable-page-" + date and time + ".html" in the
// folder (created when missing), readable by the user alone (0600): it may
// be a signed-in page.
SavedPage SaveUnreadablePage(const QString &folder, const QString &page);
// The one message about such a page, naming the saved file (or saying that
// and why it could not be saved) and, when there is one, the address to send
// it to.
QString UnreadablePageText(const SavedPage &saved, const QString &supportAddress = QString());
