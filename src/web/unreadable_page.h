#pragma once

#include <QString>

// A page from eBay that is neither results, nor a check, nor an error: eBay
// has changed it. It is kept in the data folder for a fault report.

// Saves the page as "unreadable-page-" + date and time + ".html" in the
// folder (created when missing). The saved file's path; empty when it could
// not be written.
QString SaveUnreadablePage(const QString &folder, const QString &page);
// The one message about such a page, naming the saved file (or saying that
// it could not be saved) and, when there is one, the address to send it to.
QString UnreadablePageText(const QString &savedPath, const QString &supportAddress = QString());
