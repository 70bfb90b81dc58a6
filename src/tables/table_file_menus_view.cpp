/*
 * Builds the Save, Load and tool Save popup menus and wires each registered table's buttons and
 * Ctrl+S or Ctrl+O shortcuts to them. It then carries out the chosen item. A button press stores
 * the table's name in target_ or toolTarget_ and pops the menu up. The menu's triggered signal
 * looks that name up again; a name with no registered table yields a Table with a null view, and
 * nothing happens. Saving goes through SaveThroughDialog, loading through the open dialog and
 * LoadTable, and each finished step emits tableInFile. File dialogs come from fileDialogs_, which
 * falls back to the owned on-screen dialogs.
 */
#include "tables/table_file_menus_view.h"

#include "base/dialogs.h"
#include "tables/file_dialogs_view.h"
#include "tables/grid.h"
#include "tables/grid_view.h"
#include "tables/table_files.h"

#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>

#include <algorithm>

namespace {
// Bounds for widths read from files: for example, 5 becomes 16 and 50000 becomes 2000.
constexpr int MinimumFileColumnWidth = 16;
constexpr int MaximumFileColumnWidth = 2000;

// Widths from a file, within what a column on a screen can be.
QList<int> SaneColumnWidths(QList<int> widths) {
    for (int &width : widths)
        width = std::clamp(width, MinimumFileColumnWidth, MaximumFileColumnWidth);
    return widths;
}

// A hidden column's width reads 0: it is saved with the width a GRD file
// without widths gives, so that it shows again where it is not hidden.
QList<int> ColumnWidthsOf(GridView *view) {
    QList<int> widths;
    const QTableView *table = view->table();
    // One width per grid column, read from the view's QTableView.
    for (int c = 0; c < view->grid()->cols(); ++c)
        widths.append(table->isColumnHidden(c) ? DefaultColumnWidth : table->columnWidth(c));
    return widths;
}

FileDialogRequest Request(const QString &title, const QString &folder, TableFileType type) {
    return FileDialogRequest{title, folder, ProposedTableFileName(type), TableFileFilter(type),
                             true};
}

// Ctrl+S or Ctrl+O anywhere in the window while the page that holds the
// button shows: a shortcut of a hidden page does not fire, so the keys reach
// the one table in view whichever control has the focus.
void PageShortcut(QPushButton *button, const QKeySequence &keys, QObject *context,
                  std::function<void()> action) {
    // The shortcut is a child of the button's page, so it is deleted along with that page.
    auto *shortcut = new QShortcut(keys, button->parentWidget());
    shortcut->setContext(Qt::WindowShortcut);
    // With this object as context, the connection ends when the menus object is destroyed.
    QObject::connect(shortcut, &QShortcut::activated, context, std::move(action));
}
void RememberFolder(QString &workingDir, const QString &fileName) {
    // Kept with a trailing slash: /home/u/a.csv gives /home/u/.
    workingDir = QFileInfo(fileName).absolutePath() + QLatin1Char('/');
}

// The name rule may write a file other than the one the dialog asked about;
// replacing that one is asked here.
bool ConfirmRenamedTarget(Dialogs &dialogs, const QString &chosen, const QString &written,
                          bool append) {
    // An append never replaces anything, and a written name equal to the chosen one was already
    // asked about by the save dialog through askOverwrite.
    if (append || written == chosen || !QFileInfo::exists(written))
        return true;
    return dialogs.AskYesNo(QStringLiteral("The file \"") + written +
                            QStringLiteral("\" already exists. Do you want to replace it?"));
}
} // namespace

