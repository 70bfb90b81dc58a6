/*
 * Parses a signed 64-bit whole number by hand: blanks, an optional sign, an optional hexadecimal
 * introducer, then base-10 or base-16 digits. An overflow check runs before each digit is added.
 * DigitValue maps a character to its digit, and HexPrefixLength picks the base.
 */
#include "search/whole_number.h"

#include <limits>

namespace {
// Gives 0 to 15 for decimal and hexadecimal digits in either case, and -1 otherwise; the caller
// also rejects digits at or above the base.
int DigitValue(QChar ch) {
    const char16_t c = ch.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Length of the hexadecimal introducer at `i`, 0 when the number is decimal.
int HexPrefixLength(const QString &text, qsizetype i) {
    if (i < text.size() && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X'))
        return 1;
    if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X'))
        return 2;
    return 0;
}
} // namespace

bool ParseWholeNumber64(const QString &text, qint64 *value) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    const int prefix = HexPrefixLength(text, i);
    const int base = prefix > 0 ? 16 : 10;
    i += prefix;
    // An empty text, or one that is only blanks, sign or prefix, has no digits and fails.
    if (i == text.size())
        return false;
    // A negative number may reach one past qint64's maximum, so -9223372036854775808 parses while
    // 9223372036854775808 fails.
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    quint64 magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i]);
        if (digit < 0 || digit >= base)
            return false;
        // Tests magnitude * base + digit <= limit without overflowing, by dividing instead of
        // multiplying.
        if (magnitude > (limit - quint64(digit)) / quint64(base))
            return false;
        magnitude = magnitude * quint64(base) + quint64(digit);
    }
    if (value != nullptr)
        *value = negative ? qint64(0 - magnitude) : qint64(magnitude);
    return true;
}
