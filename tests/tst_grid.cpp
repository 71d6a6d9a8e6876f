// The cells as the grid frame shows them: where each cell lies, the active area and its
// borders after a size change, clearing, the cells a change reports, the size text.
#include "canvas/sprite.h"
#include "document/spritedocument.h"
#include "shell/spriteframe.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tilemint;

namespace {
constexpr int kGrey = kWhite;
constexpr int kRed = 12;

// Cell index of row 1..20 (top to bottom) and column 0..19.
int cellOf(int row, int column) {
    return Sprite::indexOf(row - 1, column);
}

void paint(Sprite &s, int row, int col, int color) {
    s.cells[size_t(cellOf(row, col))] = CellState{quint8(kSolid), quint8(color)};
}
CellState cell(const Sprite &s, int row, int col) {
    return s.cells[size_t(cellOf(row, col))];
}
Sprite fullSize() {
    return resizedSprite(emptySprite(), 20, 20);
}
} // namespace

class TestGrid : public QObject {
    Q_OBJECT
private slots:
    // The frame lays the cells out one row below the template cell at (8, 8); a new
    // sprite's cells are all blank in the background colour.
    void layoutPlacesCellsOneRowBelowTemplate() {
        const GridGeometry g;
        QCOMPARE(g.cellRect(cellOf(1, 0)).topLeft(), QPoint(8, 25));
        QCOMPARE(g.cellRect(cellOf(20, 19)).topLeft(), QPoint(8 + 19 * 17, 8 + 20 * 17));
        QCOMPARE(g.cellRect(0).size(), QSize(18, 18));
        const Sprite s = emptySprite();
        for (int i = 0; i < Sprite::kCells; ++i) {
            QCOMPARE(int(s.cells[size_t(i)].style), int(kDiagonalCross));
            QCOMPARE(int(s.cells[size_t(i)].color), kGrey);
        }
        const Sprite full = fullSize();
        for (int i = 0; i < Sprite::kCells; ++i)
            QCOMPARE(cellBorder(full, i), kActiveBorder);
    }

    void markActiveAreaResetsOutside() {
        Sprite s = resizedSprite(emptySprite(), 8, 8);
        paint(s, 1, 4, kRed);
        paint(s, 2, 7, kRed);
        s = resizedSprite(s, 5, 8);
        paint(s, 9, 0, kRed); // outside, as no edit could leave it
        s = resizedSprite(s, 5, 8);
        QCOMPARE(int(cell(s, 1, 4).style), int(kSolid)); // inside: kept
        QCOMPARE(int(cell(s, 2, 7).style), int(kDiagonalCross));
        QCOMPARE(cellBorder(s, cellOf(2, 7)), kInactiveBorder);
        QCOMPARE(int(cell(s, 9, 0).style), int(kDiagonalCross));
        QCOMPARE(int(cell(s, 9, 0).color), kGrey);
        QCOMPARE(cellBorder(s, cellOf(8, 4)), kActiveBorder);
        QCOMPARE(cellBorder(s, cellOf(8, 5)), kInactiveBorder);
        // Widening again shows the cells blank with the active border.
        s = resizedSprite(s, 8, 8);
        QCOMPARE(int(cell(s, 2, 7).style), int(kDiagonalCross));
        QCOMPARE(cellBorder(s, cellOf(2, 7)), kActiveBorder);
    }

    void markActiveAreaFullSizeResetsNothing() {
        Sprite s = fullSize();
        paint(s, 20, 19, kRed);
        const Sprite after = resizedSprite(s, 20, 20);
        QVERIFY(changedCells(s, after).none());
        QCOMPARE(int(cell(after, 20, 19).color), kRed);
    }

