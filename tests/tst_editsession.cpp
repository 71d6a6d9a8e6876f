// The editing session alone, with no window: a stroke from press to release is one undo
// step, Undo takes it back whole, and Undo during a held stroke ends it.
#include "canvas/tools.h"
#include "document/spritedocument.h"
#include "shell/editsession.h"
#include "shell/spriteframe.h"

#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

using namespace tilemint;

namespace {

const GridGeometry kGeometry;

// The centre of a cell, in the grid's pixels.
QPointF centre(int row, int column) {
    return QPointF(kGeometry.left + column * kGeometry.cellWidth + kGeometry.cellWidth / 2.0,
                   kGeometry.top + row * kGeometry.cellHeight + kGeometry.cellHeight / 2.0);
}

struct Fixture {
    SpriteDocument document;
    EditSession session{document};
    Fixture() {
        session.setHitTest([](float x, float y) { return kGeometry.cellsUnder(x, y); });
    }
    void press(QPointF p) { session.press(kLeftButton, 0, float(p.x()), float(p.y())); }
    void move(QPointF p) { session.move(kLeftButton, 0, float(p.x()), float(p.y())); }
    void release(QPointF p) { session.release(kLeftButton, 0, float(p.x()), float(p.y())); }
    bool painted(int row, int column) const { return document.sprite().at(row, column).painted(); }
};

} // namespace

class TestEditSession : public QObject {
    Q_OBJECT
private slots:
    void strokeIsOneStep_data() {
        QTest::addColumn<int>("lastColumn");
        QTest::newRow("press alone") << 0;
        QTest::newRow("one move") << 1;
        QTest::newRow("a drag across the row") << 7;
    }
    void strokeIsOneStep() {
        QFETCH(int, lastColumn);
        Fixture f;
        const Sprite before = f.document.sprite();
        f.press(centre(2, 0));
        // One move straight to the end: the session walks the path between.
        if (lastColumn > 0)
            f.move(centre(2, lastColumn));
        f.release(centre(2, lastColumn));
        QCOMPARE(f.session.undoStack()->count(), 1);
        QCOMPARE(f.session.undoStack()->undoText(), QStringLiteral("Stroke"));
        for (int c = 0; c <= lastColumn; ++c)
            QVERIFY2(f.painted(2, c), qPrintable(QStringLiteral("column %1").arg(c)));
        const Sprite after = f.document.sprite();

        f.session.undo();
        QVERIFY(f.document.sprite() == before);
        QVERIFY(!f.document.isModified());
        f.session.redo();
        QVERIFY(f.document.sprite() == after);
    }

    // Two strokes are two steps: the release ends the first.
    void secondStrokeIsItsOwnStep() {
        Fixture f;
        f.press(centre(0, 0));
        f.move(centre(0, 2));
        f.release(centre(0, 2));
        const Sprite first = f.document.sprite();
        f.press(centre(3, 0));
        f.move(centre(3, 2));
        f.release(centre(3, 2));
        QCOMPARE(f.session.undoStack()->count(), 2);
        f.session.undo();
        QVERIFY(f.document.sprite() == first);
    }

    // Undo while the button is held takes the stroke back whole; the rest of that drag
    // paints nothing, and the next press draws again.
    void undoEndsHeldStroke() {
        Fixture f;
        const Sprite before = f.document.sprite();
        f.press(centre(1, 0));
        f.move(centre(1, 2));
        f.session.undo();
        QVERIFY(f.document.sprite() == before);
        f.move(centre(1, 5));
        QVERIFY(f.document.sprite() == before);
        f.release(centre(1, 5));
        QVERIFY(f.document.sprite() == before);
        QVERIFY(f.session.undoStack()->canRedo());

        f.press(centre(4, 4));
        QVERIFY(f.painted(4, 4));
        QVERIFY(!f.session.undoStack()->canRedo());
    }

    // The tool is the session's: choosing it is told, and the eraser's stroke blanks.
    void eraserStroke() {
        Fixture f;
        f.press(centre(0, 0));
        f.move(centre(0, 3));
        f.release(centre(0, 3));
        QSignalSpy told(&f.session, &EditSession::toolChanged);
        f.session.chooseEraser();
        QCOMPARE(f.session.tool(), Tool::Eraser);
        QCOMPARE(told.count(), 1);
        QCOMPARE(told.at(0).at(0).value<Tool>(), Tool::Eraser);
        // The press toggles the cell under it; the moves erase.
        f.press(centre(0, 4));
        f.move(centre(0, 0));
        f.release(centre(0, 0));
        for (int c = 0; c <= 3; ++c)
            QVERIFY(!f.painted(0, c));
        QCOMPARE(f.session.undoStack()->count(), 2);
        f.session.undo();
        for (int c = 0; c <= 3; ++c)
            QVERIFY(f.painted(0, c));
    }
};

QTEST_GUILESS_MAIN(TestEditSession)
#include "tst_editsession.moc"
