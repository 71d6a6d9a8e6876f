// Undo and redo in the main window, strokes that keep what they draw, the size bars,
// and the question before unsaved changes are dropped.
#include "document/spritefile.h"
#include "shell/mainwindow.h"
#include "shell/spriteframe.h"
#include "support/cells.h"
#include "support/fakeplatform.h"
#include "support/formstate.h"
#include "support/formtest.h"
#include "support/testfiles.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <memory>

using namespace tilemint;
using namespace tilemint::testing;

namespace {

// Everything a step may change: the window's state, the current file, the modified mark
// and the caption.
QString snapshot(const MainWindow &f) {
    return describe(f) + QStringLiteral("file=%1 modified=%2 title=%3")
                             .arg(f.document().filePath())
                             .arg(int(f.document().isModified()))
                             .arg(f.windowTitle());
}

void press(MainWindow &f, QPointF p) {
    f.gridPressed(kLeftButton, 0, float(p.x()), float(p.y()));
}
void moveTo(MainWindow &f, QPointF p) {
    f.gridMoved(kLeftButton, 0, float(p.x()), float(p.y()));
}
void release(MainWindow &f, QPointF p) {
    f.gridReleased(kLeftButton, 0, float(p.x()), float(p.y()));
}

// A drag along a straight line at 1-pixel steps.
void slowDrag(MainWindow &f, QPointF from, QPointF to) {
    press(f, from);
    const int steps = int(std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y())));
    for (int k = 1; k <= steps; ++k)
        moveTo(f, from + (to - from) * (double(k) / steps));
    release(f, to);
}

// A mouse move over the grid frame with a button held, as the window system sends it.
void heldMove(MainWindow &f, Qt::MouseButton held, QPoint p) {
    QMouseEvent move(QEvent::MouseMove, p, f.spriteGrid->mapToGlobal(p), Qt::NoButton, held,
                     Qt::NoModifier);
    QApplication::sendEvent(f.spriteGrid, &move);
}

int styleAt(const MainWindow &f, int row, int column) {
    return shownCell(f, row, column).fillStyle;
}

enum Edit { Press, Drag, New, Open, UserSize, ModeC, ModeZ80, ModeX86FromZ80, Invert, Background };

} // namespace

class TestUndo : public FormTest {
    Q_OBJECT
private slots:
    void init() {
        startFolder();
        writePalettes(defaultPalette());
        makeForm();
        exits_ = 0;
        form_->endProgram = [this] { ++exits_; };
    }
    void cleanup() { finish(); }

    void undoRedoRestoreExactly_data() {
        QTest::addColumn<int>("edit");
        QTest::addColumn<QString>("text");
        QTest::newRow("press") << int(Press) << "Stroke";
        QTest::newRow("drag") << int(Drag) << "Stroke";
        QTest::newRow("New") << int(New) << "New";
        QTest::newRow("Open") << int(Open) << "Open";
        QTest::newRow("size") << int(UserSize) << "Size";
        QTest::newRow("C") << int(ModeC) << "C Mode";
        QTest::newRow("Z80") << int(ModeZ80) << "Z80 Mode";
        QTest::newRow("x86 from Z80") << int(ModeX86FromZ80) << "x86 Mode";
        QTest::newRow("Invert") << int(Invert) << "Invert";
        QTest::newRow("background") << int(Background) << "Background Color";
    }
    void undoRedoRestoreExactly() {
        QFETCH(int, edit);
        QFETCH(QString, text);
        MainWindow &f = *form_;
        // A saved file with something on it, then an unsaved change, so every step has
        // cells, a file and a modified state to restore.
        drawSomething(f);
        const QString saved = dir_->filePath(QStringLiteral("start.spr"));
        platform_->savePaths.enqueue(saved);
        f.save();
        QCOMPARE(f.document().filePath(), saved);
        press(f, cellCentre(3, 3));
        release(f, cellCentre(3, 3));
        if (edit == ModeX86FromZ80) {
            f.switchToZ80Mode();
        }
        const int stepsBefore = f.undoStack()->count();
        const QString before = snapshot(f);

        switch (Edit(edit)) {
        case Press:
            press(f, cellCentre(1, 1));
            release(f, cellCentre(1, 1));
            break;
        case Drag:
            slowDrag(f, cellCentre(4, 0), cellCentre(4, 4));
            break;
        case New:
            platform_->saveChoices.enqueue(Platform::SaveChoice::Discard);
            f.newSprite();
            break;
        case Open: {
            const QString other = dir_->filePath(QStringLiteral("other.spr"));
            writeBytes(other, crlf({";z80 Sprite (Do Not Erase Line)", " .db %101", " .db %01"}));
            platform_->saveChoices.enqueue(Platform::SaveChoice::Discard);
            platform_->openPaths.enqueue(other);
            f.openInEditor();
            QCOMPARE(f.spriteWidth(), 3);
            break;
        }
        case UserSize:
            f.widthBar->triggerAction(QAbstractSlider::SliderPageStepSub);
            QCOMPARE(f.spriteWidth(), 4);
            break;
        case ModeC:
            f.cModeAction->trigger();
            break;
        case ModeZ80:
            platform_->answers.enqueue(Platform::Answer::Ok);
            f.z80ModeAction->trigger();
            break;
        case ModeX86FromZ80:
            f.x86ModeAction->trigger();
            break;
        case Invert:
            f.invertAction->trigger();
            break;
        case Background:
            f.pickingForeColor = false;
            f.applyPickedColor(2);
            f.applyPickedColor(4);
            f.pickerDone();
            break;
        }
        const QString after = snapshot(f);
        QVERIFY(after != before);
        QCOMPARE(f.undoStack()->count(), stepsBefore + 1);
        QCOMPARE(f.undoAction->text(), QStringLiteral("&Undo ") + text);
        QVERIFY(f.undoAction->isEnabled());
        QVERIFY(!f.redoAction->isEnabled());

        f.undoAction->trigger();
        QCOMPARE(snapshot(f), before);
        QVERIFY(f.redoAction->isEnabled());
        f.redoAction->trigger();
        QCOMPARE(snapshot(f), after);
        // Restoring made no step of its own.
        QCOMPARE(f.undoStack()->count(), stepsBefore + 1);
    }

