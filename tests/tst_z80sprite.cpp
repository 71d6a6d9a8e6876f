/*
 * Tests the Z80 sprite format end to end. It checks the row directive chosen for each width and
 * the writer's bytes against stored golden files, and that only cells inside the active area with
 * the solid style count as painted. It covers which texts the parser reads or refuses, a round
 * trip through every size from 1 x 1 to 20 x 20, the turn of a parsed sprite back into a colour
 * sprite, and format detection from a single line. The helpers build blank Z80 sprites on the full
 * cell grid and render parsed sprites as rows of "1" and "0" for plain comparison.
 */
#include "canvas/sprite.h"
#include "spritefiles/detectformat.h"
#include "spritefiles/z80sprite.h"
#include "support/testfiles.h"

#include <QtTest>

using namespace tilemint;
using namespace tilemint::testing;

namespace {
// A blank Z80 sprite of sw x sh cells.
Sprite blankSprite(int sw, int sh) {
    Sprite s = emptySprite();
    s.mode = OutputMode::Z80;
    // The mode is set before the resize, so the resize works on a Z80 sprite. The grid keeps cells
    // outside the sw x sh area, which outsideActiveAreaIgnored and paintSetsCells reach.
    return resizedSprite(s, sw, sh);
}

// Sets the cell of row 1..20, column 0..19.
void setCell(Sprite &s, int row, int column, int style, int color = kWhite) {
    // Rows are counted from 1 and columns from 0, so setCell(s, 1, 0, ...) changes at(0, 0).
    s.at(row - 1, column) = CellState{quint8(style), quint8(color)};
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

// This is the first line writeZ80 emits. The parse rows show that the reader skips this line
// without checking its text.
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
    // Each pair is the lowest and highest width for one directive: 1 to 8 take a byte, 9 to 16 a
    // word and 17 to 20 a double word.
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
    Sprite sprite = blankSprite(width, 2);
    // The colour changes with the column (c % 15), so a golden match shows that colour never
    // reaches the file.
    for (int c = 0; c < width; ++c) {
        if (c % 2 == 0)
            setCell(sprite, 1, c, kSolid, c % 15);
    }
    setCell(sprite, 2, 0, kSolid);
    setCell(sprite, 2, width - 1, kSolid);
    const QByteArray golden =
        readFile(QStringLiteral(TILEMINT_TEST_DATA "/z80/width%1.spr").arg(width));
    QCOMPARE(writeZ80(sprite), golden);
}

void TestZ80Sprite::outsideActiveAreaIgnored() {
    Sprite sprite = blankSprite(5, 2);
    // Column 5 is the first column past a width of 5, and row 3 is below a height of 2. So all
    // three calls leave the two written rows as five zeros each.
    setCell(sprite, 1, 5, kSolid); // right of the area
    setCell(sprite, 3, 0, kSolid); // below it
    setCell(sprite, 1, 0, 3);      // a hand-made style is not "painted"
    QCOMPARE(writeZ80(sprite), crlf({kHeader, " .db %00000", " .db %00000"}));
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
    // The first row sets the width at 4, so "11" is padded with zeros to "1100".
    QTest::newRow("short row gives blanks")
        << crlf({kHeader, " .db %1111", " .db %11"}) << QStringList{"1111", "1100"};
    // The width is 2, so "0111111" is cut to "01".
    QTest::newRow("long row is cut")
        << crlf({kHeader, " .db %10", " .db %0111111"}) << QStringList{"10", "01"};
    // After the percent sign the row reads " 1". The blank counts as an unpainted cell, so the row
    // gives "01".
    QTest::newRow("later rows not trimmed")
        << crlf({kHeader, " .db %11", " .db % 1"}) << QStringList{"11", "01"};
    // The first line is used up as the header, so the width of 3 comes from the second line.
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
    // The expected width is taken from the first expected row, because all rows in a case have the
    // same length.
    QCOMPARE(sprite->width, pattern.constFirst().size());
    QCOMPARE(patternOf(*sprite), pattern);
}

void TestZ80Sprite::parseRefuses_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("header only") << crlf({kHeader});
    QTest::newRow("no digits in the first row") << crlf({kHeader, " .db %"});
    QTest::newRow("blank first row") << crlf({kHeader, "   "});
    // Twenty-one digits are one more than the widest allowed sprite, which is 20 cells.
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
    // With a width of 3 only "101" is sprite data. The final 1 in "00001" falls in the padding,
    // which must be zero.
    QTest::newRow("padding bit set") << crlf({kHeader, "; width 3", " .db %10100001"});
    QTest::newRow("padding bit set in a later byte")
        << crlf({kHeader, "; width 9", " .db %10101010, %10000001"});
}

