#pragma once

#include "tables/data_page.h"
#include "tools/best_sellers.h"
#include "tools/tool_run.h"

#include <QStringList>

#include <optional>

class AbortFlag;
class Dialogs;
class PageFetcher;
class QComboBox;
class QLineEdit;
class QSpinBox;
class ToolTreeView;
struct SharedValues;

// What sets the two list tools' pages apart: names, files, panels, the run
// and the table a tree node shows.
struct ListToolKind {
    QString prefix; // "PopSearches" or "Bestsellers": every control's name starts with it
    QList<int> panelWidths;
    QStringList sites;
    QString siteHint;
    QString getDataHint;
    QString saveHint;
    QString categoryFile; // base names in the data folder
    QString recordFile;
    QStringList headers;  // the header nodes of the category file
    int countPanel;       // countCaption + rows
    QString countCaption; // what a row is: "Search Terms: ", "Products: "
    int nodePanel;        // the node shown
    int datePanel;        // the data date
    QString datePrefix;
};

// The page of a list tool (popular searches, best sellers): a flat category
// tree beside the table, the record list of the current site, and the runs,
// clicks, site changes and Clear they share.
class ListToolPage : public DataPage {
    Q_OBJECT
public:
    ListToolPage(const ListToolKind &kind, const SharedValues &values, AbortFlag &abortFlag,
                 Dialogs &dialogs, PageFetcher &fetcher, QWidget *parent = nullptr);

    QComboBox *SiteCB;
    QPushButton *GetDataBtn;
    QPushButton *AbortBtn;
    QPushButton *SaveBtn;
    QPushButton *ClearBtn;
    ToolTreeView *TreeView;

    // The records of the site whose files were last loaded or collected
    // (SearchesData, BestsellersData).
    const QStringList &records() const { return records_; }
    void setDownloadsInFlight(int count) { downloadsInFlight_ = count; }

    // Start-up: the first site's files and the date status.
    void LoadStoredData();
    void GetDataBtnClick();
    void TreeViewClick(int node);
    void SiteCBChange();
    void ClearBtnClick();
    void ToolsAbort();
    // Resets the table to the one-category layout (and empties the status panels).
    void SetOneCategoryGrid();

protected:
    virtual CollectionOutcome runCollection(ToolRunContext &ctx, const QString &site,
                                            QStringList &records) = 0;
    virtual bool nodeTable(int node, ToolTable &table, QString &panelText) const = 0;
    virtual ToolTable oneCategoryLayout() const = 0;

    const SharedValues &values_;
    QStringList records_;

private:
    QString sitePath(const QString &baseName) const;
    void setTable(const ToolTable &table);
    bool loadFiles();
    void loadTree();
    void fitTreeWidth();
    QList<int> fitWidths(int width) const;
    void showRowCount();
    void lock(bool busy);

    ListToolKind kind_;
    AbortFlag &abortFlag_;
    Dialogs &dialogs_;
    PageFetcher &fetcher_;
    int downloadsInFlight_ = DefaultDownloadsInFlight;
    static constexpr int MinimumLastColumnWidth = 60;
};

// "Popular Searches": eBay's search suggestions for the site's top categories.
class PopularSearchesPage : public ListToolPage {
    Q_OBJECT
public:
    PopularSearchesPage(const SharedValues &values, AbortFlag &abortFlag, Dialogs &dialogs,
                        PageFetcher &fetcher, QWidget *parent = nullptr);

protected:
    CollectionOutcome runCollection(ToolRunContext &ctx, const QString &site,
                                    QStringList &records) override;
    bool nodeTable(int node, ToolTable &table, QString &panelText) const override;
    ToolTable oneCategoryLayout() const override;
};

// "Bestsellers": the most sold current listings of a category (and a keyword).
class BestsellersPage : public ListToolPage {
    Q_OBJECT
public:
    BestsellersPage(const SharedValues &values, AbortFlag &abortFlag, Dialogs &dialogs,
                    PageFetcher &fetcher, ListingCardReader readCards, QWidget *parent = nullptr);

    QComboBox *CategoryCB;  // the site's top categories of the category list file
    QLineEdit *KeywordEdit; // optional
    QSpinBox *PagesSE;      // result pages read

    // Fills the category box with the current site's top categories.
    void LoadCategories();
    // The last collection again, with its site, category, keyword and pages
    // (Continue in the browser window after eBay's check); through Get Data.
    void repeatLastRun();

protected:
    CollectionOutcome runCollection(ToolRunContext &ctx, const QString &site,
                                    QStringList &records) override;
    bool nodeTable(int node, ToolTable &table, QString &panelText) const override;
    ToolTable oneCategoryLayout() const override;

private:
    QWidget *requestRow();

    ListingCardReader readCards_;
    std::optional<BestsellersRequest> lastRequest_;
};
