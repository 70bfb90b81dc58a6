/*
 * Hashes a text view for the TextMemo map. The UTF-16 units are folded four at a time into a
 * 64-bit state that starts from a random per-process key, then any leftover units are folded in,
 * and the result's bits are spread.
 */
#include "analysis/text_memo.h"

#include <QRandomGenerator>

#include <cstdint>
#include <cstring>

namespace {
std::uint64_t ProcessKey() {
    // Drawn once, on the first call, and shared by every later hash; the "| 1" makes the key odd.
    static const std::uint64_t key = QRandomGenerator::system()->generate64() | 1;
    return key;
}

std::uint64_t Mix(std::uint64_t h, std::uint64_t word) {
    constexpr std::uint64_t Multiplier = 0x9E3779B97F4A7C15ULL;
    h = (h ^ word) * Multiplier;
    return (h << 29) | (h >> 35);
}
} // namespace

std::size_t TextViewHash::operator()(QStringView text) const noexcept {
    const char16_t *units = text.utf16();
    const qsizetype size = text.size();
    // Folding in the size keeps texts apart whose tails read the same, such as "ab" and a text
    // with a zero unit before "ab".
    std::uint64_t h = ProcessKey() ^ std::uint64_t(size);
    qsizetype i = 0;
    // Four 16-bit units fill one 64-bit word; memcpy reads them whatever the alignment of the
    // units.
    for (; i + 4 <= size; i += 4) {
        std::uint64_t word;
        std::memcpy(&word, units + i, sizeof word);
        h = Mix(h, word);
    }
    std::uint64_t tail = 0;
    // Up to three leftover units are packed into the tail; "ab" gives ('a' << 16) | 'b'.
    for (; i < size; ++i)
        tail = (tail << 16) | units[i];
    h = Mix(h, tail);
    // Spread the high bits into the low ones the buckets are chosen by.
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ULL;
    return std::size_t(h ^ (h >> 32));
}
