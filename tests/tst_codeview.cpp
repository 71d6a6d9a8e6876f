// The code view: its text is the main file Save writes, it follows every change, each
// cell maps to its value or digit and back, Copy, the reason shown when no text can be
// made; the status bar and the picker's swatches.
#include "shell/codeview.h"
#include "shell/colorpickerdialog.h"
#include "shell/mainwindow.h"
#include "shell/outputsettingsdialog.h"
#include "shell/spriteframe.h"
#include "support/fakeplatform.h"
#include "support/formstate.h"
#include "support/formtest.h"
#include "support/render.h"
#include "support/testfiles.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QToolTip>
#include <QUndoStack>
#include <QtTest>

#include <memory>

using namespace tilemint;
using namespace tilemint::testing;

namespace {

// Every colour has its own value, so a value found in the text names its colour.
QString valueOf(int index) {
    return QStringLiteral("0x") +
           QStringLiteral("%1").arg(index * 17 + 1, 2, 16, QLatin1Char('0')).toUpper();
}

// A w x h sprite in many colours with blank cells among them.
Sprite colourful(int w, int h, OutputMode mode) {
    Sprite s = resizedSprite(emptySprite(), w, h);
    s.mode = mode;
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            if ((r + 2 * c) % 5 == 0)
                continue; // blank
            const int colour = mode == OutputMode::Z80 ? kBlack : (r * 7 + c * 3) % 15;
            s.at(r, c) = CellState{quint8(kSolid), quint8(colour)};
        }
    }
    if (mode == OutputMode::Z80)
        s = withBlankCellsFilled(s, kWhite);
    return s;
}

QString lf(QByteArray text) {
    return QString::fromLatin1(text.replace("\r\n", "\n"));
}

} // namespace

// A label of the status bar, by its name.
QLabel *statusLabel(MainWindow &f, const char *name) {
    return f.statusBar()->findChild<QLabel *>(QLatin1String(name));
}

// The colour in the middle of a status-bar swatch.
Rgb swatchColor(MainWindow &f, const char *name) {
    const QImage image = statusLabel(f, name)->pixmap().toImage();
    return image.pixel(image.width() / 2, image.height() / 2) & 0xFFFFFFu;
}

// The status bar's labels in reading order.
const char *const kStatusLabels[] = {"statusMode",       "statusTool", "statusDrawSwatch",
                                     "statusDrawColor",  "statusOn",   "statusBackgroundSwatch",
                                     "statusBackground", "statusSize"};

// Where a label lies in the window.
QRect placeIn(MainWindow &f, QWidget *w) {
    return QRect(w->mapTo(&f, QPoint(0, 0)), w->size());
}

