// Reduction to black and Invert in both kinds of mode.
#include "canvas/modes.h"

#include <QtTest>

using namespace tilemint;

namespace {
const Rgb kGrey = standardColor(kWhite);
const Rgb kBlackRgb = standardColor(tilemint::kBlack);

Grid startGrid(int sw = 8, int sh = 8) {
    Grid g;
    g.layOut(kTemplateTop, kTemplateLeft, kCellSize, kCellSize, kGrey);
    MarkActiveArea(g, sw, sh, kGrey);
    return g;
}

void paint(Grid &g, int i, Rgb c) {
    g.setFillStyle(i, kSolid);
    g.setFillColor(i, c);
}

// Snapshot of every cell's style, fill and border.
QList<QList<quint32>> snapshot(const Grid &g) {
    QList<QList<quint32>> s;
    for (int i = 0; i < Grid::kCells; ++i)
        s.append({quint32(g[i].fillStyle), g[i].fillColor, g[i].borderColor});
    return s;
}
} // namespace

class TestModes : public QObject {
    Q_OBJECT
private slots:
    void reduceToBlackTouchesPaintedCellsOnly() {
        Grid g = startGrid();
        paint(g, 0, standardColor(12));
        paint(g, 1, kBlackRgb);
        g.setFillColor(2, standardColor(3)); // blank in cyan
        ReduceToBlack(g);
        QCOMPARE(g[0].fillColor, kBlackRgb);
        QCOMPARE(g[1].fillColor, kBlackRgb);
        QCOMPARE(g[2].fillColor, standardColor(3));
        QCOMPARE(g[2].fillStyle, int(kDiagonalCross));
    }

    void invertMonochrome() {
        Grid g = startGrid(3, 2);
        paint(g, Grid::index(1, 0), kBlackRgb);
        InvertActiveArea(g, 3, 2, true, kGrey);
        QCOMPARE(g[Grid::index(1, 0)].fillStyle, int(kDiagonalCross));
        QCOMPARE(g[Grid::index(1, 0)].fillColor, kGrey);
        QCOMPARE(g[Grid::index(1, 1)].fillStyle, int(kSolid));
        QCOMPARE(g[Grid::index(1, 1)].fillColor, kBlackRgb);
        QCOMPARE(g[Grid::index(2, 2)].fillStyle, int(kSolid));
        QCOMPARE(g[Grid::index(1, 3)].fillStyle, int(kDiagonalCross)); // outside
    }

    void invertTwiceRestores_data() {
        QTest::addColumn<bool>("monochrome");
        QTest::newRow("Z80") << true;
        QTest::newRow("colour") << false;
    }
    void invertTwiceRestores() {
        QFETCH(bool, monochrome);
        Grid g = startGrid(15, 4);
        for (int c = 0; c < 15; ++c)
            paint(g, Grid::index(1, c), monochrome ? kBlackRgb : standardColor(c));
        for (int c = 0; c < 15; ++c)
            g.setFillColor(Grid::index(2, c), standardColor(c)); // blank, any hatch colour
        if (monochrome)
            g.setFillColor(Grid::index(2, 0), kGrey);
        const auto before = snapshot(g);
        InvertActiveArea(g, 15, 4, monochrome, kGrey);
        QVERIFY(snapshot(g) != before);
        InvertActiveArea(g, 15, 4, monochrome, kGrey);
        if (monochrome) {
            // Blank cells come back in the background colour.
            for (int c = 0; c < 15; ++c)
                g.setFillColor(Grid::index(2, c), standardColor(c));
            g.setFillColor(Grid::index(2, 0), kGrey);
        }
        QCOMPARE(snapshot(g), before);
    }

    void invertColourUsesPartners() {
        Grid g = startGrid();
        paint(g, 0, standardColor(1));
        paint(g, 1, standardColor(8));
        InvertActiveArea(g, 8, 8, false, kGrey);
        QCOMPARE(g[0].fillColor, standardColor(12)); // Blue <-> Light Red
        QCOMPARE(g[1].fillColor, standardColor(8));  // Gray is its own partner
        // The hatch of blank cells is inverted too: light grey becomes black.
        QCOMPARE(g[2].fillColor, kBlackRgb);
        QCOMPARE(g[2].fillStyle, int(kDiagonalCross));
        QCOMPARE(g[Grid::index(9, 0)].fillColor, kGrey); // outside the area
    }

    void invertKeepsBrightWhite() {
        Grid g = startGrid();
        paint(g, 0, standardColor(kBrightWhite));
        InvertActiveArea(g, 8, 8, false, kGrey);
        QCOMPARE(g[0].fillColor, standardColor(kBrightWhite));
    }

    void partnersArePairs() {
        for (int i = 0; i < 15; ++i)
            QCOMPARE(invertPartner(invertPartner(i)), i);
        QCOMPARE(invertPartner(15), -1);
    }
};

QTEST_GUILESS_MAIN(TestModes)
#include "tst_modes.moc"
