// The grid frame's painting: a clipped paint and a partial repaint give exactly the
// pixels of a whole repaint; the frame around the cells is the style's.
#include "document/spritedocument.h"
#include "shell/spriteframe.h"
#include "support/cells.h"
#include "support/render.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>
#include <QtTest>

using namespace tilemint;
using namespace tilemint::testing;

namespace {

const GridGeometry kGeometry;

// A sprite with a bit of everything: 9 x 7 (inactive cells beside active ones), painted
// cells, a cell of another colour, a hand-edited fill style and a blank cell of another
// colour outside the sprite.
Sprite mixedSprite() {
    Sprite s = resizedSprite(emptySprite(), 9, 7);
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 9; ++c)
            if (((r + 1) * 3 + c) % 4 == 0)
                s.at(r, c) = CellState{quint8(kSolid), quint8(kLightBlue)};
    s.at(1, 2) = CellState{quint8(kSolid), quint8(12)};
    s.at(2, 3).style = quint8(kVerticalLine);
    s.at(3, 12).color = quint8(3);
    return s;
}

// The cells painted the plain way: white, then the fill style's Qt pattern in the fill
// colour, then the inactive borders and the active ones on top. On a scaled device the
// hatch and the 1-pixel borders are measured in logical pixels.
void referencePaint(QPainter &p, const Sprite &s) {
    const bool scaled = p.device()->devicePixelRatio() != 1.0;
    if (scaled)
        p.setRenderHint(QPainter::NonCosmeticBrushPatterns);
    static const Qt::BrushStyle patterns[] = {
        Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,   Qt::VerPattern,
        Qt::BDiagPattern, Qt::FDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    const auto colour = [](Rgb c) { return QColor::fromRgb(QRgb(c | 0xFF000000u)); };
    for (int i = 0; i < Sprite::kCells; ++i) {
        const CellState c = s.cells[size_t(i)];
        const QRect inside = kGeometry.cellRect(i).adjusted(1, 1, -1, -1);
        if (c.style != kSolid)
            p.fillRect(inside, Qt::white);
        if (patterns[c.style] != Qt::NoBrush)
            p.fillRect(inside, QBrush(colour(standardColor(c.color)), patterns[c.style]));
    }
    p.setBrush(Qt::NoBrush);
    for (const bool active : {false, true}) {
        for (int i = 0; i < Sprite::kCells; ++i) {
            const Rgb border = cellBorder(s, i);
            if ((border == kActiveBorder) != active)
                continue;
            const QRect cell = kGeometry.cellRect(i);
            if (scaled) {
                p.setPen(QPen(colour(border), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
                p.drawRect(QRectF(cell.left() + 0.5, cell.top() + 0.5, 17, 17));
            } else {
                p.setPen(QPen(colour(border), 0));
                p.drawRect(cell.adjusted(0, 0, -1, -1));
            }
        }
    }
}

QImage wholePaint(const Sprite &s) {
    QImage image(361, 377, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    paintCells(p, s, kGeometry, image.rect());
    return image;
}

// A document holding the sprite, for a frame to show.
struct Shown {
    explicit Shown(const Sprite &s) { document.setSprite(s); }
    SpriteDocument document;
};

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
        Sprite s = mixedSprite();
        for (int i = 0; i < Sprite::kCells; ++i) {
            s.cells[size_t(i)].style = quint8(i % 8);
            if (i % 3 == 0)
                s.cells[size_t(i)].color = quint8(i % 16);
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
                referencePaint(p, s);
            else
                paintCells(p, s, kGeometry, QRect(0, 0, 361, 377));
        }
        QCOMPARE(actual, expected);
    }

    // Whole sprites, whose rows are long runs of cells alike: neighbours with the same
    // fill, whole rows of active borders, the sprite's outline along a long side.
    void spritesMatchPlainPainting_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QPoint>("offset");
        QTest::newRow("mixed") << 9 << 7 << QPoint();
        QTest::newRow("mixed, translated") << 9 << 7 << QPoint(3, 5);
        QTest::newRow("all active") << 20 << 20 << QPoint();
        QTest::newRow("one cell") << 1 << 1 << QPoint();
        QTest::newRow("one whole row") << 20 << 1 << QPoint();
        QTest::newRow("one whole column, translated") << 1 << 20 << QPoint(2, 1);
    }

    void spritesMatchPlainPainting() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QPoint, offset);
        const Sprite s = resizedSprite(mixedSprite(), width, height);
        QImage expected(380, 400, QImage::Format_RGB32);
        expected.fill(Qt::magenta);
        QImage actual = expected;
        for (QImage *image : {&expected, &actual}) {
            QPainter p(image);
            p.translate(offset);
            if (image == &expected)
                referencePaint(p, s);
            else
                paintCells(p, s, kGeometry, QRect(0, 0, 361, 377));
        }
        QCOMPARE(actual, expected);
    }

    void clippedPaintMatchesWholePaint_data() {
        QTest::addColumn<QRect>("clip");
        QTest::newRow("one cell") << QRect(8 + 17 * 3, 25 + 17 * 2, 18, 18);
        QTest::newRow("inside a cell") << QRect(8 + 17 * 3 + 5, 25 + 17 * 2 + 5, 3, 3);
        QTest::newRow("shared edge") << QRect(8 + 17 * 4, 40, 1, 30);
        QTest::newRow("corner pixel") << QRect(8 + 17 * 9, 25 + 17 * 7, 1, 1);
        QTest::newRow("right edge of the sprite") << QRect(8 + 17 * 9, 76, 1, 18);
        QTest::newRow("bottom edge of the sprite") << QRect(8 + 17 * 8, 25 + 17 * 7, 18, 1);
        QTest::newRow("across rows") << QRect(30, 50, 120, 90);
        QTest::newRow("grid's last pixel") << QRect(348, 365, 1, 1);
        QTest::newRow("over the grid's edge") << QRect(0, 0, 40, 40);
        QTest::newRow("whole frame") << QRect(0, 0, 361, 377);
    }

    void clippedPaintMatchesWholePaint() {
        QFETCH(QRect, clip);
        const Sprite s = mixedSprite();
        const QImage whole = wholePaint(s);
        QImage part(whole.size(), QImage::Format_RGB32);
        part.fill(Qt::white);
        {
            QPainter p(&part);
            p.setClipRect(clip);
            paintCells(p, s, kGeometry, clip);
        }
        for (int y = clip.top(); y <= clip.bottom(); ++y)
            for (int x = clip.left(); x <= clip.right(); ++x)
                QCOMPARE(part.pixel(x, y), whole.pixel(x, y));
    }

    // The frame's outline and title are painted around the cells.
    void frameAroundTheCells() {
        Shown shown(mixedSprite());
        SpriteFrame frame(shown.document);
        frame.resize(361, 377);
        const QImage image = frameImage(frame);
        int notWhite = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 60; ++x)
                notWhite += QColor(image.pixel(x, y)) != QColor(Qt::white);
        QVERIFY(notWhite > 20);
    }

    // Under every style, everything around the cells is exactly what a plain group box
    // with the same caption and background paints: the style draws the frame and its
    // title, and the title lies clear of the cells.
    void frameIsTheStylesGroupBox_data() {
        QTest::addColumn<QString>("styleName");
        for (const QString &name : QStyleFactory::keys())
            QTest::newRow(qPrintable(name)) << name;
    }
    void frameIsTheStylesGroupBox() {
        QFETCH(QString, styleName);
        std::unique_ptr<QStyle> style(QStyleFactory::create(styleName));
        QVERIFY(style);
        Shown shown(mixedSprite());
        SpriteFrame frame(shown.document);
        frame.setStyle(style.get());
        frame.resize(361, 377);
        QGroupBox plain(frame.title());
        plain.setStyle(style.get());
        plain.setPalette(frame.palette());
        plain.setAutoFillBackground(true);
        plain.resize(frame.size());
        QCOMPARE(frame.title(), QStringLiteral("Sprite"));
        const QImage expected = renderWidget(plain);
        const QImage actual = frameImage(frame);
        const QRect cells = frame.cellArea();
        for (int y = 0; y < actual.height(); ++y) {
            for (int x = 0; x < actual.width(); ++x) {
                if (!cells.contains(x, y) && actual.pixel(x, y) != expected.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 differs").arg(x).arg(y)));
            }
        }
        QStyleOptionGroupBox option;
        option.initFrom(&plain);
        option.text = plain.title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect title =
            style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &plain);
        QVERIFY(!title.isEmpty());
        QVERIFY2(!title.intersects(cells), qPrintable(styleName));
        QVERIFY(QRect(QPoint(), frame.size()).contains(cells));
    }

    // The cell area is exactly what the 400 cells cover, border lines included.
    void cellAreaIsTheCells() {
        Shown shown(mixedSprite());
        SpriteFrame frame(shown.document);
        QRect cells;
        for (int i = 0; i < Sprite::kCells; ++i)
            cells |= frame.cellRect(i);
        QCOMPARE(frame.cellArea(), cells);
        QCOMPARE(frame.property("cellArea").toRect(), cells);
        QCOMPARE(frame.objectName(), QStringLiteral("spriteGrid"));
    }

    void clipOutsideTheGridPaintsNothing() {
        const Sprite s = mixedSprite();
        QImage image(361, 377, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QPainter p(&image);
        paintCells(p, s, kGeometry, QRect(0, 0, 7, 377));
        paintCells(p, s, kGeometry, QRect(350, 0, 11, 377));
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
        Shown shown(mixedSprite());
        SpriteFrame frame(shown.document);
        frame.resize(361, 377);
        QImage image = frameImage(frame);
        const Sprite before = shown.document.sprite();
        Sprite next = before;
        const auto press = [&](float x, float y) {
            const CellsUnder hit = frame.cellsUnder(x, y);
            Stroke().press(next, hit.cells, hit.count);
        };
        switch (change) {
        case 0:
            press(cellCentre(5, 5).x(), cellCentre(5, 5).y());
            break;
        case 1:
            press(8 + 17 * 4, cellCentre(6, 4).y());
            break;
        case 2:
            press(8 + 17 * 2, 8 + 17 * 3);
            break;
        case 3:
            next = resizedSprite(next, 14, 12);
            break;
        default:
            next = resizedSprite(next, 3, 2);
            break;
        }
        QRegion changed;
        const CellSet cells = changedCells(before, next);
        for (int i = 0; i < Sprite::kCells; ++i)
            if (cells.test(size_t(i)))
                changed += frame.cellRect(i);
        QVERIFY(!changed.isEmpty());
        shown.document.setSprite(next);
        frame.render(&image, changed.boundingRect().topLeft(), changed);
        QCOMPARE(image, frameImage(frame));
    }
};

QTEST_MAIN(TestSpriteFrame)
#include "tst_spriteframe.moc"
