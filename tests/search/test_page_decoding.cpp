/*
 * Checks DecodePageBytes, which turns a page's raw bytes into text using a byte-order mark, a
 * declared charset or a meta tag in the first 1024 bytes, and otherwise UTF-8 and then
 * Windows-1252. It also checks ContentTypeCharset, which takes the charset parameter out of a
 * Content-Type header. Both tests are table-driven: each _data slot adds rows, and its partner
 * fetches one row at a time and compares the result.
 */
#include "web/page_decoding.h"

#include <QtTest>

// Page bytes read as a browser reads them.
class TestPageDecoding : public QObject {
    Q_OBJECT
private slots:
    void decoding_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("declared");
        QTest::addColumn<QString>("text");
        // These are the UTF-8 bytes of `cafe`. Rows that should read as UTF-8 reuse them.
        const QByteArray utf8 = "Caf\xc3\xa9 \xe2\x82\xac";
        const QString cafe = QString::fromUtf8("Café €");
        QTest::newRow("UTF-8, nothing declared") << utf8 << QByteArray() << cafe;
        // The byte-order mark overrules the declared windows-1252, and the mark itself does not
        // appear in the text.
        QTest::newRow("UTF-8 byte-order mark wins over a declaration")
            << "\xef\xbb\xbf" + utf8 << QByteArray("windows-1252") << cafe;
        // The explicit length of 10 (2 mark bytes plus four 2-byte units) is needed because the
        // literal holds NUL bytes, which would cut short a QByteArray built without a length.
        QTest::newRow("UTF-16 LE byte-order mark") << QByteArray("\xff\xfe"
                                                                 "C\0a\0f\0\xe9\0",
                                                                 10)
                                                   << QByteArray() << "Caf\u00e9";
        // The bytes are not valid UTF-8 and nothing is declared, so they are read as Windows-1252.
        QTest::newRow("Windows-1252, nothing declared")
            << QByteArray("Caf\xe9 \x80 \x99") << QByteArray() << QString::fromUtf8("Café € ™");
        QTest::newRow("declared charset")
            << QByteArray("Caf\xe9") << QByteArray("ISO-8859-1") << QString::fromUtf8("Café");
        // The charset comes from a meta tag inside the bytes, and the tag stays in the decoded
        // text.
        QTest::newRow("meta charset")
            << QByteArray("<meta charset=\"windows-1252\">\x80") << QByteArray()
            << QString::fromUtf8("<meta charset=\"windows-1252\">€");
        // Upper-case attributes and single quotes are still read. Under the declared ISO-8859-1,
        // the two UTF-8 bytes come out as two characters.
        QTest::newRow("meta http-equiv")
            << QByteArray("<META HTTP-EQUIV='Content-Type' CONTENT='text/html; charset=ISO-8859-1'>"
                          "\xc3\xa9")
            << QByteArray()
            << QString::fromUtf8(
                   "<META HTTP-EQUIV='Content-Type' CONTENT='text/html; charset=ISO-8859-1'>Ã©");
        // An unquoted label naming a multi-byte encoding is honoured too.
        QTest::newRow("meta naming Shift_JIS")
            << QByteArray("<meta charset=shift_jis>\x83\x89\x83\x93\x83\x76") << QByteArray()
            << QString::fromUtf8("<meta charset=shift_jis>ランプ");
        // The 1100 spaces push the tag past the first 1024 bytes, so it is ignored and the
        // trailing bytes decode as UTF-8.
        QTest::newRow("meta after 1024 bytes is not read")
            << QByteArray(1100, ' ') + "<meta charset=windows-1252>\xc3\xa9" << QByteArray()
            << QString(1100, u' ') + QString::fromUtf8("<meta charset=windows-1252>é");
        // An unrecognised label is treated as if nothing were declared.
        QTest::newRow("unknown label passed over") << utf8 << QByteArray("x-no-such-set") << cafe;
        // A lead byte with nothing after it makes the bytes invalid UTF-8, so the Windows-1252
        // fallback applies.
        QTest::newRow("cut UTF-8 sequence: Windows-1252")
            << QByteArray("Caf\xc3") << QByteArray() << QString::fromUtf8("CafÃ");
    }

    void decoding() {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, declared);
        QFETCH(QString, text);
        QCOMPARE(DecodePageBytes(bytes, declared), text);
    }

    void contentTypeCharset_data() {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("charset");
        // The charset comes back lower-case whatever case the header used.
        QTest::newRow("plain") << QByteArray("text/html; charset=UTF-8") << QByteArray("utf-8");
        // Blanks around ';' and '=', the parameter name's case and the quotes are all dropped.
        QTest::newRow("quoted, blanks")
            << QByteArray("text/html ; Charset = \"Windows-1252\"") << QByteArray("windows-1252");
        QTest::newRow("followed by a parameter")
            << QByteArray("text/html; charset=iso-8859-1; q=1") << QByteArray("iso-8859-1");
        // Both a header without a charset and an empty header give an empty result.
        QTest::newRow("none named") << QByteArray("text/html") << QByteArray();
        QTest::newRow("no header") << QByteArray() << QByteArray();
    }

    void contentTypeCharset() {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, charset);
        QCOMPARE(ContentTypeCharset(contentType), charset);
    }
};

// The tests run without a GUI application. The moc include is required because the Q_OBJECT class
// is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestPageDecoding)
#include "test_page_decoding.moc"
