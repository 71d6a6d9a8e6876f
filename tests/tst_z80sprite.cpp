#include "shell/gridsprite.h"
#include "spritefiles/detectformat.h"
#include "spritefiles/z80sprite.h"
#include "support/testfiles.h"

#include <QtTest>

using namespace tilemint;
using namespace tilemint::testing;

namespace {
// The active area of a grid as a Z80 sprite.
Sprite asSprite(const Grid &grid, int sw, int sh) {
    return spriteFromGrid(grid, sw, sh, OutputMode::Z80, standardColor(kWhite)).value();
}

// The painted cells of a sprite as text rows of "1" and "0".
QStringList patternOf(const Z80Sprite &s) {
    QStringList rows;
    for (int r = 0; r < s.height; ++r) {
        QString row;
        for (int c = 0; c < s.width; ++c)
            row += s.isPainted(r, c) ? QLatin1Char('1') : QLatin1Char('0');
        rows << row;
    }
    return rows;
}

const QString kHeader = QStringLiteral(";z80 Sprite (Do Not Erase Line)");
} // namespace

class TestZ80Sprite : public QObject {
    Q_OBJECT
private slots:
    void rowPrefix_data();
    void rowPrefix();
    void goldenRows_data();
    void goldenRows();
    void outsideActiveAreaIgnored();
    void parse_data();
    void parse();
    void parseRefuses_data();
    void parseRefuses();
    void roundTrip();
    void paintSetsCells();
    void detect_data();
    void detect();
};

void TestZ80Sprite::rowPrefix_data() {
    QTest::addColumn<int>("sw");
    QTest::addColumn<QString>("prefix");
    for (int w : {1, 8})
        QTest::addRow("%d", w) << w << QStringLiteral(" .db %");
    for (int w : {9, 16})
        QTest::addRow("%d", w) << w << QStringLiteral(" .dw %");
    for (int w : {17, 20})
        QTest::addRow("%d", w) << w << QStringLiteral(" .dd %");
}

void TestZ80Sprite::rowPrefix() {
    QFETCH(int, sw);
    QFETCH(QString, prefix);
    QCOMPARE(z80RowPrefix(sw), prefix);
}

void TestZ80Sprite::goldenRows_data() {
    QTest::addColumn<int>("width");
    for (int w : {1, 8, 9, 16, 17, 20})
        QTest::addRow("width %d", w) << w;
}

void TestZ80Sprite::goldenRows() {
    QFETCH(int, width);
    // Row 1 paints the even columns, row 2 the first and the last column; the painted
    // colour does not matter, only the fill style.
    Grid grid;
    ClearGrid(grid, standardColor(kWhite));
    for (int c = 0; c < width; ++c) {
        if (c % 2 == 0) {
            grid.setFillStyle(Grid::index(1, c), kSolid);
            grid.setFillColor(Grid::index(1, c), standardColor(c % 15));
        }
    }
    grid.setFillStyle(Grid::index(2, 0), kSolid);
    grid.setFillStyle(Grid::index(2, width - 1), kSolid);
    const QByteArray golden =
        readFile(QStringLiteral(TILEMINT_TEST_DATA "/z80/width%1.spr").arg(width));
    QCOMPARE(writeZ80(asSprite(grid, width, 2)), golden);
}

void TestZ80Sprite::outsideActiveAreaIgnored() {
    Grid grid;
    ClearGrid(grid, standardColor(kWhite));
    grid.setFillStyle(Grid::index(1, 5), kSolid); // right of the area
    grid.setFillStyle(Grid::index(3, 0), kSolid); // below it
    grid.setFillStyle(Grid::index(1, 0), 3);      // a hand-made style is not "painted"
    QCOMPARE(writeZ80(asSprite(grid, 5, 2)), crlf({kHeader, " .db %00000", " .db %00000"}));
}

void TestZ80Sprite::parse_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QStringList>("pattern");
    QTest::newRow("as written") << crlf({kHeader, " .db %10110", " .db %01001"})
                                << QStringList{"10110", "01001"};
    QTest::newRow("lf line ends") << QByteArray(";z80\n .db %101\n .db %010\n")
                                  << QStringList{"101", "010"};
    QTest::newRow("no final line end")
        << QByteArray(";z80\r\n .db %1\r\n .db %0") << QStringList{"1", "0"};
    QTest::newRow("header not tested")
        << crlf({"anything at all", " .dw %111100001"}) << QStringList{"111100001"};
    QTest::newRow("directive ignored, width from the digits")
        << crlf({kHeader, " .dd %11"}) << QStringList{"11"};
    QTest::newRow("first row trimmed") << crlf({kHeader, "   .db %1010   "}) << QStringList{"1010"};
    QTest::newRow("no percent: the whole row")
        << crlf({kHeader, "1001", "0110"}) << QStringList{"1001", "0110"};
    QTest::newRow("short row gives blanks")
        << crlf({kHeader, " .db %1111", " .db %11"}) << QStringList{"1111", "1100"};
    QTest::newRow("long row is cut")
        << crlf({kHeader, " .db %10", " .db %0111111"}) << QStringList{"10", "01"};
    QTest::newRow("later rows not trimmed")
        << crlf({kHeader, " .db %11", " .db % 1"}) << QStringList{"11", "01"};
    QTest::newRow("missing header: first row taken for it")
        << crlf({" .db %1111", " .db %101", " .db %010"}) << QStringList{"101", "010"};
    QTest::newRow("20 x 20") << crlf(QStringList{kHeader} +
                                     QStringList(20, " .dd %10000000000000000001"))
                             << QStringList(20, "10000000000000000001");
}

