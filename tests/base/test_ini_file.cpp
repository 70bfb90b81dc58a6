/*
 * Exercises IniFile: parsing and serializing sections and keys, typed reads with defaults, erasing
 * sections, and saving to and loading from disk. Tests either build content with the write calls
 * or parse raw bytes, then compare the serialized text or the values read back. Several tests feed
 * parse broken input and require only that defaults come back, or that a second round trip changes
 * nothing. Section and key lookups ignore case throughout.
 */
#include "base/ini_file.h"

#include <QTemporaryDir>
#include <QtTest>

class TestIniFile : public QObject {
    Q_OBJECT
private slots:
    void valuesAreStoredLiterallyInOrder() {
        // Commas, quotes, percent signs and non-ASCII letters stay as typed,
        // and keys keep the order they were written in.
        IniFile ini;
        ini.writeString("KEYWORD", "Item1", "red, \"blue\" 100%");
        ini.writeString("KEYWORD", "Item2", QString::fromUtf8("na\xc3\xafve"));
        ini.writeInteger("SETTINGS", "KeyEbaySiteCB", 2);
        ini.writeBool("SETTINGS", "KeyCompletedCB", true);
        const QByteArray text = ini.serialize();
        // Sections appear in the order they were first written, each line ends with CRLF, an empty
        // line follows each section, and true is stored as 1.
        QCOMPARE(text,
                 QByteArray("[KEYWORD]\r\nItem1=red, \"blue\" 100%\r\nItem2=na\xc3\xafve\r\n\r\n"
                            "[SETTINGS]\r\nKeyEbaySiteCB=2\r\nKeyCompletedCB=1\r\n\r\n"));
        IniFile back;
        back.parse(text);
        // Looked up in lower case though written in capitals: names match without regard to case.
        QCOMPARE(back.readString("keyword", "item1"), QString("red, \"blue\" 100%"));
        QCOMPARE(back.readInteger("SETTINGS", "KeyEbaySiteCB", 0), 2);
        QVERIFY(back.readBool("SETTINGS", "KeyCompletedCB", false));
    }

    void badValuesGiveDefaults_data() {
        QTest::addColumn<QByteArray>("file");
        // abc is no number, so the integer read falls back to its default.
        QTest::newRow("garbage value") << QByteArray("[S]\nK=abc\nB=yes\n");
        QTest::newRow("key outside a section") << QByteArray("K=5\nB=1\n[S]\n");
        QTest::newRow("truncated") << QByteArray("[S]\nK");
        // The length is given because the data starts with a NUL byte, where a plain C string
        // would end.
        QTest::newRow("binary") << QByteArray("\x00\xff[\x01]=\n\x02", 8);
        QTest::newRow("empty") << QByteArray();
    }
    void badValuesGiveDefaults() {
        QFETCH(QByteArray, file);
        IniFile ini;
        ini.parse(file);
        // No row can supply 7, so getting it back shows the default was used.
        QCOMPARE(ini.readInteger("S", "K", 7), 7);
        QCOMPARE(ini.readBool("S", "B", false), false);
    }

    void writtenSettingsReadBackAsThemselves_data() {
        QTest::addColumn<QByteArray>("file");
        // A byte-order mark after a lone carriage return: written out, it
        // starts a line of its own (a fuzz finding).
        QTest::newRow("mark inside after lone CR") << QByteArray::fromBase64(
            "W1NFVFRJTkdyXQ0KV29ya2luZ0Rpcj1OT05FDQpOTw0KDQpLZXlFYmF5U2l0ZUNCPTENCktleUNhdGVnb3J5Q2"
            "9tcGxlCmVkQ0I9MQ0KQmlkc1R5cGVMQj0yDQpDYXNlTEI9MA0KV2luZDAwLDUwMA0KDe+7v1tLNLu/W2dESzJ5"
            "Rba2sbiNovL1V29yO2tpbmc9aXI9Tk9ORQ0K77u/W0syeUVTRVRUSUFHcl0NCjJ5IWU=");
        QTest::newRow("mark starting a key") << QByteArray("[S]\r\n\xef\xbb\xbfK=1\r\n");
        QTest::newRow("mark after a lone CR") << QByteArray("[S]\r\n\r\xef\xbb\xbfK=1\r\n");
        QTest::newRow("bad UTF-8") << QByteArray("[S]\r\nK\xc3=\xff\xfe\r\n\xe2\x82=1\n");
    }
    void writtenSettingsReadBackAsThemselves() {
        QFETCH(QByteArray, file);
        IniFile ini;
        ini.parse(file);
        // Only the second round has to match the first: parse may reshape odd input once, but
        // whatever serialize writes must read back unchanged.
        const QByteArray written = ini.serialize();
        IniFile again;
        again.parse(written);
        QCOMPARE(again.serialize(), written);
    }

