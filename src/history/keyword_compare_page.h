#pragma once

#include "history/keyword_compare.h"
#include "tables/data_page.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class AbortFlag;
class Dialogs;
class HistoryStore;
class PageFetcher;
class QComboBox;
class QPlainTextEdit;
class SignInPrompt;

// "Compare keywords": keywords typed, pasted, read from a file or handed over
// by Buyer Searches, compared by the first page of their current and of their
// sold listings. A complete comparison is stored in the history.
class KeywordComparePage : public DataPage {
    Q_OBJECT
public:
    KeywordComparePage(AbortFlag &abortFlag, Dialogs &dialogs, PageFetcher &fetcher,
                       SignInPrompt &signIn, const QString &faultReportDir,
                       QWidget *parent = nullptr);

    QPlainTextEdit *CompareKeywordsEdit;
    QComboBox *CompareSiteCB;
    QPushButton *CompareFileBtn;
    QPushButton *CompareBtn;
    QPushButton *CompareAbortBtn;
    QPushButton *CompareSaveBtn;
    QPushButton *CompareClearBtn;

    void setDownloadsInFlight(int count) { downloadsInFlight_ = count; }
    // Where complete comparisons are stored: the window's history, opened
    // when first asked for; null, with the reason in `*error`, when it cannot be opened.
    using HistoryGetter = std::function<HistoryStore *(QString *error)>;
    void setHistory(HistoryGetter history) { history_ = std::move(history); }

    void CompareBtnClick();
    void AbortBtnClick();
    void ClearBtnClick();
    void FileBtnClick();
    // Keywords from another page: they replace the typed ones, the site is chosen.
    void setKeywords(const QStringList &keywords, const QString &site);
    // A comparison the history stored: its table as it was, for reading and saving.
    void showStoredComparison(const QString &site, const QStringList &captions,
                              const QList<QStringList> &rows);
    // Adds the keywords of a text file below the typed ones; false (message shown) when unreadable.
    bool addKeywordsFile(const QString &path);

signals:
    // A comparison was stored: the history lists it.
    void comparisonStored();

private:
    void showRows();
    void storeComparison(const QString &site);

    AbortFlag &abortFlag_;
    Dialogs &dialogs_;
    PageFetcher &fetcher_;
    SignInPrompt &signIn_;
    QString faultReportDir_;
    HistoryGetter history_;
    int downloadsInFlight_ = DefaultDownloadsInFlight;
    QList<KeywordFigures> rows_;
};