void TestZ80Sprite::parse() {
    QFETCH(QByteArray, data);
    QFETCH(QStringList, pattern);
    const Result<Z80Sprite> sprite = parseZ80(data);
    QVERIFY2(sprite.ok(), qPrintable(sprite.error()));
    QCOMPARE(sprite->height, pattern.size());
    QCOMPARE(sprite->width, pattern.constFirst().size());
    QCOMPARE(patternOf(*sprite), pattern);
}

void TestZ80Sprite::parseRefuses_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("header only") << crlf({kHeader});
    QTest::newRow("no digits in the first row") << crlf({kHeader, " .db %"});
    QTest::newRow("blank first row") << crlf({kHeader, "   "});
    QTest::newRow("21 digits") << crlf({kHeader, " .dd %" + QString(21, '1')});
    QTest::newRow("21 rows") << crlf(QStringList{kHeader} + QStringList(21, " .db %1"));
    QTest::newRow("comma rows make 21")
        << crlf(QStringList{kHeader, " .db %1,1"} + QStringList(19, " .db %1"));
    // What only a file with a "; width N" line holds, without that line: read, it would
    // be another sprite (two bytes a row make two rows of 8).
    QTest::newRow("two bytes in a row") << crlf({kHeader, " .db %11,11", " .db %00"});
    QTest::newRow("a later row of two bytes")
        << crlf({kHeader, " .db %11", " .db %10000000, %10000000"});
    QTest::newRow("defb rows") << crlf({kHeader, " defb %10100000"});
    QTest::newRow("db rows") << crlf({kHeader, " db %101"});
    QTest::newRow("label first") << crlf({kHeader, "ship:", " .db %101"});
    // With the width line: every row holds N digits, and the padding past them is 0.
    QTest::newRow("short row") << crlf({kHeader, "; width 9", " .db %10101010"});
    QTest::newRow("padding bit set") << crlf({kHeader, "; width 3", " .db %10100001"});
    QTest::newRow("padding bit set in a later byte")
        << crlf({kHeader, "; width 9", " .db %10101010, %10000001"});
}

void TestZ80Sprite::parseRefuses() {
    QFETCH(QByteArray, data);
    const Result<Z80Sprite> sprite = parseZ80(data);
    QVERIFY(!sprite.ok());
    QVERIFY(!sprite.error().isEmpty());
}

void TestZ80Sprite::roundTrip() {
    // Every size, a pattern that differs from row to row and column to column.
    for (int sw = 1; sw <= 20; ++sw) {
        for (int sh = 1; sh <= 20; ++sh) {
            Grid grid;
            ClearGrid(grid, standardColor(kWhite));
            for (int r = 1; r <= sh; ++r)
                for (int c = 0; c < sw; ++c)
                    if ((r * 7 + c * 3) % 5 < 2)
                        grid.setFillStyle(Grid::index(r, c), kSolid);
            const Result<Z80Sprite> back = parseZ80(writeZ80(asSprite(grid, sw, sh)));
            QVERIFY2(back.ok(), qPrintable(back.error()));
            QCOMPARE(back->width, sw);
            QCOMPARE(back->height, sh);
            for (int r = 1; r <= sh; ++r)
                for (int c = 0; c < sw; ++c)
                    QCOMPARE(back->isPainted(r - 1, c), (r * 7 + c * 3) % 5 < 2);
        }
    }
}

void TestZ80Sprite::paintSetsCells() {
    Grid grid;
    ClearGrid(grid, standardColor(kLightBlue));
    const Result<Z80Sprite> sprite = parseZ80(crlf({kHeader, " .db %10", " .db %01"}));
    QVERIFY(sprite.ok());
    paintZ80(grid, *sprite);
    QCOMPARE(grid[Grid::index(1, 0)].fillStyle, int(kSolid));
    QCOMPARE(grid[Grid::index(1, 0)].fillColor, standardColor(kBlack));
    QCOMPARE(grid[Grid::index(1, 1)].fillStyle, int(kDiagonalCross));
    QCOMPARE(grid[Grid::index(1, 1)].fillColor, standardColor(kWhite));
    QCOMPARE(grid[Grid::index(2, 1)].fillStyle, int(kSolid));
    // Outside the sprite nothing is touched.
    QCOMPARE(grid[Grid::index(1, 2)].fillColor, standardColor(kLightBlue));
}

void TestZ80Sprite::detect_data() {
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<int>("mode");
    QTest::newRow("C declaration")
        << QByteArray("unsigned char Csprite[]= {") << int(OutputMode::C);
    QTest::newRow("z80 db") << QByteArray(" .db %1010") << int(OutputMode::Z80);
    QTest::newRow("z80 dw") << QByteArray(" .dw %101010101") << int(OutputMode::Z80);
    QTest::newRow("z80 dd") << QByteArray(" .dd %10101010101010101") << int(OutputMode::Z80);
    QTest::newRow("x86 first field") << QByteArray(" db 0x0F") << int(OutputMode::X86);
    QTest::newRow("x86 dq") << QByteArray(" dq 0x123456789") << int(OutputMode::X86);
    QTest::newRow("plain text") << QByteArray("Dear diary") << int(OutputMode::X86);
    QTest::newRow("case matters") << QByteArray(" .DB %1") << int(OutputMode::X86);
    QTest::newRow("[] wins over .d") << QByteArray(" .db [] ") << int(OutputMode::C);
}

void TestZ80Sprite::detect() {
    QFETCH(QByteArray, second);
    QFETCH(int, mode);
    QCOMPARE(int(detectFormat(second)), mode);
}

QTEST_GUILESS_MAIN(TestZ80Sprite)
#include "tst_z80sprite.moc"
