#pragma once

#include "tables/table_files.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

class Dialogs;
class FileDialogs;
class Grid;
class GridView;
class QAction;
class QMenu;
class QPushButton;
class QWidget;

// The Save and Open buttons of the tables and their popup menus:
//
//   SavePopup       "Save as GRD", "Save as HTML", "Save as TXT", "Save as CSV",
//                   "Append to HTML", "Append to CSV"        (result tables)
//   LoadPopup       "Load From GRD", "Load From CSV"         (result tables)
//   ToolsSavePopup  "Save as HTML", "Save as TXT", "Save as CSV", "Append to HTML",
//                   "Append to TXT", "Append to CSV"         (tool tables)
//
// A button press remembers its table by name (one name for the result
// tables, one for the tool tables) and opens the menu under the button; the
// chosen item asks for a file name, starting in the working folder, which
// then becomes the folder of the chosen file. Save buttons of an empty table
// say "Table is empty." instead. Ctrl+S and Ctrl+O open the menus of the
// table on screen.
//
// Wiring a tool table (popular searches, best sellers):
//
//   menus->addToolTable("PopSearchesGrid", PopSearchesGridView, PopSearchesSaveBtn);
//
// The button gets its hint, the press opens ToolsSavePopup for that table and
// Ctrl+S on the page does the same.
class TableFileMenus : public QObject {
    Q_OBJECT
public:
    // `workingDir` is the program's working folder; it is read and updated.
    TableFileMenus(Dialogs &dialogs, QString &workingDir, QWidget *parent);
    ~TableFileMenus() override;

    // The dialogs on screen by default; tests give scripted ones.
    void setFileDialogs(FileDialogs *fileDialogs);

    // A result table ("HotGrid", "HitGrid", "WordGrid") with its buttons;
    // `hintSubject` completes the hints ("hot items": "Save hot items to file").
    // Open takes only files that hold a table of `shape`.
    void addTable(const QString &name, GridView *view, QPushButton *saveButton,
                  QPushButton *loadButton, const QString &hintSubject,
                  const TableShape &shape = {});
    // A tool table ("PopSearchesGrid", "BestsellersGrid") with its Save button.
    void addToolTable(const QString &name, GridView *view, QPushButton *saveButton);

    QMenu *SavePopup;
    QMenu *LoadPopup;
    QMenu *ToolsSavePopup;

    // The names remembered by the last button presses.
    QString target() const { return target_; }
    QString toolTarget() const { return toolTarget_; }

    void SaveBtnClick(const QString &name);
    void LoadBtnClick(const QString &name);
    void ToolsSaveBtnClick(const QString &name);
    void DataGridSaveAs(QAction *item);
    void DataGridLoadAs(QAction *item);
    void ToolsSaveClick(QAction *item);

    // Opens the menu at the button's lower-left corner; with `checkEmpty` an
    // empty table gives "Table is empty." and no menu. True when it opened.
    static bool PopupUnderButton(const Grid &table, QPushButton *button, QMenu *menu,
                                 bool checkEmpty, Dialogs &dialogs);

signals:
    // The table's rows are now in a file: saved, appended or opened from one.
    void tableInFile(const Grid *table);

private:
    struct Table {
        GridView *view = nullptr;
        QPushButton *saveButton = nullptr;
        QPushButton *loadButton = nullptr;
        TableShape shape;
    };
    QMenu *menu(const QString &name, const QStringList &items);

    Dialogs &dialogs_;
    QString &workingDir_;
    QWidget *parent_;
    std::unique_ptr<FileDialogs> ownDialogs_;
    FileDialogs *fileDialogs_;
    QHash<QString, Table> tables_;
    QHash<QString, Table> toolTables_;
    QString target_;
    QString toolTarget_;
};

// What a Save menu item ("Save as CSV", "Append to HTML") does for a table:
// the save dialog starting in the working folder, which then becomes the
// chosen file's folder; the question before replacing a file the name rule
// writes instead of the chosen one; then SaveTable (a result table) or
// SaveToolTable (a tool table) with their messages. Declined when the user
// cancelled.
TableFileOutcome SaveThroughDialog(const Grid &table, TableKind kind, const QString &caption,
                                   FileDialogs &fileDialogs, Dialogs &dialogs, QString &workingDir,
                                   const QList<int> &columnWidths = {});
