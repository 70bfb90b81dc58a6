/*
 * Writes and reads table files of four types (HTML, TXT, GRD and CSV) and maps menu captions and
 * file names to types and actions. Saving builds TableContent from the grid and converts it to the
 * file form for CSV and analysis TXT. The content is then written whole or appended to the
 * existing text. Errors come back as message strings; SaveTable, SaveToolTable and LoadTable show
 * them through Dialogs and report a TableFileOutcome. Loading refuses files over
 * MaxTableFileBytes, parses CSV or GRD and undoes the CSV file form. It checks the header against
 * a TableShape before replacing the grid.
 */
#include "tables/table_files.h"

#include "base/dialogs.h"
#include "base/save_file.h"
#include "tables/grid.h"
#include "tables/table_file_form.h"

#include <QFile>
#include <QFileInfo>

namespace {
QString CaptionText(const QString &caption) {
    QString text = caption;
    // The ampersand is removed so that a mnemonic such as "Save as &CSV" still matches.
    text.remove(QLatin1Char('&'));
    return text.toLower();
}

struct ExistingFile {
    bool exists = false;
    QString error;
    DecodedText text;
};

// The whole text of a file that is appended to.
ExistingFile ReadExisting(const QString &fileName) {
    ExistingFile existing;
    QFile file(fileName);
    // exists is false only for a missing file; HTML append treats that as a new file, while the
    // other types report it as an error.
    if (!file.exists()) {
        existing.error =
            CannotOpenFileMessage(fileName, QStringLiteral("The file does not exist."));
        return existing;
    }
    existing.exists = true;
    // A folder or an unreadable file still counts as existing, so even an HTML append reports the
    // error.
    if (QFileInfo(fileName).isDir() || !file.open(QIODevice::ReadOnly)) {
        existing.error = CannotOpenFileMessage(fileName, QFileInfo(fileName).isDir()
                                                             ? QStringLiteral("It is a folder.")
                                                             : file.errorString());
        return existing;
    }
    if (file.size() > MaxTableFileBytes) {
        existing.error = CannotOpenFileMessage(fileName, QStringLiteral("The file is too large."));
        return existing;
    }
    // DecodeText keeps the detected encoding, so a TXT append can write the same encoding back.
    existing.text = DecodeText(file.readAll());
    return existing;
}

void EndWithLineBreak(QString &text) {
    // An empty text stays empty, so a blank file gets no leading blank line; a text already ending
    // in a newline gets nothing added.
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text += QLatin1String("\r\n");
}

QString Write(const QString &fileName, const QByteArray &bytes) {
    const QString error = WriteFileWhole(fileName, bytes);
    // An empty string means success; any write error is wrapped with the file name.
    return error.isEmpty() ? QString() : CannotCreateFileMessage(fileName, error);
}

QString AppendTable(const QString &fileName, const TableContent &content, TableFileType type,
                    TableKind kind) {
    const ExistingFile existing = ReadExisting(fileName);
    if (type == TableFileType::Html) {
        // An HTML file that is not there yet is simply created.
        if (!existing.exists)
            return Write(fileName, EncodeText(HtmlDocument(content), TextEncoding::Utf8Bom));
        if (!existing.error.isEmpty())
            return existing.error;
        // A whole new HTML document is placed straight after the old text, with no line break
        // between them.
        return Write(fileName,
                     EncodeText(existing.text.text + HtmlDocument(content), TextEncoding::Utf8Bom));
    }
    if (!existing.error.isEmpty())
        return existing.error;
    QString text = existing.text.text;
    EndWithLineBreak(text);
    if (type == TableFileType::Csv)
        return Write(fileName, EncodeText(text + CsvText(content), TextEncoding::Utf8Bom));
    // A TXT file keeps the encoding it has.
    for (const QString &line : ToolTxtLines(content))
        text += line + QLatin1String("\r\n");
    Q_UNUSED(kind);
    return Write(fileName, EncodeText(text, existing.text.encoding));
}

void ApplyContent(Grid &table, TableContent content) {
    table.setTable(content.cols, std::move(content.rows));
}
} // namespace

QString TableFileTypeText(TableFileType type) {
    switch (type) {
    case TableFileType::Html:
        return QStringLiteral("html");
    case TableFileType::Txt:
        return QStringLiteral("txt");
    case TableFileType::Grd:
        return QStringLiteral("grd");
    case TableFileType::Csv:
        return QStringLiteral("csv");
    case TableFileType::None:
        break;
    }
    return QString();
}

TableFileType TableFileTypeOfName(const QString &fileName) {
    // The suffix is compared in lowercase, so a.CSV counts as CSV; any other suffix gives None.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    for (TableFileType type :
         {TableFileType::Html, TableFileType::Txt, TableFileType::Grd, TableFileType::Csv}) {
        if (suffix == TableFileTypeText(type))
            return type;
    }
    return TableFileType::None;
}

