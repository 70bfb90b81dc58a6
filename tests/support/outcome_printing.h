#pragma once

#include "base/search_outcome.h"

#include <QByteArray>

// Lets QCOMPARE print an outcome by its name.
inline char *toString(SearchOutcome outcome) {
    return qstrdup(SearchOutcomeName(outcome).toLatin1().constData());
}