void TestZ80Sprite::parseRefuses() {
    QFETCH(QByteArray, data);
    const Result<Z80Sprite> sprite = parseZ80(data);
    QVERIFY(!sprite.ok());
    // A refusal must also carry a message, not only a failed status.
    QVERIFY(!sprite.error().isEmpty());
}

void TestZ80Sprite::roundTrip() {
    // Every size, a pattern that differs from row to row and column to column.
    for (int sw = 1; sw <= 20; ++sw) {
        for (int sh = 1; sh <= 20; ++sh) {
            Sprite sprite = blankSprite(sw, sh);
            for (int r = 1; r <= sh; ++r)
                for (int c = 0; c < sw; ++c)
                    if ((r * 7 + c * 3) % 5 < 2)
                        setCell(sprite, r, c, kSolid);
            const Result<Z80Sprite> back = parseZ80(writeZ80(sprite));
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
    // A colour sprite with painted cells everywhere becomes the file's sprite.
    Sprite base = emptySprite();
    base.background = kLightBlue;
    base.drawColor = 4;
    for (CellState &c : base.cells)
        c = CellState{quint8(kSolid), quint8(12)};
    // Only (0, 0) and (1, 1) are painted in this 2 x 2 sprite.
    const Result<Z80Sprite> z80 = parseZ80(crlf({kHeader, " .db %10", " .db %01"}));
    QVERIFY(z80.ok());
    const Sprite sprite = spriteOfZ80(*z80, base);
    QCOMPARE(sprite.width, 2);
    QCOMPARE(sprite.height, 2);
    QCOMPARE(sprite.mode, OutputMode::Z80);
    // Whatever the base held, the result draws in black on white. Painted cells become solid
    // black, and every other cell becomes a white diagonal cross.
    QCOMPARE(sprite.drawColor, int(kBlack));
    QCOMPARE(sprite.background, int(kWhite));
    QCOMPARE(sprite.at(0, 0), (CellState{quint8(kSolid), quint8(kBlack)}));
    QCOMPARE(sprite.at(0, 1), (CellState{quint8(kDiagonalCross), quint8(kWhite)}));
    QCOMPARE(sprite.at(1, 1), (CellState{quint8(kSolid), quint8(kBlack)}));
    // Outside the sprite every cell is blank in light grey.
    QCOMPARE(sprite.at(0, 2), (CellState{quint8(kDiagonalCross), quint8(kWhite)}));
    // The far corner (19, 19) lies well outside the 2 x 2 area, yet it still exists in the grid.
    QCOMPARE(sprite.at(19, 19), (CellState{quint8(kDiagonalCross), quint8(kWhite)}));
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
    // The match is case sensitive, so ".DB" is not read as Z80. Anything that matches neither C
    // nor Z80 falls back to x86, as the plain text row shows.
    QTest::newRow("case matters") << QByteArray(" .DB %1") << int(OutputMode::X86);
    // When a line has both marks, "[]" decides for C over ".d".
    QTest::newRow("[] wins over .d") << QByteArray(" .db [] ") << int(OutputMode::C);
}

void TestZ80Sprite::detect() {
    QFETCH(QByteArray, second);
    QFETCH(int, mode);
    QCOMPARE(int(detectFormat(second)), mode);
}

QTEST_GUILESS_MAIN(TestZ80Sprite)
#include "tst_z80sprite.moc"