TableFileAction FileActionOfCaption(const QString &caption) {
    const QString text = CaptionText(caption);
    // "save" is checked before "append"; a caption containing neither gives None.
    if (text.contains(QLatin1String("save")))
        return TableFileAction::Save;
    if (text.contains(QLatin1String("append")))
        return TableFileAction::Append;
    return TableFileAction::None;
}

TableFileType SaveTypeOfCaption(const QString &caption) {
    const QString text = CaptionText(caption);
    // For a caption naming two types, the first type in this list that appears wins.
    for (TableFileType type :
         {TableFileType::Html, TableFileType::Txt, TableFileType::Grd, TableFileType::Csv}) {
        if (text.contains(TableFileTypeText(type)))
            return type;
    }
    return TableFileType::None;
}

TableFileType LoadTypeOfCaption(const QString &caption) {
    return CaptionText(caption).contains(QLatin1String("csv")) ? TableFileType::Csv
                                                               : TableFileType::Grd;
}

QString TableFileFilter(TableFileType type) {
    const QString text = TableFileTypeText(type);
    // For example, CSV gives "CSV files (*.csv *.CSV)".
    return text.toUpper() + QStringLiteral(" files (*.") + text + QStringLiteral(" *.") +
           text.toUpper() + QLatin1Char(')');
}

QString ProposedTableFileName(TableFileType type) {
    return QStringLiteral("untitled.") + TableFileTypeText(type);
}

QString TableFileName(const QString &chosenName, TableFileType type) {
    // Everything after the first dot of the last path part is dropped and the type's suffix is
    // added: /d/my.table.txt with CSV gives /d/my.csv. Without a slash, the folder is empty.
    const qsizetype slash = chosenName.lastIndexOf(QLatin1Char('/'));
    const QString folder = chosenName.left(slash + 1);
    QString name = chosenName.mid(slash + 1);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return folder + name + QLatin1Char('.') + TableFileTypeText(type);
}

TableContent ContentOf(const Grid &table, const QList<int> &columnWidths) {
    return TableContent{table.cols(), table.allRows(), columnWidths};
}

QString CannotOpenFileMessage(const QString &fileName, const QString &reason) {
    return QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, reason);
}

QString CannotCreateFileMessage(const QString &fileName, const QString &reason) {
    return CannotCreateFileText(fileName, reason);
}

QString CorruptFileMessage(const QString &fileName) {
    return QStringLiteral("File contains no data or corrupt file ") + fileName;
}

QString FileIsEmptyMessage() {
    return QStringLiteral("File is empty");
}

QString WriteTableFile(const QString &fileName, const TableContent &table, TableFileType type,
                       TableFileAction action, TableKind kind) {
    // CSV and TXT hold values; a tool table's TXT file holds its last column only.
    const bool plainForm =
        type == TableFileType::Csv || (type == TableFileType::Txt && kind == TableKind::Analysis);
    // HTML, GRD and tool TXT keep the cells as they are.
    const TableContent content = !plainForm                   ? table
                                 : type == TableFileType::Csv ? CsvFileForm(table)
                                                              : TxtFileForm(table);
    if (action == TableFileAction::Append) {
        // Append is done only for HTML, CSV and tool TXT; other combinations write nothing and
        // return no error.
        if (type == TableFileType::Html || type == TableFileType::Csv ||
            (type == TableFileType::Txt && kind == TableKind::Tool))
            return AppendTable(fileName, content, type, kind);
        return QString();
    }
    if (action != TableFileAction::Save)
        return QString();
    switch (type) {
    case TableFileType::Html:
        return Write(fileName, EncodeText(HtmlDocument(content), TextEncoding::Utf8Bom));
    case TableFileType::Csv:
        return Write(fileName, CsvBytes(content));
    case TableFileType::Grd:
        // A tool table is never written as GRD, and no error is returned.
        if (kind == TableKind::Tool)
            return QString();
        return Write(fileName, GrdBytes(content));
    case TableFileType::Txt:
        if (kind == TableKind::Tool) {
            QString text;
            for (const QString &line : ToolTxtLines(content))
                text += line + QLatin1String("\r\n");
            return Write(fileName, EncodeText(text, TextEncoding::Plain));
        }
        return Write(fileName, EncodeText(AnalysisTxtText(content), TextEncoding::Plain));
    case TableFileType::None:
        break;
    }
    return QString();
}

TableFileRead ReadTableFile(const QString &fileName, TableFileType type) {
    TableFileRead read;
    QFile file(fileName);
    const QFileInfo info(fileName);
    // Unlike ReadExisting, a missing file fails here at open, with the open error's text.
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
        read.status = ReadStatus::Corrupt;
        read.error = CannotOpenFileMessage(
            fileName, info.isDir() ? QStringLiteral("It is a folder.") : file.errorString());
        return read;
    }
    if (file.size() > MaxTableFileBytes) {
        read.status = ReadStatus::Corrupt;
        read.error = CannotOpenFileMessage(fileName, QStringLiteral("The file is too large."));
        return read;
    }
    const QByteArray bytes = file.readAll();
    // Any type other than CSV is parsed as GRD.
    ParsedTable parsed = type == TableFileType::Csv ? ParseCsv(bytes) : ParseGrd(bytes);
    read.status = parsed.status;
    // Only CSV content goes through TableOfFileForm to rebuild markup from State and Link.
    read.content = type == TableFileType::Csv ? TableOfFileForm(std::move(parsed.table))
                                              : std::move(parsed.table);
    if (read.status == ReadStatus::Corrupt)
        read.error = CorruptFileMessage(fileName);
    else if (read.status == ReadStatus::Empty)
        read.error = FileIsEmptyMessage();
    return read;
}

