// The hit test, the click toggle and the pen and eraser moves.
#include "canvas/tools.h"

#include <QtTest>

using namespace tilemint;

namespace {
const Rgb kGrey = standardColor(kWhite);
const Rgb kBlue = standardColor(kLightBlue);
const Rgb kRed = standardColor(12);
const Rgb kGreen = standardColor(2);

// A grid as start-up leaves it: 8 x 8 active area, background light grey.
Grid startGrid() {
    Grid g;
    g.layOut(kTemplateTop, kTemplateLeft, kCellSize, kCellSize, kGrey);
    MarkActiveArea(g, 8, 8, kGrey);
    return g;
}

float xOf(int col) {
    return 8.0f + 17.0f * col;
} // left edge of a column
float yOf(int row) {
    return 8.0f + 17.0f * row;
} // top edge of a row (1..20)
float cx(int col) {
    return xOf(col) + 8.5f;
} // centre of a column
float cy(int row) {
    return yOf(row) + 8.5f;
} // centre of a row

QList<int> under(const Grid &g, float x, float y) {
    const CellsUnder hit = cellsUnder(g, x, y);
    QList<int> cells;
    for (int k = 0; k < hit.count; ++k)
        cells.append(hit.cells[k]);
    return cells;
}

void paint(Grid &g, int i, Rgb c) {
    g.setFillStyle(i, kSolid);
    g.setFillColor(i, c);
}
bool isBlank(const Grid &g, int i, Rgb c = kGrey) {
    return g[i].fillStyle == kDiagonalCross && g[i].fillColor == c;
}
bool isPainted(const Grid &g, int i, Rgb c) {
    return g[i].fillStyle == kSolid && g[i].fillColor == c;
}
} // namespace

class TestTools : public QObject {
    Q_OBJECT
private slots:
    void hitTest_data() {
        QTest::addColumn<float>("x");
        QTest::addColumn<float>("y");
        QTest::addColumn<QList<int>>("cells");
        QTest::newRow("centre of first cell") << cx(0) << cy(1) << QList<int>{0};
        QTest::newRow("top-left corner of grid") << 8.0f << 25.0f << QList<int>{0};
        QTest::newRow("vertical edge") << xOf(1) << cy(1) << QList<int>{0, 1};
        QTest::newRow("horizontal edge") << cx(3) << yOf(2) << QList<int>{3, 23};
        QTest::newRow("four-cell corner") << xOf(1) << yOf(2) << QList<int>{0, 1, 20, 21};
        QTest::newRow("just right of an edge") << xOf(1) + 0.01f << cy(1) << QList<int>{1};
        QTest::newRow("right edge of grid") << xOf(20) << cy(1) << QList<int>{19};
        QTest::newRow("bottom-right corner") << xOf(20) << yOf(21) << QList<int>{399};
        QTest::newRow("left of grid") << 7.9f << cy(1) << QList<int>{};
        QTest::newRow("caption area") << cx(0) << 24.9f << QList<int>{};
        QTest::newRow("right of grid") << xOf(20) + 0.5f << cy(1) << QList<int>{};
        QTest::newRow("below grid") << cx(0) << yOf(21) + 1.0f << QList<int>{};
        QTest::newRow("far away") << -1e9f << 1e9f << QList<int>{};
    }
    void hitTest() {
        QFETCH(float, x);
        QFETCH(float, y);
        QFETCH(QList<int>, cells);
        const Grid g = startGrid();
        QCOMPARE(under(g, x, y), cells);
    }

    // The hit test computes indices; it must give exactly the cells a scan of all
    // 400 with the four comparisons would give, in the same order.
    void hitTestMatchesFullScan() {
        const Grid g = startGrid();
        for (float y = 20.0f; y < 372.0f; y += 0.5f) {
            for (float x = 4.0f; x < 352.0f; x += 0.5f) {
                QList<int> scan;
                for (int i = 0; i < Grid::kCells; ++i) {
                    const Cell &c = g[i];
                    if (x >= c.left && y >= c.top && float(c.left + 17) >= x &&
                        float(c.top + 17) >= y)
                        scan.append(i);
                }
                if (under(g, x, y) != scan)
                    QFAIL(qPrintable(QStringLiteral("mismatch at %1, %2").arg(x).arg(y)));
            }
        }
    }

    void pressOnSharedEdgePaintsBoth() {
        Grid g = startGrid();
        pressAt(g, xOf(1), cy(1), kBlue, kGrey);
        QVERIFY(isPainted(g, 0, kBlue));
        QVERIFY(isPainted(g, 1, kBlue));
        QVERIFY(isBlank(g, 2));
    }

    void pressEndsAtInactiveBorder() {
        Grid g = startGrid();
        pressAt(g, xOf(8), cy(1), kBlue, kGrey); // line between column 7 and 8
        QVERIFY(isPainted(g, Grid::index(1, 7), kBlue));
        QVERIFY(isBlank(g, Grid::index(1, 8)));
    }

    void pressOnCornerEndsEarly() {
        Grid g = startGrid();
        // (1,7) and (2,7) inside, (1,8) and (2,8) outside the 8 x 8 area.
        pressAt(g, xOf(8), yOf(2), kBlue, kGrey);
        QVERIFY(isPainted(g, Grid::index(1, 7), kBlue));
        QVERIFY(isBlank(g, Grid::index(1, 8)));
        QVERIFY(isBlank(g, Grid::index(2, 7))); // never reached
    }

