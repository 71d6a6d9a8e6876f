// The hit test of the grid frame's geometry, the click toggle and the pen and eraser
// moves of a Stroke, and the window's drag, which paints with the left button alone.
#include "canvas/sprite.h"
#include "shell/mainwindow.h"
#include "shell/spriteframe.h"
#include "support/fakeplatform.h"
#include "support/sprites.h"

#include <QApplication>
#include <QMouseEvent>
#include <QtTest>

using namespace tilemint;
using namespace tilemint::testing;

namespace {
constexpr int kGrey = kWhite;
constexpr int kBlue = kLightBlue;
constexpr int kRed = 12;
constexpr int kGreen = 2;

// The frame's geometry as the window lays it out: cells from x 8, y 25, 17 pixels apart.
const GridGeometry kGeometry;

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

// Cell index of row 1..20 (top to bottom) and column 0..19.
int cellOf(int row, int column) {
    return Sprite::indexOf(row - 1, column);
}

QList<int> under(float x, float y) {
    const CellsUnder hit = kGeometry.cellsUnder(x, y);
    QList<int> cells;
    for (int k = 0; k < hit.count; ++k)
        cells.append(hit.cells[k]);
    return cells;
}

// A sprite as start-up leaves it: 8 x 8, background light grey, drawing in light blue.
Sprite startSprite() {
    return emptySprite();
}

void paint(Sprite &s, int i, int color) {
    s.cells[size_t(i)] = CellState{quint8(kSolid), quint8(color)};
}
bool isBlank(const Sprite &s, int i, int color = kGrey) {
    return s.cells[size_t(i)] == CellState{quint8(kDiagonalCross), quint8(color)};
}
bool isPainted(const Sprite &s, int i, int color) {
    return s.cells[size_t(i)] == CellState{quint8(kSolid), quint8(color)};
}

// A press and a move at a point, as the window hands the cells under it to the stroke.
bool pressAt(Stroke &stroke, Sprite &s, float x, float y) {
    const CellsUnder hit = kGeometry.cellsUnder(x, y);
    return stroke.press(s, hit.cells, hit.count);
}
bool moveAt(Stroke &stroke, Sprite &s, Tool tool, float x, float y) {
    const CellsUnder hit = kGeometry.cellsUnder(x, y);
    return stroke.move(s, tool, hit.cells, hit.count);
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
        QCOMPARE(under(x, y), cells);
    }

    // The hit test computes indices; it must give exactly the cells a scan of all 400
    // cell rectangles would give, in the same order.
    void hitTestMatchesFullScan() {
        for (float y = 20.0f; y < 372.0f; y += 0.5f) {
            for (float x = 4.0f; x < 352.0f; x += 0.5f) {
                QList<int> scan;
                for (int i = 0; i < Sprite::kCells; ++i) {
                    const QRect c = kGeometry.cellRect(i);
                    if (x >= c.left() && y >= c.top() && float(c.left() + 17) >= x &&
                        float(c.top() + 17) >= y)
                        scan.append(i);
                }
                if (under(x, y) != scan)
                    QFAIL(qPrintable(QStringLiteral("mismatch at %1, %2").arg(x).arg(y)));
            }
        }
    }

    void pressOnSharedEdgePaintsBoth() {
        Sprite s = startSprite();
        Stroke stroke;
        QVERIFY(pressAt(stroke, s, xOf(1), cy(1)));
        QVERIFY(isPainted(s, 0, kBlue));
        QVERIFY(isPainted(s, 1, kBlue));
        QVERIFY(isBlank(s, 2));
    }

    void pressEndsAtInactiveBorder() {
        Sprite s = startSprite();
        Stroke stroke;
        pressAt(stroke, s, xOf(8), cy(1)); // line between column 7 and 8
        QVERIFY(isPainted(s, cellOf(1, 7), kBlue));
        QVERIFY(isBlank(s, cellOf(1, 8)));
    }

    void pressOnCornerEndsEarly() {
        Sprite s = startSprite();
        Stroke stroke;
        // (1,7) and (2,7) inside, (1,8) and (2,8) outside the 8 x 8 area.
        pressAt(stroke, s, xOf(8), yOf(2));
        QVERIFY(isPainted(s, cellOf(1, 7), kBlue));
        QVERIFY(isBlank(s, cellOf(1, 8)));
        QVERIFY(isBlank(s, cellOf(2, 7))); // never reached
    }

