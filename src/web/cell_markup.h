#pragma once

#include <QString>

// A cell's, node's or panel's text with only the program's own markup left:
// links to web addresses, bold, italic, underline, font colours by name or
// number, and line breaks, each written anew with only that attribute. Any
// other tag (a script, an image, a style sheet that a title or a loaded file
// holds) and every "<" or ">" that starts or ends no such tag become text;
// tags left open are closed. The result is well-formed XHTML text: a "&" that
// starts no character reference is escaped, control characters are blanks.
QString ProgramMarkup(const QString &text);
