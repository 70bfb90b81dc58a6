#pragma once

#include <QString>

class QWebEngineView;

// The HTML text as the view's document receives it: every line followed by
// CR LF.
QString DocumentText(const QString &html);

// Loads the HTML as the view's document and waits, processing events, until it
// has loaded (at most a few seconds). A null view is ignored.
void ShowHtml(QWebEngineView *browser, const QString &html);

// Opens the find bar of the view ("BrowserFindDialog"): text box, next,
// previous and match case; Escape closes it. A null view is ignored.
void ShowBrowserFind(QWebEngineView *browser);
