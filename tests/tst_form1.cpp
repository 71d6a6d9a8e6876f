// The main window: start-up, sizes, File > New, tools and modes, and real mouse
// events on the grid frame.
#include "shell/form1.h"
#include "shell/spriteframe.h"
#include "support/cells.h"
#include "support/fakeplatform.h"
#include "support/formstate.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace tilemint;
using namespace tilemint::testing;

namespace {
const Rgb kGrey = standardColor(kWhite);
const Rgb kBlue = standardColor(kLightBlue);
const Rgb kBlackRgb = standardColor(tilemint::kBlack);

} // namespace

// Every slot builds its own FakePlatform and Form1, so no state carries between tests. The fake
// records each message box in messages and answers questions from the answers and saveChoices
// queues, which the tests fill before the action that asks.
class TestForm1 : public QObject {
    Q_OBJECT
private slots:
    // Checks the fresh window: an 8 x 8 sprite, all 20 x 20 cells blank and hatched, the active
    // border only on the top-left 8 x 8 block, pen and x86 mode chosen, and no message shown.
    void startUpState() {
        FakePlatform p;
        Form1 f(p);
        QCOMPARE(f.Label3->text(), QStringLiteral("8 x 8"));
        QCOMPARE(f.sw(), 8);
        QCOMPARE(int(f.sh()), 8);
        QCOMPARE(f.HScroll1->value(), 8);
        QCOMPARE(f.VScroll1->value(), 8);
        QCOMPARE(f.HScroll1->minimum(), 1);
        QCOMPARE(f.VScroll1->maximum(), 20);
        QCOMPARE(f.color(), kBlue);
        QCOMPARE(f.TransparentColor(), kGrey);
        const auto *frame = f.findChild<SpriteFrame *>(QStringLiteral("Frame1"));
        QVERIFY(frame);
        // Cells are 18 pixels wide but placed 17 apart, so neighbours share a one-pixel edge.
        // Twenty cells therefore span 20 * 17 + 1 = 341 pixels, starting at x = 8 and y = 25.
        QCOMPARE(frame->cellRect(0), QRect(8, 25, 18, 18));
        QCOMPARE(frame->cellArea(), QRect(8, 25, 20 * 17 + 1, 20 * 17 + 1));
        // cellCodes is indexed by row, then column, and is sized to the sprite rather than to the
        // full grid.
        QCOMPARE(f.cellCodes.size(), size_t(8));
        QCOMPARE(f.cellCodes[0].size(), size_t(8));
        // shownCell counts rows from 1 to 20 and columns from 0 to 19.
        for (int r = 1; r <= 20; ++r) {
            for (int c = 0; c < 20; ++c) {
                const ShownCell cell = shownCell(f, r, c);
                QCOMPARE(cell.fillStyle, int(kDiagonalCross));
                QCOMPARE(cell.fillColor, kGrey);
                // The border marks the active area: rows 1..8 and columns 0..7 of the 8 x 8
                // sprite.
                QCOMPARE(cell.borderColor, r <= 8 && c < 8 ? kActiveBorder : kInactiveBorder);
            }
        }
        QVERIFY(f.pen->isChecked());
        QVERIFY(!f.eraser->isChecked());
        QVERIFY(f.x86->isChecked());
        QVERIFY(!f.C->isChecked() && !f.ti->isChecked());
        QVERIFY(f.picker->isEnabled() && f.convert->isEnabled());
        // "[*]" is where Qt shows the modified mark, and only while isWindowModified() is true.
        QCOMPARE(f.windowTitle(), QStringLiteral("Tilemint[*]"));
        QVERIFY(!f.isWindowModified());
        QCOMPARE(f.Frame1->title(), QStringLiteral("Sprite"));
        QCOMPARE(f.Frame1->geometry(), QRect(0, 8, 361, 377));
        // Start-up shows no message box.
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
        // Width comes from the horizontal bar and height from the vertical one, but the text puts
        // height first. Width 12 with height 1 therefore reads "1 x 12".
        QTest::newRow("1 x 12") << 12 << 1 << "1 x 12";
        QTest::newRow("17 x 5") << 5 << 17 << "17 x 5";
    }
    void sizeLabel() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, text);
        FakePlatform p;
        Form1 f(p);
        auto *label = f.findChild<QLabel *>(QStringLiteral("sizeLabel"));
        QVERIFY(label);
        QCOMPARE(label->parentWidget(), f.Frame1->parentWidget());
        QCOMPARE(label->font().family(), f.font().family());
        QCOMPARE(label->font().pointSize(), 12);
        f.HScroll1->setValue(width);
        f.VScroll1->setValue(height);
        QCOMPARE(label->text(), text);
        // The label sits at (168, 424) and takes exactly its sizeHint, so its size follows the
        // length of its text.
        QCOMPARE(label->geometry(), QRect(QPoint(168, 424), label->sizeHint()));
        // A drag shows the size under the thumb before the sprite takes it.
        f.HScroll1->setSliderDown(true);
        // Width 8 puts the thumb at 18 and width 5 at 15, one digit more; widths 12 and 20 put it
        // at 1, one digit fewer. Either way the label must resize.
        f.HScroll1->setSliderPosition(width < 10 ? width + 10 : 1); // one digit more or fewer
        QCOMPARE(label->text(),
                 QStringLiteral("%1 x %2").arg(height).arg(f.HScroll1->sliderPosition()));
        QCOMPARE(label->geometry(), QRect(QPoint(168, 424), label->sizeHint()));
        QCOMPARE(f.sw(), width);
        f.HScroll1->setSliderDown(false);
    }

    void menuTree() {
        FakePlatform p;
        Form1 f(p);
        QStringList captions;
        // The five top-level menus in their fixed order; "&" marks each menu's access key, and
        // Help has none.
        for (QMenu *m : {f.file, f.ops, f.tools, f.mode, f.help})
            captions << m->title();
        QCOMPARE(captions, (QStringList{"&File", "&Options", "&Tools", "&Mode", "Help"}));
        QCOMPARE(f.opennote->text(), QStringLiteral("With &Notebook"));
        QCOMPARE(f.open->text(), QStringLiteral("In &Editor"));
        QCOMPARE(f.picker->text(), QStringLiteral("ForeColor &Picker"));
        QCOMPARE(f.ti->text(), QStringLiteral("&Z80"));
    }

    // Narrowing from 8 to 5 columns blanks the painted cell in column 6 and gives it the inactive
    // border. Widening back returns only the active border, not the paint.
    void sizeChangeBlanksAndRestores() {
        FakePlatform p;
        Form1 f(p);
        // Calls the mouse handler directly at the centre pixel of row 2, column 6, as the other
        // tests do to paint a solid cell.
        f.Frame1_MouseDown(1, 0, cellCentrePixel(2, 6).x(), cellCentrePixel(2, 6).y());
        QCOMPARE(shownCell(f, 2, 6).fillStyle, int(kSolid));
        f.HScroll1->setValue(5);
        QCOMPARE(f.sw(), 5);
        // The label puts height first, so width 5 at height 8 reads "8 x 5".
        QCOMPARE(f.Label3->text(), QStringLiteral("8 x 5"));
        // Each row of cellCodes shrinks to the new width.
        QCOMPARE(f.cellCodes[0].size(), size_t(5));
        QCOMPARE(shownCell(f, 2, 6).fillStyle, int(kDiagonalCross));
        QCOMPARE(shownCell(f, 2, 6).borderColor, kInactiveBorder);
        f.HScroll1->setValue(8);
        QCOMPARE(shownCell(f, 2, 6).fillStyle, int(kDiagonalCross));
        QCOMPARE(shownCell(f, 2, 6).borderColor, kActiveBorder);
        f.VScroll1->setValue(5);
        // Both bars changed: height 5 and width 12 give "5 x 12".
        f.HScroll1->setValue(12);
        QCOMPARE(f.Label3->text(), QStringLiteral("5 x 12"));
    }

    // Setting a slider to the value it already holds emits no valueChanged, so the size handler
    // does not run. The hand-set code therefore survives.
    void settingPresentValueRunsNothing() {
        FakePlatform p;
        Form1 f(p);
        f.cellCodes[0][0] = QStringLiteral("0x27");
        f.HScroll1->setValue(8);
        QCOMPARE(f.cellCodes[0][0], QStringLiteral("0x27"));
    }

    void newClearsAtSameSize() {
        FakePlatform p;
        Form1 f(p);
        f.eraser_Click();
        f.C_Click();
        f.Frame1_MouseDown(1, 0, cellCentrePixel(1, 0).x(), cellCentrePixel(1, 0).y());
        // New asks whether to save; the queued Discard answers that question.
        p.saveChoices.enqueue(Platform::SaveChoice::Discard);
        f.new_Click();
        QCOMPARE(shownCell(f, 0).fillStyle, int(kDiagonalCross));
        QCOMPARE(f.Label3->text(), QStringLiteral("8 x 8"));
        // New clears the cells but keeps the mode and the tool chosen before it.
        QVERIFY(f.C->isChecked());      // the mode stays
        QVERIFY(f.eraser->isChecked()); // and so does the tool
        // After the size is changed to width 3 and height 17, New brings it back to 8 x 8. Cell
        // (8, 7), the last one of that block, has the active border again.
        f.HScroll1->setValue(3);
        f.VScroll1->setValue(17);
        p.saveChoices.enqueue(Platform::SaveChoice::Discard);
        f.new_Click();
        QCOMPARE(f.sw(), 8);
        QCOMPARE(int(f.sh()), 8);
        QCOMPARE(f.Label3->text(), QStringLiteral("8 x 8"));
        QCOMPARE(shownCell(f, 8, 7).borderColor, kActiveBorder);
    }

    void toolMenuToggles() {
        FakePlatform p;
        Form1 f(p);
        // Pen and eraser work as a pair: triggering the checked pen switches to the eraser, and
        // triggering the pen again switches back.
        f.pen->trigger(); // choosing the chosen pen switches to the eraser
        QVERIFY(!f.pen->isChecked());
        QVERIFY(f.eraser->isChecked());
        f.pen->trigger();
        QVERIFY(f.pen->isChecked());
        f.eraser->trigger();
        QVERIFY(f.eraser->isChecked());
        // drawingTool() reports the same choice that the menu checks show.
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
        Form1 f(p);
        // Paints cell (1, 0) in colour 12 and makes cell (2, 2) a hatch in colour 3. The test can
        // then see what the Z80 switch does to painted and to blank cells.
        setColor(f, standardColor(12));
        f.Frame1_MouseDown(1, 0, cellCentrePixel(1, 0).x(), cellCentrePixel(1, 0).y());
        setCell(f, 2, 2, kDiagonalCross, 3); // a cyan hatch
        p.answers.enqueue(ok ? Platform::Answer::Ok : Platform::Answer::Cancel);
        // ti is the Z80 mode action (its text is "&Z80"). Switching to it asks one OK/Cancel
        // question without an icon.
        f.ti->trigger();
        QCOMPARE(p.messages.size(), 1);
        QCOMPARE(p.messages[0].text, QStringLiteral("This will discard all Color Information."));
        QCOMPARE(p.messages[0].title, QStringLiteral("Tilemint"));
        QCOMPARE(p.messages[0].icon, Platform::Icon::None);
        QVERIFY(p.messages[0].okCancel);
        // OK selects Z80 mode: the picker and convert are disabled, painted cells and the drawing
        // colour turn black, and hatches take the transparent colour. Cancel leaves x86 mode and
        // every colour as they were.
        QCOMPARE(f.ti->isChecked(), ok);
        QCOMPARE(f.x86->isChecked(), !ok);
        QCOMPARE(f.picker->isEnabled(), !ok);
        QCOMPARE(f.convert->isEnabled(), !ok);
        QCOMPARE(shownCell(f, 0).fillColor, ok ? kBlackRgb : standardColor(12));
        QCOMPARE(shownCell(f, 2, 2).fillColor, ok ? kGrey : standardColor(3));
        QCOMPARE(f.color(), ok ? kBlackRgb : standardColor(12));
    }

    void z80WhileZ80AsksAndChangesNothing() {
        FakePlatform p;
        Form1 f(p);
        // SelectZ80Mode switches without a question, since the one message counted below comes
        // from ti_Click alone.
        f.SelectZ80Mode();
        setColor(f, kBlue);
        p.answers.enqueue(Platform::Answer::Ok);
        // Choosing Z80 while already in Z80 still asks once. The colour set after the switch
        // stays, and the mode stays checked.
        f.ti_Click();
        QCOMPARE(p.messages.size(), 1);
        QCOMPARE(f.color(), kBlue);
        QVERIFY(f.ti->isChecked());
    }

    void fromZ80ToC() {
        FakePlatform p;
        Form1 f(p);
        f.Frame1_MouseDown(1, 0, cellCentrePixel(1, 0).x(), cellCentrePixel(1, 0).y());
        f.SelectZ80Mode();
        // Leaving Z80 for C enables the picker and convert again. The black that Z80 forced on the
        // drawing colour and on the painted cell stays.
        f.C->trigger();
        QVERIFY(f.C->isChecked());
        QVERIFY(!f.ti->isChecked() && !f.x86->isChecked());
        QVERIFY(f.picker->isEnabled() && f.convert->isEnabled());
        QCOMPARE(f.color(), kBlackRgb);
        QCOMPARE(shownCell(f, 0).fillColor, kBlackRgb);
        // Unlike the pen, triggering the mode that is already checked keeps it checked.
        f.C->trigger(); // the present mode: nothing changes
        QVERIFY(f.C->isChecked());
        QCOMPARE(f.outputMode(), OutputMode::C);
    }

    void invertFromMenu() {
        FakePlatform p;
        Form1 f(p);
        f.SelectZ80Mode();
        // The invert affects only the active 8 x 8 area: cell 0 turns solid while row 9 stays
        // hatched. A second invert restores the hatch.
        f.z80Invert->trigger();
        QCOMPARE(shownCell(f, 0).fillStyle, int(kSolid));
        QCOMPARE(shownCell(f, 9, 0).fillStyle, int(kDiagonalCross));
        f.z80Invert->trigger();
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
        // layout is the help file's path inside the temporary folder. An empty layout writes no
        // help file, and "-" points the program folder at a path that is never created.
        QTest::newRow("unpacked copy") << "bin/tilemint.hlp" << true;
        QTest::newRow("build folder without help") << "" << true;
        QTest::newRow("installed") << "share/tilemint/tilemint.hlp" << true;
        QTest::newRow("missing program folder") << "-" << true;
        // Only this row has no configuration folder, so it is the only row that expects the
        // program folder.
        QTest::newRow("no configuration folder") << "" << false;
    }
    void paletteFolder() {
        QFETCH(QString, layout);
        QFETCH(bool, config);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("bin"));
        if (!layout.isEmpty() && layout != QStringLiteral("-")) {
            // Creates the parent folders, then opens the file for writing to leave an empty help
            // file behind. QFile closes it at the end of the block.
            QDir(dir.path()).mkpath(QFileInfo(dir.filePath(layout)).path());
            QFile help(dir.filePath(layout));
            QVERIFY(help.open(QIODevice::WriteOnly));
        }
        FakePlatform p;
        p.folder = layout == QStringLiteral("-") ? dir.filePath(QStringLiteral("nowhere"))
                                                 : dir.filePath(QStringLiteral("bin"));
        if (config)
            p.config = dir.filePath(QStringLiteral("config/tilemint"));
        Form1 f(p);
        // The expected folder depends only on whether the platform gives a configuration folder;
        // the help file's place makes no difference here.
        QCOMPARE(f.paletteFolder(), config ? p.config : p.folder);
        if (config)
            QVERIFY(QFileInfo(p.config).isDir());
    }

    // Real mouse events on the frame reach the tools in the frame's coordinates.
    void mouseOnFrame() {
        FakePlatform p;
        Form1 f(p);
        // The window is shown and exposed, so the events below pass through a real on-screen
        // widget.
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QTest::mousePress(f.Frame1, Qt::LeftButton, {}, cellCentrePixel(1, 0));
        QTest::mouseRelease(f.Frame1, Qt::LeftButton, {}, cellCentrePixel(1, 0));
        QCOMPARE(shownCell(f, 0).fillStyle, int(kSolid));
        // A left click paints a solid cell in the drawing colour, which is blue at start-up.
        QCOMPARE(shownCell(f, 0).fillColor, kBlue);
        // The shared edge of (2,0) and (2,1) paints both.
        QTest::mousePress(f.Frame1, Qt::RightButton, {}, QPoint(25, cellCentrePixel(2, 0).y()));
        QTest::mouseRelease(f.Frame1, Qt::RightButton, {}, QPoint(25, cellCentrePixel(2, 0).y()));
        QCOMPARE(shownCell(f, 2, 0).fillStyle, int(kSolid));
        QCOMPARE(shownCell(f, 2, 1).fillStyle, int(kSolid));
        // A drag with the left button paints along the row.
        QTest::mousePress(f.Frame1, Qt::LeftButton, {}, cellCentrePixel(4, 0));
        for (int c = 1; c < 6; ++c) {
            // Each move event reports the left button as held, so the frame treats it as a drag,
            // not as a hover.
            QMouseEvent move(QEvent::MouseMove, cellCentrePixel(4, c),
                             f.Frame1->mapToGlobal(cellCentrePixel(4, c)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(f.Frame1, &move);
        }
        QTest::mouseRelease(f.Frame1, Qt::LeftButton, {}, cellCentrePixel(4, 5));
        for (int c = 0; c < 6; ++c)
            QCOMPARE(shownCell(f, 4, c).fillStyle, int(kSolid));
        // The drag ended at column 5, so column 6 stays blank.
        QCOMPARE(shownCell(f, 4, 6).fillStyle, int(kDiagonalCross));
    }

    // The frame paints blank cells as a diagonal cross over white and borders in the
    // border colour.
    void frameRendersCells() {
        FakePlatform p;
        Form1 f(p);
        f.Frame1_MouseDown(1, 0, cellCentrePixel(1, 0).x(), cellCentrePixel(1, 0).y());
        // grab() renders the frame into a pixmap without the window being shown.
        const QImage img = f.Frame1->grab().toImage();
        QCOMPARE(QColor(img.pixel(cellCentrePixel(1, 0))), QColor(0, 0, 255)); // painted
        // x = 8 is the left border line of column 0. Inside the 8 x 8 active area it renders blue.
        QCOMPARE(QColor(img.pixel(8, 30)), QColor(0, 0, 255));                 // active border
        // 8 + 17 * 12 = 212 is the left border of column 12. That column lies outside the 8-wide
        // active area, so the border renders in (192, 192, 192).
        QCOMPARE(QColor(img.pixel(8 + 17 * 12, 30)), QColor(192, 192, 192));
        // A blank cell shows both white and the hatch colour inside.
        bool white = false, hatch = false;
        // Offsets 1..16 keep inside the 18-pixel cell without touching its borders. 8 + 17 is
        // column 1 of row 1, which is still blank.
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

// QTEST_MAIN creates the QApplication that these widget tests need.
QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
