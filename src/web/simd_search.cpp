/*
 * Finds needles, tag edges and clean-up starts in page text held as UTF-16. Each search first
 * tests eight positions at once with SSE2 and gets a 16-bit mask from _mm_movemask_epi8 that holds
 * two bits per position, so bit / 2 gives the position inside the block and clearing 3u << bit
 * drops it. Flagged positions are checked in full where the mask alone does not settle the answer.
 * A plain loop then takes the positions the blocks cannot reach without reading past the end of
 * the text.
 */
#include "web/simd_search.h"

#include <algorithm>

#if defined(__SSE2__) && !defined(QUILLORY_PLAIN_SCAN)
#include <emmintrin.h>
#endif

namespace {
// Markers are a few characters long: a plain loop beats a call to memcmp.
bool SameChars(const char16_t *a, const char16_t *b, qsizetype count) {
    // With a count of zero (a needle of two characters) the loop does not run and the middle
    // counts as equal.
    for (qsizetype i = 0; i < count; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}
} // namespace

// Returns the start of the first match at or after from, or -1 when there is none.
qsizetype FindIn(QStringView haystack, QStringView needle, qsizetype from) {
    const qsizetype n = haystack.size();
    const qsizetype m = needle.size();
    // An empty needle matches at from itself, as long as from is within the text (from == n
    // included).
    if (m == 0)
        return from <= n ? from : -1;
    // A single character has no separate first and last character to filter on, so QStringView's
    // own single-character search handles it.
    if (m == 1)
        return haystack.indexOf(needle.front(), from);
    // This also catches a needle longer than the haystack, because n - m is then negative: with n
    // = 3 and m = 5, from 0 is greater than -2 and the answer is -1.
    if (from > n - m)
        return -1;
    const char16_t *h = haystack.utf16();
    const char16_t *p = needle.utf16();
    const char16_t first = p[0];
    const char16_t last = p[m - 1];
    // lastStart is the last place where a whole needle still fits: n = 20 and m = 6 give 14.
    const qsizetype lastStart = n - m;
    qsizetype i = from;
#if defined(__SSE2__) && !defined(QUILLORY_PLAIN_SCAN)
    // First, second and last character: markers such as "&#160;" share their
    // first and last character with every "&quot;" of a page.
    const __m128i firsts = _mm_set1_epi16(short(first));
    const __m128i seconds = _mm_set1_epi16(short(p[1]));
    const __m128i lasts = _mm_set1_epi16(short(last));
    // i + 7 <= lastStart keeps all eight starts of a block at or before lastStart, so the tail
    // load, which ends at h + i + m + 6, stays inside the text. With n = 20 and m = 6, one block
    // covers starts 0 to 7 and the loop below takes 8 to 14.
    for (; i + 7 <= lastStart; i += 8) {
        const __m128i heads = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + i));
        const __m128i nexts = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + i + 1));
        const __m128i tails = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + i + m - 1));
        const __m128i matches = _mm_and_si128(
            _mm_and_si128(_mm_cmpeq_epi16(heads, firsts), _mm_cmpeq_epi16(nexts, seconds)),
            _mm_cmpeq_epi16(tails, lasts));
        unsigned mask = unsigned(_mm_movemask_epi8(matches));
        while (mask != 0) {
            const int bit = __builtin_ctz(mask);
            const qsizetype start = i + bit / 2;
            // First, second and last characters are already known to match; comparing the m - 2
            // characters from the second one on covers the rest ("#160" for "&#160;").
            if (SameChars(h + start + 1, p + 1, m - 2))
                return start;
            // Both mask bits of this position are cleared, so the next lowest set bit is the next
            // candidate in the same block.
            mask &= ~(3u << bit);
        }
    }
#endif
    // Takes the positions after the last whole block, or every position when the SSE2 path is not
    // built.
    for (; i <= lastStart; ++i) {
        if (h[i] == first && h[i + m - 1] == last && SameChars(h + i + 1, p + 1, m - 2))
            return i;
    }
    return -1;
}