    void markAtFileStartIsNoText() {
        IniFile ini;
        // The UTF-8 byte-order mark before the first header is skipped instead of becoming part of
        // the section name.
        ini.parse("\xef\xbb\xbf[S]\r\nK=5\r\n");
        QCOMPARE(ini.readInteger("S", "K", 0), 5);
    }

    void eraseSectionAndReplaceValue() {
        IniFile ini;
        ini.parse("[A]\r\nx=1\r\n[B]\r\ny=2\r\n");
        // Erased by its name written in another case.
        ini.eraseSection("a");
        // Writing to an existing key replaces its value but keeps its stored spelling, y.
        ini.writeString("B", "Y", "3");
        QCOMPARE(ini.serialize(), QByteArray("[B]\r\ny=3\r\n\r\n"));
    }

    void lineBreaksInValuesCannotAddKeys() {
        IniFile ini;
        ini.writeString("S", "K", "a\r\nInjected=1");
        IniFile back;
        back.parse(ini.serialize());
        // On read-back, the text after the line break must not form a key of its own.
        QVERIFY(!back.hasKey("S", "Injected"));
    }

    void saveFailureIsReported() {
        QTemporaryDir dir;
        IniFile ini;
        ini.writeString("S", "K", "v");
        // A folder can't be written as a file, so save returns a non-empty message; an empty
        // string means success.
        QVERIFY(!ini.save(dir.path()).isEmpty());
        QVERIFY(ini.save(dir.filePath("q.ini")).isEmpty());
        IniFile back;
        QVERIFY(back.load(dir.filePath("q.ini")));
        QCOMPARE(back.readString("S", "K"), QString("v"));
    }
    // A file of many keys reads whole and right: every key its own value, the
    // first of keys repeated in another case kept, sections merged by name.
    void manyKeysReadRight() {
        constexpr int Keys = 40000;
        QByteArray file("[History]\r\n");
        for (int i = 1; i <= Keys; ++i)
            file += "Item" + QByteArray::number(i) + "=entry " + QByteArray::number(i) + "\r\n";
        // A second [history] block, after an unrelated section, repeats Item7 in another case and
        // adds Extra.
        file += "[SETTINGS]\r\nKeyRows=5\r\n[history]\r\nITEM7=later\r\nExtra=1\r\n";
        IniFile ini;
        ini.parse(file);
        for (int i = 1; i <= Keys; ++i) {
            const QString key = QStringLiteral("item") + QString::number(i);
            if (ini.readString("HISTORY", key) != QStringLiteral("entry ") + QString::number(i))
                QFAIL(qPrintable(key + " reads " + ini.readString("HISTORY", key)));
        }
        QCOMPARE(ini.readString("History", "Item7"), QString("entry 7"));
        QCOMPARE(ini.readInteger("settings", "keyrows", 0), 5);
        QVERIFY(ini.hasKey("HISTORY", "extra"));
        QVERIFY(!ini.hasKey("HISTORY", "Item40001"));

        IniFile written;
        for (int i = 1; i <= Keys; ++i)
            written.writeString("History", "Item" + QString::number(i),
                                "entry " + QString::number(i));
        // Writing item1 in another case changes the existing History key instead of adding a new
        // one.
        written.writeString("HISTORY", "item1", "changed");
        IniFile back;
        back.parse(written.serialize());
        QCOMPARE(back.readString("History", "Item1"), QString("changed"));
        QCOMPARE(back.readString("History", "Item40000"), QString("entry 40000"));
        // One header, 40000 keys and the closing empty line make 40002 line ends, showing the
        // write above added no line.
        QCOMPARE(written.serialize().count("\r\n"), Keys + 2);
    }

    void erasedSectionCanBeWrittenAgain() {
        IniFile ini;
        ini.parse("[A]\r\nx=1\r\n[B]\r\ny=2\r\n[C]\r\nz=3\r\n");
        ini.eraseSection("b");
        QVERIFY(!ini.hasKey("B", "y"));
        QCOMPARE(ini.readString("c", "Z"), QString("3"));
        ini.writeString("B", "y", "4");
        // A section written again after being erased goes to the end, after C, not back to its old
        // place.
        QCOMPARE(ini.serialize(),
                 QByteArray("[A]\r\nx=1\r\n\r\n[C]\r\nz=3\r\n\r\n[B]\r\ny=4\r\n\r\n"));
    }
};

// The tests use no widgets, so a non-GUI application object is enough.
QTEST_GUILESS_MAIN(TestIniFile)
#include "test_ini_file.moc"