class TestCodeView : public FormTest {
    Q_OBJECT
private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        // Each run starts from the default choices.
        QFile::remove(outputChoiceFile());
    }

    void init() {
        startFolder();
        writePalettes(palette(15, valueOf));
        makeForm();
        form_->codeView->ensureReady();
    }

    void cleanup() { finish(); }

    void textEqualsSavedFile_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        const auto c = int(OutputMode::C);
        const auto x = int(OutputMode::X86);
        const auto z = int(OutputMode::Z80);
        QTest::newRow("C classic") << c << QStringList() << 7 << 5;
        QTest::newRow("C modern stdint named")
            << c << QStringList{"--c-style", "modern", "--c-stdint", "--name", "ball"} << 20 << 20;
        QTest::newRow("x86 classic") << x << QStringList() << 20 << 3;
        QTest::newRow("x86 h, label") << x << QStringList{"--x86-hex", "h", "--label"} << 9 << 9;
        QTest::newRow("x86 dollar") << x << QStringList{"--x86-hex", "dollar"} << 1 << 1;
        QTest::newRow("Z80 classic") << z << QStringList() << 17 << 4;
        QTest::newRow("Z80 defb") << z << QStringList{"--z80-directive", "defb"} << 9 << 2;
        QTest::newRow("Z80 whole bytes, label")
            << z << QStringList{"--z80-bytes", "--label"} << 20 << 20;
    }

    void textEqualsSavedFile() {
        QFETCH(int, mode);
        QFETCH(QStringList, flags);
        QFETCH(int, width);
        QFETCH(int, height);
        MainWindow &f = *form_;
        setMode(f, OutputMode(mode));
        f.document().setSprite(colourful(width, height, OutputMode(mode)));
        const Result<OutputSettings> settings = parseOutputFlags(flags);
        QVERIFY(settings);
        f.outputChoice.settings = *settings;
        f.codeView->scheduleUpdate();
        QCoreApplication::processEvents();

        const QString path = dir_->filePath(QStringLiteral("sprite.spr"));
        QVERIFY(mode == int(OutputMode::Z80) ? f.saveZ80Files(path) : f.saveColorFiles(path));
        QVERIFY(!f.codeView->shownText().isEmpty());
        QCOMPARE(f.codeView->shownText() + QLatin1Char('\n'), lf(readFile(path)));
    }

    // The pane needs no window: a document, where its palette is and the output settings
    // are enough. It follows the document's changes by itself, and the text cursor tells
    // the cell it marks by a signal.
    void worksWithDocumentAlone_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("C") << int(OutputMode::C);
        QTest::newRow("x86") << int(OutputMode::X86);
        QTest::newRow("Z80") << int(OutputMode::Z80);
    }

    void worksWithDocumentAlone() {
        QFETCH(int, mode);
        const auto m = OutputMode(mode);
        SpriteDocument document;
        document.setSprite(colourful(6, 4, m));
        const QString palettePath = path(QStringLiteral("cColors.ini"));
        const OutputSettings settings = *parseOutputFlags({"--label", "--name", "ball"});
        CodeSources sources;
        sources.palettes.path = [palettePath](OutputMode) { return palettePath; };
        sources.palettes.folder = [this] { return dir_->path(); };
        sources.outputSettings = [settings](const QString &) { return settings; };
        const QStringList values = *paletteValueTable(palette(15, valueOf));
        auto expected = [&] {
            return buildSpriteCode(document.sprite(), m,
                                   m == OutputMode::Z80 ? QStringList() : values, settings)
                .lines.join(QLatin1Char('\n'));
        };

        CodeView view(document, sources);
        QSignalSpy marked(&view, &CodeView::markedCellChanged);
        view.show();
        view.ensureReady();
        QVERIFY(view.shownText().contains(QStringLiteral("ball")));
        QCOMPARE(view.shownText(), expected());

        Sprite next = resizedSprite(document.sprite(), 9, 3);
        next.at(2, 8) = CellState{quint8(kSolid), quint8(m == OutputMode::Z80 ? kBlack : 7)};
        document.setSprite(next);
        QCoreApplication::processEvents();
        QCOMPARE(view.shownText(), expected());

        view.highlightCell(2, 8);
        const CellSpan span = view.highlightedSpan();
        QVERIFY(span.length > 0);
        view.highlightCell(-1, -1);
        view.placeCursor(span.line, span.column);
        QVERIFY(!marked.isEmpty());
        QCOMPARE(marked.last().at(0).toInt(), Sprite::indexOf(2, 8));

        // With nothing but the document: Z80 needs no palette, the other modes say why
        // they show no text.
        CodeView bare(document, CodeSources());
        bare.ensureReady();
        if (m == OutputMode::Z80) {
            QCOMPARE(bare.shownText(), buildSpriteCode(document.sprite(), m, {}, OutputSettings())
                                           .lines.join(QLatin1Char('\n')));
        } else {
            QVERIFY(bare.shownText().isEmpty());
            QVERIFY(bare.shownReason().startsWith(QStringLiteral("No code to show: ")));
        }
    }

    void followsUndoModesAndPalette() {
        MainWindow &f = *form_;
        QCoreApplication::processEvents();
        const QString blank = f.codeView->shownText();
        auto row1 = [&f] { return f.codeView->shownText().section(QLatin1Char('\n'), 1, 1); };
        QCOMPARE(row1(), QStringLiteral(" db ") + QStringList(8, valueOf(kWhite)).join(", "));
        QVERIFY(!blank.contains(valueOf(kLightBlue)));

        // A press on the top-left cell paints it: one step, and the text follows.
        const QRect cell = f.spriteGrid->cellRect(cellIndex(1, 0));
        f.gridPressed(kLeftButton, 0, float(cell.center().x()), float(cell.center().y()));
        f.gridReleased(kLeftButton, 0, float(cell.center().x()), float(cell.center().y()));
        QCoreApplication::processEvents();
        QVERIFY(row1().startsWith(QStringLiteral(" db ") + valueOf(kLightBlue) + ", "));
        f.undoStack()->undo();
        QCoreApplication::processEvents();
        QCOMPARE(f.codeView->shownText(), blank);

        f.chooseCMode();
        QCoreApplication::processEvents();
        QVERIFY(f.codeView->shownText().contains(QStringLiteral("\nunsigned char Csprite[]= {\n")));
        f.undoStack()->undo();
        QCoreApplication::processEvents();
        QCOMPARE(f.codeView->shownText(), blank);

        // A re-definition in the picker shows at once.
        f.chooseForeColor();
        QVERIFY(f.colorPicker);
        f.colorPicker->colorList->setCurrentIndex(kWhite);
        emit f.colorPicker->colorList->activated(kWhite);
        f.colorPicker->valueEdit->setText(QStringLiteral("3C"));
        f.colorPicker->redefineValue();
        QCoreApplication::processEvents();
        QCOMPARE(row1(), QStringLiteral(" db ") + QStringList(8, "0x3C").join(", "));
        f.colorPicker->done();

        // Ok in Output Settings shows the new choice.
        f.editOutputSettings();
        auto *dialog = f.findChild<OutputSettingsDialog *>();
        QVERIFY(dialog);
        dialog->label->setChecked(true);
        dialog->accept();
        QCoreApplication::processEvents();
        QCOMPARE(f.codeView->shownText().section(QLatin1Char('\n'), 1, 1),
                 QStringLiteral("Csprite:"));
    }

    void highlightMapsEveryCell_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("flags");
        QTest::newRow("C") << int(OutputMode::C) << QStringList();
        QTest::newRow("x86") << int(OutputMode::X86) << QStringList();
        QTest::newRow("Z80") << int(OutputMode::Z80) << QStringList();
        QTest::newRow("Z80 whole bytes")
            << int(OutputMode::Z80) << QStringList{"--z80-directive", "defb", "--label"};
    }

    void highlightMapsEveryCell() {
        QFETCH(int, mode);
        QFETCH(QStringList, flags);
        MainWindow &f = *form_;
        setMode(f, OutputMode(mode));
        const Sprite s = colourful(20, 20, OutputMode(mode));
        f.document().setSprite(s);
        f.outputChoice.settings = *parseOutputFlags(flags);
        f.codeView->scheduleUpdate();
        QCoreApplication::processEvents();
        const QStringList lines = f.codeView->shownText().split(QLatin1Char('\n'));
        for (int r = 0; r < 20; ++r) {
            for (int c = 0; c < 20; ++c) {
                const CellState cell = s.at(r, c);
                const QString expected = OutputMode(mode) == OutputMode::Z80
                                             ? QString(cell.painted() ? "1" : "0")
                                             : valueOf(cell.color);
                f.codeView->highlightCell(r, c);
                const CellSpan span = f.codeView->highlightedSpan();
                QCOMPARE(lines.value(span.line).mid(span.column, span.length), expected);
                f.codeView->highlightCell(-1, -1);
                // And back: the cursor on the value marks its cell.
                f.codeView->placeCursor(span.line, span.column + span.length / 2);
                QCOMPARE(f.codeView->markedRow(), r);
                QCOMPARE(f.codeView->markedColumn(), c);
                QCOMPARE(f.spriteGrid->markedCell(), cellIndex(r + 1, c));
                if (OutputMode(mode) != OutputMode::Z80) {
                    // On the separator after a value, the value's cell is meant.
                    f.codeView->placeCursor(span.line, span.column + span.length);
                    QCOMPARE(f.codeView->markedColumn(), c);
                }
            }
        }
        // The tooltip names the cell, its colour and its value.
        QCOMPARE(f.codeView->cellToolTip(0, 1),
                 OutputMode(mode) == OutputMode::Z80
                     ? QStringLiteral("Row 1, column 2: Black, bit 1")
                     : QStringLiteral("Row 1, column 2: Colour 3, %1").arg(valueOf(3)));
    }

    // The pointer itself: moving over a cell of the grid marks its value in the text,
    // leaving the grid clears the mark, and the tooltip at a cell names it.
    void pointerOverGrid_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("tip"); // of row 3, column 4
        QTest::newRow("C") << int(OutputMode::C)
                           << QStringLiteral("Row 3, column 4: Colour 8, %1").arg(valueOf(8));
        QTest::newRow("x86") << int(OutputMode::X86)
                             << QStringLiteral("Row 3, column 4: Colour 8, %1").arg(valueOf(8));
        QTest::newRow("Z80") << int(OutputMode::Z80)
                             << QStringLiteral("Row 3, column 4: Black, bit 1");
    }

    void pointerOverGrid() {
        QFETCH(int, mode);
        QFETCH(QString, tip);
        MainWindow &f = *form_;
        setMode(f, OutputMode(mode));
        const Sprite s = colourful(8, 6, OutputMode(mode));
        f.document().setSprite(s);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.codeView->updateNow();
        const QStringList lines = f.codeView->shownText().split(QLatin1Char('\n'));
        auto centre = [&f](int r, int c) {
            return f.spriteGrid->cellRect(cellIndex(r + 1, c)).center();
        };
        auto marked = [&f, &lines] {
            const CellSpan span = f.codeView->highlightedSpan();
            return span.length == 0 ? QString()
                                    : lines.value(span.line).mid(span.column, span.length);
        };
        auto expected = [&s, mode](int r, int c) {
            const CellState cell = s.at(r, c);
            return OutputMode(mode) == OutputMode::Z80 ? QString(cell.painted() ? "1" : "0")
                                                       : valueOf(cell.color);
        };
        QCOMPARE(marked(), QString());

        // Two cells in turn, the second in another row and column of the text.
        QList<CellSpan> spans;
        const QList<QPoint> cells{QPoint(3, 2), QPoint(6, 4)}; // column, row
        for (const QPoint &cell : cells) {
            QTest::mouseMove(f.spriteGrid, centre(cell.y(), cell.x()));
            QCOMPARE(marked(), expected(cell.y(), cell.x()));
            spans << f.codeView->highlightedSpan();
        }
        // Outside the sprite but on the grid: nothing marked; back on a cell, and then
        // off the grid altogether.
        QTest::mouseMove(f.spriteGrid, centre(5, 12));
        QCOMPARE(marked(), QString());
        QTest::mouseMove(f.spriteGrid, centre(2, 3));
        QCOMPARE(marked(), expected(2, 3));
        QTest::mouseMove(f.codeView, f.codeView->rect().center());
        QCOMPARE(marked(), QString());
        // Each span was its own cell's, not only the same value elsewhere.
        for (int k = 0; k < cells.size(); ++k) {
            f.codeView->highlightCell(cells[k].y(), cells[k].x());
            const CellSpan span = f.codeView->highlightedSpan();
            QCOMPARE(span.line, spans[k].line);
            QCOMPARE(span.column, spans[k].column);
            f.codeView->highlightCell(-1, -1);
        }

        // The tooltip, asked for by the grid as a resting pointer would.
        const QPoint at = centre(2, 3);
        QHelpEvent help(QEvent::ToolTip, at, f.spriteGrid->mapToGlobal(at));
        QCoreApplication::sendEvent(f.spriteGrid, &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), tip);
        QCOMPARE(tip, f.codeView->cellToolTip(2, 3));
        QToolTip::hideText();
    }

    void notesShownBesideCode() {
        MainWindow &f = *form_;
        QCoreApplication::processEvents();
        QCOMPARE(f.codeView->shownNotes(), QString());
        f.outputChoice.settings = *parseOutputFlags({"--label", "--name", "ax"});
        f.codeView->scheduleUpdate();
        QCoreApplication::processEvents();
        QVERIFY(f.codeView->shownNotes().startsWith(QStringLiteral("The label \"ax\"")));
    }

    // A drag over the grid brings the text up to date line by line: the selection made in
    // the text, its scroll position and the cell its cursor marks all stay.
    void dragKeepsSelectionAndScroll() {
        MainWindow &f = *form_;
        f.document().setSprite(colourful(20, 20, OutputMode::X86));
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCoreApplication::processEvents();
        auto *pane = f.findChild<CodeView *>(QStringLiteral("codeView"));
        QVERIFY(pane);
        auto *text = pane->findChild<QPlainTextEdit *>(QStringLiteral("codeText"));
        QVERIFY(text);
        QVERIFY(text->isVisible());

        // From the value of row 6, column 3 to the end of the value of row 6, column 7.
        pane->highlightCell(5, 2);
        const CellSpan from = pane->highlightedSpan();
        pane->highlightCell(5, 6);
        const CellSpan to = pane->highlightedSpan();
        pane->highlightCell(-1, -1);
        QCOMPARE(from.line, to.line);
        QTextCursor selection(text->document()->findBlockByNumber(from.line));
        const int at = selection.position();
        selection.setPosition(at + from.column);
        selection.setPosition(at + to.column + to.length, QTextCursor::KeepAnchor);
        text->setTextCursor(selection);
        const QString selected = text->textCursor().selectedText();
        QCOMPARE(pane->markedRow(), 5);
        QCOMPARE(pane->markedColumn(), 6);
        QScrollBar *h = text->horizontalScrollBar();
        QScrollBar *v = text->verticalScrollBar();
        QVERIFY(h->maximum() > 0);
        h->setValue(h->maximum() / 2);
        v->setValue(v->maximum());
        const int hValue = h->value();
        const int vValue = v->value();

        // A stroke over cells of the selection's line and of another line.
        auto centre = [&f](int r, int c) {
            return f.spriteGrid->cellRect(cellIndex(r + 1, c)).center();
        };
        QTest::mousePress(f.spriteGrid, Qt::LeftButton, {}, centre(5, 10));
        QCoreApplication::processEvents();
        for (const QPoint &cell : {QPoint(11, 5), QPoint(12, 5), QPoint(12, 6), QPoint(3, 7)}) {
            QTest::mouseMove(f.spriteGrid, centre(cell.y(), cell.x()));
            QCoreApplication::processEvents();
        }
        QTest::mouseRelease(f.spriteGrid, Qt::LeftButton, {}, centre(7, 3));
        QCoreApplication::processEvents();
        QCOMPARE(f.undoStack()->count(), 1);

        QCOMPARE(pane->shownText() + QLatin1Char('\n'),
                 pane->currentCode().lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
        QVERIFY(pane->shownText()
                    .split(QLatin1Char('\n'))
                    .value(from.line)
                    .contains(valueOf(kLightBlue)));
        QCOMPARE(text->textCursor().selectedText(), selected);
        QCOMPARE(text->textCursor().anchor(), at + from.column);
        QCOMPARE(text->textCursor().position(), at + to.column + to.length);
        QCOMPARE(h->value(), hValue);
        QCOMPARE(v->value(), vValue);
        QCOMPARE(pane->markedRow(), 5);
        QCOMPARE(pane->markedColumn(), 6);
    }

    void copyPutsTextOnClipboard() {
        MainWindow &f = *form_;
        f.document().setSprite(colourful(6, 4, OutputMode::X86));
        QCoreApplication::processEvents();
        QGuiApplication::clipboard()->clear();
        f.copyCodeAction->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), f.codeView->shownText() + QLatin1Char('\n'));
        QGuiApplication::clipboard()->clear();
        f.codeView->copyButton()->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), f.codeView->shownText() + QLatin1Char('\n'));
        QCOMPARE(f.copyCodeAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+C")));
    }

    void missingPaletteShowsReasonAndRecovers_data() {
        QTest::addColumn<QByteArray>("palette"); // empty: no file
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << QByteArray() << QStringLiteral("colors.ini is missing");
        QTest::newRow("faulty line") << crlf({"Black", "27"}) << QStringLiteral("line 2");
        QTest::newRow("no value for a colour")
            << palette(3, valueOf) << QStringLiteral("No code to show: ");
    }

    void missingPaletteShowsReasonAndRecovers() {
        QFETCH(QByteArray, palette);
        QFETCH(QString, reason);
        MainWindow &f = *form_;
        f.document().setSprite(colourful(6, 4, OutputMode::X86));
        QCoreApplication::processEvents();
        const QString good = f.codeView->shownText();
        QVERIFY(!good.isEmpty());

        // The pane notices the file by itself.
        const QString file = dir_->filePath(QStringLiteral("colors.ini"));
        if (palette.isEmpty())
            QVERIFY(QFile::remove(file));
        else
            QVERIFY(writeFile(file, palette));
        QTRY_VERIFY(f.codeView->shownReason().contains(reason));
        QVERIFY(f.codeView->shownReason().startsWith(QStringLiteral("No code to show: ")));
        QCOMPARE(f.codeView->shownText(), QString());
        QVERIFY(!f.codeView->copyButton()->isEnabled());
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        f.copyCodeAction->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
        QVERIFY(platform_->messages.isEmpty()); // a calm line, no dialog

        writePalettes(::tilemint::testing::palette(15, valueOf));
        QTRY_COMPARE(f.codeView->shownText(), good);
        QCOMPARE(f.codeView->shownReason(), QString());
    }

    void statusBarShowsState() {
        MainWindow &f = *form_;
        setSize(f, 12, 5);
        auto text = [&f](const char *name) { return statusLabel(f, name)->text(); };
        QCOMPARE(text("statusSize"), QStringLiteral("12 wide, 5 high"));
        QCOMPARE(text("statusMode"), QStringLiteral("x86 mode"));
        QCOMPARE(text("statusTool"), QStringLiteral("Pen"));
        QCOMPARE(text("statusDrawColor"), QStringLiteral("Light Blue"));
        QCOMPARE(text("statusOn"), QStringLiteral("on"));
        QCOMPARE(text("statusBackground"), QStringLiteral("White"));
        QCOMPARE(swatchColor(f, "statusDrawSwatch"), standardColor(kLightBlue));
        f.chooseEraser();
        QCOMPARE(text("statusTool"), QStringLiteral("Eraser"));
        f.chooseCMode();
        setColor(f, standardColor(12));
        QCOMPARE(text("statusMode"), QStringLiteral("C mode"));
        QCOMPARE(text("statusDrawColor"), QStringLiteral("Light Red"));
        QCOMPARE(swatchColor(f, "statusDrawSwatch"), standardColor(12));
        QCOMPARE(swatchColor(f, "statusBackgroundSwatch"), standardColor(kWhite));
        // The picker's background choice shows at once, and again after its undo.
        f.pickingForeColor = false;
        f.applyPickedColor(2);
        QCOMPARE(text("statusBackground"), QStringLiteral("Green"));
        QCOMPARE(swatchColor(f, "statusBackgroundSwatch"), standardColor(2));
        f.pickerDone();
        f.undoAction->trigger();
        QCOMPARE(text("statusBackground"), QStringLiteral("White"));
        QCOMPARE(swatchColor(f, "statusBackgroundSwatch"), standardColor(kWhite));
        QCOMPARE(swatchColor(f, "statusDrawSwatch"), standardColor(12));
    }

    // A screen reader reads each part by itself: a label by its words, a swatch by its
    // colour's name, with the part's tip as its description.
    void statusBarAccessibleNames() {
        MainWindow &f = *form_;
        setSize(f, 3, 17);
        f.chooseCMode();
        const QStringList names{"C mode", "Pen",   "Light Blue", "Light Blue",
                                "on",     "White", "White",      "3 wide, 17 high"};
        for (int i = 0; i < names.size(); ++i) {
            QLabel *label = statusLabel(f, kStatusLabels[i]);
            QVERIFY2(label, kStatusLabels[i]);
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(label);
            QVERIFY(a);
            QCOMPARE(a->text(QAccessible::Name), names[i]);
            QCOMPARE(a->text(QAccessible::Description), label->toolTip());
        }
    }

    // The parts stand in reading order without overlapping, inside the bar, each whole;
    // under a right-to-left layout their order is mirrored and each still reads as it
    // does left to right.
    void statusBarLaysOut_data() {
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("left to right") << false;
        QTest::newRow("right to left") << true;
    }
    void statusBarLaysOut() {
        QFETCH(bool, rightToLeft);
        MainWindow &f = *form_;
        if (rightToLeft)
            f.setLayoutDirection(Qt::RightToLeft);
        setSize(f, 8, 8);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        const QRect bar = placeIn(f, f.statusBar());
        QRect before;
        for (const char *name : kStatusLabels) {
            QLabel *label = statusLabel(f, name);
            QVERIFY2(label && label->isVisible(), name);
            const QRect r = placeIn(f, label);
            QVERIFY2(bar.contains(r), name);
            QVERIFY2(r.width() >= label->sizeHint().width(), name);
            if (!before.isNull())
                QVERIFY2(rightToLeft ? r.right() < before.left() : r.left() > before.right(), name);
            before = r;
        }
        // "8 wide, 8 high" is drawn as a lone label draws it left to right.
        QLabel *size = statusLabel(f, "statusSize");
        QLabel plain(size->text());
        plain.setFont(size->font());
        plain.resize(size->size());
        QCOMPARE(renderWidget(*size), renderWidget(plain));
    }

    // With the code view hidden the window keeps the designed block's width whatever the
    // status bar holds; the longest state is cut at its end, its start stays in sight.
    void statusBarNeverWidensTheWindow() {
        MainWindow &f = *form_;
        f.setCodeShown(false);
        setSize(f, 20, 20);
        f.chooseEraser();
        setColor(f, standardColor(13)); // Light Magenta
        f.pickingForeColor = false;
        f.applyPickedColor(13);
        f.pickerDone();
        QCOMPARE(statusLabel(f, "statusBackground")->text(), QStringLiteral("Light Magenta"));
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QCOMPARE(f.sizeHint().width(), 380);
        QCOMPARE(f.width(), 380);
        QLabel *mode = statusLabel(f, "statusMode");
        QVERIFY(placeIn(f, f.statusBar()).contains(placeIn(f, mode)));
        QCOMPARE(mode->width(), mode->sizeHint().width());
    }

    // A message stands beside the state where it has room, and in its place, whole, where
    // it has not (the code view hidden); the state comes back when the message goes.
    void statusMessageHasRoom_data() {
        QTest::addColumn<bool>("codeShown");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("besideState");
        const QString copied = QStringLiteral("The code is on the clipboard.");
        QTest::newRow("code shown") << true << copied << true;
        QTest::newRow("code hidden") << false << copied << false;
        QTest::newRow("code shown, long")
            << true << QStringLiteral("Nothing was copied: ") + QString(80, QLatin1Char('x'))
            << false;
    }
    void statusMessageHasRoom() {
        QFETCH(bool, codeShown);
        QFETCH(QString, message);
        QFETCH(bool, besideState);
        MainWindow &f = *form_;
        f.setCodeShown(codeShown);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QStatusBar *bar = f.statusBar();
        bar->showMessage(message);
        QCOMPARE(bar->currentMessage(), message);
        for (const char *name : kStatusLabels)
            QCOMPARE(statusLabel(f, name)->isVisible(), besideState);
        if (besideState) {
            // The message ends before the first part begins.
            const int first = placeIn(f, statusLabel(f, "statusMode")).left();
            QVERIFY(bar->fontMetrics().horizontalAdvance(message) < first);
        }
        bar->clearMessage();
        for (const char *name : kStatusLabels)
            QVERIFY2(statusLabel(f, name)->isVisible(), name);
    }

    // Each part of the status bar tells what it is when the pointer rests on it; the
    // word "on" between the colours tells nothing.
    void statusBarToolTips_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("tip");
        QTest::newRow("mode") << "statusMode" << QStringLiteral("The output mode (Mode menu)");
        QTest::newRow("tool") << "statusTool" << QStringLiteral("The drawing tool (Tools menu)");
        QTest::newRow("drawing swatch")
            << "statusDrawSwatch" << QStringLiteral("The drawing colour");
        QTest::newRow("drawing colour")
            << "statusDrawColor" << QStringLiteral("The drawing colour");
        QTest::newRow("on") << "statusOn" << QString();
        QTest::newRow("background swatch")
            << "statusBackgroundSwatch" << QStringLiteral("The background colour");
        QTest::newRow("background")
            << "statusBackground" << QStringLiteral("The background colour");
        QTest::newRow("size") << "statusSize" << QStringLiteral("The sprite's size");
    }
    void statusBarToolTips() {
        QFETCH(QString, label);
        QFETCH(QString, tip);
        QLabel *part = statusLabel(*form_, qPrintable(label));
        QVERIFY(part);
        QToolTip::hideText();
        const QPoint at = part->rect().center();
        QHelpEvent help(QEvent::ToolTip, at, part->mapToGlobal(at));
        QCoreApplication::sendEvent(part, &help);
        QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), tip);
        QToolTip::hideText();
    }

    void pickerListHasSwatches() {
        MainWindow &f = *form_;
        f.chooseForeColor();
        QVERIFY(f.colorPicker);
        QCOMPARE(f.colorPicker->colorList->count(), 15);
        for (int i = 0; i < 15; ++i) {
            const QImage swatch = f.colorPicker->colorList->itemIcon(i).pixmap(12, 12).toImage();
            QVERIFY(!swatch.isNull());
            QCOMPARE(swatch.pixelColor(6, 6).rgb() & 0xFFFFFFu, standardColor(i));
        }
        f.colorPicker->done();
    }

    void viewCodeIsKept() {
        MainWindow &f = *form_;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY(f.showCodeAction->isChecked());
        const int wide = f.sizeHint().width();
        f.showCodeAction->trigger();
        QVERIFY(!f.showCodeAction->isChecked());
        QVERIFY(f.codeView->isHidden());
        QCOMPARE(f.centralWidget()->sizeHint().width(), 380);
        QCOMPARE(f.sizeHint().width(), 380);
        QCOMPARE(f.width(), 380); // the window shrinks at once
        QVERIFY(f.sizeHint().width() < wide);
        {
            MainWindow again(*platform_);
            QVERIFY(!again.showCodeAction->isChecked());
            QVERIFY(again.codeView->isHidden());
        }
        f.showCodeAction->trigger();
        QVERIFY(f.showCodeAction->isChecked());
        QVERIFY(!f.codeView->isHidden());
    }
};

QTEST_MAIN(TestCodeView)
#include "tst_codeview.moc"
