// Hostile files: huge, endless, binary or oddly encoded files, made at test time. Each is
// refused or read (where the format allows) quickly and without reading more of it than
// needed, by the readers and through the real Open command.
#include "shell/mainwindow.h"
#include "spritefiles/colorsprite.h"
#include "spritefiles/detectformat.h"
#include "spritefiles/textchannel.h"
#include "spritefiles/z80sprite.h"
#include "support/fakeplatform.h"
#include "support/formstate.h"
#include "support/formtest.h"
#include "support/testfiles.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace tilemint;
using namespace tilemint::testing;

namespace {

constexpr qint64 kMB = 1024 * 1024;
const QByteArray kMark("\xEF\xBB\xBF");
const QByteArray kHeader(kZ80Header);

// A file of the given size whose first bytes are head; the rest is a hole of NUL bytes
// that costs no disk space.
bool writeSparse(const QString &path, const QByteArray &head, qint64 size) {
    // The Truncate flag drops whatever an earlier file at the path held. The && chain stops at the
    // first failing step, so a failed open or a short write is never followed by resize. resize
    // then grows the file from head's length up to size.
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(head) == head.size() &&
           f.resize(size);
}

QByteArray repeated(const QByteArray &line, int times) {
    QByteArray out;
    // Reserving once avoids regrowing the buffer as it fills; for 1,000,000 copies of "1\n" that
    // is 2,000,000 bytes. If times is 0 the result is empty.
    out.reserve(line.size() * times);
    for (int i = 0; i < times; ++i)
        out += line;
    return out;
}

// The peak memory of the process since the last reset, in kB; -1 where the system
// cannot tell.
qint64 peakKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // Each line looks like "VmHWM:   12345 kB". mid(6) drops the key, trimmed leaves "12345 kB",
    // and the first space-separated word gives 12345. A word that is not a number makes toLongLong
    // return 0.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    // -1 here means no line had the key.
    return -1;
}

// The same parse as peakKb, but of VmRSS, the resident size right now; hostile reads it as the
// baseline just before the readers run.
qint64 currentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Writing "5" to clear_refs sets VmHWM back to the current resident size. It returns false where
// the file cannot be opened or written, and hostile then skips the memory bound.
bool resetPeak() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// The fill styles of the active area, rows separated by "/": "0" painted, "7" blank.
QString styles(const MainWindow &f) {
    QStringList rows;
    // Rows are read from 1 through spriteHeight and columns from 0. For a 2 x 3 sprite this gives
    // two strings of three digits, e.g. "070/007".
    for (int r = 1; r <= f.spriteHeight(); ++r) {
        QString row;
        for (int c = 0; c < f.spriteWidth(); ++c)
            row += QString::number(shownCell(f, r, c).fillStyle);
        rows << row;
    }
    return rows.join(u'/');
}

} // namespace

// Each row of hostile_data runs between init and cleanup, so every hostile file meets a fresh
// folder and a fresh form.
class TestHostileFiles : public FormTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void hostile_data();
    void hostile();
};

void TestHostileFiles::init() {
    // The order is folder first, then the palette files in it, then the form.
    startFolder();
    writePalettes(defaultPalette());
    makeForm();
}

void TestHostileFiles::cleanup() {
    finish();
}

// There is one kind per data row. The table stores it as an int, and hostile casts it back to pick
// how the file is written.
enum Kind {
    HugeNoBreaks,
    HugeZ80,
    HugeStyleFile,
    MillionZ80Rows,
    MillionStyleRows,
    MillionEmptyLines,
    NulBytes,
    NulInZ80Rows,
    Z80WithMark,
    CWithMarks,
    Z80CrOnly,
    X86CrOnly,
    Z80TenThousandDigits,
};

