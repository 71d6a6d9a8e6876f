// Images and everyday edits in the main window: Import and Export Image, Copy and Paste
// Image, the flips, quarter turns and shifts with their shortcuts, each one undo step.
#include "images/spriteimage.h"
#include "shell/codeview.h"
#include "shell/imagescaledialog.h"
#include "shell/mainwindow.h"
#include "shell/spriteframe.h"
#include "support/fakeplatform.h"
#include "support/filesizelimit.h"
#include "support/formstate.h"
#include "support/formtest.h"
#include "support/sprites.h"
#include "support/testfiles.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QUndoStack>
#include <QtTest>

#include <memory>
#include <optional>

#include <sys/stat.h>

using namespace tilemint;
using namespace tilemint::testing;

namespace {

// Everything an edit may change: the window's state, the current file, the modified
// mark and the caption.
QString snapshot(const MainWindow &f) {
    // The modified mark is written as 0 or 1. Equal snapshots before and after undo show that
    // every one of these parts came back.
    return describe(f) + QStringLiteral("file=%1 modified=%2 title=%3")
                             .arg(f.document().filePath())
                             .arg(int(f.document().isModified()))
                             .arg(f.windowTitle());
}

QAction *actionNamed(MainWindow &f, const QString &name) {
    // This maps the names used in the data tables to the window's actions.
    const QList<QPair<QString, QAction *>> actions = {
        {"flipHorizontal", f.flipHorizontalAction},
        {"flipVertical", f.flipVerticalAction},
        {"rotateClockwise", f.rotateClockwiseAction},
        {"rotateCounterClockwise", f.rotateCounterClockwiseAction},
        {"shiftLeft", f.shiftLeftAction},
        {"shiftRight", f.shiftRightAction},
        {"shiftUp", f.shiftUpAction},
        {"shiftDown", f.shiftDownAction},
    };
    for (const auto &[n, a] : actions) {
        if (n == name)
            return a;
    }
    // An unknown name gives nullptr, which transformByItsShortcut catches with QVERIFY.
    return nullptr;
}

// An asymmetric 4 x 3 sprite: no flip, turn or shift leaves it as it was.
const QStringList kStart = {"12..", "3.4.", "..56"};

QImage imageOf(int width, int height, QRgb fill) {
    // ARGB32 keeps alpha, so a fill of 0 is fully transparent and imports as a blank cell.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(fill);
    return image;
}

QRgb opaque(int colorIndex) {
    // The alpha byte is forced to 0xFF, making the palette colour fully opaque, the form the
    // export test expects for painted cells.
    return 0xFF000000u | standardColor(colorIndex);
}

} // namespace

// Every test starts from kStart saved as start.spr, with no undo steps.
class TestImageCommands : public FormTest {
    Q_OBJECT
private slots:
    void init() {
        startFolder();
        makeForm();
        form_->endProgram = [] {};
        // A sprite with a file, so every edit shows that the file stays.
        form_->document().setSprite(spriteOf(kStart));
        // Marking it saved after setSprite makes start.spr the file and clears the modified mark,
        // so each edit's effect on both can be checked.
        form_->document().markSaved(path("start.spr"));
    }
    void cleanup() { finish(); }

    // --- flips, quarter turns and shifts ---------------------------------------------