    // The border follows the active area alone: a blank cell of another colour inside
    // the sprite has the active border, every cell outside the inactive one. (The old
    // grid procedure kept an inactive border on a blank cell of another colour.)
    void outlineFollowsTheActiveArea() {
        Sprite s = resizedSprite(emptySprite(), 3, 3);
        const int i = cellOf(3, 2);
        s.cells[size_t(i)].color = quint8(kRed); // blank, hatch in another colour
        QCOMPARE(cellBorder(s, i), kActiveBorder);
        QCOMPARE(cellBorder(s, cellOf(3, 3)), kInactiveBorder);
        QCOMPARE(cellBorder(s, cellOf(4, 2)), kInactiveBorder);
    }

    // Every cell blank in the background colour; the size stays, and with it the
    // borders. (The old grid procedure gave every cell the active border.)
    void clearGridBlanksEveryCell() {
        Sprite s = resizedSprite(emptySprite(), 20, 19);
        paint(s, 5, 5, kRed);
        s.background = kBlack;
        s = clearedSprite(s);
        for (int i = 0; i < Sprite::kCells; ++i) {
            QCOMPARE(int(s.cells[size_t(i)].style), int(kDiagonalCross));
            QCOMPARE(int(s.cells[size_t(i)].color), int(kBlack));
            QCOMPARE(cellBorder(s, i), i < cellOf(20, 0) ? kActiveBorder : kInactiveBorder);
        }
    }

    void changedCellsAreReported() {
        Sprite a = emptySprite();
        Sprite b = a;
        b.cells[7].color = quint8(kGrey); // same value: no change
        QVERIFY(changedCells(a, b).none());
        b.cells[7].color = quint8(kRed);
        QVERIFY(changedCells(a, b).test(7));
        QCOMPARE(changedCells(a, b).count(), size_t(1));
    }

    // The document reports each change once with exactly the cells that changed (the
    // frame repaints those): cells whose state changed, and those that entered or left
    // the active area; every cell when all changed.
    void documentReportsTheChangedCells() {
        SpriteDocument document;
        QSignalSpy spy(&document, &SpriteDocument::cellsChanged);
        Sprite s = document.sprite();
        s.cells[399] = CellState{quint8(kSolid), quint8(kRed)};
        s.cells[3] = CellState{quint8(kSolid), quint8(kRed)};
        s.cells[0] = document.sprite().cells[0]; // no change
        document.setSprite(s);
        QCOMPARE(spy.count(), 1);
        CellSet cells = spy.takeFirst().at(0).value<CellSet>();
        QCOMPARE(cells.count(), size_t(2));
        QVERIFY(cells.test(399) && cells.test(3));
        document.setSprite(s); // nothing changes: nothing reported
        QCOMPARE(spy.count(), 0);
        document.setSprite(resizedSprite(clearedSprite(s), 9, 8));
        QCOMPARE(spy.count(), 1);
        cells = spy.takeFirst().at(0).value<CellSet>();
        QCOMPARE(cells.count(), size_t(2 + 8)); // the two cells, and column 8 of rows 0..7
        // Every cell changed: each is reported.
        Sprite all = document.sprite();
        for (CellState &c : all.cells)
            c = CellState{quint8(kSolid), quint8(kRed)};
        document.setSprite(all);
        QCOMPARE(spy.count(), 1);
        QVERIFY(spy.takeFirst().at(0).value<CellSet>().all());
    }

    void sizeText_data() {
        QTest::addColumn<int>("sw");
        QTest::addColumn<int>("sh");
        QTest::addColumn<QString>("text");
        QTest::newRow("8x8") << 8 << 8 << "8 x 8";
        QTest::newRow("height first") << 12 << 5 << "5 x 12";
        QTest::newRow("1x20") << 1 << 20 << "20 x 1";
    }
    void sizeText() {
        QFETCH(int, sw);
        QFETCH(int, sh);
        QFETCH(QString, text);
        QCOMPARE(spriteSizeText(sw, sh), text);
    }
};

QTEST_GUILESS_MAIN(TestGrid)
#include "tst_grid.moc"
