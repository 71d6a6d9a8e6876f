// Reduction to black and Invert in both kinds of mode, on the sprite value.
#include "canvas/sprite.h"

#include <QtTest>

using namespace tilemint;

namespace {
// kGrey is the same colour index as kWhite; the tests use it for the blank cells' background.
constexpr int kGrey = kWhite;

Sprite startSprite(int width = 8, int height = 8, OutputMode mode = OutputMode::X86) {
    // The mode is set before resizing, so resizedSprite sees the requested mode; the defaults give
    // an 8 x 8 X86 sprite.
    Sprite s = emptySprite();
    s.mode = mode;
    return resizedSprite(s, width, height);
}

// Cell index of row 1..20 (top to bottom) and column 0..19.
int cellOf(int row, int column) {
    // Rows here count from 1, but Sprite::indexOf takes a zero-based row: cellOf(1, 0) is
    // indexOf(0, 0).
    return Sprite::indexOf(row - 1, column);
}

// paint sets both style and colour and makes a solid cell, while setColor changes only the colour,
// so a blank cell keeps its hatch style.
void paint(Sprite &s, int i, int color) {
    s.cells[size_t(i)] = CellState{quint8(kSolid), quint8(color)};
}
void setColor(Sprite &s, int i, int color) {
    s.cells[size_t(i)].color = quint8(color);
}
CellState cell(const Sprite &s, int i) {
    return s.cells[size_t(i)];
}
} // namespace

class TestModes : public QObject {
    Q_OBJECT
private slots:
    // Only painted cells change: colour 12 turns black, black stays black, and the blank cell
    // keeps colour 3 and its diagonal-cross style.
    void reduceToBlackTouchesPaintedCellsOnly() {
        Sprite s = startSprite();
        paint(s, 0, 12);
        paint(s, 1, kBlack);
        setColor(s, 2, 3); // blank in cyan
        s = reducedToBlack(s);
        QCOMPARE(int(cell(s, 0).color), int(kBlack));
        QCOMPARE(int(cell(s, 1).color), int(kBlack));
        QCOMPARE(int(cell(s, 2).color), 3);
        QCOMPARE(int(cell(s, 2).style), int(kDiagonalCross));
    }

    void invertMonochrome() {
        // In the 3 x 2 monochrome sprite the painted cell turns blank and grey, and blank cells
        // inside the area turn solid black. Column 3 lies outside the width of 3 and stays blank.
        Sprite s = startSprite(3, 2, OutputMode::Z80);
        paint(s, cellOf(1, 0), kBlack);
        s = invertedSprite(s);
        QCOMPARE(int(cell(s, cellOf(1, 0)).style), int(kDiagonalCross));
        QCOMPARE(int(cell(s, cellOf(1, 0)).color), kGrey);
        QCOMPARE(int(cell(s, cellOf(1, 1)).style), int(kSolid));
        QCOMPARE(int(cell(s, cellOf(1, 1)).color), int(kBlack));
        QCOMPARE(int(cell(s, cellOf(2, 2)).style), int(kSolid));
        QCOMPARE(int(cell(s, cellOf(1, 3)).style), int(kDiagonalCross)); // outside
    }

    void invertTwiceRestores_data() {
        QTest::addColumn<bool>("monochrome");
        QTest::newRow("Z80") << true;
        QTest::newRow("colour") << false;
    }
    void invertTwiceRestores() {
        QFETCH(bool, monochrome);
        // Row 1 gets 15 painted cells, and row 2 gets blank cells whose hatch colours run 0..14;
        // in monochrome mode, cell (2, 0) starts grey.
        Sprite s = startSprite(15, 4, monochrome ? OutputMode::Z80 : OutputMode::X86);
        for (int c = 0; c < 15; ++c)
            paint(s, cellOf(1, c), monochrome ? int(kBlack) : c);
        for (int c = 0; c < 15; ++c)
            setColor(s, cellOf(2, c), c); // blank, any hatch colour
        if (monochrome)
            setColor(s, cellOf(2, 0), kGrey);
        const Sprite before = s;
        s = invertedSprite(s);
        QVERIFY(s != before);
        s = invertedSprite(s);
        // Two inversions in monochrome mode leave every blank cell grey, so their hatch colours
        // are set back before the whole sprite is compared.
        if (monochrome) {
            // Blank cells come back in the background colour.
            for (int c = 0; c < 15; ++c) {
                QCOMPARE(int(cell(s, cellOf(2, c)).color), kGrey);
                setColor(s, cellOf(2, c), c);
            }
            setColor(s, cellOf(2, 0), kGrey);
        }
        QCOMPARE(s, before);
    }

    void invertColourUsesPartners() {
        Sprite s = startSprite();
        paint(s, 0, 1);
        paint(s, 1, 8);
        s = invertedSprite(s);
        // Colour 1 swaps with 12, and 8 maps to itself. The blank cell inside the area goes from
        // grey to black, while row 9 lies outside the 8-high area.
        QCOMPARE(int(cell(s, 0).color), 12); // Blue <-> Light Red
        QCOMPARE(int(cell(s, 1).color), 8);  // Gray is its own partner
        // The hatch of blank cells is inverted too: light grey becomes black.
        QCOMPARE(int(cell(s, 2).color), int(kBlack));
        QCOMPARE(int(cell(s, 2).style), int(kDiagonalCross));
        QCOMPARE(int(cell(s, cellOf(9, 0)).color), kGrey); // outside the area
    }

    void invertKeepsBrightWhite() {
        Sprite s = startSprite();
        paint(s, 0, kBrightWhite);
        s = invertedSprite(s);
        QCOMPARE(int(cell(s, 0).color), int(kBrightWhite));
    }

    void partnersArePairs() {
        // invertPartner undoes itself on 0..14, and 15 has no partner, which it reports as -1.
        for (int i = 0; i < 15; ++i)
            QCOMPARE(invertPartner(invertPartner(i)), i);
        QCOMPARE(invertPartner(15), -1);
    }
};

QTEST_GUILESS_MAIN(TestModes)
#include "tst_modes.moc"
