// The grid frame's painting: a clipped paint and a partial repaint give exactly the
// pixels of a whole repaint.
#include "shell/spriteframe.h"
#include "support/cells.h"
#include "support/render.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGroupBox>
#include <QtTest>

using namespace tilemint;
using namespace tilemint::testing;

namespace {

const Rgb kBlank = standardColor(kWhite);
const Rgb kInk = standardColor(kLightBlue);

// A grid with a bit of everything: a 9 x 7 sprite (inactive cells beside active ones),
// painted cells, a cell of another colour, a hand-edited fill style and a stray active
// border outside the sprite (whose edges it shares with inactive cells must show it).
Grid mixedGrid() {
    Grid g;
    g.layOut(kTemplateTop, kTemplateLeft, kCellSize, kCellSize, kBlank);
    MarkActiveArea(g, 9, 7, kBlank);
    for (int r = 1; r <= 7; ++r)
        for (int c = 0; c < 9; ++c)
            if ((r * 3 + c) % 4 == 0)
                pressAt(g, cellCentre(r, c).x(), cellCentre(r, c).y(), kInk, kBlank);
    g.setFillColor(Grid::index(2, 2), standardColor(12));
    g.setFillStyle(Grid::index(2, 2), kSolid);
    g.setFillStyle(Grid::index(3, 3), kVerticalLine);
    g.setBorderColor(Grid::index(4, 12), kActiveBorder);
    g.clearChanged();
    return g;
}

// The cells painted the plain way: white, then the fill style's Qt pattern in the fill
// colour, then the inactive borders and the active ones on top. On a scaled device the
// hatch and the 1-pixel borders are measured in logical pixels.
void referencePaint(QPainter &p, const Grid &g) {
    const bool scaled = p.device()->devicePixelRatio() != 1.0;
    if (scaled)
        p.setRenderHint(QPainter::NonCosmeticBrushPatterns);
    static const Qt::BrushStyle patterns[] = {
        Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,   Qt::VerPattern,
        Qt::BDiagPattern, Qt::FDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    const auto colour = [](Rgb c) { return QColor::fromRgb(QRgb(c | 0xFF000000u)); };
    for (int i = 0; i < Grid::kCells; ++i) {
        const Cell &c = g[i];
        const QRect inside(c.left + 1, c.top + 1, g.cellWidth() - 1, g.cellHeight() - 1);
        if (c.fillStyle != kSolid)
            p.fillRect(inside, Qt::white);
        if (patterns[c.fillStyle] != Qt::NoBrush)
            p.fillRect(inside, QBrush(colour(c.fillColor), patterns[c.fillStyle]));
    }
    p.setBrush(Qt::NoBrush);
    for (const bool active : {false, true}) {
        for (int i = 0; i < Grid::kCells; ++i) {
            const Cell &c = g[i];
            if ((c.borderColor == kActiveBorder) != active)
                continue;
            if (scaled) {
                p.setPen(
                    QPen(colour(c.borderColor), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
                p.drawRect(QRectF(c.left + 0.5, c.top + 0.5, g.cellWidth(), g.cellHeight()));
            } else {
                p.setPen(QPen(colour(c.borderColor), 0));
                p.drawRect(QRect(c.left, c.top, g.cellWidth(), g.cellHeight()));
            }
        }
    }
}

QImage wholePaint(const Grid &g) {
    QImage image(361, 377, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    paintCells(p, g, image.rect());
    return image;
}

QImage frameImage(SpriteFrame &frame) {
    return renderWidget(frame);
}

} // namespace

class TestSpriteFrame : public QObject {
    Q_OBJECT
private slots:
    // Every fill style in two colours, under a moved origin and brush origin too: the
    // hatches must line up exactly as Qt's own patterns do.
    void paintMatchesPlainPainting_data() {
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<QPoint>("brushOrigin");
        QTest::addColumn<qreal>("pixelRatio");
        QTest::newRow("plain") << QPoint() << QPoint() << 1.0;
        QTest::newRow("translated") << QPoint(3, 5) << QPoint() << 1.0;
        QTest::newRow("brush origin") << QPoint() << QPoint(1, 6) << 1.0;
        QTest::newRow("both") << QPoint(7, 2) << QPoint(5, 3) << 1.0;
        QTest::newRow("high density") << QPoint() << QPoint() << 2.0;
        QTest::newRow("fractional density") << QPoint(3, 5) << QPoint() << 1.5;
    }

    void paintMatchesPlainPainting() {
        QFETCH(QPoint, offset);
        QFETCH(QPoint, brushOrigin);
        QFETCH(qreal, pixelRatio);
        Grid g = mixedGrid();
        for (int i = 0; i < Grid::kCells; ++i) {
            g.setFillStyle(i, i % 8);
            if (i % 3 == 0)
                g.setFillColor(i, standardColor(i % 16));
        }
        QImage expected(int(380 * pixelRatio), int(400 * pixelRatio), QImage::Format_RGB32);
        expected.setDevicePixelRatio(pixelRatio);
        expected.fill(Qt::magenta);
        QImage actual = expected;
        for (QImage *image : {&expected, &actual}) {
            QPainter p(image);
            p.translate(offset);
            p.setBrushOrigin(brushOrigin);
            if (image == &expected)
                referencePaint(p, g);
            else
                paintCells(p, g, QRect(0, 0, 361, 377));
        }
        QCOMPARE(actual, expected);
    }

    // Whole sprites, whose rows are long runs of cells alike: neighbours with the same
    // fill, whole rows of active borders, and inactive borders of more than one colour.
    void spritesMatchPlainPainting_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("oddBorders");
        QTest::addColumn<QPoint>("offset");
        QTest::newRow("mixed") << 9 << 7 << 0 << QPoint();
        QTest::newRow("mixed, translated") << 9 << 7 << 0 << QPoint(3, 5);
        QTest::newRow("all active") << 20 << 20 << 0 << QPoint();
        QTest::newRow("one cell") << 1 << 1 << 0 << QPoint();
        QTest::newRow("inactive borders of two colours") << 9 << 7 << 1 << QPoint();
        QTest::newRow("odd border inside the sprite") << 9 << 7 << 2 << QPoint(2, 1);
    }

    void spritesMatchPlainPainting() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, oddBorders);
        QFETCH(QPoint, offset);
        Grid g = mixedGrid();
        MarkActiveArea(g, width, height, kBlank);
        if (oddBorders == 1) {
            g.setBorderColor(Grid::index(15, 15), standardColor(12));
            g.setBorderColor(Grid::index(9, 2), standardColor(kBlack));
        } else if (oddBorders == 2) {
            g.setBorderColor(Grid::index(3, 4), standardColor(12));
        }
        QImage expected(380, 400, QImage::Format_RGB32);
        expected.fill(Qt::magenta);
        QImage actual = expected;
        for (QImage *image : {&expected, &actual}) {
            QPainter p(image);
            p.translate(offset);
            if (image == &expected)
                referencePaint(p, g);
            else
                paintCells(p, g, QRect(0, 0, 361, 377));
        }
        QCOMPARE(actual, expected);
    }

    void clippedPaintMatchesWholePaint_data() {
        QTest::addColumn<QRect>("clip");
        QTest::newRow("one cell") << QRect(8 + 17 * 3, 25 + 17 * 2, 18, 18);
        QTest::newRow("inside a cell") << QRect(8 + 17 * 3 + 5, 25 + 17 * 2 + 5, 3, 3);
        QTest::newRow("shared edge") << QRect(8 + 17 * 4, 40, 1, 30);
        QTest::newRow("corner pixel") << QRect(8 + 17 * 9, 25 + 17 * 7, 1, 1);
        QTest::newRow("left edge of the stray border") << QRect(8 + 17 * 12, 76, 1, 18);
        QTest::newRow("top edge of the stray border") << QRect(8 + 17 * 12, 76, 18, 1);
        QTest::newRow("across rows") << QRect(30, 50, 120, 90);
        QTest::newRow("grid's last pixel") << QRect(348, 365, 1, 1);
        QTest::newRow("over the grid's edge") << QRect(0, 0, 40, 40);
        QTest::newRow("whole frame") << QRect(0, 0, 361, 377);
    }

    void clippedPaintMatchesWholePaint() {
        QFETCH(QRect, clip);
        const Grid g = mixedGrid();
        const QImage whole = wholePaint(g);
        QImage part(whole.size(), QImage::Format_RGB32);
        part.fill(Qt::white);
        {
            QPainter p(&part);
            p.setClipRect(clip);
            paintCells(p, g, clip);
        }
        for (int y = clip.top(); y <= clip.bottom(); ++y)
            for (int x = clip.left(); x <= clip.right(); ++x)
                QCOMPARE(part.pixel(x, y), whole.pixel(x, y));
    }

    // The frame's outline and title are painted around the cells.
    void frameAroundTheCells() {
        Grid g = mixedGrid();
        SpriteFrame frame(g);
        frame.resize(361, 377);
        const QImage image = frameImage(frame);
        int notWhite = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 60; ++x)
                notWhite += QColor(image.pixel(x, y)) != QColor(Qt::white);
        QVERIFY(notWhite > 20);
    }

