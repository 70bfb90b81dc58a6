#pragma once

#include <QString>

// A text that parses completely as a decimal whole number (optional sign,
// digits only); an empty text does not.
bool IsWholeNumber(const QString &text);

// Reads a category link from the browser's status text (the address of the
// link under the mouse). Today's links: ".../b/Cell-Phones-Smartphones/9355/
// bn_320094" gives the number "9355" and the name "Cell Phones Smartphones";
// ".../sch/9355/i.html" gives "9355" and no name. Older links:
// ".../chp/Cell-Phones-Accessories-/15032" gives "15032" and "Cell Phones
// Accessories"; ".../sch/Name-/9355/i.html" gives "9355". False, with nothing
// set, for any other text.
bool ParseCategoryLink(const QString &statusText, QString *number, QString *name);