    // Undo back to the saved state is unmodified; the caption names the file.
    void modifiedFollowsTheSavedState() {
        MainWindow &f = *form_;
        QCOMPARE(f.windowTitle(), QStringLiteral("Tilemint[*]"));
        QVERIFY(!f.isWindowModified());
        press(f, cellCentre(1, 0));
        release(f, cellCentre(1, 0));
        QVERIFY(f.isWindowModified());
        f.undoAction->trigger();
        QVERIFY(!f.isWindowModified());
        f.redoAction->trigger();
        const QString ball = dir_->filePath(QStringLiteral("ball.spr"));
        platform_->savePaths.enqueue(ball);
        f.save();
        QCOMPARE(f.windowTitle(), QStringLiteral("ball.spr[*] - Tilemint"));
        QVERIFY(!f.isWindowModified());
        // An older stroke taken back keeps the file: the sprite now differs from it.
        f.undoAction->trigger();
        QCOMPARE(f.document().filePath(), ball);
        QVERIFY(f.isWindowModified());
        // Save proposes the current file.
        platform_->savePaths.enqueue(ball);
        f.save();
        QCOMPARE(platform_->saveProposals.constLast(), ball);
        // Open starts in the folder last used.
        platform_->openPaths.enqueue(QString());
        f.openInEditor();
        QCOMPARE(platform_->openFolders.constLast(), dir_->path());
    }

