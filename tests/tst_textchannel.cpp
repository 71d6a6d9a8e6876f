/*
 * Tests reading, counting, bounded reading and safe replacing of comma- and line-separated text
 * files. Fields end at a comma or at any line end: CR, LF or CR LF. A byte-order mark is dropped
 * only at the very start. Each file test writes its input into the class's temporary folder, calls
 * the function under test and compares the result. Each `_data` method fills rows whose columns
 * the matching test method fetches, so one test body runs once per row.
 */
#include "spritefiles/textchannel.h"
#include "support/filesizelimit.h"
#include "support/testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using namespace tilemint;
using namespace tilemint::testing;

// One temporary folder, created with the object, holds every input file; rows that reuse a name
// overwrite the earlier file.
class TestTextChannel : public QObject {
    Q_OBJECT
private slots:
    void fields_data();
    void fields();
    void emptyFile();
    void printLineEndsWithCrLf();
    void countLinesCountsFields_data();
    void countLinesCountsFields();
    void countLinesLimit();
    void countLinesStartsAgain();
    void countLinesMissingFile();
    void readTextFileLimits();
    void readTextFileReadsLargeFilesWhole();
    void endOfFields_data();
    void endOfFields();
    void readFirstFieldsStops();
    void fileLengthOfFile();
    void writeTextFileReplaces();
    void writeTextFileFailureKeepsOldFile_data();
    void writeTextFileFailureKeepsOldFile();
    void joinPathUsesSeparator();

private:
    QTemporaryDir dir_;
};

void TestTextChannel::fields_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QList<QByteArray>>("fields");
    using L = QList<QByteArray>;
    // Empty input gives no fields at all, not one empty field.
    QTest::newRow("empty") << QByteArray() << L{};
    QTest::newRow("one comma") << QByteArray("a,b\r\n") << L{"a", "b"};
    QTest::newRow("crlf") << QByteArray("one\r\ntwo\r\n") << L{"one", "two"};
    QTest::newRow("lf") << QByteArray("one\ntwo\n") << L{"one", "two"};
    QTest::newRow("cr") << QByteArray("one\rtwo\r") << L{"one", "two"};
    QTest::newRow("no final line end") << QByteArray("one\r\ntwo") << L{"one", "two"};
    QTest::newRow("spaces belong to the field")
        << QByteArray(" .db %1010 \r\n") << L{" .db %1010 "};
    QTest::newRow("C declaration is one field")
        << QByteArray("unsigned char Csprite[]= {\r\n") << L{"unsigned char Csprite[]= {"};
    QTest::newRow("x86 row splits at commas")
        << QByteArray(" db 0x0F, 0x00\r\n") << L{" db 0x0F", " 0x00"};
    // A comma right before a line end yields an empty field, but the line end after it adds none
    // of its own: "a,\r\nb" gives "a", "" and "b".
    QTest::newRow("comma at line end") << QByteArray("a,\r\nb\r\n") << L{"a", "", "b"};
    QTest::newRow("empty line") << QByteArray("a\r\n\r\nb\r\n") << L{"a", "", "b"};
    QTest::newRow("byte-order mark at the start")
        << QByteArray("\xEF\xBB\xBF.db\r\nb\r\n") << L{".db", "b"};
    // With the mark stripped nothing is left, so the result is the same as for empty input.
    QTest::newRow("byte-order mark alone") << QByteArray("\xEF\xBB\xBF") << L{};
    QTest::newRow("byte-order mark later belongs to its field")
        << QByteArray("a\r\n\xEF\xBB\xBF\r\n") << L{"a", "\xEF\xBB\xBF"};
    QTest::newRow("NUL bytes belong to their field")
        << QByteArray("a\0b\r\n\0\r\n", 8) << L{QByteArray("a\0b", 3), QByteArray(1, '\0')};
    // Only CR followed by LF is a single line end; "\n\r" is two, so after "d" an empty field
    // appears before "e".
    QTest::newRow("mixed line ends")
        << QByteArray("a\rb\nc\r\nd\n\re") << L{"a", "b", "c", "d", "", "e"};
}

void TestTextChannel::fields() {
    QFETCH(QByteArray, data);
    QFETCH(QList<QByteArray>, fields);
    QCOMPARE(readAllFields(data), fields);
    // countFields must agree with the number of fields readAllFields returns, row by row.
    QCOMPARE(countFields(data), fields.size());
}

void TestTextChannel::emptyFile() {
    FieldReader reader{QByteArray()};
    QVERIFY(reader.atEnd());
    QByteArray field("untouched");
    // At the end readField returns false and leaves its output argument as it was.
    QVERIFY(!reader.readField(field));
    QCOMPARE(field, QByteArray("untouched"));
}

void TestTextChannel::printLineEndsWithCrLf() {
    QByteArray out;
    appendLine(out, QByteArray("abc"));
    // appendLine takes a QString as well; an empty line still adds CR LF.
    appendLine(out, QStringLiteral(""));
    QCOMPARE(out, QByteArray("abc\r\n\r\n"));
}

