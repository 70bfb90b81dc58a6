#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// What every fuzz target shares: the input as bytes or text, and the check
// that turns a broken rule of a reader into a finding, as a crash is one.

inline QByteArray FuzzBytes(const uint8_t *data, size_t size) {
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Text readers get the input as UTF-8; the markers of the dictionaries are ASCII.
inline QString FuzzText(const uint8_t *data, size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The input split at its first line feed: the part before and the rest.
struct FuzzPair {
    QString first;
    QString second;
};

inline FuzzPair SplitFuzzText(const QString &text) {
    const qsizetype lineEnd = text.indexOf(u'\n');
    if (lineEnd < 0)
        return {text, QString()};
    return {text.first(lineEnd), text.sliced(lineEnd + 1)};
}

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "Rule broken: %s (%s:%d)\n", #condition, __FILE__, __LINE__);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