    // Edit comes right after File; its items name the step and answer to their keys.
    void editMenuAndKeys() {
        MainWindow &f = *form_;
        const QList<QAction *> menus = f.menuBar()->actions();
        QVERIFY(menus.size() > 2);
        QCOMPARE(menus[0]->text(), QStringLiteral("&File"));
        QCOMPARE(menus[1]->text(), QStringLiteral("&Edit"));
        QCOMPARE(menus[1]->menu()->actions().value(0), f.undoAction);
        QCOMPARE(menus[1]->menu()->actions().value(1), f.redoAction);
        QCOMPARE(f.undoAction->text(), QStringLiteral("&Undo"));
        QVERIFY(!f.undoAction->isEnabled());
        QVERIFY(!f.redoAction->isEnabled());

        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        press(f, cellCentre(1, 0));
        release(f, cellCentre(1, 0));
        QCOMPARE(f.undoAction->text(), QStringLiteral("&Undo Stroke"));
        QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(styleAt(f, 1, 0), int(kDiagonalCross));
        QCOMPARE(f.redoAction->text(), QStringLiteral("&Redo Stroke"));
        QVERIFY(!f.undoAction->isEnabled());
        QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(styleAt(f, 1, 0), int(kSolid));
        QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(&f, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(styleAt(f, 1, 0), int(kSolid));
        QVERIFY(!f.redoAction->isEnabled());
    }

    void changesThatChangeNothingMakeNoStep() {
        MainWindow &f = *form_;
        f.x86ModeAction->trigger(); // the present mode
        platform_->answers.enqueue(Platform::Answer::Cancel);
        f.z80ModeAction->trigger(); // Cancel at the question
        platform_->openPaths.enqueue(dir_->filePath(QStringLiteral("missing.spr")));
        f.openInEditor(); // a refused Open
        f.newSprite();    // a blank untitled sprite: New changes nothing
        QCOMPARE(f.undoStack()->count(), 0);
        QVERIFY(!f.undoAction->isEnabled());
    }

    void dragIsOneStep() {
        MainWindow &f = *form_;
        slowDrag(f, cellCentre(1, 0), cellCentre(5, 5));
        QCOMPARE(f.undoStack()->count(), 1);
        QCOMPARE(f.undoStack()->undoText(), QStringLiteral("Stroke"));
        // The next press is a step of its own.
        press(f, cellCentre(8, 7));
        release(f, cellCentre(8, 7));
        QCOMPARE(f.undoStack()->count(), 2);
        f.undoAction->trigger();
        f.undoAction->trigger();
        for (int r = 1; r <= 8; ++r)
            for (int c = 0; c < 8; ++c)
                QCOMPARE(styleAt(f, r, c), int(kDiagonalCross));
    }

    // Sizes the program sets (Open, undo, redo, New) move the bars without a step.
    void programSizesMakeNoStep() {
        MainWindow &f = *form_;
        const QString wide = dir_->filePath(QStringLiteral("wide.spr"));
        writeBytes(wide, crlf({";z80 Sprite (Do Not Erase Line)", " .dw %100000000001", " .dw %1",
                               " .dw %0000000000001111"}));
        platform_->openPaths.enqueue(wide);
        f.openInEditor();
        QCOMPARE(f.undoStack()->count(), 1);
        QCOMPARE(f.widthBar->value(), 12);
        QCOMPARE(f.heightBar->value(), 3);
        QCOMPARE(f.sizeLabel->text(), QStringLiteral("3 x 12"));
        f.undoAction->trigger();
        QCOMPARE(f.widthBar->value(), 8);
        QCOMPARE(f.sizeLabel->text(), QStringLiteral("8 x 8"));
        f.redoAction->trigger();
        QCOMPARE(f.widthBar->value(), 12);
        QCOMPARE(f.undoStack()->count(), 1);
        QCOMPARE(f.undoStack()->index(), 1);
    }

    // --- strokes ------------------------------------------------------------------

    void slowPenKeepsItsTrail() {
        MainWindow &f = *form_;
        slowDrag(f, cellCentre(1, 0), cellCentre(1, 5));
        for (int c = 0; c <= 5; ++c)
            QCOMPARE(styleAt(f, 1, c), int(kSolid));
        QCOMPARE(styleAt(f, 1, 6), int(kDiagonalCross));
        QCOMPARE(styleAt(f, 2, 0), int(kDiagonalCross)); // the row below shares no edge
    }

    void slowEraserNeverPaints() {
        MainWindow &f = *form_;
        for (int c = 0; c < 6; c += 2)
            paint(f, 1, c, kRed);
        f.eraserAction->trigger();
        QVERIFY(f.eraserAction->isChecked());
        // The press paints the red cell in the drawing colour (the click toggle); the move
        // erases the painted cells and leaves the blank ones blank.
        slowDrag(f, cellCentre(1, 0), cellCentre(1, 5));
        QCOMPARE(styleAt(f, 1, 0), int(kSolid));
        for (int c = 1; c <= 5; ++c)
            QCOMPARE(styleAt(f, 1, c), int(kDiagonalCross));
        QCOMPARE(shownCell(f, 1, 1).fillColor, f.backgroundColor());
    }

    void jitteredClickStaysBlank() {
        MainWindow &f = *form_;
        press(f, cellCentre(2, 2));
        release(f, cellCentre(2, 2));
        QCOMPARE(styleAt(f, 2, 2), int(kSolid));
        // A click on the painted cell blanks it; the hand shakes before release.
        const QPointF c = cellCentre(2, 2);
        press(f, c);
        for (const QPointF d : {QPointF(1, 0), QPointF(2, 1), QPointF(-1, 2), QPointF(0, 0)})
            moveTo(f, c + d);
        release(f, c);
        QCOMPARE(styleAt(f, 2, 2), int(kDiagonalCross));
        QCOMPARE(f.undoStack()->count(), 2);
    }

    void fastStrokeFillsTheGap() {
        MainWindow &f = *form_;
        press(f, cellCentre(1, 0));
        moveTo(f, cellCentre(4, 7)); // one jump across the sprite
        release(f, cellCentre(4, 7));
        // Every cell under the straight path, edges included.
        QCOMPARE(styleAt(f, 1, 0), int(kSolid));
        QCOMPARE(styleAt(f, 4, 7), int(kSolid));
        int painted = 0;
        for (int r = 1; r <= 8; ++r)
            for (int c = 0; c < 8; ++c)
                painted += styleAt(f, r, c) == kSolid;
        QVERIFY2(painted >= 8, qPrintable(QString::number(painted)));
        QCOMPARE(styleAt(f, 4, 0), int(kDiagonalCross));
        QCOMPARE(styleAt(f, 1, 7), int(kDiagonalCross));
    }

    void fastStrokeAlongARow() {
        MainWindow &f = *form_;
        press(f, cellCentre(2, 0));
        moveTo(f, cellCentre(2, 7)); // one jump to the row's last cell
        release(f, cellCentre(2, 7));
        for (int c = 0; c < 8; ++c) {
            QCOMPARE(styleAt(f, 1, c), int(kDiagonalCross));
            QCOMPARE(styleAt(f, 2, c), int(kSolid));
            QCOMPARE(styleAt(f, 3, c), int(kDiagonalCross));
        }
        QCOMPARE(f.undoStack()->count(), 1);
    }

    // A path along the line between two rows lies under the cells of both.
    void strokeAlongASharedEdge() {
        MainWindow &f = *form_;
        const QPointF edge(cellCentre(1, 0).x(), cellCentre(1, 0).y() + 8.5);
        press(f, edge);
        moveTo(f, edge + QPointF(17 * 4, 0));
        release(f, edge + QPointF(17 * 4, 0));
        for (int c = 0; c <= 4; ++c) {
            QCOMPARE(styleAt(f, 1, c), int(kSolid));
            QCOMPARE(styleAt(f, 2, c), int(kSolid));
        }
        QCOMPARE(styleAt(f, 1, 6), int(kDiagonalCross));
    }

    void strokeSkipsCellsOutsideAndGoesOn() {
        MainWindow &f = *form_;
        setSize(f, 3, 8);
        // From inside, out across the inactive cells and back in on the row below.
        press(f, cellCentre(1, 2));
        moveTo(f, cellCentre(1, 6));
        moveTo(f, cellCentre(2, 1));
        release(f, cellCentre(2, 1));
        QCOMPARE(styleAt(f, 1, 2), int(kSolid));
        QCOMPARE(styleAt(f, 1, 5), int(kDiagonalCross));
        QCOMPARE(shownCell(f, 1, 5).borderColor, kInactiveBorder);
        QCOMPARE(styleAt(f, 2, 1), int(kSolid));
    }

    // Undo while the button is still held ends the stroke first: the stroke is one whole
    // step and goes back at once; the rest of that drag paints nothing, until the button
    // is released and pressed again.
    void undoMidStrokeEndsTheStroke_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<int>("strokeCells"); // cells of row 3 the press and moves paint
        QTest::newRow("left, Ctrl+Z") << int(Qt::LeftButton) << true << 3;
        QTest::newRow("left, Edit > Undo") << int(Qt::LeftButton) << false << 3;
        QTest::newRow("right, Ctrl+Z") << int(Qt::RightButton) << true << 1;
    }
    void undoMidStrokeEndsTheStroke() {
        QFETCH(int, button);
        QFETCH(bool, byKey);
        QFETCH(int, strokeCells);
        MainWindow &f = *form_;
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        const auto held = Qt::MouseButton(button);
        // An earlier stroke, released: the step the undone one must not run into.
        QTest::mousePress(f.spriteGrid, Qt::LeftButton, {}, cellCentrePixel(1, 0));
        QTest::mouseRelease(f.spriteGrid, Qt::LeftButton, {}, cellCentrePixel(1, 0));
        QCOMPARE(f.undoStack()->count(), 1);

        QTest::mousePress(f.spriteGrid, held, {}, cellCentrePixel(3, 0));
        heldMove(f, held, cellCentrePixel(3, 1));
        heldMove(f, held, cellCentrePixel(3, 2));
        for (int c = 0; c < 4; ++c)
            QCOMPARE(styleAt(f, 3, c), int(c < strokeCells ? kSolid : kDiagonalCross));
        QCOMPARE(f.undoStack()->count(), 2);

        if (byKey)
            QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
        else
            f.undoAction->trigger();
        // The whole stroke went back; the earlier one stays.
        for (int c = 0; c < 4; ++c)
            QCOMPARE(styleAt(f, 3, c), int(kDiagonalCross));
        QCOMPARE(styleAt(f, 1, 0), int(kSolid));
        QCOMPARE(f.undoStack()->count(), 2);
        QCOMPARE(f.undoStack()->index(), 1);
        QCOMPARE(f.redoAction->text(), QStringLiteral("&Redo Stroke"));

        // Still held: the moves paint nothing and make no step.
        heldMove(f, held, cellCentrePixel(3, 3));
        heldMove(f, held, cellCentrePixel(4, 3));
        heldMove(f, held, cellCentrePixel(4, 0));
        QTest::mouseRelease(f.spriteGrid, held, {}, cellCentrePixel(4, 0));
        for (int r = 2; r <= 5; ++r)
            for (int c = 0; c < 8; ++c)
                QCOMPARE(styleAt(f, r, c), int(kDiagonalCross));
        QCOMPARE(f.undoStack()->count(), 2);
        QCOMPARE(f.undoStack()->index(), 1);
        QCOMPARE(f.undoStack()->undoText(), QStringLiteral("Stroke"));
        QCOMPARE(f.undoStack()->redoText(), QStringLiteral("Stroke"));

        // Redo brings back the stroke as it was when Undo was pressed.
        f.redoAction->trigger();
        for (int c = 0; c < 4; ++c)
            QCOMPARE(styleAt(f, 3, c), int(c < strokeCells ? kSolid : kDiagonalCross));
        QCOMPARE(styleAt(f, 4, 3), int(kDiagonalCross));
        // The next press draws again, a step of its own.
        QTest::mousePress(f.spriteGrid, Qt::LeftButton, {}, cellCentrePixel(6, 0));
        heldMove(f, Qt::LeftButton, cellCentrePixel(6, 1));
        QTest::mouseRelease(f.spriteGrid, Qt::LeftButton, {}, cellCentrePixel(6, 1));
        QCOMPARE(styleAt(f, 6, 0), int(kSolid));
        QCOMPARE(styleAt(f, 6, 1), int(kSolid));
        QCOMPARE(f.undoStack()->count(), 3);
        f.undoAction->trigger();
        QCOMPARE(styleAt(f, 6, 0), int(kDiagonalCross));
        QCOMPARE(styleAt(f, 3, 0), int(kSolid));
    }