void TestTextChannel::countLinesCountsFields_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("count");
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("three lines") << QByteArray("a\r\nb\r\nc\r\n") << 3;
    QTest::newRow("three lines, no final line end") << QByteArray("a\r\nb\r\nc") << 3;
    QTest::newRow("three lines, lf") << QByteArray("a\nb\nc\n") << 3;
    QTest::newRow("one comma") << QByteArray("a,b\r\n") << 2;
}

void TestTextChannel::countLinesCountsFields() {
    QFETCH(QByteArray, data);
    QFETCH(int, count);
    const QString path = dir_.filePath(QStringLiteral("count.txt"));
    QVERIFY(writeFile(path, data));
    FieldCounter counter;
    const Result<qint16> n = counter.countLines(path);
    QVERIFY2(n.ok(), qPrintable(n.error()));
    QCOMPARE(*n, count);
    // The counter's length member must hold the same count as the returned value.
    QCOMPARE(counter.length, count);
}

void TestTextChannel::countLinesLimit() {
    const QString path = dir_.filePath(QStringLiteral("limit.txt"));
    // 32767 LFs make 32767 empty fields, the largest qint16; one more must fail instead of
    // wrapping negative.
    QVERIFY(writeFile(path, QByteArray(32767, '\n')));
    FieldCounter counter;
    Result<qint16> n = counter.countLines(path);
    QVERIFY2(n.ok(), qPrintable(n.error()));
    QCOMPARE(*n, 32767);

    QVERIFY(writeFile(path, QByteArray(32768, '\n')));
    n = counter.countLines(path);
    QVERIFY(!n.ok());
}

void TestTextChannel::countLinesStartsAgain() {
    const QString a = dir_.filePath(QStringLiteral("a.txt"));
    const QString b = dir_.filePath(QStringLiteral("b.txt"));
    QVERIFY(writeFile(a, "1\r\n2\r\n3\r\n4\r\n5\r\n"));
    QVERIFY(writeFile(b, "1\r\n2\r\n"));
    FieldCounter counter;
    QCOMPARE(*counter.countLines(a), 5);
    QCOMPARE(*counter.countLines(b), 2);
    // Counting a second file replaces the first count (5 then 2), it does not add to it.
    QCOMPARE(counter.length, 2);
}

void TestTextChannel::countLinesMissingFile() {
    FieldCounter counter;
    QVERIFY(!counter.countLines(dir_.filePath(QStringLiteral("missing.txt"))).ok());
    QVERIFY(!counter.countLines(QString()).ok());
    // A folder path is refused like a missing file.
    QVERIFY(!counter.countLines(dir_.path()).ok()); // a folder
}

void TestTextChannel::readTextFileLimits() {
    const QString path = dir_.filePath(QStringLiteral("ten.txt"));
    QVERIFY(writeFile(path, QByteArray(10, 'x')));
    // The size limit is inclusive: a 10-byte file reads with limit 10 and fails with limit 9.
    QCOMPARE(readTextFile(path, 10).value(), QByteArray(10, 'x'));
    QVERIFY(!readTextFile(path, 9).ok());
}

void TestTextChannel::readTextFileReadsLargeFilesWhole() {
    // Larger than one piece of reading, smaller than the limit.
    QByteArray text;
    for (int i = 0; i < 40000; ++i)
        text += QByteArray::number(i) + "\r\n";
    const QString path = dir_.filePath(QStringLiteral("large.txt"));
    QVERIFY(writeFile(path, text));
    // The default limit must be at least this file's size, and the whole text must come back
    // unchanged.
    QCOMPARE(readTextFile(path).value(), text);
    QCOMPARE(readTextFile(path, text.size()).value(), text);
    // One byte under the size fails rather than returning a cut text.
    QVERIFY(!readTextFile(path, text.size() - 1).ok());
}

void TestTextChannel::endOfFields_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("end");
    // A CR LF ends its field at the CR.
    QTest::newRow("two lines") << QByteArray("a\r\nb\r\nc\r\n") << 2 << 5;
    // The result is the offset just past the field's terminator, with the CR of a CR LF as that
    // terminator: the CR sits at 14, so the result is 15.
    QTest::newRow("comma") << QByteArray(" db 0x0F, 0x00\r\n") << 2 << 15;
    QTest::newRow("comma then line end") << QByteArray("a,\r\nb") << 2 << 3;
    // Counting "a\rb\rc": CRs at 1 and 3 end two fields, giving 4.
    QTest::newRow("lone CR ends a field") << QByteArray("a\rb\rc") << 2 << 4;
    QTest::newRow("LF") << QByteArray("a\nb\nc") << 1 << 2;
    // The second field "b" has no terminator, so it does not count as ended, and the answer is -1.
    QTest::newRow("no line end after the second field") << QByteArray("a\r\nb") << 2 << -1;
    QTest::newRow("one field") << QByteArray("abc") << 1 << -1;
    QTest::newRow("empty") << QByteArray() << 2 << -1;
    // Asking for zero fields gives offset 0 even on non-empty data.
    QTest::newRow("none wanted") << QByteArray("abc") << 0 << 0;
}

