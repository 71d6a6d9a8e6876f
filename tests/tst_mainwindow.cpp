// The main window: start-up, sizes, File > New, tools and modes, and real mouse
// events on the grid frame.
#include "shell/codeview.h"
#include "shell/mainwindow.h"
#include "shell/spriteframe.h"
#include "support/cells.h"
#include "support/fakeplatform.h"
#include "support/formstate.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

using namespace tilemint;
using namespace tilemint::testing;

namespace {
// Under these names, startUpState expects kGrey as the background and blank-cell fill and kBlue as
// the start-up pen colour.
const Rgb kGrey = standardColor(kWhite);
const Rgb kBlue = standardColor(kLightBlue);
const Rgb kBlackRgb = standardColor(tilemint::kBlack);

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // Each control, menu and item is found by the object name that matches its member.
    void partsFoundByName() {
        // FakePlatform stands in for dialogs and folders. Its queues and fields are set before an
        // action, and its messages list is read afterwards.
        FakePlatform p;
        MainWindow f(p);
        const QList<QPair<const char *, QObject *>> parts = {
            {"spriteGrid", f.spriteGrid},
            {"heightBar", f.heightBar},
            {"widthBar", f.widthBar},
            {"sizeLabel", f.sizeLabel},
            {"codeView", f.codeView},
            {"fileMenu", f.fileMenu},
            {"newAction", f.newAction},
            {"openMenu", f.openMenu},
            {"openWithNotebookAction", f.openWithNotebookAction},
            {"openInEditorAction", f.openInEditorAction},
            {"saveAction", f.saveAction},
            {"exitAction", f.exitAction},
            {"editMenu", f.editMenu},
            {"undoAction", f.undoAction},
            {"redoAction", f.redoAction},
            {"optionsMenu", f.optionsMenu},
            {"foreColorPickerAction", f.foreColorPickerAction},
            {"backgroundColorAction", f.backgroundColorAction},
            {"invertAction", f.invertAction},
            {"outputSettingsAction", f.outputSettingsAction},
            {"toolsMenu", f.toolsMenu},
            {"penAction", f.penAction},
            {"eraserAction", f.eraserAction},
            {"modeMenu", f.modeMenu},
            {"cModeAction", f.cModeAction},
            {"x86ModeAction", f.x86ModeAction},
            {"z80ModeAction", f.z80ModeAction},
            {"viewMenu", f.viewMenu},
            {"showCodeAction", f.showCodeAction},
            {"copyCodeAction", f.copyCodeAction},
            {"helpMenu", f.helpMenu},
            {"helpContentsAction", f.helpContentsAction},
            {"aboutAction", f.aboutAction},
            {"importImageAction", f.importImageAction},
            {"exportImageAction", f.exportImageAction},
            {"copyImageAction", f.copyImageAction},
            {"pasteImageAction", f.pasteImageAction},
            {"flipHorizontalAction", f.flipHorizontalAction},
            {"rotateCounterClockwiseAction", f.rotateCounterClockwiseAction},
            {"shiftDownAction", f.shiftDownAction},
        };
        // Each member is checked for null first so that a missing part fails with its name as the
        // message. A null findChild result would otherwise match a null member.
        for (const auto &[name, member] : parts) {
            QVERIFY2(member, name);
            // findChild searches all descendants. The check passes only if the member is the
            // object that the search finds under that name.
            QCOMPARE(f.findChild<QObject *>(QLatin1String(name)), member);
        }
    }

