#pragma once

#include <QTextDocument>

// A rich-text document that loads nothing from outside the program: no image,
// no style sheet, no file, whatever its markup names (every request gets one
// transparent pixel). Cells and tree nodes may hold text from web pages and
// table files, so every document the program lays out from them is one of
// these. Labels lay out documents of their own that would open a named file:
// what they show goes through ProgramMarkup (web/cell_markup.h) first.
class SealedTextDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};

// A tooltip text that shows `plain` as it is, also when it looks like markup.
QString PlainToolTip(const QString &plain);

// A chart's title or axis title that shows `plain` as it is: charts lay their
// titles out as markup.
QString ChartText(const QString &plain);
