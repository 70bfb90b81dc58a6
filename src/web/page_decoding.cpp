/*
 * Turns page bytes into text the way a browser picks an encoding. DecodePageBytes tries a
 * byte-order mark, then the declared charset, then a meta tag that MetaCharset finds in the first
 * PrescanBytes bytes, then strict UTF-8, and finally FromWindows1252. Charset values are
 * lowercased by LowerAscii and cut out by CharsetOfContentType, and BrowserLabel folds them before
 * DecodeAs picks a decoder.
 */
#include "web/page_decoding.h"

#include <QStringDecoder>

namespace {
constexpr qsizetype PrescanBytes = 1024;

// Windows-1252 at 0x80-0x9F; the five undefined bytes keep their Latin-1 code.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// '/' counts as a separator, so attributes still split after "<meta/" and before "/>".
bool IsBlankByte(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '/';
}

// Only A-Z change; bytes of 0x80 and up stay as they are, so multibyte text is untouched.
QByteArray LowerAscii(QByteArray text) {
    for (char &c : text) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return text;
}

// The value after "charset=" in a Content-Type text, lower case.
QByteArray CharsetOfContentType(const QByteArray &lowerType) {
    // Only the first "charset" is looked at. "text/html; charset = 'utf-8'" gives utf-8, while
    // "charsetx=utf-8" gives empty, because '=' must follow after blanks.
    const qsizetype at = lowerType.indexOf("charset");
    if (at < 0)
        return {};
    qsizetype i = at + 7;
    while (i < lowerType.size() && IsBlankByte(lowerType[i]))
        ++i;
    if (i >= lowerType.size() || lowerType[i] != '=')
        return {};
    ++i;
    while (i < lowerType.size() && IsBlankByte(lowerType[i]))
        ++i;
    if (i < lowerType.size() && (lowerType[i] == '"' || lowerType[i] == '\''))
        ++i;
    qsizetype end = i;
    // The value ends at a blank, a ';' or a quote, so trailing parameters and a closing quote are
    // left out.
    while (end < lowerType.size() && !IsBlankByte(lowerType[end]) && lowerType[end] != ';' &&
           lowerType[end] != '"' && lowerType[end] != '\'')
        ++end;
    return lowerType.mid(i, end - i);
}

// The attributes of one tag, read as name=value pairs (lower case).
struct MetaAttributes {
    QByteArray charset;
    QByteArray httpEquiv;
    QByteArray content;
};

// Walks from just after "<meta" to the tag's '>'. An attribute without '=' gets an empty value,
// and a later duplicate name overwrites an earlier one.
MetaAttributes ReadMetaTag(const QByteArray &lower, qsizetype at, qsizetype end) {
    MetaAttributes meta;
    qsizetype i = at;
    while (i < end) {
        while (i < end && IsBlankByte(lower[i]))
            ++i;
        qsizetype nameEnd = i;
        while (nameEnd < end && !IsBlankByte(lower[nameEnd]) && lower[nameEnd] != '=')
            ++nameEnd;
        const QByteArray name = lower.mid(i, nameEnd - i);
        i = nameEnd;
        while (i < end && lower[i] == ' ')
            ++i;
        QByteArray value;
        if (i < end && lower[i] == '=') {
            ++i;
            while (i < end && lower[i] == ' ')
                ++i;
            if (i < end && (lower[i] == '"' || lower[i] == '\'')) {
                const char quote = lower[i];
                const qsizetype close = lower.indexOf(quote, i + 1);
                // An unclosed quote, or one that lies past the tag, lets the value run to the
                // tag's end.
                const qsizetype valueEnd = close < 0 || close > end ? end : close;
                value = lower.mid(i + 1, valueEnd - i - 1);
                i = valueEnd + 1;
            } else {
                qsizetype valueEnd = i;
                while (valueEnd < end && !IsBlankByte(lower[valueEnd]))
                    ++valueEnd;
                value = lower.mid(i, valueEnd - i);
                i = valueEnd;
            }
        }
        // content is kept untrimmed because CharsetOfContentType skips blanks itself.
        if (name == "charset")
            meta.charset = value.trimmed();
        else if (name == "http-equiv")
            meta.httpEquiv = value.trimmed();
        else if (name == "content")
            meta.content = value;
        // An empty name can only come at a '=' or at the tag's end; the extra step keeps the loop
        // moving.
        if (name.isEmpty())
            ++i;
    }
    return meta;
}

// Browsers read these labels as Windows-1252.
QByteArray BrowserLabel(const QByteArray &label) {
    // Any other label passes through unchanged, except the UTF-16 ones.
    static const char *const latin[] = {
        "iso-8859-1", "iso8859-1",  "latin1", "l1",     "us-ascii",   "ascii",       "cp1252",
        "x-cp1252",   "iso_8859-1", "cp819",  "ibm819", "iso-ir-100", "windows-1252"};
    for (const char *name : latin) {
        if (label == name)
            return QByteArrayLiteral("windows-1252");
    }
    // A page that says UTF-16 in its own bytes is not UTF-16 (it would not
    // have been readable to find the label).
    if (label == "utf-16" || label == "utf-16le" || label == "utf-16be")
        return QByteArrayLiteral("utf-8");
    return label;
}

// Decodes with the label; false when no decoder knows it.
bool DecodeAs(const QByteArray &label, QByteArrayView bytes, QString &text) {
    const QByteArray name = BrowserLabel(label);
    // Windows-1252 goes through this file's own table rather than a Qt decoder.
    if (name == "windows-1252") {
        text = FromWindows1252(bytes.toByteArray());
        return true;
    }
    if (name == "utf-8" || name == "utf8" || name == "unicode-1-1-utf-8") {
        // fromUtf8 replaces invalid sequences instead of failing, so a declared UTF-8 never falls
        // back.
        text = QString::fromUtf8(bytes);
        return true;
    }
    QStringDecoder decoder(name.constData());
    // False lets DecodePageBytes move on to the next source of the encoding.
    if (!decoder.isValid())
        return false;
    text = decoder.decode(bytes);
    return true;
}
} // namespace