    // The mode items and the tool items each keep exactly one check mark.
    void oneCheckMarkPerGroup() {
        FakePlatform p;
        MainWindow f(p);
        // Counts how many of the given items carry a check mark.
        const auto checked = [](std::initializer_list<QAction *> items) {
            int n = 0;
            for (QAction *a : items)
                n += a->isChecked() ? 1 : 0;
            return n;
        };
        // Triggering the already-chosen C item a second time must leave it checked and keep one
        // mode chosen.
        f.cModeAction->trigger();
        f.cModeAction->trigger();
        QCOMPARE(checked({f.cModeAction, f.x86ModeAction, f.z80ModeAction}), 1);
        QCOMPARE(f.outputMode(), OutputMode::C);
        // Three triggers is an odd count. The eraser ends checked whether a repeat keeps it or
        // toggles back to the pen.
        f.eraserAction->trigger();
        f.eraserAction->trigger();
        f.eraserAction->trigger();
        QCOMPARE(checked({f.penAction, f.eraserAction}), 1);
        QVERIFY(f.eraserAction->isChecked());
        QCOMPARE(f.drawingTool(), Tool::Eraser);
    }

    void startUpState() {
        FakePlatform p;
        MainWindow f(p);
        QCOMPARE(f.sizeLabel->text(), QStringLiteral("8 x 8"));
        QCOMPARE(f.spriteWidth(), 8);
        QCOMPARE(int(f.spriteHeight()), 8);
        QCOMPARE(f.widthBar->value(), 8);
        QCOMPARE(f.heightBar->value(), 8);
        QCOMPARE(f.widthBar->minimum(), 1);
        QCOMPARE(f.heightBar->maximum(), 20);
        QCOMPARE(f.drawColor(), kBlue);
        QCOMPARE(f.backgroundColor(), kGrey);
        const auto *frame = f.findChild<SpriteFrame *>(QStringLiteral("spriteGrid"));
        QVERIFY(frame);
        // Cells are 18 pixels wide on a 17-pixel pitch, so neighbours share a border line. For 20
        // cells the area is 20 * 17 + 1 = 341 pixels, the last border line adding the 1.
        QCOMPARE(frame->cellRect(0), QRect(8, 25, 18, 18));
        QCOMPARE(frame->cellArea(), QRect(8, 25, 20 * 17 + 1, 20 * 17 + 1));
        // In these helpers rows count from 1 and columns from 0. The r <= 8 && c < 8 test
        // therefore marks exactly the 8 x 8 start-up area as active.
        for (int r = 1; r <= 20; ++r) {
            for (int c = 0; c < 20; ++c) {
                const ShownCell cell = shownCell(f, r, c);
                QCOMPARE(cell.fillStyle, int(kDiagonalCross));
                QCOMPARE(cell.fillColor, kGrey);
                QCOMPARE(cell.borderColor, r <= 8 && c < 8 ? kActiveBorder : kInactiveBorder);
            }
        }
        QVERIFY(f.penAction->isChecked());
        QVERIFY(!f.eraserAction->isChecked());
        QVERIFY(f.x86ModeAction->isChecked());
        QVERIFY(!f.cModeAction->isChecked() && !f.z80ModeAction->isChecked());
        QVERIFY(f.foreColorPickerAction->isEnabled() && f.backgroundColorAction->isEnabled());
        // Qt replaces [*] with a modified mark only while isWindowModified is true. The title must
        // keep the placeholder and the window must start unmodified.
        QCOMPARE(f.windowTitle(), QStringLiteral("Tilemint[*]"));
        QVERIFY(!f.isWindowModified());
        QCOMPARE(f.spriteGrid->title(), QStringLiteral("Sprite"));
        QCOMPARE(f.spriteGrid->geometry(), QRect(0, 8, 361, 377));
        QVERIFY(p.messages.isEmpty());
    }

