#pragma once

#include "tables/data_page.h"
#include "tools/buyer_searches.h"

#include <QList>
#include <QString>

// How questions about the page's rows name its table.
inline const QString BuyerSearchesTableName = QStringLiteral("Buyer Searches");

class AbortFlag;
class Dialogs;
class PageFetcher;
class QCheckBox;
class QComboBox;

// "Buyer Searches": what buyers type into eBay's search box around a seed
// keyword, with the number of listings each search finds. The page keeps its
// rows only in its table; nothing is stored unless the user saves it.
class BuyerSearchesPage : public DataPage {
    Q_OBJECT
public:
    BuyerSearchesPage(AbortFlag &abortFlag, Dialogs &dialogs, PageFetcher &fetcher,
                      ResultCountReader readCount, QWidget *parent = nullptr);

    QComboBox *SuggestSeedCB;
    QComboBox *SuggestSiteCB;
    QCheckBox *SuggestExpandChk;
    QPushButton *SuggestGetDataBtn;
    QPushButton *SuggestAbortBtn;
    QPushButton *SuggestCountBtn;
    QPushButton *SuggestSaveBtn;
    QPushButton *SuggestClearBtn;
    QPushButton *SuggestCompareBtn;

    void setDownloadsInFlight(int count) { downloadsInFlight_ = count; }

    void GetDataBtnClick();
    void CountBtnClick();
    void ClearBtnClick();
    void AbortBtnClick();
    // Hands the selected suggestions to Compare keywords.
    void CompareBtnClick();
    // Continue in the browser window after a check: the run that met it
    // again, Get Data with the keyword, site and expansion it had, or Count
    // listings. Through the buttons, so the window's busy state sees it.
    void repeatLastRun();
    // The rows may go: none changed since they were last saved, or the user
    // says they may go.
    bool mayDiscardRows();
    // The rows as they are now are in a file.
    void markSaved();

signals:
    void compareRequested(const QStringList &keywords, const QString &site);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ToolRunContext context();
    void showRows(bool listings);

    AbortFlag &abortFlag_;
    Dialogs &dialogs_;
    PageFetcher &fetcher_;
    ResultCountReader readCount_;
    int downloadsInFlight_ = DefaultDownloadsInFlight;
    QList<SuggestionRow> rows_;
    QString rowsSite_; // the site the rows came from
    // The last run started: its input, and whether it counted listings.
    BuyerSearchesInput lastInput_;
    bool lastRunCounted_ = false;
    quint64 savedVersion_ = 0;
};