QByteArray ContentTypeCharset(const QByteArray &contentType) {
    return CharsetOfContentType(LowerAscii(contentType));
}

QByteArray MetaCharset(const QByteArray &bytes) {
    const QByteArray lower = LowerAscii(bytes.left(PrescanBytes));
    for (qsizetype at = 0; (at = lower.indexOf("<meta", at)) >= 0; at += 5) {
        // A blank must follow "<meta", so "<metadata" is skipped.
        if (at + 5 >= lower.size() || !IsBlankByte(lower[at + 5]))
            continue;
        qsizetype end = lower.indexOf('>', at);
        if (end < 0)
            end = lower.size();
        const MetaAttributes meta = ReadMetaTag(lower, at + 5, end);
        // The first tag that names a charset wins; within one tag, the charset attribute beats
        // http-equiv.
        if (!meta.charset.isEmpty())
            return meta.charset;
        if (meta.httpEquiv == "content-type") {
            const QByteArray charset = CharsetOfContentType(meta.content);
            if (!charset.isEmpty())
                return charset;
        }
    }
    return {};
}

QString FromWindows1252(const QByteArray &bytes) {
    // There is one UTF-16 unit per byte, so the text is exactly as long as the input; only
    // 0x80-0x9F go through the table.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (const char c : bytes) {
        const uchar byte = uchar(c);
        *out++ = byte >= 0x80 && byte < 0xA0 ? Windows1252High[byte - 0x80] : char16_t(byte);
    }
    return text;
}

QString DecodePageBytes(const QByteArray &bytes, const QByteArray &declaredCharset) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(QByteArrayView(bytes).sliced(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                            : QStringConverter::Utf16BE);
        return decoder.decode(QByteArrayView(bytes).sliced(2));
    }
    QString text;
    // Prefixing "charset=" reuses the Content-Type parser to strip quotes and parameters:
    // '"UTF-8"' gives utf-8, and an empty declaration gives empty and is skipped.
    const QByteArray declared = CharsetOfContentType("charset=" + LowerAscii(declaredCharset));
    if (!declared.isEmpty() && DecodeAs(declared, bytes, text))
        return text;
    const QByteArray meta = MetaCharset(bytes);
    if (!meta.isEmpty() && DecodeAs(meta, bytes, text))
        return text;
    // Stateless decoding with hasError means one invalid sequence sends the whole page to
    // Windows-1252.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return FromWindows1252(bytes);
}