    void transformByItsShortcut_data() {
        // The columns are the name passed to actionNamed, the shortcut in portable text, the undo
        // text shown after "&Undo ", and the expected rows.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QStringList>("rows");
        // Each row is reversed: "12.." becomes "..21".
        QTest::newRow("flip horizontal")
            << "flipHorizontal"
            << "Shift+H"
            << "Flip Horizontal" << QStringList{"..21", ".4.3", "65.."};
        QTest::newRow("flip vertical") << "flipVertical"
                                       << "Shift+V"
                                       << "Flip Vertical" << QStringList{"..56", "3.4.", "12.."};
        // The 4-wide, 3-high sprite becomes 3 wide and 4 high. New row 0 reads old column 0 from
        // bottom to top, ".", "3", "1", giving ".31".
        QTest::newRow("rotate clockwise")
            << "rotateClockwise"
            << "Ctrl+R"
            << "Rotate Clockwise" << QStringList{".31", "..2", "54.", "6.."};
        QTest::newRow("rotate counter-clockwise")
            << "rotateCounterClockwise"
            << "Ctrl+Shift+R"
            << "Rotate Counter-clockwise" << QStringList{"..6", ".45", "2..", "13."};
        // Shifts wrap: the cell pushed off one edge comes back at the other, so "12.." becomes
        // "2..1".
        QTest::newRow("shift left") << "shiftLeft"
                                    << "Shift+Left"
                                    << "Shift Left" << QStringList{"2..1", ".4.3", ".56."};
        QTest::newRow("shift right") << "shiftRight"
                                     << "Shift+Right"
                                     << "Shift Right" << QStringList{".12.", ".3.4", "6..5"};
        // The top row moves to the bottom.
        QTest::newRow("shift up") << "shiftUp"
                                  << "Shift+Up"
                                  << "Shift Up" << QStringList{"3.4.", "..56", "12.."};
        QTest::newRow("shift down") << "shiftDown"
                                    << "Shift+Down"
                                    << "Shift Down" << QStringList{"..56", "12..", "3.4."};
    }
    void transformByItsShortcut() {
        QFETCH(QString, action);
        QFETCH(QString, keys);
        QFETCH(QString, step);
        QFETCH(QStringList, rows);
        MainWindow &f = *form_;
        // Shortcuts reach actions only in an active window, so the window is shown and awaited
        // before keys are sent.
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        const QString before = snapshot(f);
        QAction *a = actionNamed(f, action);
        QVERIFY(a);
        // Comparing against PortableText keeps the check free of the platform's native key names.
        QCOMPARE(a->shortcut(), QKeySequence::fromString(keys, QKeySequence::PortableText));

        QTest::keySequence(&f, a->shortcut());
        QCOMPARE(rowsOf(f.document().sprite()), rows);
        // The width and height bars follow the sprite; after a quarter turn they read 3 and 4.
        QCOMPARE(f.widthBar->value(), int(rows.first().size()));
        QCOMPARE(f.heightBar->value(), int(rows.size()));
        QCOMPARE(f.document().filePath(), path("start.spr"));
        QVERIFY(f.isWindowModified());
        QCOMPARE(f.undoStack()->count(), 1);
        QCOMPARE(f.undoAction->text(), QStringLiteral("&Undo ") + step);
        const QString after = snapshot(f);

        // Undo must restore every part of the snapshot, and redo must bring back the edited one.
        // The count stays 1 because an undone step stays on the stack.
        f.undoAction->trigger();
        QCOMPARE(snapshot(f), before);
        f.redoAction->trigger();
        QCOMPARE(snapshot(f), after);
        QCOMPARE(f.undoStack()->count(), 1);
    }

    // An edit that leaves the sprite as it was makes no step.
    void transformThatChangesNothingMakesNoStep() {
        MainWindow &f = *form_;
        // "1.1" and "2.2" read the same reversed, so the horizontal flip changes nothing. A single
        // cell is unchanged by any shift or turn.
        f.document().setSprite(spriteOf({"1.1", "2.2"}));
        f.flipHorizontalAction->trigger();
        f.document().setSprite(spriteOf({"7"}));
        f.shiftUpAction->trigger();
        f.rotateClockwiseAction->trigger();
        QCOMPARE(f.undoStack()->count(), 0);
    }