    // Redo while a held press has drawn nothing yet (it began outside the cells) ends that
    // stroke too: the drag goes on over the cells without painting.
    void redoMidStrokeEndsTheStroke() {
        MainWindow &f = *form_;
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QTest::mousePress(f.spriteGrid, Qt::LeftButton, {}, cellCentrePixel(1, 0));
        QTest::mouseRelease(f.spriteGrid, Qt::LeftButton, {}, cellCentrePixel(1, 0));
        QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(styleAt(f, 1, 0), int(kDiagonalCross));

        const QPoint outside(2, cellCentrePixel(3, 0).y()); // left of the cells
        QTest::mousePress(f.spriteGrid, Qt::LeftButton, {}, outside);
        QCOMPARE(f.undoStack()->index(), 0);
        QTest::keyClick(&f, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(styleAt(f, 1, 0), int(kSolid));
        QCOMPARE(f.undoStack()->index(), 1);
        heldMove(f, Qt::LeftButton, cellCentrePixel(3, 0));
        heldMove(f, Qt::LeftButton, cellCentrePixel(3, 4));
        QTest::mouseRelease(f.spriteGrid, Qt::LeftButton, {}, cellCentrePixel(3, 4));
        for (int c = 0; c < 8; ++c)
            QCOMPARE(styleAt(f, 3, c), int(kDiagonalCross));
        QCOMPARE(f.undoStack()->count(), 1);
        QCOMPARE(f.undoStack()->index(), 1);
    }

    // A thumb drag changes the size once, on release; the label follows the drag.
    void thumbDragOutAndBack() {
        MainWindow &f = *form_;
        for (int c = 0; c < 8; ++c)
            paint(f, 1, c, kRed);
        markSaved(f);
        QScrollBar *bar = f.widthBar;
        bar->setSliderDown(true);
        bar->setSliderPosition(2);
        QCOMPARE(f.sizeLabel->text(), QStringLiteral("8 x 2"));
        bar->setSliderPosition(8);
        bar->setSliderDown(false);
        for (int c = 0; c < 8; ++c)
            QCOMPARE(styleAt(f, 1, c), int(kSolid));
        QCOMPARE(f.undoStack()->count(), 0);
        QCOMPARE(f.sizeLabel->text(), QStringLiteral("8 x 8"));
        // Released elsewhere: one step.
        bar->setSliderDown(true);
        bar->setSliderPosition(5);
        bar->setSliderDown(false);
        QCOMPARE(f.spriteWidth(), 5);
        QCOMPARE(f.undoStack()->count(), 1);
        // A click in the trough moves by one cell.
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(f.spriteWidth(), 6);
    }

    // --- asking before unsaved changes are dropped ------------------------------------

    void askFirst_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("choice"); // SaveChoice, or 3: Save whose save fails
        QTest::addColumn<bool>("goesOn");
        for (const char *command : {"Exit", "close", "New", "Open"}) {
            QTest::addRow("%s, Save", command) << command << 0 << true;
            QTest::addRow("%s, Discard", command) << command << 1 << true;
            QTest::addRow("%s, Cancel", command) << command << 2 << false;
            QTest::addRow("%s, failing save", command) << command << 3 << false;
        }
    }
    void askFirst() {
        QFETCH(QString, command);
        QFETCH(int, choice);
        QFETCH(bool, goesOn);
        MainWindow &f = *form_;
        const QString other = dir_->filePath(QStringLiteral("other.spr"));
        writeBytes(other, crlf({";z80 Sprite (Do Not Erase Line)", " .db %1"}));
        // Unsaved: nothing is asked.
        if (command == QLatin1String("Open")) {
            platform_->openPaths.enqueue(other);
            f.openInEditor();
            QCOMPARE(f.document().filePath(), other);
        }
        QVERIFY(platform_->saveQuestions.isEmpty());

        press(f, cellCentre(1, 0));
        release(f, cellCentre(1, 0));
        const int drawn = styleAt(f, 1, 0);
        QVERIFY(f.document().isModified());
        const QString target = choice == 3 ? dir_->filePath(QStringLiteral("no/folder/a.spr"))
                                           : dir_->filePath(QStringLiteral("kept.spr"));
        platform_->saveChoices.enqueue(choice == 3 ? Platform::SaveChoice::Save
                                                   : Platform::SaveChoice(choice));
        if (choice == 0 || choice == 3)
            platform_->savePaths.enqueue(target);
        const QString third = dir_->filePath(QStringLiteral("third.spr"));
        writeBytes(third, crlf({";z80 Sprite (Do Not Erase Line)", " .db %11"}));
        const QByteArray expected =
            buildSpriteFiles(f.document().sprite(), target,
                             {"0x00", "0x69", "0x70", "0x0F", "0x27", "0x0F", "0x0F", "0x0F",
                              "0x0F", "0x0F", "0x0F", "0x0F", "0x0F", "0x0F", "0x0F"})
                .files.front()
                .text;
        bool closed = false;
        if (command == QLatin1String("Exit")) {
            f.exitAction->trigger();
        } else if (command == QLatin1String("close")) {
            f.show();
            closed = f.close();
        } else if (command == QLatin1String("New")) {
            f.newAction->trigger();
        } else {
            if (goesOn)
                platform_->openPaths.enqueue(third);
            f.openInEditorAction->trigger();
        }
        QCOMPARE(platform_->saveQuestions.size(), 1);
        QCOMPARE(platform_->saveTitles.constFirst(), QStringLiteral("Tilemint"));
        if (choice == 0)
            QCOMPARE(readFile(target), expected);
        if (choice == 3)
            QCOMPARE(platform_->messages.size(), 1);
        if (command == QLatin1String("Exit") || command == QLatin1String("close"))
            QCOMPARE(exits_, goesOn ? 1 : 0);
        if (command == QLatin1String("close"))
            QCOMPARE(closed, goesOn);
        if (command == QLatin1String("New")) {
            QCOMPARE(f.document().isModified(), !goesOn);
            QCOMPARE(styleAt(f, 1, 0) == drawn, !goesOn);
        }
        if (command == QLatin1String("Open"))
            QCOMPARE(f.document().filePath(), goesOn ? third : choice == 0 ? target : other);
        if (!goesOn)
            QCOMPARE(styleAt(f, 1, 0), drawn);
    }

private:
    static constexpr int kRed = 12;
    int exits_ = 0;
};

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