void TestHostileFiles::hostile_data() {
    QTest::addColumn<int>("kind");
    // The readers on the file itself.
    QTest::addColumn<bool>("readable"); // readTextFile takes it in
    QTest::addColumn<int>("lines");     // countLines (fields, not lines), -1 for a failure
    QTest::addColumn<int>("format");    // the sprite mode of its kind; -1 for none
    // Open: the message (then the path and why; empty for none) and, when the file is
    // read, the sprite's size and fill styles.
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("styles");
    // -1 matches what hostile gets when spriteModeOf finds no mode. The two prefixes start the
    // refusal text, which hostile expects as prefix, path, a blank line, then a non-empty reason.
    const int none = -1;
    const int c = int(OutputMode::C);
    const int x = int(OutputMode::X86);
    const int z = int(OutputMode::Z80);
    const QString z80Refused = QStringLiteral("Error Accessing ");
    const QString colourRefused = QStringLiteral("Could Not Open ");
    QTest::newRow("100 MB without line breaks")
        << int(HugeNoBreaks) << false << -1 << none << colourRefused << ""
        << "";
    QTest::newRow("100 MB Z80 file") << int(HugeZ80) << false << -1 << z << z80Refused << ""
                                     << "";
    // The main file here is two short lines, so readTextFile takes it and the count is 2. Open
    // still refuses, with the colour prefix.
    QTest::newRow("100 MB style side file")
        << int(HugeStyleFile) << true << 2 << x << colourRefused << ""
        << "";
    // This file is readable, yet the count fails, and Open refuses it as Z80.
    QTest::newRow("a million Z80 rows")
        << int(MillionZ80Rows) << true << -1 << z << z80Refused << ""
        << "";
    QTest::newRow("a million style rows")
        << int(MillionStyleRows) << true << 2 << x << colourRefused << ""
        << "";
    QTest::newRow("a million empty lines")
        << int(MillionEmptyLines) << true << -1 << none << colourRefused << ""
        << "";
    QTest::newRow("1 MB of NUL bytes") << int(NulBytes) << true << 1 << none << colourRefused << ""
                                       << "";
    // The second row, %0110, gives "7007": each "1" is painted (0) and each "0" is blank (7). The
    // size reads height x width: 2 rows of 4.
    QTest::newRow("NUL bytes in Z80 rows") << int(NulInZ80Rows) << true << 3 << z << ""
                                           << "2 x 4"
                                           << "0770/7007";
    QTest::newRow("Z80 with a byte-order mark") << int(Z80WithMark) << true << 3 << z << ""
                                                << "2 x 3"
                                                << "070/707";
    QTest::newRow("C with byte-order marks in all three files")
        << int(CWithMarks) << true << 9 << c << ""
        << "2 x 3"
        << "070/007";
    QTest::newRow("Z80 with CR-only line ends") << int(Z80CrOnly) << true << 3 << z << ""
                                                << "2 x 3"
                                                << "070/707";
    QTest::newRow("x86 with CR-only line ends in all three files")
        << int(X86CrOnly) << true << 7 << x << ""
        << "2 x 3"
        << "070/007";
    QTest::newRow("Z80 row of 10,000 digits")
        << int(Z80TenThousandDigits) << true << 2 << z << z80Refused << ""
        << "";
}