    // Shift with a letter or an arrow belongs to a text view that holds the focus; the
    // other shortcuts still act.
    void shiftShortcutsYieldToATextView() {
        MainWindow &f = *form_;
        auto *view = new QPlainTextEdit(f.centralWidget());
        // The view is read-only but selectable from the keyboard, so Shift with arrows selects
        // text while letters change nothing.
        view->setReadOnly(true);
        view->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
        view->setPlainText(QStringLiteral("abc\ndef"));
        view->setGeometry(0, 0, 120, 60);
        auto *line = new QLineEdit(f.centralWidget());
        line->setGeometry(0, 70, 120, 20);
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        const Sprite start = f.document().sprite();

        view->setFocus();
        QVERIFY(view->hasFocus());
        // Down to the next line, right, left, up again, then two to the right.
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Left, Qt::Key_Up, Qt::Key_Right,
                            Qt::Key_Right, Qt::Key_H, Qt::Key_V})
            QTest::keyClick(view, key, Qt::ShiftModifier);
        // The anchor stays at 0 throughout. Down reaches 4, Right 5, Left 4, Up 0, and two Rights
        // reach 2, which selects "ab". Shift+H and Shift+V neither flip the sprite nor alter the
        // selection.
        QCOMPARE(view->textCursor().selectedText(), QStringLiteral("ab"));
        QCOMPARE(f.document().sprite(), start);

        line->setFocus();
        // With Shift, the two letters type "HV". Shift+Left then selects the last one.
        QTest::keyClicks(line, QStringLiteral("HV"), Qt::ShiftModifier);
        QTest::keyClick(line, Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(line->text(), QStringLiteral("HV"));
        QCOMPARE(line->selectedText(), QStringLiteral("V"));
        QCOMPARE(f.document().sprite(), start);
        QCOMPARE(f.undoStack()->count(), 0);

        // A turn is no text key: it acts while the view has the focus.
        view->setFocus();
        QTest::keyClick(view, Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(f.undoStack()->undoText(), QStringLiteral("Rotate Clockwise"));
        // This undoes the turn so the shift below starts from kStart again.
        f.undoAction->trigger();

        // Without a text view in focus the shifts act.
        view->clearFocus();
        line->clearFocus();
        // With neither text widget holding the focus, Shift+Left on the window shifts the sprite:
        // "12.." becomes "2..1".
        QTest::keyClick(&f, Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(rowsOf(f.document().sprite()), (QStringList{"2..1", ".4.3", ".56."}));
    }

    // The code view's text keeps Shift with an arrow while it has the focus; a click on
    // the grid gives the keys back to the sprite.
    void clickOnGridTakesKeysFromCodeText() {
        MainWindow &f = *form_;
        // Both palette files are written with the default palette before the code view is made
        // ready.
        for (const char *name : {"colors.ini", "cColors.ini"})
            QVERIFY(writeFile(dir_->filePath(QLatin1String(name)), defaultPalette()));
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.codeView->ensureReady();
        f.document().setSprite(spriteOf({"1.", ".2"}));
        // Pending events run before the code text is read, so the check sees any update queued by
        // setSprite.
        QCoreApplication::processEvents();
        auto *text = f.findChild<QPlainTextEdit *>(QStringLiteral("codeText"));
        QVERIFY(text);
        QVERIFY(!text->toPlainText().isEmpty());
        QTextCursor line1(text->document()->findBlockByNumber(1));
        // Clicking just right of the centre of block 1's cursor rectangle puts the focus and the
        // caret in the second line of the code text.
        QTest::mouseClick(text->viewport(), Qt::LeftButton, {},
                          text->cursorRect(line1).center() + QPoint(1, 0));
        QVERIFY(text->hasFocus());
        QTest::keyClick(text, Qt::Key_Right, Qt::ShiftModifier);
        QVERIFY(text->textCursor().hasSelection());
        // While the code text holds the focus, Shift+H does not flip, and no step is made.
        QTest::keyClick(text, Qt::Key_H, Qt::ShiftModifier);
        QCOMPARE(f.undoStack()->count(), 0);

        // A click on a cell outside the sprite changes nothing and takes the focus.
        QTest::mouseClick(f.spriteGrid, Qt::LeftButton, {},
                          f.spriteGrid->cellRect(cellIndex(20, 19)).center());
        QVERIFY(f.spriteGrid->hasFocus());
        QCOMPARE(f.undoStack()->count(), 0);
        // The grid now has the focus, so Shift+H flips "1." and ".2" into ".1" and "2.".
        QTest::keyClick(f.spriteGrid, Qt::Key_H, Qt::ShiftModifier);
        QCOMPARE(f.undoStack()->undoText(), QStringLiteral("Flip Horizontal"));
        QCOMPARE(rowsOf(f.document().sprite()), (QStringList{".1", "2."}));

        // A shortcut that is no text key acts while the code text has the focus.
        text->setFocus();
        QVERIFY(text->hasFocus());
        QTest::keyClick(text, Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(f.undoStack()->undoText(), QStringLiteral("Rotate Clockwise"));
    }

    // --- Import Image ---------------------------------------------------------------

    void importThroughTheMenu() {
        MainWindow &f = *form_;
        // The image is 3 x 2 and fully transparent, so pixel (2, 0), left unset, becomes a blank
        // cell.
        QImage image = imageOf(3, 2, 0);
        image.setPixel(0, 0, opaque(4));             // exact Red
        image.setPixel(1, 0, qRgb(250, 240, 10));    // near Light Yellow
        image.setPixel(0, 1, qRgba(0, 0, 255, 127)); // under half opaque: blank
        // Alpha 127 is blank and 128 is painted, so the cut lies at 128.
        image.setPixel(1, 1, qRgba(0, 0, 255, 128)); // half opaque: Light Blue
        image.setPixel(2, 1, qRgb(8, 8, 8));         // near Black
        const QString file = path("ship.png");
        QVERIFY(image.save(file));
        const QString before = snapshot(f);

        platform_->importPaths.enqueue(file);
        f.importImageAction->trigger();
        // The rows read "4E." and ".90", one digit per colour. The size label reads height x
        // width, so a 3-wide, 2-high image shows "2 x 3".
        QCOMPARE(rowsOf(f.document().sprite()), (QStringList{"4E.", ".90"}));
        QCOMPARE(f.sizeLabel->text(), QStringLiteral("2 x 3"));
        QCOMPARE(f.document().filePath(), path("start.spr"));
        // The title keeps the sprite's file name with the modified placeholder; an import does not
        // adopt the image's name.
        QCOMPARE(f.windowTitle(), QStringLiteral("start.spr[*] - Tilemint"));
        QVERIFY(f.isWindowModified());
        QCOMPARE(f.undoStack()->undoText(), QStringLiteral("Import Image"));
        QVERIFY(platform_->messages.isEmpty());
        QVERIFY(platform_->importFilters.constLast().contains(QStringLiteral("*.png")));
        QVERIFY(platform_->importFilters.constLast().contains(QStringLiteral("*.bmp")));
        QVERIFY(platform_->importFilters.constLast().endsWith(QStringLiteral("All Files (*)")));

        f.undoAction->trigger();
        QCOMPARE(snapshot(f), before);
        // The next import's dialog starts where the last image was.
        platform_->importPaths.enqueue(QString());
        f.importImageAction->trigger();
        QCOMPARE(platform_->importFolders.constLast(), dir_->path());
        // The count is still 1 after the undo plus a cancelled import: the undone step stays, and
        // the cancel adds none.
        QCOMPARE(f.undoStack()->count(), 1);
    }

    void refusedImageChangesNothing_data() {
        QTest::addColumn<QString>("source"); // a file's name, or "clipboard"
        QTest::addColumn<QImage>("image");   // null: the file holds corrupt bytes
        QTest::addColumn<QString>("message");
        // At 21 columns the image is one more than the 20 the message names as the limit.
        QTest::newRow("21 x 1 file") << "wide.png" << imageOf(21, 1, opaque(1))
                                     << "wide.png is 21 × 1; a sprite holds at most 20 × 20";
        QTest::newRow("1 x 21 bmp") << "tall.bmp" << imageOf(1, 21, opaque(2))
                                    << "tall.bmp is 1 × 21; a sprite holds at most 20 × 20";
        QTest::newRow("corrupt file")
            << "broken.png" << QImage() << "broken.png cannot be read as an image: ";
        QTest::newRow("missing file")
            << "" << QImage() << "missing.png cannot be read as an image: ";
        QTest::newRow("21 x 1 on the clipboard")
            << "clipboard" << imageOf(21, 1, opaque(1))
            << "The image on the clipboard is 21 × 1; a sprite holds at most 20 × 20";
        QTest::newRow("text on the clipboard")
            << "clipboard" << QImage() << "The clipboard holds no image.";
    }
    void refusedImageChangesNothing() {
        QFETCH(QString, source);
        QFETCH(QImage, image);
        QFETCH(QString, message);
        MainWindow &f = *form_;
        // An edit is made before the snapshot, so a refusal must neither add a step nor drop this
        // one; the count must stay 1.
        f.shiftLeftAction->trigger(); // an edit before, kept on the stack
        const QString before = snapshot(f);
        if (source == QLatin1String("clipboard")) {
            if (image.isNull())
                QGuiApplication::clipboard()->setText(QStringLiteral("12..\n3.4."));
            else
                QGuiApplication::clipboard()->setImage(image);
            f.pasteImageAction->trigger();
        } else {
            // An empty source means a path where no file is ever written, unlike the corrupt row,
            // which writes bytes that cannot be decoded.
            const QString file = source.isEmpty() ? path("missing.png") : path(source);
            if (!image.isNull())
                QVERIFY(image.save(file));
            else if (!source.isEmpty())
                writeBytes(file, QByteArray("\x89PNG\r\n\x1a\nthis is no picture", 26));
            platform_->importPaths.enqueue(file);
            f.importImageAction->trigger();
        }
        QCOMPARE(snapshot(f), before);
        QCOMPARE(f.undoStack()->count(), 1);
        QCOMPARE(platform_->messages.size(), 1);
        // Only the start of the text is checked, since the read failures end with a reason.
        QVERIFY2(platform_->messages[0].text.startsWith(message),
                 qPrintable(platform_->messages[0].text));
        QCOMPARE(platform_->messages[0].title, QStringLiteral("Tilemint"));
        // Each refusal is a plain notice with the form's title, not an OK/Cancel question.
        QVERIFY(!platform_->messages[0].okCancel);
    }

    void cancelledImportChangesNothing() {
        MainWindow &f = *form_;
        const QString before = snapshot(f);
        platform_->importPaths.enqueue(QString());
        f.importImageAction->trigger();
        QCOMPARE(snapshot(f), before);
        // The count is 0 here, unlike the refused cases, which made an edit first.
        QCOMPARE(f.undoStack()->count(), 0);
        QVERIFY(platform_->messages.isEmpty());
    }

    // --- Export Image ---------------------------------------------------------------

    void exportComparedPixelByPixel_data() {
        QTest::addColumn<int>("scale");
        QTest::newRow("1:1") << 1;
        QTest::newRow("x8") << 8;
    }
    void exportComparedPixelByPixel() {
        QFETCH(int, scale);
        MainWindow &f = *form_;
        const QString before = snapshot(f);
        // The queued scale answers the scale question, and the queued path answers the save dialog
        // that follows it.
        platform_->scales.enqueue(scale);
        platform_->exportPaths.enqueue(path("start.png"));
        f.exportImageAction->trigger();
        QCOMPARE(platform_->scaleQuestions.size(), 1);
        // The question reads width x height, so kStart gives "4 x 3".
        QVERIFY(platform_->scaleQuestions[0].startsWith(QStringLiteral("4 x 3, proposing ")));
        // Beside the sprite's file, by its name.
        QCOMPARE(platform_->exportProposals, QStringList{path("start.png")});
        QVERIFY(platform_->messages.isEmpty());

        QImage image(path("start.png"));
        // At x8 the image is 32 x 24 pixels.
        QCOMPARE(image.size(), QSize(4 * scale, 3 * scale));
        image = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Each pixel takes its cell at (x / scale, y / scale); at x8, pixel (9, 0) falls
                // in column 1 of row 0, which holds "2". Digits are read as hex.
                const QChar cell = kStart[y / scale][x / scale];
                const QRgb want =
                    cell == QLatin1Char('.') ? 0u : opaque(QString(cell).toInt(nullptr, 16));
                const QRgb got = image.pixel(x, y);
                // Any fully transparent pixel matches a blank cell, whatever its colour bits.
                QVERIFY2(got == want || (qAlpha(want) == 0 && qAlpha(got) == 0),
                         qPrintable(QStringLiteral("(%1, %2): %3").arg(x).arg(y).arg(got, 8, 16)));
            }
        }
        // Exporting changes nothing of the sprite, and the next export proposes the scale.
        QCOMPARE(snapshot(f), before);
        QCOMPARE(f.undoStack()->count(), 0);
        // A scale of 0 cancels at the scale question, so no path is asked and exportProposals
        // stays at one entry.
        platform_->scales.enqueue(0);
        f.exportImageAction->trigger();
        QCOMPARE(platform_->scaleQuestions[1], QStringLiteral("4 x 3, proposing %1").arg(scale));
        QCOMPARE(platform_->exportProposals.size(), 1); // cancelled at the scale
    }

    void exportThatFailsIsTold() {
        MainWindow &f = *form_;
        // The folder does not exist, so writing the file fails.
        const QString file = path("no such folder/start.png");
        platform_->scales.enqueue(2);
        platform_->exportPaths.enqueue(file);
        f.exportImageAction->trigger();
        QVERIFY(!QFile::exists(file));
        QCOMPARE(platform_->messages.size(), 1);
        QVERIFY2(
            platform_->messages[0].text.startsWith(QStringLiteral("start.png cannot be written")),
            qPrintable(platform_->messages[0].text));
        QCOMPARE(platform_->messages[0].icon, Platform::Icon::Critical);
        // Cancelled at the file: nothing written, nothing said.
        platform_->scales.enqueue(2);
        // A scale is given, but the empty path cancels at the file, so no second message is added.
        platform_->exportPaths.enqueue(QString());
        f.exportImageAction->trigger();
        QCOMPARE(platform_->messages.size(), 1);
    }

    // An export over an earlier image on a full disk, or at a device or a pipe: told,
    // naming the file and the reason, and the earlier file (or the device) stays as it was.
    void exportThatCannotBeWrittenKeepsTheTarget_data() {
        QTest::addColumn<QString>("target"); // a file name in the folder, "fifo", or a device
        QTest::addColumn<int>("sizeLimit");  // -1: none
        QTest::addColumn<QString>("reason");
        QTest::newRow("no byte fits") << "old.png" << 0 << "File too large";
        QTest::newRow("the limit falls mid-file") << "old.png" << 50 << "File too large";
        QTest::newRow("a FIFO") << "fifo" << -1 << "not a regular file";
        QTest::newRow("/dev/null") << "/dev/null" << -1 << "not a regular file";
    }
    void exportThatCannotBeWrittenKeepsTheTarget() {
        QFETCH(QString, target);
        QFETCH(int, sizeLimit);
        QFETCH(QString, reason);
        MainWindow &f = *form_;
        // The absolute /dev/null row is used as it is; other targets go in the test folder.
        QString file = target.startsWith(QLatin1Char('/')) ? target : path(target);
        const QByteArray earlier = "an earlier image, long enough to pass the limit";
        // The FIFO is made with mode 0600; /dev/null is never written by the test itself.
        if (target == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        else if (!target.startsWith(QLatin1Char('/')))
            QVERIFY(writeFile(file, earlier));
        platform_->scales.enqueue(4);
        platform_->exportPaths.enqueue(file);
        {
            // The limit object lives only inside this block, so it ends before the checks below
            // read files back.
            std::optional<FileSizeLimit> limit;
            if (sizeLimit >= 0)
                QVERIFY(limit.emplace(rlim_t(sizeLimit)).ok());
            f.exportImageAction->trigger();
        }
        QVERIFY(!platform_->messages.isEmpty());
        const QString shown = platform_->messages.constLast().text;
        // The text is the file's name alone, then the reason, e.g. "old.png cannot be written:
        // File too large".
        QCOMPARE(
            shown,
            QStringLiteral("%1 cannot be written: %2").arg(QFileInfo(file).fileName(), reason));
        QCOMPARE(platform_->messages.constLast().icon, Platform::Icon::Critical);
        // old.png must still hold its earlier bytes. The FIFO and /dev/null must still exist and
        // still not be regular files.
        if (target == QLatin1String("old.png")) {
            QCOMPARE(readFile(file), earlier);
        } else {
            QVERIFY(QFileInfo::exists(file));
            QVERIFY(!QFileInfo(file).isFile());
        }
    }

    // The export scale and the folder last used are kept with every other choice of the
    // editor, in its settings file, and read back from there.
    void scaleAndFolderKeptWithTheOtherChoices() {
        MainWindow &f = *form_;
        const QString elsewhere = path("elsewhere");
        {
            // QSettings writes its values when it is destroyed at the end of this scope, so the
            // file is on disk before the form reads it.
            QSettings store(outputChoiceFile(), QSettings::IniFormat);
            store.setValue(QStringLiteral("images/exportScale"), 5);
            store.setValue(QStringLiteral("files/lastFolder"), elsewhere);
        }
        platform_->importPaths.enqueue(QString());
        f.importImageAction->trigger();
        QCOMPARE(platform_->importFolders, QStringList{elsewhere});

        platform_->scales.enqueue(3);
        platform_->exportPaths.enqueue(path("shot.png"));
        f.exportImageAction->trigger();
        // The proposal of 5 comes from the settings file, not from any export made in this test.
        QCOMPARE(platform_->scaleQuestions, QStringList{"4 x 3, proposing 5"});
        QVERIFY(QFile::exists(path("shot.png")));
        // On disk, in that file.
        const QString text = QString::fromUtf8(readFile(outputChoiceFile()));
        // After saving shot.png in the test folder, the file holds the new scale 3 and that folder
        // as the last one used.
        QVERIFY2(text.contains(QStringLiteral("[images]\nexportScale=3\n")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("[files]\nlastFolder=%1\n").arg(dir_->path())),
                 qPrintable(text));
        // And read from there: the next export proposes 3, the next import starts here.
        platform_->scales.enqueue(0);
        // The scale 0 cancels once the question, proposing 3, has been asked.
        f.exportImageAction->trigger();
        QCOMPARE(platform_->scaleQuestions.constLast(), QStringLiteral("4 x 3, proposing 3"));
        platform_->importPaths.enqueue(QString());
        f.importImageAction->trigger();
        QCOMPARE(platform_->importFolders.constLast(), dir_->path());
    }

    void scaleDialogOffersEveryScale() {
        // The dialog gets 12 x 5 and a proposed 8. Its 16 entries run from 1:1 to ×16, and ×16
        // gives 12 * 16 = 192 by 5 * 16 = 80 pixels.
        ImageScaleDialog dialog(12, 5, 8);
        QCOMPARE(dialog.colorList->count(), 16);
        QCOMPARE(dialog.colorList->itemText(0), QStringLiteral("1:1 (12 × 5 pixels)"));
        QCOMPARE(dialog.colorList->itemText(15), QStringLiteral("×16 (192 × 80 pixels)"));
        QCOMPARE(dialog.scale(), 8);
        dialog.colorList->setCurrentIndex(0);
        QCOMPARE(dialog.scale(), 1);
        // A proposal of 40 is past the last entry, and the dialog takes ×16.
        QCOMPARE(ImageScaleDialog(1, 1, 40).scale(), 16);
    }

    // --- Copy and Paste Image --------------------------------------------------------

    void copyThenPasteRoundTrip() {
        MainWindow &f = *form_;
        const Sprite start = f.document().sprite();
        f.copyImageAction->trigger();
        // Copying makes no undo step.
        QCOMPARE(f.undoStack()->count(), 0);
        const QImage copied =
            QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(copied, imageFromSprite(start));

        // Two edits are made so the paste is the third step and undo returns to the edited sprite,
        // not to kStart.
        f.rotateClockwiseAction->trigger();
        f.flipVerticalAction->trigger();
        const QString edited = snapshot(f);
        f.pasteImageAction->trigger();
        QCOMPARE(f.document().sprite(), start);
        QCOMPARE(f.document().filePath(), path("start.spr"));
        QCOMPARE(f.undoStack()->count(), 3);
        QCOMPARE(f.undoStack()->undoText(), QStringLiteral("Paste Image"));
        QVERIFY(platform_->messages.isEmpty());
        f.undoAction->trigger();
        QCOMPARE(snapshot(f), edited);
    }

    // In Z80 mode a pasted image's painted cells are black.
    void pasteInZ80ModeIsBlack() {
        MainWindow &f = *form_;
        setMode(f, OutputMode::Z80);
        // The image is colour 12 then a transparent pixel, which gives "0." in Z80 mode; the mode
        // itself does not change.
        QImage image = imageOf(2, 1, opaque(12));
        image.setPixel(1, 0, 0);
        QGuiApplication::clipboard()->setImage(image);
        f.pasteImageAction->trigger();
        QCOMPARE(rowsOf(f.document().sprite()), QStringList{"0."});
        QVERIFY(f.z80ModeAction->isChecked());
    }
};

QTEST_MAIN(TestImageCommands)
#include "tst_imagecommands.moc"
