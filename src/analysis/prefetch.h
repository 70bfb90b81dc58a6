#pragma once

#include <QStringList>
#include <QStringView>

#include <cstddef>

// Asks the processor for memory a loop reads a few rows later. A table's
// rows and cells lie apart on the heap, and a summary of 100,000 rows spends
// more time waiting for them than reading them. Only a hint: nothing is read.
//
// Each is inlined where it is called: a function that only prefetches looks
// free of effects to GCC, which then drops every call of it.
#define QUILLORY_PREFETCH_INLINE [[gnu::always_inline]] inline

QUILLORY_PREFETCH_INLINE void PrefetchBytes(const void *start, std::size_t bytes) {
    constexpr std::size_t CacheLine = 64;
    const char *at = static_cast<const char *>(start);
    for (std::size_t offset = 0; offset < bytes; offset += CacheLine)
        __builtin_prefetch(at + offset);
}

// A row's cells (the texts' places, not the texts).
QUILLORY_PREFETCH_INLINE void PrefetchRow(const QStringList &row) {
    PrefetchBytes(row.constData(), std::size_t(row.size()) * sizeof(QString));
}

// The start of a cell's text.
QUILLORY_PREFETCH_INLINE void PrefetchText(QStringView text) {
    __builtin_prefetch(text.data());
}