namespace {
// What stands at `at` when it is a "<": 1 for "<" + tag, 2 for "</" + tag, 0 otherwise.
int TagEdgeAt(const char16_t *t, qsizetype n, qsizetype at, QStringView tag) {
    const qsizetype m = tag.size();
    // Both bounds keep the compare inside the text: a "<" near the end with too few characters
    // after it is neither form.
    if (at + 1 + m <= n && SameChars(t + at + 1, tag.utf16(), m))
        return 1;
    if (at + 2 + m <= n && t[at + 1] == u'/' && SameChars(t + at + 2, tag.utf16(), m))
        return 2;
    return 0;
}
} // namespace

// When the answer is -1, *closing is left as it was.
qsizetype FindTagEdge(QStringView lower, QStringView tag, qsizetype from, bool *closing) {
    const qsizetype n = lower.size();
    const char16_t *t = lower.utf16();
    const char16_t tagStart = tag.isEmpty() ? u'\0' : tag.front().unicode();
    qsizetype i = std::max<qsizetype>(from, 0);
#if defined(__SSE2__) && !defined(QUILLORY_PLAIN_SCAN)
    // Candidates: a "<" followed by the tag's first letter or by "/".
    const __m128i lts = _mm_set1_epi16('<');
    const __m128i starts = _mm_set1_epi16(short(tagStart));
    const __m128i slashes = _mm_set1_epi16('/');
    // i + 9 <= n because the second load reads up to t[i + 8]. Each flagged "<" still goes through
    // TagEdgeAt, so a "</p" is dropped while searching for "b".
    for (; i + 9 <= n; i += 8) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + i));
        const __m128i nexts = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + i + 1));
        const __m128i candidates = _mm_and_si128(
            _mm_cmpeq_epi16(chars, lts),
            _mm_or_si128(_mm_cmpeq_epi16(nexts, starts), _mm_cmpeq_epi16(nexts, slashes)));
        unsigned mask = unsigned(_mm_movemask_epi8(candidates));
        while (mask != 0) {
            const int bit = __builtin_ctz(mask);
            const qsizetype at = i + bit / 2;
            if (const int edge = TagEdgeAt(t, n, at, tag)) {
                *closing = edge == 2;
                return at;
            }
            mask &= ~(3u << bit);
        }
    }
#endif
    for (; i < n; ++i) {
        if (t[i] != u'<')
            continue;
        if (const int edge = TagEdgeAt(t, n, i, tag)) {
            *closing = edge == 2;
            return i;
        }
    }
    return -1;
}

qsizetype FindCleanupCandidate(QStringView lower, qsizetype from) {
    const qsizetype n = lower.size();
    const char16_t *t = lower.utf16();
    // Checks its bounds itself, so a "&" or "&a" at the very end of the text is no candidate.
    const auto candidateAt = [&](qsizetype i) {
        const char16_t c = t[i];
        if (c == u'\u00c3' || c == u'\u00c2')
            return true;
        if (c != u'&' || i + 1 >= n)
            return false;
        return t[i + 1] == u'#' ||
               (t[i + 1] == u'a' && i + 2 < n && (t[i + 2] == u't' || t[i + 2] == u'c'));
    };
    qsizetype i = std::max<qsizetype>(from, 0);
#if defined(__SSE2__) && !defined(QUILLORY_PLAIN_SCAN)
    const __m128i amps = _mm_set1_epi16('&');
    const __m128i hashes = _mm_set1_epi16('#');
    const __m128i as = _mm_set1_epi16('a');
    const __m128i ts = _mm_set1_epi16('t');
    const __m128i cs = _mm_set1_epi16('c');
    const __m128i tildeA = _mm_set1_epi16(short(0xc3));
    const __m128i circumflexA = _mm_set1_epi16(short(0xc2));
    // i + 10 <= n because the third load reads up to t[i + 9]. Inside a block every position has
    // both of its following characters, so the mask states exactly what candidateAt would, and its
    // lowest set bit is the answer without a further check. "&amp;" fails on its "m", "&quot;" on
    // its "q".
    for (; i + 10 <= n; i += 8) {
        const __m128i c0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + i));
        const __m128i c1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + i + 1));
        const __m128i c2 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(t + i + 2));
        const __m128i entity =
            _mm_and_si128(_mm_cmpeq_epi16(c0, amps),
                          _mm_or_si128(_mm_cmpeq_epi16(c1, hashes),
                                       _mm_and_si128(_mm_cmpeq_epi16(c1, as),
                                                     _mm_or_si128(_mm_cmpeq_epi16(c2, ts),
                                                                  _mm_cmpeq_epi16(c2, cs)))));
        const __m128i leftover =
            _mm_or_si128(_mm_cmpeq_epi16(c0, tildeA), _mm_cmpeq_epi16(c0, circumflexA));
        const unsigned mask = unsigned(_mm_movemask_epi8(_mm_or_si128(entity, leftover)));
        if (mask != 0)
            return i + __builtin_ctz(mask) / 2;
    }
