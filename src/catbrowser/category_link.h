#pragma once

#include <QString>

// A text that parses completely as a decimal whole number (optional sign,
// digits only); an empty text does not.
bool IsWholeNumber(const QString &text);

// Reads a category link from the browser's status text (the address of the
// link under the mouse): ".../chp/Cell-Phones-Accessories-/15032" gives the
// number "15032" and the name "Cell Phones Accessories"; ".../sch/Name-/9355/
// i.html" gives "9355". False, with nothing set, for any other text.
bool ParseCategoryLink(const QString &statusText, QString *number, QString *name);