TableFileOutcome SaveTable(const Grid &table, const QString &fileName, TableFileType type,
                           TableFileAction action, Dialogs &dialogs,
                           const QList<int> &columnWidths) {
    if (action == TableFileAction::None) {
        dialogs.ShowWarning(QStringLiteral("No file action was given."));
        return TableFileOutcome::Failed;
    }
    if (action == TableFileAction::Save && type == TableFileType::None) {
        dialogs.ShowWarning(QStringLiteral("No file type was given."));
        return TableFileOutcome::Failed;
    }
    // Appending a result table to TXT or GRD returns Nothing without any message.
    if (action == TableFileAction::Append && type != TableFileType::Html &&
        type != TableFileType::Csv)
        return TableFileOutcome::Nothing;
    // The name is rewritten by TableFileName first, so the written file always carries the type's
    // suffix.
    const QString error =
        WriteTableFile(TableFileName(fileName, type), ContentOf(table, columnWidths), type, action);
    if (!error.isEmpty()) {
        dialogs.ShowError(error);
        return TableFileOutcome::Failed;
    }
    return TableFileOutcome::Done;
}

TableFileOutcome SaveToolTable(const Grid &table, const QString &fileName, TableFileType type,
                               TableFileAction action, Dialogs &dialogs) {
    const bool known =
        type == TableFileType::Html || type == TableFileType::Txt || type == TableFileType::Csv;
    // GRD, None or a missing action returns Nothing without any message.
    if (!known || action == TableFileAction::None)
        return TableFileOutcome::Nothing;
    // Tool tables are written without column widths.
    const QString error = WriteTableFile(TableFileName(fileName, type), ContentOf(table), type,
                                         action, TableKind::Tool);
    if (!error.isEmpty()) {
        dialogs.ShowError(error);
        return TableFileOutcome::Failed;
    }
    return TableFileOutcome::Done;
}

bool TableShape::accepts(const TableContent &content) const {
    // A shape with no header starts accepts any content.
    if (headerStarts.isEmpty())
        return true;
    const QStringList header = content.rows.value(0);
    for (const QStringList &start : headerStarts) {
        // The header passes when it begins with one of the starts: a start of [A,B] accepts
        // [A,B,C] but not [B,A].
        if (header.size() >= start.size() && header.mid(0, start.size()) == start)
            return true;
    }
    return false;
}

QString NotTableOfShapeMessage(const QString &fileName, const QString &tableName) {
    return QStringLiteral("The file \"%1\" is not a %2 table.").arg(fileName, tableName);
}

TableFileOutcome LoadTable(Grid &table, const QString &fileName, TableFileType type,
                           Dialogs &dialogs, QList<int> *columnWidths, const TableShape &shape) {
    // The question comes before reading, so declining leaves both grid and file untouched; an
    // empty grid is not asked about.
    if (table.hasData() && !dialogs.AskYesNo(DiscardDataQuestion()))
        return TableFileOutcome::Declined;
    TableFileRead read = ReadTableFile(fileName, type == TableFileType::Csv ? TableFileType::Csv
                                                                            : TableFileType::Grd);
    if (read.status == ReadStatus::Corrupt || read.status == ReadStatus::Empty) {
        dialogs.ShowError(read.error);
        return TableFileOutcome::Failed;
    }
    if (read.status == ReadStatus::NoContent) {
        // NoContent clears the rows but keeps the current column count, with default widths.
        table.resetToEmpty(table.cols());
        if (columnWidths != nullptr)
            *columnWidths = QList<int>(table.cols(), DefaultColumnWidth);
        return TableFileOutcome::Done;
    }
    // The shape check runs before the grid is changed, so a table of the wrong kind leaves the
    // current data in place.
    if (!shape.accepts(read.content)) {
        dialogs.ShowError(NotTableOfShapeMessage(fileName, shape.name));
        return TableFileOutcome::Failed;
    }
    if (columnWidths != nullptr) {
        *columnWidths = read.content.widths;
        // Widths missing from the file are padded with DefaultColumnWidth up to the column count;
        // extra widths are kept.
        while (columnWidths->size() < read.content.cols)
            columnWidths->append(DefaultColumnWidth);
    }
    ApplyContent(table, std::move(read.content));
    return TableFileOutcome::Done;
}

QList<int> EqualColumnWidths(int tableWidth, int cols) {
    if (cols <= 0)
        return {};
    // Integer division: 1000 pixels over 3 columns gives 333 each. A column count of zero or less
    // gives no widths.
    return QList<int>(cols, tableWidth / cols);
}