    void pressToggle_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("fill");
        QTest::addColumn<bool>("paintedAfter");
        QTest::newRow("blank becomes painted") << int(kDiagonalCross) << kGrey << true;
        QTest::newRow("painted in drawing colour becomes blank") << int(kSolid) << kBlue << false;
        QTest::newRow("other colour becomes drawing colour") << int(kSolid) << kRed << true;
        QTest::newRow("blank of drawing colour becomes painted")
            << int(kDiagonalCross) << kBlue << true;
    }
    void pressToggle() {
        QFETCH(int, style);
        QFETCH(int, fill);
        QFETCH(bool, paintedAfter);
        Sprite s = startSprite();
        s.cells[0] = CellState{quint8(style), quint8(fill)};
        Stroke stroke;
        QVERIFY(pressAt(stroke, s, cx(0), cy(1)));
        if (paintedAfter)
            QVERIFY(isPainted(s, 0, kBlue));
        else
            QVERIFY(isBlank(s, 0));
        // The cell stays one of the sprite's: the frame gives it the active border.
        QCOMPARE(cellBorder(s, 0), kActiveBorder);
    }

    void pressOutsideActiveAreaChangesNothing() {
        Sprite s = startSprite();
        const Sprite before = s;
        Stroke stroke;
        QVERIFY(!pressAt(stroke, s, cx(12), cy(12)));
        QVERIFY(!pressAt(stroke, s, 2.0f, 2.0f));
        QVERIFY(changedCells(before, s).none());
    }

    // A move inside one cell of the active area, for each tool and starting state. Where
    // a row differs from the old grid procedure (which ran the click toggle on a move),
    // the stroke's rule holds: the pen paints, the eraser blanks painted cells in the
    // background colour and leaves blank ones as they are.
    void move_data() {
        QTest::addColumn<bool>("pen");
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("fill");
        QTest::addColumn<int>("styleAfter");
        QTest::addColumn<int>("fillAfter");
        const int S = kSolid, X = kDiagonalCross;
        QTest::newRow("pen blank") << true << X << kGrey << S << kBlue;
        QTest::newRow("pen other colour") << true << S << kRed << S << kBlue;
        QTest::newRow("pen drawing colour") << true << S << kBlue << S << kBlue;
        QTest::newRow("eraser drawing colour") << false << S << kBlue << X << kGrey;
        QTest::newRow("eraser other colour") << false << S << kRed << X << kGrey;
        QTest::newRow("eraser blank other colour") << false << X << kGreen << X << kGreen;
        QTest::newRow("eraser blank background") << false << X << kGrey << X << kGrey;
    }
    void move() {
        QFETCH(bool, pen);
        QFETCH(int, style);
        QFETCH(int, fill);
        QFETCH(int, styleAfter);
        QFETCH(int, fillAfter);
        Sprite s = startSprite();
        const int i = cellOf(3, 3);
        s.cells[size_t(i)] = CellState{quint8(style), quint8(fill)};
        Stroke stroke;
        moveAt(stroke, s, pen ? Tool::Pen : Tool::Eraser, cx(3), cy(3));
        QCOMPARE(int(s.cells[size_t(i)].style), styleAfter);
        QCOMPARE(int(s.cells[size_t(i)].color), fillAfter);
    }

    // Erased cells are blank in the background colour, whatever the drawing colour and
    // the colour they were painted in.
    void eraserLeavesTheBackground_data() {
        QTest::addColumn<int>("background");
        QTest::addColumn<int>("drawColor");
        QTest::addColumn<int>("painted");
        QTest::newRow("light grey under light blue") << kGrey << kBlue << kBlue;
        QTest::newRow("black under red, a green cell") << int(kBlack) << kRed << kGreen;
        QTest::newRow("bright white under black") << int(kBrightWhite) << int(kBlack) << kRed;
    }
    void eraserLeavesTheBackground() {
        QFETCH(int, background);
        QFETCH(int, drawColor);
        QFETCH(int, painted);
        Sprite s = startSprite();
        s.background = background;
        s.drawColor = drawColor;
        s = clearedSprite(s);
        for (int c = 0; c < 4; ++c)
            paint(s, cellOf(2, c), painted);
        Stroke stroke;
        for (float x = cx(0); x <= cx(3); x += 1.0f)
            moveAt(stroke, s, Tool::Eraser, x, cy(2));
        for (int c = 0; c < 4; ++c)
            QVERIFY2(isBlank(s, cellOf(2, c), background), qPrintable(QString::number(c)));
    }

    // The same through the window: a drag with the Eraser over cells painted in the
    // drawing colour leaves them in the background colour.
    void windowEraserLeavesTheBackground() {
        FakePlatform platform;
        MainWindow f(platform);
        auto *frame = f.findChild<SpriteFrame *>(QStringLiteral("spriteGrid"));
        QVERIFY(frame);
        Sprite s = f.document().sprite();
        s.background = kBlack;
        s = clearedSprite(s);
        for (int c = 0; c < 5; ++c)
            paint(s, cellOf(1, c), s.drawColor);
        f.document().setSprite(s);
        f.eraserAction->trigger();
        // The press toggles the first cell (blank in the background); the drag erases on.
        f.gridPressed(kLeftButton, 0, cx(0), cy(1));
        for (float x = cx(0); x <= cx(4); x += 1.0f)
            f.gridMoved(kLeftButton, 0, x, cy(1));
        f.gridReleased(kLeftButton, 0, cx(4), cy(1));
        QCOMPARE(rowsOf(f.document().sprite()).first(), QStringLiteral("........"));
        for (int c = 0; c < 5; ++c)
            QVERIFY(isBlank(f.document().sprite(), cellOf(1, c), kBlack));
    }

    // A drag paints with the left button alone: mouse moves over the frame with other
    // buttons held, or none, change nothing.
    void moveNeedsLeftButtonAlone_data() {
        QTest::addColumn<int>("buttons");
        QTest::newRow("none") << int(Qt::NoButton);
        QTest::newRow("right") << int(Qt::RightButton);
        QTest::newRow("middle") << int(Qt::MiddleButton);
        QTest::newRow("left and right") << int(Qt::LeftButton | Qt::RightButton);
        QTest::newRow("left alone paints") << int(Qt::LeftButton);
    }
    void moveNeedsLeftButtonAlone() {
        QFETCH(int, buttons);
        FakePlatform platform;
        MainWindow f(platform);
        auto *frame = f.findChild<SpriteFrame *>(QStringLiteral("spriteGrid"));
        QVERIFY(frame);
        const Sprite before = f.document().sprite();
        for (const float x : {cx(0), cx(0) + 1.0f, cx(1)}) {
            const QPointF p(x, cy(1));
            QMouseEvent move(QEvent::MouseMove, p, frame->mapToGlobal(p), Qt::NoButton,
                             Qt::MouseButtons(buttons), Qt::NoModifier);
            QApplication::sendEvent(frame, &move);
        }
        const bool changed = f.document().sprite() != before;
        QCOMPARE(changed, buttons == int(Qt::LeftButton));
    }

    // A blank, B painted in the drawing colour, the pointer on their shared edge: the pen
    // paints A and leaves B as it is (the old grid procedure toggled both twice, leaving
    // A blank).
    void penMoveAlongSharedEdge() {
        Sprite s = startSprite();
        paint(s, 1, kBlue);
        Stroke stroke;
        QVERIFY(moveAt(stroke, s, Tool::Pen, xOf(1), cy(1)));
        QVERIFY(isPainted(s, 0, kBlue));
        QVERIFY(isPainted(s, 1, kBlue));
    }

    // A press that blanks a cell: moves of the same stroke inside it leave it blank, as a
    // stroke changes each cell once (the old grid procedure painted it again).
    void pressThenMoveInsideKeepsThePress() {
        Sprite s = startSprite();
        paint(s, 0, kBlue);
        Stroke stroke;
        pressAt(stroke, s, cx(0), cy(1));
        QVERIFY(isBlank(s, 0));
        QVERIFY(!moveAt(stroke, s, Tool::Pen, cx(0) + 1.0f, cy(1)));
        QVERIFY(isBlank(s, 0));
        // The next stroke paints it.
        Stroke next;
        QVERIFY(moveAt(next, s, Tool::Pen, cx(0) + 1.0f, cy(1)));
        QVERIFY(isPainted(s, 0, kBlue));
    }

    void moveNeverPaintsInactiveCells() {
        Sprite s = startSprite();
        const Sprite before = s;
        Stroke stroke;
        QVERIFY(!moveAt(stroke, s, Tool::Eraser, cx(15), cy(15)));
        QVERIFY(!moveAt(stroke, s, Tool::Pen, cx(15), cy(15)));
        QVERIFY(changedCells(before, s).none());
    }
};

QTEST_MAIN(TestTools)
#include "tst_tools.moc"