void TestHostileFiles::hostile() {
    QFETCH(int, kind);
    QFETCH(bool, readable);
    QFETCH(int, lines);
    QFETCH(int, format);
    QFETCH(QString, message);
    QFETCH(QString, size);
    QFETCH(QString, styles);

    const QString path = dir_->filePath(QStringLiteral("hostile.spr"));
    // This is three CRLF lines: the header and two db rows. The side files below are two rows of
    // three, matching the expected 2 x 3 size.
    const QByteArray x86Main =
        crlf({";x86 Sprite (Do Not Erase Line)", " db 0x0F, 0x0F, 0x00", " db 0x27, 0x0F, 0x0F"});
    const QByteArray ballStyle("070\r\n007\r\n");
    const QByteArray ballColors("970\r\n497\r\n");
    switch (Kind(kind)) {
    case HugeNoBreaks:
        // The file is one byte followed by a 100 MB hole, with no line break anywhere.
        QVERIFY(writeSparse(path, "x", 100 * kMB));
        break;
    case HugeZ80:
        QVERIFY(writeSparse(path, kHeader + "\r\n .db %101\r\n", 100 * kMB));
        break;
    case HugeStyleFile:
        QVERIFY(writeFile(path, crlf({";x86 Sprite (Do Not Erase Line)", " db 0x0F"})));
        // The huge file is the style side file, path + "x", next to a tiny main file.
        QVERIFY(writeSparse(path + "x", "0", 100 * kMB));
        QVERIFY(writeFile(path + "y", "0\r\n"));
        break;
    case MillionZ80Rows:
        // After the header and the first .db row, the million "1" rows end in LF only.
        QVERIFY(writeFile(path, kHeader + "\n .db %1\n" + repeated("1\n", 1000000)));
        break;
    case MillionStyleRows:
        QVERIFY(writeFile(path, crlf({";x86 Sprite (Do Not Erase Line)", " db 0x0F"})));
        QVERIFY(writeFile(path + "x", repeated("0\n", 1000000)));
        QVERIFY(writeFile(path + "y", repeated("0\n", 1000000)));
        break;
    case MillionEmptyLines:
        QVERIFY(writeFile(path, repeated("\n", 1000000)));
        break;
    case NulBytes:
        QVERIFY(writeSparse(path, QByteArray(), kMB));
        break;
    case NulInZ80Rows:
        // Row 1: "1", NUL, NUL, "1"; NUL is no "1", so those cells are blank.
        QVERIFY(
            writeFile(path, kHeader + "\r\n .db %1" + QByteArray(2, '\0') + "1\r\n .db %0110\r\n"));
        break;
    case Z80WithMark:
        QVERIFY(writeFile(
            path, kMark + crlf({QString::fromLatin1(kZ80Header), " .db %101", " .db %010"})));
        break;
    case CWithMarks:
        QVERIFY(writeFile(
            path, kMark + crlf({"/*C Sprite (Do Not Erase Line)*/", "unsigned char Csprite[]= {",
                                "0x0F, 0x0F, 0x00, ", "0x27, 0x0F, 0x0F}"})));
        QVERIFY(writeFile(path + "c", kMark + ballStyle));
        QVERIFY(writeFile(path + "d", kMark + ballColors));
        break;
    case Z80CrOnly:
        QVERIFY(writeFile(path, kHeader + "\r .db %101\r .db %010\r"));
        break;
    case X86CrOnly:
        // QByteArray::replace works in place, so each const array is copied before its CRLFs
        // become CR.
        QVERIFY(writeFile(path, QByteArray(x86Main).replace("\r\n", "\r")));
        QVERIFY(writeFile(path + "x", QByteArray(ballStyle).replace("\r\n", "\r")));
        QVERIFY(writeFile(path + "y", QByteArray(ballColors).replace("\r\n", "\r")));
        break;
    case Z80TenThousandDigits:
        QVERIFY(writeFile(path, kHeader + "\r\n .dd %" + QByteArray(10000, '1') + "\r\n"));
        break;
    }

    // The peak is reset only after the files are written, so building a million-row file in memory
    // does not count against the readers or Open.
    const bool measuresMemory = resetPeak();
    const qint64 before = currentKb();
    // The timer covers the readers and Open together.
    QElapsedTimer timer;
    timer.start();

    // The readers.
    const Result<QByteArray> text = readTextFile(path);
    QCOMPARE(text.ok(), readable);
    FieldCounter counter;
    const Result<qint16> counted = counter.countLines(path);
    QCOMPARE(counted.ok() ? int(*counted) : -1, lines);
    // readInputHead must succeed even for files that are refused, and it must return at most
    // kMaxTextFileBytes.
    const Result<QByteArray> first = readInputHead(path);
    QVERIFY(first.ok());
    QVERIFY(first->size() <= kMaxTextFileBytes);
    const std::optional<OutputMode> found = spriteModeOf(detectInputKind(*first));
    QCOMPARE(found ? int(*found) : -1, format);
    // parseZ80 is tried only on Z80 text that readTextFile took in. It must succeed exactly when
    // Open shows no message; the million-row file, for example, is readable yet fails to parse.
    if (text && found == OutputMode::Z80)
        QCOMPARE(parseZ80(*text).ok(), message.isEmpty());

    // Open.
    MainWindow &f = *form_;
    // Something is drawn first, so a refused Open that cleared the sprite would show up as a
    // difference from unchanged.
    drawSomething(f);
    const QString unchanged = describe(f);
    // The queued path answers the open dialog that openInEditor asks.
    platform_->openPaths.enqueue(path);
    f.openInEditor();
    const qint64 elapsed = timer.elapsed();

    if (message.isEmpty()) {
        QCOMPARE(platform_->messageTexts(), QStringList());
    } else {
        // The file, then why it was not opened.
        QCOMPARE(platform_->messageTexts().size(), 1);
        const QString text = platform_->messageTexts().constFirst();
        // The prefix is message + path + "\n\n", which is message.size() + path.size() + 2
        // characters. Being longer than that proves a reason follows.
        QVERIFY2(text.startsWith(message + path + "\n\n") &&
                     text.size() > message.size() + path.size() + 2,
                 qPrintable(text));
    }
    if (size.isEmpty()) {
        // A refused file must leave the window exactly as drawn.
        QCOMPARE(describe(f), unchanged);
    } else {
        QCOMPARE(f.sizeLabel->text(), size);
        QCOMPARE(::styles(f), styles);
        QCOMPARE(f.outputMode(), OutputMode(format));
    }

    // Quickly, and without holding the file in memory.
    QVERIFY2(elapsed < 5000, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
    if (measuresMemory && before >= 0) {
        // The bound is 48 * 1024 kB, far below the 100 MB files, so holding one whole would fail
        // this check. The before >= 0 guard skips it where VmRSS cannot be read.
        const qint64 grown = peakKb() - before;
        qInfo("%s: %lld ms, peak memory %lld kB above the start", QTest::currentDataTag(), elapsed,
              grown);
        QVERIFY2(grown < 48 * 1024, qPrintable(QStringLiteral("%1 kB").arg(grown)));
    }
}

QTEST_MAIN(TestHostileFiles)
#include "tst_hostilefiles.moc"
