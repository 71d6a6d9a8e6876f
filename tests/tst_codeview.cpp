// The code view: its text is the main file Save writes, it follows every change, each
// cell maps to its value or digit and back, Copy, the reason shown when no text can be
// made; the status bar and the picker's swatches.
#include "shell/codetext.h"
#include "shell/codeview.h"
#include "shell/form1.h"
#include "shell/form4.h"
#include "shell/outputsettingsdialog.h"
#include "shell/spriteframe.h"
#include "shell/statusline.h"
#include "support/fakeplatform.h"
#include "support/formstate.h"
#include "support/formtest.h"
#include "support/render.h"
#include "support/testfiles.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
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

// The colour in the middle of a status-bar swatch.
// The colour painted in the middle of a swatch of the status line.
Rgb swatchColor(StatusLine *line, StatusLine::Part swatch) {
    const QImage image = line->grab().toImage();
    const QPoint centre = line->partRect(swatch).center() * line->devicePixelRatio();
    return image.pixel(centre) & 0xFFFFFFu;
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
        Form1 &f = *form_;
        setMode(f, OutputMode(mode));
        f.document().setSprite(colourful(width, height, OutputMode(mode)));
        const Result<OutputSettings> settings = parseOutputFlags(flags);
        QVERIFY(settings);
        f.outputChoice.settings = *settings;
        f.codeView->scheduleUpdate();
        QCoreApplication::processEvents();

        const QString path = dir_->filePath(QStringLiteral("sprite.spr"));
        QVERIFY(mode == int(OutputMode::Z80) ? f.SaveZ80Sprite(path) : f.SaveColorSprite(path));
        QVERIFY(!f.codeView->shownText().isEmpty());
        QCOMPARE(f.codeView->shownText() + QLatin1Char('\n'), lf(readFile(path)));
    }

    void followsUndoModesAndPalette() {
        Form1 &f = *form_;
        QCoreApplication::processEvents();
        const QString blank = f.codeView->shownText();
        auto row1 = [&f] { return f.codeView->shownText().section(QLatin1Char('\n'), 1, 1); };
        QCOMPARE(row1(), QStringLiteral(" db ") + QStringList(8, valueOf(kWhite)).join(", "));
        QVERIFY(!blank.contains(valueOf(kLightBlue)));

        // A press on the top-left cell paints it: one step, and the text follows.
        const QRect cell = f.Frame1->cellRect(cellIndex(1, 0));
        f.Frame1_MouseDown(kLeftButton, 0, float(cell.center().x()), float(cell.center().y()));
        f.Frame1_MouseUp(kLeftButton, 0, float(cell.center().x()), float(cell.center().y()));
        QCoreApplication::processEvents();
        QVERIFY(row1().startsWith(QStringLiteral(" db ") + valueOf(kLightBlue) + ", "));
        f.undoStack()->undo();
        QCoreApplication::processEvents();
        QCOMPARE(f.codeView->shownText(), blank);

        f.C_Click();
        QCoreApplication::processEvents();
        QVERIFY(f.codeView->shownText().contains(QStringLiteral("\nunsigned char Csprite[]= {\n")));
        f.undoStack()->undo();
        QCoreApplication::processEvents();
        QCOMPARE(f.codeView->shownText(), blank);

        // A re-definition in the picker shows at once.
        f.picker_Click();
        QVERIFY(f.form4);
        f.form4->Combo1->setCurrentIndex(kWhite);
        emit f.form4->Combo1->activated(kWhite);
        f.form4->Text2->setText(QStringLiteral("3C"));
        f.form4->Command1_Click();
        QCoreApplication::processEvents();
        QCOMPARE(row1(), QStringLiteral(" db ") + QStringList(8, "0x3C").join(", "));
        f.form4->Command2_Click();

        // Ok in Output Settings shows the new choice.
        f.outputSettings_Click();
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
        Form1 &f = *form_;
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
                QCOMPARE(f.Frame1->markedCell(), cellIndex(r + 1, c));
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
    // The text's frame is the style's frame line, filled instead of stroked: the same
    // pixels as a plain scroll area's frame, all round.
    void codeFrameIsTheStyles() {
        CodeText text;
        text.setLines({QStringLiteral("db 0x0F")});
        QAbstractScrollArea plain;
        plain.setPalette(text.palette());
        for (QWidget *w : {static_cast<QWidget *>(&text), static_cast<QWidget *>(&plain)})
            w->resize(200, 120);
        const QImage ours = renderWidget(text);
        const QImage theirs = renderWidget(plain);
        for (int x = 0; x < 200; ++x)
            for (int y : {0, 119})
                QCOMPARE(QColor(ours.pixel(x, y)), QColor(theirs.pixel(x, y)));
        for (int y = 0; y < 120; ++y)
            for (int x : {0, 199})
                QCOMPARE(QColor(ours.pixel(x, y)), QColor(theirs.pixel(x, y)));
        QVERIFY(QColor(ours.pixel(0, 60)) != QColor(Qt::magenta)); // a frame was painted
    }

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
        Form1 &f = *form_;
        setMode(f, OutputMode(mode));
        const Sprite s = colourful(8, 6, OutputMode(mode));
        f.document().setSprite(s);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.codeView->updateNow();
        const QStringList lines = f.codeView->shownText().split(QLatin1Char('\n'));
        auto centre = [&f](int r, int c) {
            return f.Frame1->cellRect(cellIndex(r + 1, c)).center();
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
            QTest::mouseMove(f.Frame1, centre(cell.y(), cell.x()));
            QCOMPARE(marked(), expected(cell.y(), cell.x()));
            spans << f.codeView->highlightedSpan();
        }
        // Outside the sprite but on the grid: nothing marked; back on a cell, and then
        // off the grid altogether.
        QTest::mouseMove(f.Frame1, centre(5, 12));
        QCOMPARE(marked(), QString());
        QTest::mouseMove(f.Frame1, centre(2, 3));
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
        QHelpEvent help(QEvent::ToolTip, at, f.Frame1->mapToGlobal(at));
        QCoreApplication::sendEvent(f.Frame1, &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), tip);
        QCOMPARE(tip, f.codeView->cellToolTip(2, 3));
        QToolTip::hideText();
    }

    void notesShownBesideCode() {
        Form1 &f = *form_;
        QCoreApplication::processEvents();
        QCOMPARE(f.codeView->shownNotes(), QString());
        f.outputChoice.settings = *parseOutputFlags({"--label", "--name", "ax"});
        f.codeView->scheduleUpdate();
        QCoreApplication::processEvents();
        QVERIFY(f.codeView->shownNotes().startsWith(QStringLiteral("The label \"ax\"")));
    }

    void copyPutsTextOnClipboard() {
        Form1 &f = *form_;
        f.document().setSprite(colourful(6, 4, OutputMode::X86));
        QCoreApplication::processEvents();
        QGuiApplication::clipboard()->clear();
        f.copyCode->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), f.codeView->shownText() + QLatin1Char('\n'));
        QGuiApplication::clipboard()->clear();
        f.codeView->copyButton()->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), f.codeView->shownText() + QLatin1Char('\n'));
        QCOMPARE(f.copyCode->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+C")));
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
        Form1 &f = *form_;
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
        f.copyCode->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
        QVERIFY(platform_->messages.isEmpty()); // a calm line, no dialog

        writePalettes(::tilemint::testing::palette(15, valueOf));
        QTRY_COMPARE(f.codeView->shownText(), good);
        QCOMPARE(f.codeView->shownReason(), QString());
    }

    void statusBarShowsState() {
        Form1 &f = *form_;
        setSize(f, 12, 5);
        QCOMPARE(f.statusLine->text(StatusLine::Size), QStringLiteral("12 wide, 5 high"));
        QCOMPARE(f.statusLine->text(StatusLine::Mode), QStringLiteral("x86 mode"));
        QCOMPARE(f.statusLine->text(StatusLine::ToolName), QStringLiteral("Pen"));
        QCOMPARE(f.statusLine->text(StatusLine::Draw), QStringLiteral("Light Blue"));
        QCOMPARE(f.statusLine->text(StatusLine::Background), QStringLiteral("White"));
        QCOMPARE(swatchColor(f.statusLine, StatusLine::DrawSwatch), standardColor(kLightBlue));
        // The parts stand left to right without overlapping, all inside the line.
        for (int part = 1; part < StatusLine::kPartCount; ++part)
            QVERIFY(f.statusLine->partRect(StatusLine::Part(part)).left() >
                    f.statusLine->partRect(StatusLine::Part(part - 1)).right());
        QVERIFY(f.statusLine->partRect(StatusLine::Size).right() < f.statusLine->width());
        QVERIFY(f.statusLine->rect().contains(f.statusLine->partRect(StatusLine::DrawSwatch)));
        f.eraser_Click();
        QCOMPARE(f.statusLine->text(StatusLine::ToolName), QStringLiteral("Eraser"));
        f.C_Click();
        setColor(f, standardColor(12));
        QCOMPARE(f.statusLine->text(StatusLine::Mode), QStringLiteral("C mode"));
        QCOMPARE(f.statusLine->text(StatusLine::Draw), QStringLiteral("Light Red"));
        QCOMPARE(swatchColor(f.statusLine, StatusLine::DrawSwatch), standardColor(12));
        QCOMPARE(swatchColor(f.statusLine, StatusLine::BackgroundSwatch), standardColor(kWhite));
        // The picker's background choice shows at once, and again after its undo.
        f.pickerb = false;
        f.chooseColor(2);
        QCOMPARE(f.statusLine->text(StatusLine::Background), QStringLiteral("Green"));
        QCOMPARE(swatchColor(f.statusLine, StatusLine::BackgroundSwatch), standardColor(2));
        f.pickerDone();
        f.undo->trigger();
        QCOMPARE(f.statusLine->text(StatusLine::Background), QStringLiteral("White"));
        QCOMPARE(swatchColor(f.statusLine, StatusLine::BackgroundSwatch), standardColor(kWhite));
    }

    // Each part of the status line tells what it is when the pointer rests on it; the
    // word "on" between the colours tells nothing.
    void statusLineToolTips_data() {
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("tip");
        QTest::newRow("mode") << int(StatusLine::Mode)
                              << QStringLiteral("The output mode (Mode menu)");
        QTest::newRow("tool") << int(StatusLine::ToolName)
                              << QStringLiteral("The drawing tool (Tools menu)");
        QTest::newRow("drawing swatch")
            << int(StatusLine::DrawSwatch) << QStringLiteral("The drawing colour");
        QTest::newRow("background")
            << int(StatusLine::Background) << QStringLiteral("The background colour");
        QTest::newRow("size") << int(StatusLine::Size) << QStringLiteral("The sprite's size");
        QTest::newRow("on") << int(StatusLine::On) << QString();
    }
    void statusLineToolTips() {
        QFETCH(int, part);
        QFETCH(QString, tip);
        StatusLine *line = form_->statusLine;
        QToolTip::hideText();
        const QPoint at = line->partRect(StatusLine::Part(part)).center();
        QHelpEvent help(QEvent::ToolTip, at, line->mapToGlobal(at));
        QCoreApplication::sendEvent(line, &help);
        QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), tip);
        QToolTip::hideText();
    }

    void pickerListHasSwatches() {
        Form1 &f = *form_;
        f.picker_Click();
        QVERIFY(f.form4);
        QCOMPARE(f.form4->Combo1->count(), 15);
        for (int i = 0; i < 15; ++i) {
            const QImage swatch = f.form4->Combo1->itemIcon(i).pixmap(12, 12).toImage();
            QVERIFY(!swatch.isNull());
            QCOMPARE(swatch.pixelColor(6, 6).rgb() & 0xFFFFFFu, standardColor(i));
        }
        f.form4->Command2_Click();
    }

    void viewCodeIsKept() {
        Form1 &f = *form_;
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY(f.code->isChecked());
        const int wide = f.sizeHint().width();
        f.code->trigger();
        QVERIFY(!f.code->isChecked());
        QVERIFY(f.codeView->isHidden());
        QCOMPARE(f.centralWidget()->sizeHint().width(), 380);
        QCOMPARE(f.sizeHint().width(), 380);
        QCOMPARE(f.width(), 380); // the window shrinks at once
        QVERIFY(f.sizeHint().width() < wide);
        {
            Form1 again(*platform_);
            QVERIFY(!again.code->isChecked());
            QVERIFY(again.codeView->isHidden());
        }
        f.code->trigger();
        QVERIFY(f.code->isChecked());
        QVERIFY(!f.codeView->isHidden());
    }
};

QTEST_MAIN(TestCodeView)
#include "tst_codeview.moc"
