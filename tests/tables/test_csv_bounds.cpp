#include "tables/table_formats.h"

#include <QFile>
#include <QtTest>

#include <sys/resource.h>

namespace {
constexpr qsizetype FileBytes = 20 * 1024 * 1024;

// The process's peak resident size so far, in bytes.
qint64 PeakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

// Lowers the recorded peak to what the process holds now, so that the next
// reading shows the peak of what runs in between.
bool ResetPeak() {
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

// `unit` repeated to FileBytes bytes.
QByteArray Repeated(const QByteArray &unit) {
    QByteArray bytes;
    bytes.reserve(FileBytes);
    while (bytes.size() + unit.size() <= FileBytes)
        bytes.append(unit);
    return bytes;
}
} // namespace

// A CSV file past the readers' bounds is refused as soon as the reading
// passes one, before its cells take memory: the peak stays a small multiple
// of the file's size (the decoded text alone is twice the bytes).
class TestCsvBounds : public QObject {
    Q_OBJECT
private slots:
    void refusedBeforeTheCellsTakeMemory_data() {
        QTest::addColumn<QByteArray>("unit");
        QTest::newRow("more rows than a table holds") << QByteArray("\r\n");
        QTest::newRow("quoted rows") << QByteArray("\"x\",1\r\n");
        QTest::newRow("more columns than a table holds") << QByteArray(",");
        QTest::newRow("more cells than a table holds")
            << QByteArray(QByteArray("a,").repeated(999) + "a\r\n");
    }
    void refusedBeforeTheCellsTakeMemory() {
        QFETCH(QByteArray, unit);
        QByteArray bytes = Repeated(unit);
        QVERIFY(bytes.size() > FileBytes - unit.size());
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the address sanitizer keeps freed memory in quarantine: no peak to measure");
#endif
        if (!ResetPeak())
            QSKIP("the peak resident size cannot be reset here");
        const qint64 before = PeakResidentBytes();
        const ReadStatus status = ParseCsv(bytes).status;
        const qint64 growth = PeakResidentBytes() - before;
        QCOMPARE(int(status), int(ReadStatus::Corrupt));
        QVERIFY2(growth <= 4 * FileBytes,
                 qPrintable(QString("the reading took %1 MB").arg(growth / (1024 * 1024))));
    }

    // The bounds themselves: the widest table is still read, one step past
    // any bound is refused.
    void boundsAreExact() {
        const ParsedTable widest = ParseCsv(QByteArray(",").repeated(MaxFileColumns - 1));
        QCOMPARE(int(widest.status), int(ReadStatus::Ok));
        QCOMPARE(widest.table.cols, MaxFileColumns);
        QCOMPARE(widest.table.rows.size(), 1);
    }

    void onePastABoundIsRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("one column more") << QByteArray(",").repeated(MaxFileColumns);
        QTest::newRow("one row more") << QByteArray("1\r\n").repeated(MaxFileRows + 1);
        const QByteArray wideRow = QByteArray(",").repeated(MaxFileColumns - 1) + "\r\n";
        QTest::newRow("one row of cells more")
            << wideRow.repeated(int(MaxFileCells / MaxFileColumns) + 1);
    }
    void onePastABoundIsRefused() {
        QFETCH(QByteArray, bytes);
        QCOMPARE(int(ParseCsv(bytes).status), int(ReadStatus::Corrupt));
    }
};

QTEST_GUILESS_MAIN(TestCsvBounds)
#include "test_csv_bounds.moc"