    // The size under the grid is a label named "sizeLabel" in the window's font at 12
    // points, at (168, 424) in the designed block, as large as its text at every size and
    // while a scroll bar's thumb is dragged.
    void sizeLabel_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("text");
        QTest::newRow("8 x 8") << 8 << 8 << "8 x 8";
        QTest::newRow("20 x 20") << 20 << 20 << "20 x 20";
        // The label shows height before width. With width 12 and height 1, the text is "1 x 12".
        QTest::newRow("1 x 12") << 12 << 1 << "1 x 12";
        QTest::newRow("17 x 5") << 5 << 17 << "17 x 5";
    }
    void sizeLabel() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, text);
        FakePlatform p;
        MainWindow f(p);
        auto *label = f.findChild<QLabel *>(QStringLiteral("sizeLabel"));
        QVERIFY(label);
        QCOMPARE(label->parentWidget(), f.spriteGrid->parentWidget());
        QCOMPARE(label->font().family(), f.font().family());
        QCOMPARE(label->font().pointSize(), 12);
        f.widthBar->setValue(width);
        f.heightBar->setValue(height);
        QCOMPARE(label->text(), text);
        // The label sits at a fixed point and takes its size from sizeHint, so it is re-fitted
        // whenever the text changes length.
        QCOMPARE(label->geometry(), QRect(QPoint(168, 424), label->sizeHint()));
        // A drag shows the size under the thumb before the sprite takes it.
        f.widthBar->setSliderDown(true);
        // The slider position changes the digit count: width 8 moves the thumb to 18 and width 20
        // moves it to 1. The sizeHint must therefore change, and the geometry check proves the
        // label was re-fitted.
        f.widthBar->setSliderPosition(width < 10 ? width + 10 : 1); // one digit more or fewer
        QCOMPARE(label->text(),
                 QStringLiteral("%1 x %2").arg(height).arg(f.widthBar->sliderPosition()));
        QCOMPARE(label->geometry(), QRect(QPoint(168, 424), label->sizeHint()));
        // While the thumb is held down, only the label follows it. The sprite keeps its width
        // until release.
        QCOMPARE(f.spriteWidth(), width);
        f.widthBar->setSliderDown(false);
    }

    void menuTree() {
        FakePlatform p;
        MainWindow f(p);
        QStringList captions;
        for (QMenu *m : {f.fileMenu, f.optionsMenu, f.toolsMenu, f.modeMenu, f.helpMenu})
            captions << m->title();
        QCOMPARE(captions, (QStringList{"&File", "&Options", "&Tools", "&Mode", "Help"}));
        QCOMPARE(f.openWithNotebookAction->text(), QStringLiteral("With &Notebook"));
        QCOMPARE(f.openInEditorAction->text(), QStringLiteral("In &Editor"));
        QCOMPARE(f.foreColorPickerAction->text(), QStringLiteral("ForeColor &Picker"));
        QCOMPARE(f.z80ModeAction->text(), QStringLiteral("&Z80"));
    }

    void sizeChangeBlanksAndRestores() {
        FakePlatform p;
        MainWindow f(p);
        // Paints the cell at row 2, column 6, which lies inside the 8 x 8 area.
        f.gridPressed(1, 0, cellCentrePixel(2, 6).x(), cellCentrePixel(2, 6).y());
        QCOMPARE(shownCell(f, 2, 6).fillStyle, int(kSolid));
        f.widthBar->setValue(5);
        QCOMPARE(f.spriteWidth(), 5);
        QCOMPARE(f.sizeLabel->text(), QStringLiteral("8 x 5"));
        // Shrinking the width to 5 blanks the cell now outside the area.
        QCOMPARE(shownCell(f, 2, 6).fillStyle, int(kDiagonalCross));
        QCOMPARE(shownCell(f, 2, 6).borderColor, kInactiveBorder);
        f.widthBar->setValue(8);
        // Widening to 8 again makes the cell active once more but does not bring back its paint.
        QCOMPARE(shownCell(f, 2, 6).fillStyle, int(kDiagonalCross));
        QCOMPARE(shownCell(f, 2, 6).borderColor, kActiveBorder);
        f.heightBar->setValue(5);
        f.widthBar->setValue(12);
        QCOMPARE(f.sizeLabel->text(), QStringLiteral("5 x 12"));
    }

    void settingPresentValueRunsNothing() {
        FakePlatform p;
        MainWindow f(p);
        QSignalSpy sized(&f.document(), &SpriteDocument::sizeChanged);
        QSignalSpy cells(&f.document(), &SpriteDocument::cellsChanged);
        // Both bars are already at 8. Setting the present value must emit no document signal and
        // push nothing onto the undo stack.
        f.widthBar->setValue(8);
        f.heightBar->setValue(8);
        QCOMPARE(sized.count(), 0);
        QCOMPARE(cells.count(), 0);
        QCOMPARE(f.undoStack()->count(), 0);
    }

    void newClearsAtSameSize() {
        FakePlatform p;
        MainWindow f(p);
        f.chooseEraser();
        f.chooseCMode();
        f.gridPressed(1, 0, cellCentrePixel(1, 0).x(), cellCentrePixel(1, 0).y());
        // Discard is queued in case New asks whether to save. The FakePlatform answers from this
        // queue.
        p.saveChoices.enqueue(Platform::SaveChoice::Discard);
        f.newSprite();
        QCOMPARE(shownCell(f, 0).fillStyle, int(kDiagonalCross));
        QCOMPARE(f.sizeLabel->text(), QStringLiteral("8 x 8"));
        QVERIFY(f.cModeAction->isChecked());  // the mode stays
        QVERIFY(f.eraserAction->isChecked()); // and so does the tool
        f.widthBar->setValue(3);
        f.heightBar->setValue(17);
        p.saveChoices.enqueue(Platform::SaveChoice::Discard);
        // Even after a resize to 3 wide and 17 high, New returns to 8 x 8.
        f.newSprite();
        QCOMPARE(f.spriteWidth(), 8);
        QCOMPARE(int(f.spriteHeight()), 8);
        QCOMPARE(f.sizeLabel->text(), QStringLiteral("8 x 8"));
        // Row 8, column 7 is the bottom-right cell of the 8 x 8 area, so it must show the active
        // border again.
        QCOMPARE(shownCell(f, 8, 7).borderColor, kActiveBorder);
    }

    void toolMenuToggles() {
        FakePlatform p;
        MainWindow f(p);
        f.penAction->trigger(); // choosing the chosen pen switches to the eraser
        QVERIFY(!f.penAction->isChecked());
        QVERIFY(f.eraserAction->isChecked());
        f.penAction->trigger();
        QVERIFY(f.penAction->isChecked());
        f.eraserAction->trigger();
        QVERIFY(f.eraserAction->isChecked());
        QCOMPARE(f.drawingTool(), Tool::Eraser);
    }

    void z80Question_data() {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    void z80Question() {
        QFETCH(bool, ok);
        FakePlatform p;
        MainWindow f(p);
        // Red pen colour 12, then one painted cell and one cyan-hatched cell. Each outcome of the
        // question can then be checked on a painted cell, a hatch and the pen.
        setColor(f, standardColor(12));
        f.gridPressed(1, 0, cellCentrePixel(1, 0).x(), cellCentrePixel(1, 0).y());
        setCell(f, 2, 2, kDiagonalCross, 3); // a cyan hatch
        // The queued answer is what the FakePlatform returns to the question shown when Z80 is
        // chosen.
        p.answers.enqueue(ok ? Platform::Answer::Ok : Platform::Answer::Cancel);
        f.z80ModeAction->trigger();
        QCOMPARE(p.messages.size(), 1);
        QCOMPARE(p.messages[0].text, QStringLiteral("This will discard all Color Information."));
        QCOMPARE(p.messages[0].title, QStringLiteral("Tilemint"));
        QCOMPARE(p.messages[0].icon, Platform::Icon::None);
        QVERIFY(p.messages[0].okCancel);
        QCOMPARE(f.z80ModeAction->isChecked(), ok);
        QCOMPARE(f.x86ModeAction->isChecked(), !ok);
        QCOMPARE(f.foreColorPickerAction->isEnabled(), !ok);
        QCOMPARE(f.backgroundColorAction->isEnabled(), !ok);
        // OK turns the painted cell and the pen black. The hatch loses its cyan and shows kGrey.
        // Cancel keeps the colours, keeps the mode on x86 and keeps both colour pickers enabled.
        QCOMPARE(shownCell(f, 0).fillColor, ok ? kBlackRgb : standardColor(12));
        QCOMPARE(shownCell(f, 2, 2).fillColor, ok ? kGrey : standardColor(3));
        QCOMPARE(f.drawColor(), ok ? kBlackRgb : standardColor(12));
    }

    void z80WhileZ80AsksAndChangesNothing() {
        FakePlatform p;
        MainWindow f(p);
        // switchToZ80Mode adds no message. The one message counted below therefore comes from
        // chooseZ80Mode.
        f.switchToZ80Mode();
        setColor(f, kBlue);
        p.answers.enqueue(Platform::Answer::Ok);
        f.chooseZ80Mode();
        QCOMPARE(p.messages.size(), 1);
        // Choosing Z80 while already in Z80 still asks, but with OK nothing changes: the blue pen
        // stays.
        QCOMPARE(f.drawColor(), kBlue);
        QVERIFY(f.z80ModeAction->isChecked());
    }

    void fromZ80ToC() {
        FakePlatform p;
        MainWindow f(p);
        f.gridPressed(1, 0, cellCentrePixel(1, 0).x(), cellCentrePixel(1, 0).y());
        f.switchToZ80Mode();
        f.cModeAction->trigger();
        QVERIFY(f.cModeAction->isChecked());
        QVERIFY(!f.z80ModeAction->isChecked() && !f.x86ModeAction->isChecked());
        QVERIFY(f.foreColorPickerAction->isEnabled() && f.backgroundColorAction->isEnabled());
        // Leaving Z80 for C re-enables the colour pickers but keeps the black pen and black cells
        // from Z80.
        QCOMPARE(f.drawColor(), kBlackRgb);
        QCOMPARE(shownCell(f, 0).fillColor, kBlackRgb);
        f.cModeAction->trigger(); // the present mode: nothing changes
        QVERIFY(f.cModeAction->isChecked());
        QCOMPARE(f.outputMode(), OutputMode::C);
    }

    void invertFromMenu() {
        FakePlatform p;
        MainWindow f(p);
        f.switchToZ80Mode();
        // In Z80 mode, inverting makes blank cells in the area solid. Row 9 lies outside the 8 x 8
        // area and stays a hatch.
        f.invertAction->trigger();
        QCOMPARE(shownCell(f, 0).fillStyle, int(kSolid));
        QCOMPARE(shownCell(f, 9, 0).fillStyle, int(kDiagonalCross));
        f.invertAction->trigger();
        QCOMPARE(shownCell(f, 0).fillStyle, int(kDiagonalCross));
    }

    // Palettes stay beside a program that can write its folder, unless the program is
    // installed (its help file lies in ../share/tilemint); otherwise they go to the
    // user's configuration folder.
    void paletteFolder_data() {
        // Every copy keeps its palettes in the configuration folder, so a clean build
        // cannot delete a re-defined palette; the program's folder serves only when there
        // is no configuration folder at all.
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("config"); // the platform gives a configuration folder
        QTest::newRow("unpacked copy") << "bin/tilemint.hlp" << true;
        QTest::newRow("build folder without help") << "" << true;
        QTest::newRow("installed") << "share/tilemint/tilemint.hlp" << true;
        QTest::newRow("missing program folder") << "-" << true;
        QTest::newRow("no configuration folder") << "" << false;
    }
    void paletteFolder() {
        QFETCH(QString, layout);
        QFETCH(bool, config);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("bin"));
        // "-" means no program folder is created: p.folder then points at a missing "nowhere"
        // folder. An empty layout creates no help file.
        if (!layout.isEmpty() && layout != QStringLiteral("-")) {
            QDir(dir.path()).mkpath(QFileInfo(dir.filePath(layout)).path());
            QFile help(dir.filePath(layout));
            // Opening for writing creates an empty help file. QFile closes it when it goes out of
            // scope.
            QVERIFY(help.open(QIODevice::WriteOnly));
        }
        FakePlatform p;
        p.folder = layout == QStringLiteral("-") ? dir.filePath(QStringLiteral("nowhere"))
                                                 : dir.filePath(QStringLiteral("bin"));
        if (config)
            p.config = dir.filePath(QStringLiteral("config/tilemint"));
        MainWindow f(p);
        // The configuration folder wins whenever the platform gives one. The program's folder is
        // used only without it.
        QCOMPARE(f.paletteFolder(), config ? p.config : p.folder);
        if (config)
            QVERIFY(QFileInfo(p.config).isDir());
    }

    // Real mouse events on the frame reach the tools in the frame's coordinates.
    void mouseOnFrame() {
        FakePlatform p;
        MainWindow f(p);
        // The window is shown and exposed so that the QTest mouse events reach a real, visible
        // widget.
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QTest::mousePress(f.spriteGrid, Qt::LeftButton, {}, cellCentrePixel(1, 0));
        QTest::mouseRelease(f.spriteGrid, Qt::LeftButton, {}, cellCentrePixel(1, 0));
        QCOMPARE(shownCell(f, 0).fillStyle, int(kSolid));
        QCOMPARE(shownCell(f, 0).fillColor, kBlue);
        // The shared edge of (2,0) and (2,1) paints both.
        QTest::mousePress(f.spriteGrid, Qt::RightButton, {}, QPoint(25, cellCentrePixel(2, 0).y()));
        QTest::mouseRelease(f.spriteGrid, Qt::RightButton, {},
                            QPoint(25, cellCentrePixel(2, 0).y()));
        QCOMPARE(shownCell(f, 2, 0).fillStyle, int(kSolid));
        QCOMPARE(shownCell(f, 2, 1).fillStyle, int(kSolid));
        // A drag with the left button paints along the row.
        QTest::mousePress(f.spriteGrid, Qt::LeftButton, {}, cellCentrePixel(4, 0));
        for (int c = 1; c < 6; ++c) {
            // The move is built by hand so that its buttons carry the held left button. The frame
            // can then treat it as a drag.
            QMouseEvent move(QEvent::MouseMove, cellCentrePixel(4, c),
                             f.spriteGrid->mapToGlobal(cellCentrePixel(4, c)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(f.spriteGrid, &move);
        }
        QTest::mouseRelease(f.spriteGrid, Qt::LeftButton, {}, cellCentrePixel(4, 5));
        for (int c = 0; c < 6; ++c)
            QCOMPARE(shownCell(f, 4, c).fillStyle, int(kSolid));
        // The drag stopped at column 5, so column 6 must stay blank.
        QCOMPARE(shownCell(f, 4, 6).fillStyle, int(kDiagonalCross));
    }

    // The frame paints blank cells as a diagonal cross over white and borders in the
    // border colour.
    void frameRendersCells() {
        FakePlatform p;
        MainWindow f(p);
        // The cell at row 1, column 0 is painted so that the grabbed image holds both a painted
        // and a blank cell.
        f.gridPressed(1, 0, cellCentrePixel(1, 0).x(), cellCentrePixel(1, 0).y());
        const QImage img = f.spriteGrid->grab().toImage();
        QCOMPARE(QColor(img.pixel(cellCentrePixel(1, 0))), QColor(0, 0, 255)); // painted
        QCOMPARE(QColor(img.pixel(8, 30)), QColor(0, 0, 255));                 // active border
        // x = 8 + 17 * 12 is the left border of column 12, outside the 8-wide area. It shows in
        // the other border colour, (192, 192, 192).
        QCOMPARE(QColor(img.pixel(8 + 17 * 12, 30)), QColor(192, 192, 192));
        // A blank cell shows both white and the hatch colour inside.
        bool white = false, hatch = false;
        // x and y run 1 to 16, the inside of the cell at column 1 (x = 8 + 17) without its border
        // lines.
        for (int y = 1; y < 17; ++y) {
            for (int x = 1; x < 17; ++x) {
                const QColor c(img.pixel(8 + 17 + x, 25 + y));
                white |= c == QColor(Qt::white);
                hatch |= c == QColor(192, 192, 192);
            }
        }
        QVERIFY(white && hatch);
    }
};

// QTEST_MAIN creates a QApplication when Qt Widgets is linked, which the main window needs.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