void TestTextChannel::endOfFields() {
    QFETCH(QByteArray, data);
    QFETCH(int, count);
    QFETCH(int, end);
    QCOMPARE(tilemint::endOfFields(data, count), qsizetype(end));
}

void TestTextChannel::readFirstFieldsStops() {
    const QString path = dir_.filePath(QStringLiteral("first.txt"));
    QByteArray text("/*C Sprite (Do Not Erase Line)*/\r\nunsigned char Csprite[]= {\r\n");
    const qsizetype end = text.size() - 1; // the LF is not needed
    text += QByteArray(100000, 'x');
    QVERIFY(writeFile(path, text));
    // The read stops after the second field's CR and does not read the 100000 trailing bytes.
    QCOMPARE(readFirstFields(path, 2).value(), text.left(end));
    // A limit below the end of the fields truncates to the limit without an error.
    QCOMPARE(readFirstFields(path, 2, 10).value(), text.left(10));
    // A file without line ends is read up to the limit, and no further.
    QCOMPARE(readFirstFields(path, 3, 5000).value(), text.left(5000));
    QVERIFY(!readFirstFields(dir_.filePath(QStringLiteral("none.txt")), 2).ok());
    // A folder, a missing file and an empty path all fail.
    QVERIFY(!readFirstFields(dir_.path(), 2).ok());
    QVERIFY(!readFirstFields(QString(), 2).ok());
}

void TestTextChannel::fileLengthOfFile() {
    const QString path = dir_.filePath(QStringLiteral("len.txt"));
    QVERIFY(writeFile(path, "abc\r\n"));
    // fileLength counts bytes, including the CR LF.
    QCOMPARE(*tilemint::fileLength(path), 5);
    QVERIFY(!tilemint::fileLength(dir_.filePath(QStringLiteral("none.txt"))).ok());
}

void TestTextChannel::writeTextFileReplaces() {
    const QString path = dir_.filePath(QStringLiteral("out.txt"));
    QVERIFY(writeFile(path, "old contents that are longer\r\n"));
    QString error;
    // On failure the error argument receives a message, which QVERIFY2 prints here.
    QVERIFY2(writeTextFile(path, "new\r\n", &error), qPrintable(error));
    QCOMPARE(readFile(path), QByteArray("new\r\n"));
}

void TestTextChannel::writeTextFileFailureKeepsOldFile_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("hasOldFile");
    QTest::addColumn<int>("sizeLimit"); // no file may grow past this many bytes; -1: none
    QTest::newRow("missing folder") << QStringLiteral("no/such/folder/out.spr") << false << -1;
    QTest::newRow("a folder") << QStringLiteral("folder") << false << -1;
    // The disk takes no byte, or the new text stops part way: the old file stays whole.
    QTest::newRow("old file, no byte fits") << QStringLiteral("out.txt") << true << 0;
    QTest::newRow("old file, the limit falls mid-file") << QStringLiteral("out.txt") << true << 2;
    // A name near the system's limit leaves no room for ".XXXXXX": the old file stays.
    QTest::newRow("old file of a long name, no byte fits")
        << QString(250, QLatin1Char('n')) << true << 0;
}

void TestTextChannel::writeTextFileFailureKeepsOldFile() {
    QFETCH(QString, target);
    QFETCH(bool, hasOldFile);
    QFETCH(int, sizeLimit);
    // Each row gets its own folder, so the before-and-after listings see only this row's files.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const QString path = dir.filePath(target);
    if (hasOldFile)
        QVERIFY(writeFile(path, "old\r\n"));
    // Snapshot of the folder's entries, used at the end to prove the failed write added none.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    QString error;
    {
        // The size limit lives only inside these braces, so it is lifted before the old file is
        // read back and the folder listed.
        std::optional<FileSizeLimit> limit;
        if (sizeLimit >= 0)
            QVERIFY(limit.emplace(rlim_t(sizeLimit)).ok());
        QVERIFY(!writeTextFile(path, "new\r\n", &error));
    }
    QVERIFY(!error.isEmpty());
    if (sizeLimit >= 0)
        QCOMPARE(error, path + QStringLiteral(": File too large"));
    if (hasOldFile)
        QCOMPARE(readFile(path), QByteArray("old\r\n"));
    // A failed write at the folder's own path must not remove or replace the folder.
    QVERIFY(QDir(dir.filePath(QStringLiteral("folder"))).exists());
    // No temporary file is left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

void TestTextChannel::joinPathUsesSeparator() {
    QCOMPARE(joinPath(QStringLiteral("/opt/tilemint"), QStringLiteral("colors.ini")),
             QStringLiteral("/opt/tilemint/colors.ini"));
    // A root folder must not give a doubled separator.
    QCOMPARE(joinPath(QStringLiteral("/"), QStringLiteral("colors.ini")),
             QStringLiteral("/colors.ini"));
}

// Runs the tests without creating a GUI application object.
QTEST_GUILESS_MAIN(TestTextChannel)
#include "tst_textchannel.moc"