// fileDialogs_ starts at the owned on-screen dialogs; ownDialogs_ is declared before fileDialogs_,
// so it exists by the time fileDialogs_ is set.
TableFileMenus::TableFileMenus(Dialogs &dialogs, QString &workingDir, QWidget *parent)
    : QObject(parent), dialogs_(dialogs), workingDir_(workingDir), parent_(parent),
      ownDialogs_(new QtFileDialogs(parent)), fileDialogs_(ownDialogs_.get()) {
    // Empty captions become separators; FileActionOfCaption and SaveTypeOfCaption parse the
    // captions later, so their words decide what each item does.
    SavePopup = menu("SavePopup", {"Save as GRD", "", "Save as HTML", "Save as TXT", "Save as CSV",
                                   "", "Append to HTML", "Append to CSV"});
    LoadPopup = menu("LoadPopup", {"Load From GRD", "", "Load From CSV"});
    ToolsSavePopup = menu("ToolsSavePopup", {"Save as HTML", "Save as TXT", "Save as CSV", "",
                                             "Append to HTML", "Append to TXT", "Append to CSV"});
    connect(SavePopup, &QMenu::triggered, this, &TableFileMenus::DataGridSaveAs);
    connect(LoadPopup, &QMenu::triggered, this, &TableFileMenus::DataGridLoadAs);
    connect(ToolsSavePopup, &QMenu::triggered, this, &TableFileMenus::ToolsSaveClick);
}

TableFileMenus::~TableFileMenus() = default;

QMenu *TableFileMenus::menu(const QString &name, const QStringList &items) {
    // Menus are children of parent_ and are deleted with it.
    auto *popup = new QMenu(parent_);
    popup->setObjectName(name);
    for (const QString &caption : items) {
        if (caption.isEmpty())
            popup->addSeparator();
        else
            popup->addAction(caption);
    }
    return popup;
}

void TableFileMenus::setFileDialogs(FileDialogs *fileDialogs) {
    // Passing null restores the owned on-screen dialogs.
    fileDialogs_ = fileDialogs != nullptr ? fileDialogs : ownDialogs_.get();
}

void TableFileMenus::addTable(const QString &name, GridView *view, QPushButton *saveButton,
                              QPushButton *loadButton, const QString &hintSubject,
                              const TableShape &shape) {
    // insert replaces an earlier table registered under the same name.
    tables_.insert(name, Table{view, saveButton, loadButton, shape});
    saveButton->setToolTip("Save " + hintSubject + " to file");
    loadButton->setToolTip("Load " + hintSubject + " from file");
    connect(saveButton, &QPushButton::clicked, this, [this, name] { SaveBtnClick(name); });
    connect(loadButton, &QPushButton::clicked, this, [this, name] { LoadBtnClick(name); });
    // The shortcut fires regardless of the button, so the lambda checks the button's enabled state
    // itself.
    PageShortcut(saveButton, QKeySequence::Save, this, [this, name, saveButton] {
        if (saveButton->isEnabled())
            SaveBtnClick(name);
    });
    PageShortcut(loadButton, QKeySequence::Open, this, [this, name, loadButton] {
        if (loadButton->isEnabled())
            LoadBtnClick(name);
    });
}

void TableFileMenus::addToolTable(const QString &name, GridView *view, QPushButton *saveButton) {
    // A tool table has no load button and no shape.
    toolTables_.insert(name, Table{view, saveButton, nullptr, {}});
    saveButton->setToolTip("Save search terms to file");
    connect(saveButton, &QPushButton::clicked, this, [this, name] { ToolsSaveBtnClick(name); });
    PageShortcut(saveButton, QKeySequence::Save, this, [this, name, saveButton] {
        if (saveButton->isEnabled())
            ToolsSaveBtnClick(name);
    });
}

bool TableFileMenus::PopupUnderButton(const Grid &table, QPushButton *button, QMenu *menu,
                                      bool checkEmpty, Dialogs &dialogs) {
    // Load menus pass checkEmpty as false, so they open even for an empty table.
    if (checkEmpty && !table.hasData()) {
        dialogs.ShowWarning(QStringLiteral("Table is empty."));
        return false;
    }
    // The popup does not block; the chosen action arrives later through the menu's triggered
    // signal.
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
    return true;
}

void TableFileMenus::SaveBtnClick(const QString &name) {
    const Table table = tables_.value(name);
    if (table.view == nullptr)
        return;
    // The name is kept even when the table is empty and no menu opens.
    target_ = name;
    PopupUnderButton(*table.view->grid(), table.saveButton, SavePopup, true, dialogs_);
}

