// The cell grid: layout, ClearGrid, MarkActiveArea, OutlineBlankCells, the size text.
#include "canvas/grid.h"

#include <QtTest>

using namespace tilemint;

namespace {
const Rgb kGrey = standardColor(kWhite);
const Rgb kRed = standardColor(12);

Grid laidOut() {
    Grid g;
    g.layOut(kTemplateTop, kTemplateLeft, kCellSize, kCellSize, kGrey);
    return g;
}

void paint(Grid &g, int row, int col, Rgb c) {
    g.setFillStyle(Grid::index(row, col), kSolid);
    g.setFillColor(Grid::index(row, col), c);
}
} // namespace

class TestGrid : public QObject {
    Q_OBJECT
private slots:
    void layoutPlacesCellsOneRowBelowTemplate() {
        const Grid g = laidOut();
        QCOMPARE(g[Grid::index(1, 0)].left, qint16(8));
        QCOMPARE(g[Grid::index(1, 0)].top, qint16(25));
        QCOMPARE(g[Grid::index(20, 19)].left, qint16(8 + 19 * 17));
        QCOMPARE(g[Grid::index(20, 19)].top, qint16(8 + 20 * 17));
        for (int i = 0; i < Grid::kCells; ++i) {
            QCOMPARE(g[i].fillStyle, int(kDiagonalCross));
            QCOMPARE(g[i].fillColor, kGrey);
            QCOMPARE(g[i].borderColor, kActiveBorder);
        }
    }

    void markActiveAreaResetsOutside() {
        Grid g = laidOut();
        paint(g, 1, 4, kRed);
        paint(g, 2, 7, kRed);
        paint(g, 9, 0, kRed);
        MarkActiveArea(g, 5, 8, kGrey);
        QCOMPARE(g[Grid::index(1, 4)].fillStyle, int(kSolid)); // inside: kept
        QCOMPARE(g[Grid::index(2, 7)].fillStyle, int(kDiagonalCross));
        QCOMPARE(g[Grid::index(2, 7)].borderColor, kInactiveBorder);
        QCOMPARE(g[Grid::index(9, 0)].fillStyle, int(kDiagonalCross));
        QCOMPARE(g[Grid::index(9, 0)].fillColor, kGrey);
        QCOMPARE(g[Grid::index(8, 4)].borderColor, kActiveBorder);
        QCOMPARE(g[Grid::index(8, 5)].borderColor, kInactiveBorder);
        // Widening again shows the cells blank with the active border.
        MarkActiveArea(g, 8, 8, kGrey);
        QCOMPARE(g[Grid::index(2, 7)].fillStyle, int(kDiagonalCross));
        QCOMPARE(g[Grid::index(2, 7)].borderColor, kActiveBorder);
    }

    void markActiveAreaFullSizeResetsNothing() {
        Grid g = laidOut();
        paint(g, 20, 19, kRed);
        g.clearChanged();
        MarkActiveArea(g, 20, 20, kGrey);
        QVERIFY(g.changed().none());
        QCOMPARE(g[Grid::index(20, 19)].fillColor, kRed);
    }

    void outlineKeepsBorderOfOtherBlankColour() {
        Grid g = laidOut();
        const int i = Grid::index(3, 3);
        g.setFillColor(i, kRed); // blank, hatch in another colour
        g.setBorderColor(i, kInactiveBorder);
        const int j = Grid::index(3, 4);
        g.setBorderColor(j, kInactiveBorder);
        OutlineBlankCells(g, kGrey);
        QCOMPARE(g[i].borderColor, kInactiveBorder);
        QCOMPARE(g[j].borderColor, kActiveBorder);
    }

    void clearGridBlanksEveryCell() {
        Grid g = laidOut();
        paint(g, 5, 5, kRed);
        g.setBorderColor(Grid::index(20, 0), kInactiveBorder);
        ClearGrid(g, standardColor(kBlack));
        for (int i = 0; i < Grid::kCells; ++i) {
            QCOMPARE(g[i].fillStyle, int(kDiagonalCross));
            QCOMPARE(g[i].fillColor, standardColor(kBlack));
            QCOMPARE(g[i].borderColor, kActiveBorder);
        }
    }

    void changedCellsAreReported() {
        Grid g = laidOut();
        g.clearChanged();
        g.setFillColor(7, kGrey); // same value: no change
        QVERIFY(g.changed().none());
        g.setFillColor(7, kRed);
        QVERIFY(g.changed().test(7));
        QCOMPARE(g.changed().count(), size_t(1));
    }

    // The list of changed cells names each cell once, in the order of its first change,
    // and agrees with the bits.
    void changedListFollowsFirstChanges() {
        Grid g = laidOut();
        g.clearChanged();
        QCOMPARE(g.changedCount(), 0);
        g.setFillColor(399, kRed);
        g.setFillStyle(3, kSolid);
        g.setBorderColor(399, kInactiveBorder);
        g.setFillColor(3, kRed);
        g.setFillColor(0, g[0].fillColor); // no change
        QCOMPARE(g.changedCount(), 2);
        QCOMPARE(g.changedCell(0), 399);
        QCOMPARE(g.changedCell(1), 3);
        g.clearChanged();
        QCOMPARE(g.changedCount(), 0);
        QVERIFY(g.changed().none());
        ClearGrid(g, kGrey);
        QCOMPARE(g.changedCount(), int(g.changed().count()));
        for (int k = 0; k < g.changedCount(); ++k)
            QVERIFY(g.changed().test(static_cast<size_t>(g.changedCell(k))));
        // Every cell changed: each is listed once.
        Grid all = laidOut();
        all.clearChanged();
        ClearGrid(all, standardColor(kBlack));
        QCOMPARE(all.changedCount(), Grid::kCells);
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