    // Around the cells the frame has the title a plain group box with the same caption and
    // background has, exactly, and its outline where the style draws the frame's line:
    // the darkest row or column near each side of the plain group box.
    void frameMatchesPlainGroupBox() {
        Grid g = mixedGrid();
        SpriteFrame frame(g);
        frame.resize(361, 377);
        QGroupBox plain(frame.title());
        plain.setPalette(frame.palette());
        plain.setAutoFillBackground(true);
        plain.resize(frame.size());
        const QImage expected = renderWidget(plain);
        const QImage shown = frameImage(frame);

        QStyleOptionGroupBox option;
        option.initFrom(&plain);
        option.text = plain.title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect title = plain.style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                          QStyle::SC_GroupBoxLabel, &plain);
        QVERIFY(!title.isEmpty());
        for (int y = title.top(); y <= title.bottom(); ++y)
            for (int x = title.left(); x <= title.right(); ++x)
                QCOMPARE(QColor(shown.pixel(x, y)), QColor(expected.pixel(x, y)));

        auto darkest = [](const QImage &image, bool rows, int across, int from, int to) {
            int best = from;
            for (int i = from; i <= to; ++i) {
                const QRgb p = rows ? image.pixel(across, i) : image.pixel(i, across);
                const QRgb b = rows ? image.pixel(across, best) : image.pixel(best, across);
                if (qGray(p) < qGray(b))
                    best = i;
            }
            return best;
        };
        const int midX = frame.width() / 2;
        const int midY = frame.height() / 2;
        const QRect cells = frame.cellArea();
        // Rows above and below the cells, columns left and right of them.
        QCOMPARE(darkest(shown, true, midX, title.bottom() + 1, cells.top() - 1),
                 darkest(expected, true, midX, title.bottom() + 1, cells.top() - 1));
        QCOMPARE(darkest(shown, true, midX, cells.bottom() + 1, frame.height() - 1),
                 darkest(expected, true, midX, cells.bottom() + 1, frame.height() - 1));
        QCOMPARE(darkest(shown, false, midY, 0, cells.left() - 1),
                 darkest(expected, false, midY, 0, cells.left() - 1));
        QCOMPARE(darkest(shown, false, midY, cells.right() + 1, frame.width() - 1),
                 darkest(expected, false, midY, cells.right() + 1, frame.width() - 1));
        // The line is darker than the inside, and the inside no darker than a hair below
        // the window.
        const int top = darkest(shown, true, midX, title.bottom() + 1, cells.top() - 1);
        const int bottom = darkest(shown, true, midX, cells.bottom() + 1, frame.height() - 1);
        QVERIFY(qGray(shown.pixel(midX, top)) < qGray(shown.pixel(midX, top + 1)) - 16);
        QVERIFY(qGray(shown.pixel(midX, bottom)) < qGray(shown.pixel(midX, top + 1)) - 40);
        QVERIFY(qGray(shown.pixel(midX, top + 1)) >
                qGray(frame.palette().color(QPalette::Window).rgb()) - 8);
    }

    // The cell area is exactly what the 400 cells cover, border lines included.
    void cellAreaIsTheCells() {
        const Grid g = mixedGrid();
        SpriteFrame frame(g);
        QRect cells;
        for (int i = 0; i < Grid::kCells; ++i)
            cells |= frame.cellRect(i);
        QCOMPARE(frame.cellArea(), cells);
        QCOMPARE(frame.property("cellArea").toRect(), cells);
    }

    void clipOutsideTheGridPaintsNothing() {
        const Grid g = mixedGrid();
        QImage image(361, 377, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter p(&image);
        paintCells(p, g, QRect(0, 0, 7, 377));
        paintCells(p, g, QRect(350, 0, 11, 377));
        p.end();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QCOMPARE(QColor(image.pixel(x, y)), QColor(Qt::magenta));
    }

    // A drag or a size change repaints only the changed cells' rectangles; the frame
    // must then look exactly as after a whole repaint.
    void partialRepaintMatchesWholeRepaint_data() {
        QTest::addColumn<int>("change");
        QTest::newRow("press at a centre") << 0;
        QTest::newRow("press on a shared edge") << 1;
        QTest::newRow("press on a corner") << 2;
        QTest::newRow("sprite grows") << 3;
        QTest::newRow("sprite shrinks") << 4;
    }

    void partialRepaintMatchesWholeRepaint() {
        QFETCH(int, change);
        Grid g = mixedGrid();
        SpriteFrame frame(g);
        frame.resize(361, 377);
        QImage shown = frameImage(frame);
        switch (change) {
        case 0:
            pressAt(g, cellCentre(5, 5).x(), cellCentre(5, 5).y(), kInk, kBlank);
            break;
        case 1:
            pressAt(g, 8 + 17 * 4, cellCentre(6, 4).y(), kInk, kBlank);
            break;
        case 2:
            pressAt(g, 8 + 17 * 2, 8 + 17 * 3, kInk, kBlank);
            break;
        case 3:
            MarkActiveArea(g, 14, 12, kBlank);
            break;
        default:
            MarkActiveArea(g, 3, 2, kBlank);
            break;
        }
        QRegion changed;
        for (int i = 0; i < Grid::kCells; ++i)
            if (g.changed().test(static_cast<size_t>(i)))
                changed += frame.cellRect(i);
        QVERIFY(!changed.isEmpty());
        g.clearChanged();
        frame.render(&shown, changed.boundingRect().topLeft(), changed);
        QCOMPARE(shown, frameImage(frame));
    }
};

QTEST_MAIN(TestSpriteFrame)
#include "tst_spriteframe.moc"