void TableFileMenus::LoadBtnClick(const QString &name) {
    const Table table = tables_.value(name);
    if (table.view == nullptr)
        return;
    target_ = name;
    PopupUnderButton(*table.view->grid(), table.loadButton, LoadPopup, false, dialogs_);
}

void TableFileMenus::ToolsSaveBtnClick(const QString &name) {
    const Table table = toolTables_.value(name);
    if (table.view == nullptr)
        return;
    toolTarget_ = name;
    PopupUnderButton(*table.view->grid(), table.saveButton, ToolsSavePopup, true, dialogs_);
}

void TableFileMenus::DataGridSaveAs(QAction *item) {
    const Table table = tables_.value(target_);
    if (table.view == nullptr)
        return;
    // Result tables pass their current column widths so that a GRD file can keep them.
    if (SaveThroughDialog(*table.view->grid(), TableKind::Analysis, item->text(), *fileDialogs_,
                          dialogs_, workingDir_,
                          ColumnWidthsOf(table.view)) == TableFileOutcome::Done)
        emit tableInFile(table.view->grid());
}

void TableFileMenus::DataGridLoadAs(QAction *item) {
    const Table table = tables_.value(target_);
    // A menu left open when a run began must not load into its table.
    if (table.view == nullptr || !table.loadButton->isEnabled())
        return;
    // Any caption without "csv" loads as GRD.
    const TableFileType type = LoadTypeOfCaption(item->text());
    const QString chosen =
        fileDialogs_->GetOpenFileName(Request("Open file...", workingDir_, type));
    // An empty name ends the load with nothing changed.
    if (chosen.isEmpty())
        return;
    // The folder is remembered before loading, so it stays even if the load is declined or fails.
    RememberFolder(workingDir_, chosen);
    Grid &grid = *table.view->grid();
    QList<int> widths;
    // LoadTable may ask before discarding data; any outcome other than Done returns without
    // touching the view's widths.
    if (LoadTable(grid, chosen, type, dialogs_, &widths, table.shape) != TableFileOutcome::Done)
        return;
    // A GRD file brings the column widths it was saved with; a CSV file has
    // none and gets equal widths.
    if (type == TableFileType::Csv)
        widths = EqualColumnWidths(table.view->table()->viewport()->width(), grid.cols());
    // Widths from a GRD file are clamped to the sane range before they are applied.
    table.view->setColumnWidths(SaneColumnWidths(widths));
    emit tableInFile(&grid);
}

void TableFileMenus::ToolsSaveClick(QAction *item) {
    const Table table = toolTables_.value(toolTarget_);
    if (table.view == nullptr)
        return;
    // Tool tables pass no column widths.
    if (SaveThroughDialog(*table.view->grid(), TableKind::Tool, item->text(), *fileDialogs_,
                          dialogs_, workingDir_) == TableFileOutcome::Done)
        emit tableInFile(table.view->grid());
}

TableFileOutcome SaveThroughDialog(const Grid &table, TableKind kind, const QString &caption,
                                   FileDialogs &fileDialogs, Dialogs &dialogs, QString &workingDir,
                                   const QList<int> &columnWidths) {
    const TableFileAction action = FileActionOfCaption(caption);
    const TableFileType type = SaveTypeOfCaption(caption);
    FileDialogRequest request = Request("Save file...", workingDir, type);
    // Append suppresses the dialog's overwrite question because the existing file is meant to be
    // kept.
    request.askOverwrite = action != TableFileAction::Append;
    const QString chosen = fileDialogs.GetSaveFileName(request);
    if (chosen.isEmpty())
        return TableFileOutcome::Declined;
    RememberFolder(workingDir, chosen);
    // The name actually written comes from TableFileName: for example, a chosen /d/a.b.txt saved
    // as CSV writes /d/a.csv.
    if (!ConfirmRenamedTarget(dialogs, chosen, TableFileName(chosen, type),
                              action == TableFileAction::Append))
        return TableFileOutcome::Declined;
    // Tool tables and result tables take different save paths and messages.
    if (kind == TableKind::Tool)
        return SaveToolTable(table, chosen, type, action, dialogs);
    return SaveTable(table, chosen, type, action, dialogs, columnWidths);
}