    void pressToggle_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<Rgb>("fill");
        QTest::addColumn<bool>("paintedAfter");
        QTest::newRow("blank becomes painted") << int(kDiagonalCross) << kGrey << true;
        QTest::newRow("painted in drawing colour becomes blank") << int(kSolid) << kBlue << false;
        QTest::newRow("other colour becomes drawing colour") << int(kSolid) << kRed << true;
        QTest::newRow("blank of drawing colour becomes painted")
            << int(kDiagonalCross) << kBlue << true;
    }
    void pressToggle() {
        QFETCH(int, style);
        QFETCH(Rgb, fill);
        QFETCH(bool, paintedAfter);
        Grid g = startGrid();
        g.setFillStyle(0, style);
        g.setFillColor(0, fill);
        pressAt(g, cx(0), cy(1), kBlue, kGrey);
        if (paintedAfter)
            QVERIFY(isPainted(g, 0, kBlue));
        else
            QVERIFY(isBlank(g, 0));
        QCOMPARE(g[0].borderColor, kActiveBorder);
    }

    void pressOutsideActiveAreaChangesNothing() {
        Grid g = startGrid();
        g.clearChanged();
        pressAt(g, cx(12), cy(12), kBlue, kGrey);
        pressAt(g, 2.0f, 2.0f, kBlue, kGrey);
        QVERIFY(g.changed().none());
    }

    // A move inside one cell of the active area, for each tool and starting state.
    void move_data() {
        QTest::addColumn<bool>("pen");
        QTest::addColumn<int>("style");
        QTest::addColumn<Rgb>("fill");
        QTest::addColumn<int>("styleAfter");
        QTest::addColumn<Rgb>("fillAfter");
        const int S = kSolid, X = kDiagonalCross;
        QTest::newRow("pen blank") << true << X << kGrey << S << kBlue;
        QTest::newRow("pen other colour") << true << S << kRed << S << kBlue;
        QTest::newRow("pen drawing colour") << true << S << kBlue << S << kBlue;
        QTest::newRow("eraser drawing colour") << false << S << kBlue << X << kGrey;
        QTest::newRow("eraser other colour") << false << S << kRed << S << kBlue;
        QTest::newRow("eraser blank other colour") << false << X << kGreen << S << kBlue;
        QTest::newRow("eraser blank background") << false << X << kGrey << X << kGrey;
    }
    void move() {
        QFETCH(bool, pen);
        QFETCH(int, style);
        QFETCH(Rgb, fill);
        QFETCH(int, styleAfter);
        QFETCH(Rgb, fillAfter);
        Grid g = startGrid();
        const int i = Grid::index(3, 3);
        g.setFillStyle(i, style);
        g.setFillColor(i, fill);
        moveAt(g, pen ? Tool::Pen : Tool::Eraser, kLeftButton, cx(3), cy(3), kBlue, kGrey);
        QCOMPARE(g[i].fillStyle, styleAfter);
        QCOMPARE(g[i].fillColor, fillAfter);
    }

    void moveNeedsLeftButtonAlone_data() {
        QTest::addColumn<int>("buttons");
        QTest::newRow("none") << 0;
        QTest::newRow("right") << int(kRightButton);
        QTest::newRow("middle") << int(kMiddleButton);
        QTest::newRow("left and right") << int(kLeftButton | kRightButton);
    }
    void moveNeedsLeftButtonAlone() {
        QFETCH(int, buttons);
        Grid g = startGrid();
        g.clearChanged();
        moveAt(g, Tool::Pen, buttons, cx(0), cy(1), kBlue, kGrey);
        QVERIFY(g.changed().none());
    }

    // A blank, B painted in the drawing colour, the pointer on their shared edge: A
    // qualifies and the press paints A and blanks B; B, now blank, qualifies too and
    // the second press blanks A and paints B.
    void penMoveAlongSharedEdge() {
        Grid g = startGrid();
        paint(g, 1, kBlue);
        moveAt(g, Tool::Pen, kLeftButton, xOf(1), cy(1), kBlue, kGrey);
        QVERIFY(isBlank(g, 0));
        QVERIFY(isPainted(g, 1, kBlue));
    }

    void pressThenMoveInsidePaintsAgain() {
        Grid g = startGrid();
        paint(g, 0, kBlue);
        pressAt(g, cx(0), cy(1), kBlue, kGrey);
        QVERIFY(isBlank(g, 0));
        moveAt(g, Tool::Pen, kLeftButton, cx(0) + 1.0f, cy(1), kBlue, kGrey);
        QVERIFY(isPainted(g, 0, kBlue));
    }

    void moveNeverPaintsInactiveCells() {
        Grid g = startGrid();
        g.clearChanged();
        moveAt(g, Tool::Eraser, kLeftButton, cx(15), cy(15), kBlue, kGrey);
        moveAt(g, Tool::Pen, kLeftButton, cx(15), cy(15), kBlue, kGrey);
        QVERIFY(g.changed().none());
    }
};

QTEST_GUILESS_MAIN(TestTools)
#include "tst_tools.moc"