#endif
    for (; i < n; ++i) {
        if (candidateAt(i))
            return i;
    }
    return -1;
}

qsizetype FindFirstOf(QStringView haystack, std::initializer_list<QStringView> needles,
                      qsizetype from, int *which) {
    constexpr int MaxNeedles = 4;
    // Needles after the fourth are ignored.
    const int count = int(std::min<size_t>(needles.size(), MaxNeedles));
    const QStringView *list = needles.begin();
    const qsizetype n = haystack.size();
    const char16_t *h = haystack.utf16();
    // longest counts every needle kept, short ones as well; it bounds the block loop below.
    qsizetype longest = 0;
    for (int k = 0; k < count; ++k)
        longest = std::max(longest, list[k].size());
    // Needles are tried in listed order, so the first one listed wins where several start. A
    // needle shorter than two characters never matches, and which is written only on a match and
    // may be null.
    const auto matchAt = [&](qsizetype at) {
        for (int k = 0; k < count; ++k) {
            const qsizetype m = list[k].size();
            if (m >= 2 && at + m <= n && SameChars(h + at, list[k].utf16(), m)) {
                if (which)
                    *which = k;
                return true;
            }
        }
        return false;
    };
    qsizetype i = std::max<qsizetype>(from, 0);
#if defined(__SSE2__) && !defined(QUILLORY_PLAIN_SCAN)
    // Each needle's first and last character, eight places at a time; a
    // needle too short to have both stands for none.
    __m128i firsts[MaxNeedles];
    __m128i lasts[MaxNeedles];
    qsizetype lastAt[MaxNeedles];
    // Slots past count, or holding a needle too short, get 0 as first and last character and
    // offset 0; a position they flag (a zero character) is turned down by matchAt.
    for (int k = 0; k < MaxNeedles; ++k) {
        const bool used = k < count && list[k].size() >= 2;
        firsts[k] = _mm_set1_epi16(short(used ? list[k].front().unicode() : 0));
        lasts[k] = _mm_set1_epi16(short(used ? list[k].back().unicode() : 0));
        lastAt[k] = used ? list[k].size() - 1 : 0;
    }
    const auto candidates = [&](int k, const __m128i &heads) {
        const __m128i tails = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + i + lastAt[k]));
        return _mm_and_si128(_mm_cmpeq_epi16(heads, firsts[k]), _mm_cmpeq_epi16(tails, lasts[k]));
    };
    // i + 7 + longest <= n keeps the tail load of every needle, ending at h + i + lastAt[k] + 7,
    // inside the text. With n = 30 and longest 5, blocks start at 0, 8 and 16, and the loop below
    // takes 24 to 29.
    for (; i + 7 + longest <= n; i += 8) {
        const __m128i heads = _mm_loadu_si128(reinterpret_cast<const __m128i *>(h + i));
        // Slots 0 and 1 are always tested; with fewer needles they are the zero slots set up
        // above.
        __m128i matches = _mm_or_si128(candidates(0, heads), candidates(1, heads));
        if (count > 2)
            matches = _mm_or_si128(matches, candidates(2, heads));
        if (count > 3)
            matches = _mm_or_si128(matches, candidates(3, heads));
        unsigned mask = unsigned(_mm_movemask_epi8(matches));
        while (mask != 0) {
            const int bit = __builtin_ctz(mask);
            if (matchAt(i + bit / 2))
                return i + bit / 2;
            mask &= ~(3u << bit);
        }
    }
#endif
    // Takes the positions after the last block. An empty needle list finds nothing here and gives
    // -1.
    for (; i < n; ++i) {
        if (matchAt(i))
            return i;
    }
    return -1;
}
