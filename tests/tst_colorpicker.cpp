// The colour picker, driven through a real main window on the scripted platform.
#include "palette/palette.h"
#include "shell/colorpickerdialog.h"
#include "shell/mainwindow.h"
#include "shell/spriteframe.h"
#include "support/cells.h"
#include "support/fakeplatform.h"
#include "support/formstate.h"
#include "support/formtest.h"
#include "support/standins.h"
#include "support/testfiles.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace tilemint;
using namespace tilemint::testing;

namespace {

// The value line of pair `index` in a palette text.
QByteArray valueLine(const QByteArray &text, int index) {
    // Palette text is read as alternating name and value fields, so pair `index` has its value at
    // field 2 * index + 1: pair 4 ("Red" in the default palette) is field 9. QList::value gives an
    // empty array when the index lies past the end.
    return readAllFields(text).value(2 * index + 1);
}

// The information note expected when a default palette had to be written; it also starts the
// longer message when a palette file is set aside.
const QString kNote = QStringLiteral("NOTE: These pre-defined color values are estimations that "
                                     "can be re-defined. (You may also edit the source file: "
                                     "colors.ini and cColors.ini)");
// The critical message expected when Re-Define is pressed and no listed entry can take the new
// value.
const QString kCannot = QStringLiteral("Cannot re-define this selection.");
// The critical message expected when the typed value is not accepted as hex.
const QString kNotHex = QStringLiteral("Please enter only valid hexadecimal characters for "
                                       "re-definition.  Or your number is too large.");

} // namespace

// Each slot gets a fresh main window through init(); colors_ and cColors_ hold the
// configuration-folder palette paths that the slots fill or inspect.
class TestColorPicker : public FormTest {
    Q_OBJECT
private slots:
    void init() {
        startFolder();
        // The configuration folder is moved inside the test folder before the window is made, so
        // no slot touches a real user folder.
        platform_->config = path(QStringLiteral("config"));
        makeForm();
        // Palettes are kept in the configuration folder, even by a program whose own
        // folder (here dir_) can be written.
        colors_ = QDir(platform_->config).filePath(QStringLiteral("colors.ini"));
        // cColors.ini is the palette read in C mode and colors.ini the one read in x86 mode, which
        // the window starts in (see modeChoosesTheFile).
        cColors_ = QDir(platform_->config).filePath(QStringLiteral("cColors.ini"));
    }
    // Runs after every slot, data rows included.
    void cleanup() { finish(); }

    // The picker needs no window: it is given the platform, where the palettes are, the
    // mode and its role, and tells of a choice, a written palette and Done by signals.
    void worksWithoutWindow_data() {
        // True opens the picker for the drawing colour, false for the background colour.
        QTest::addColumn<bool>("foreColor");
        QTest::newRow("drawing colour") << true;
        QTest::newRow("background") << false;
    }

    // The dialog is made with no parent and is fed its palette path through lambdas, so only its
    // own signals and widgets show what it did.
    void worksWithoutWindow() {
        QFETCH(bool, foreColor);
        const QString folder = path(QStringLiteral("palettes"));
        QVERIFY(QDir().mkpath(folder));
        const QString file = QDir(folder).filePath(QStringLiteral("cColors.ini"));
        writeBytes(file, testData(QStringLiteral("palette/default.ini")));
        PaletteLocations palettes;
        QList<OutputMode> asked;
        // Each mode the dialog asks about is recorded, so the test can check that it asks exactly
        // once, for the mode it was given.
        palettes.path = [&asked, file](OutputMode mode) {
            asked.append(mode);
            return file;
        };
        palettes.folder = [folder] { return folder; };
        // A QPointer turns null when the dialog is deleted, which is how the end of this slot sees
        // the dialog remove itself.
        QPointer<ColorPickerDialog> p = new ColorPickerDialog(
            ColorPickerSetup{*platform_, palettes, OutputMode::C, foreColor}, nullptr);
        QSignalSpy picked(p.data(), &ColorPickerDialog::colorPicked);
        QSignalSpy written(p.data(), &ColorPickerDialog::paletteFileChanged);
        QSignalSpy finished(p.data(), &ColorPickerDialog::finished);
        // By the time the constructor returns, the palette has been read, after a single question
        // for C mode.
        QCOMPARE(asked, QList<OutputMode>{OutputMode::C});
        QCOMPARE(p->modeLabel->text(), QStringLiteral("C Mode"));
        // The default palette holds 15 name and value pairs.
        QCOMPARE(p->colorList->count(), 15);
        // Only the drawing-colour role can re-define a value.
        QCOMPARE(p->redefineButton->isEnabled(), foreColor);
        // With no owner window there is nowhere to move, so this must leave the dialog in place
        // and not fail.
        p->placeBesideOwner(); // no parent: stays where it is

        // setCurrentIndex alone does not emit activated, so the signal is emitted by hand, as
        // choose() also does.
        p->colorList->setCurrentIndex(4);
        emit p->colorList->activated(4);
        QCOMPARE(picked.count(), 1);
        // colorPicked carries the chosen list index.
        QCOMPARE(picked.at(0).at(0).toInt(), 4);
        // Entry 4 of the default palette has the value 0x27.
        QCOMPARE(p->valueLabel->text(), QStringLiteral("0x27"));
        if (foreColor) {
            // "3C" is stored with a 0x prefix, so the value line of pair 4 becomes "0x3C".
            p->valueEdit->setText(QStringLiteral("3C"));
            p->redefineButton->click();
            QCOMPARE(written.count(), 1);
            QCOMPARE(valueLine(readFile(file), 4), QByteArray("0x3C"));
        }
        // Neither role, with a re-definition or without, raises a message.
        QVERIFY(platform_->messages.isEmpty());

        p->doneButton->click();
        // Done finishes the dialog once and does not pick a colour again.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(picked.count(), 1);
        // The dialog removes itself through deferred deletion, so posted DeferredDelete events
        // must be sent before the QPointer reads null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!p);
    }

    // With no palette in the configuration folder, the first opening writes both default files but
    // shows the note only once.
    void firstRunWritesBothFilesAfterOneNote() {
        form_->foreColorPickerAction->trigger();
        ColorPickerDialog *p = form_->colorPicker;
        QVERIFY(p);
        // One message in all, even though two files were written.
        QCOMPARE(platform_->messages.size(), 1);
        QCOMPARE(platform_->messages[0].text, kNote);
        QCOMPARE(platform_->messages[0].title, QStringLiteral("Tilemint"));
        QCOMPARE(platform_->messages[0].icon, Platform::Icon::Information);
        QCOMPARE(platform_->messages[0].okCancel, false);
        // Both files get the default palette byte for byte.
        QCOMPARE(readFile(colors_), testData(QStringLiteral("palette/default.ini")));
        QCOMPARE(readFile(cColors_), testData(QStringLiteral("palette/default.ini")));
        QCOMPARE(p->colorList->count(), 15);
        QCOMPARE(p->colorList->itemText(0), QStringLiteral("Black"));
        QCOMPARE(p->colorList->itemText(14), QStringLiteral("Light Yellow"));
        // Until an entry is chosen the list shows a placeholder text and no selected index.
        QCOMPARE(p->colorList->currentText(), QStringLiteral("-Select Color-"));
        QCOMPARE(p->selectedIndex(), -1);
        // paletteLines counts file lines, two per pair: 15 pairs give 30.
        QCOMPARE(p->paletteLines, qint16(30));
        QVERIFY(p->isVisible());

        // Each control must be found by its object name from the main window, so all of them are
        // named and sit inside the window's object tree.
        for (QObject *part : std::initializer_list<QObject *>{
                 p, p->colorListLabel, p->colorList, p->valueLabel, p->modeLabel, p->redefineButton,
                 p->newValueBox, p->valueEdit, p->doneButton})
            QCOMPARE(form_->findChild<QObject *>(part->objectName()), part);
        QCOMPARE(p->objectName(), QStringLiteral("colorPicker"));
        QCOMPARE(p->doneButton->objectName(), QStringLiteral("doneButton"));

        // The next opening finds the files: no note.
        p->doneButton->click();
        // Done clears the window's pointer at once, not at deletion time.
        QVERIFY(!form_->colorPicker);
        form_->foreColorPickerAction->trigger();
        QVERIFY(form_->colorPicker);
        // A new dialog is made after Done; since both files now exist, no second note appears and
        // the count of messages stays at one.
        QVERIFY(form_->colorPicker != p);
        QCOMPARE(platform_->messages.size(), 1);
        QCOMPARE(form_->colorPicker->colorList->count(), 15);
    }

    // The window is shown and exposed first so that geometry and placement are real.
    void dialogLayout() {
        // Only the x86 palette is written, which is enough because the window starts in x86 mode.
        writeBytes(colors_, testData(QStringLiteral("palette/default.ini")));
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        form_->foreColorPickerAction->trigger();
        ColorPickerDialog *p = form_->colorPicker;
        QCOMPARE(p->windowTitle(), QStringLiteral("Color Picker"));
        // The designed places and sizes, grown only where the window's font needs room.
        QCOMPARE(p->font(), form_->font());
        // 312 by 142 is the least size allowed; a larger font may grow it.
        QVERIFY(p->width() >= 312 && p->height() >= 142);
        QCOMPARE(p->parentWidget(), form_.get());
        QVERIFY(p->isWindow());
        QVERIFY(!p->isModal());
        // The close button and system menu are gone; CustomizeWindowHint is what lets Qt drop
        // these default title-bar hints.
        QVERIFY(!(p->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(p->windowFlags() & Qt::WindowSystemMenuHint));
        QVERIFY(p->windowFlags() & Qt::CustomizeWindowHint);
        // A control passes if its top-left is exactly the designed point and it is at least the
        // designed size; the list at (8,40) sized 150x24 passes, at (9,40) it fails.
        auto grown = [](const QRect &got, const QRect &designed) {
            return got.topLeft() == designed.topLeft() && got.width() >= designed.width() &&
                   got.height() >= designed.height();
        };
        // These numbers are the dialog's designed layout, checked only as least sizes.
        QVERIFY(grown(p->colorList->geometry(), QRect(8, 40, 137, 21)));
        QVERIFY(grown(p->redefineButton->geometry(), QRect(208, 64, 97, 25)));
        QCOMPARE(p->redefineButton->text(), QStringLiteral("Re-Define Current"));
        QVERIFY(grown(p->doneButton->geometry(), QRect(248, 112, 57, 25)));
        QCOMPARE(p->doneButton->text(), QStringLiteral("Done"));
        QVERIFY(grown(p->newValueBox->geometry(), QRect(8, 80, 153, 41)));
        QCOMPARE(p->newValueBox->title(), QStringLiteral("Enter NEW Hex Color Value"));
        QCOMPARE(p->valueEdit->parentWidget(), p->newValueBox);
        // The entry box's own y is passed in, so here only its x, width and height are checked;
        // the next check requires it to start at least 16 below the frame top.
        QVERIFY(grown(p->valueEdit->geometry(), QRect(80, p->valueEdit->y(), 65, 19)));
        QVERIFY(p->valueEdit->y() >= 16);
        // The entry box sits inside its frame, below the caption, at its natural height.
        QVERIFY(p->newValueBox->contentsRect().contains(p->valueEdit->geometry()));
        QVERIFY(p->valueEdit->height() >= p->valueEdit->sizeHint().height());
        // Every control lies inside the dialog, and the buttons and the frame do not meet.
        for (QWidget *w : p->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            QVERIFY2(p->rect().contains(w->geometry()), qPrintable(w->objectName()));
        QVERIFY(!p->newValueBox->geometry().intersects(p->doneButton->geometry()));
        QVERIFY(!p->redefineButton->geometry().intersects(p->doneButton->geometry()));
        QCOMPARE(p->colorListLabel->text(), QStringLiteral("Select Active Color:"));
        // Both labels keep their exact designed positions, since they are checked with QCOMPARE
        // and not with grown().
        QCOMPARE(p->colorListLabel->pos(), QPoint(8, 24));
        QCOMPARE(p->valueLabel->pos(), QPoint(152, 40));
        // Before any choice the value label holds only blanks.
        QCOMPARE(p->valueLabel->text(), QStringLiteral("           "));
        // The captions fit their fixed sizes, whatever the desktop's font.
        QVERIFY(p->redefineButton->fontMetrics().horizontalAdvance(p->redefineButton->text()) +
                    10 <=
                p->redefineButton->width());
        QVERIFY(p->newValueBox->fontMetrics().horizontalAdvance(p->newValueBox->title()) <
                p->newValueBox->width());

        // Only the list, the buttons and the text box take the focus, in this order.
        const QList<QWidget *> takers = {p->colorList, p->redefineButton, p->valueEdit,
                                         p->doneButton};
        // The focus chain is walked from the list, noting each taker the first time it is met; the
        // walk stops once all four are found, and the guard of 100 steps ends it if the chain
        // never reaches them all.
        QList<QWidget *> order;
        QWidget *w = p->colorList;
        for (int guard = 0; guard < 100 && order.size() < 4; ++guard) {
            if (takers.contains(w) && !order.contains(w))
                order.append(w);
            w = w->nextInFocusChain();
        }
        // Order of first meeting must equal the designed order, list first, Done last.
        QCOMPARE(order, takers);
        QCOMPARE(p->valueLabel->focusPolicy(), Qt::NoFocus);
        QCOMPARE(p->newValueBox->focusPolicy(), Qt::NoFocus);

        // It never covers the designed block: on a screen too narrow for the window with
        // its code view and the picker side by side, it covers the code view.
        const QWidget *block = form_->spriteGrid->parentWidget();
        const QRect blockRect(block->mapToGlobal(QPoint(0, 0)), block->size());
        QVERIFY(!p->frameGeometry().intersects(blockRect));
        // Without the code view it lies beside the main window, not over it.
        form_->setCodeShown(false);
        p->placeBesideOwner();
        QVERIFY2(!p->frameGeometry().intersects(form_->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4 / %5,%6 %7x%8")
                                .arg(p->frameGeometry().x())
                                .arg(p->frameGeometry().y())
                                .arg(p->frameGeometry().width())
                                .arg(p->frameGeometry().height())
                                .arg(form_->frameGeometry().x())
                                .arg(form_->frameGeometry().y())
                                .arg(form_->frameGeometry().width())
                                .arg(form_->frameGeometry().height())));

        // Closing it any other way than Done does nothing.
        QVERIFY(!p->close());
        QVERIFY(p->isVisible());
    }

    void modeChoosesTheFile_data() {
        // cMode picks C mode before opening; caption is the mode label text and first the first
        // list entry expected.
        QTest::addColumn<bool>("cMode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("first");
        QTest::newRow("C") << true << "C Mode"
                           << "C Black";
        QTest::newRow("x86") << false << "x86 Mode"
                             << "Black";
    }
    void modeChoosesTheFile() {
        QFETCH(bool, cMode);
        QFETCH(QString, caption);
        QFETCH(QString, first);
        writeBytes(colors_, testData(QStringLiteral("palette/default.ini")));
        // The C palette differs in a name and in the value of entry 4, so what the list and value
        // label show tells which file was read.
        QByteArray c = testData(QStringLiteral("palette/default.ini"));
        c.replace("Black", "C Black");
        c.replace("0x27", "0x44");
        writeBytes(cColors_, c);
        // The mode must be set before the picker opens, since the mode is fixed when it is made.
        if (cMode)
            form_->cModeAction->trigger();
        form_->foreColorPickerAction->trigger();
        ColorPickerDialog *p = form_->colorPicker;
        QCOMPARE(p->modeLabel->text(), caption);
        QCOMPARE(p->colorList->itemText(0), first);
        // The mode label must end inside the dialog.
        QVERIFY(p->modeLabel->geometry().right() < p->width());
        choose(4);
        // Entry 4 shows 0x44 from cColors.ini or 0x27 from colors.ini.
        QCOMPARE(p->valueLabel->text(), QString(cMode ? "0x44" : "0x27"));

        // A change of mode while open does not reach the dialog.
        if (cMode)
            form_->x86ModeAction->trigger();
        else
            form_->cModeAction->trigger();
        form_->foreColorPickerAction->trigger();
        QCOMPARE(form_->colorPicker, p);
        QCOMPARE(p->modeLabel->text(), caption);
        QVERIFY(platform_->messages.isEmpty());
    }

    // Choosing a drawing colour changes only what later painting uses; cells already painted keep
    // their colour, before and after Done.
    void drawingColourRole() {
        writeBytes(colors_, testData(QStringLiteral("palette/default.ini")));
        const Rgb background = form_->backgroundColor();
        // Cell (1,0) takes the starting drawing colour, light blue.
        paint(1, 0); // in the starting drawing colour, light blue
        form_->foreColorPickerAction->trigger();
        ColorPickerDialog *p = form_->colorPicker;
        QVERIFY(form_->pickingForeColor);
        QVERIFY(p->redefineButton->isEnabled());
        QVERIFY(p->valueEdit->isEnabled());
        QVERIFY(p->valueLabel->isEnabled());
        // Entry 1 sets the drawing colour to standard colour 1 and shows its value 0x69, leaving
        // the background colour as it was.
        choose(1);
        QCOMPARE(form_->drawColor(), standardColor(1));
        QCOMPARE(form_->backgroundColor(), background);
        QCOMPARE(p->valueLabel->text(), QStringLiteral("0x69"));
        // Painting after the choice uses the new colour.
        paint(1, 1);
        QCOMPARE(shownCell(*form_, 1, 1).fillColor, standardColor(1));
        p->doneButton->click();
        QCOMPARE(shownCell(*form_, 1, 0).fillColor, standardColor(kLightBlue));
        QCOMPARE(shownCell(*form_, 1, 1).fillColor, standardColor(1));
    }

    // In the background role the re-definition controls are off, and the grid shows the new
    // background only after Done.
    void backgroundColourRoleAndDone() {
        writeBytes(colors_, testData(QStringLiteral("palette/default.ini")));
        paint(2, 3);
        const Rgb drawing = form_->drawColor();
        form_->backgroundColorAction->trigger();
        ColorPickerDialog *p = form_->colorPicker;
        QVERIFY(!form_->pickingForeColor);
        QVERIFY(!p->redefineButton->isEnabled());
        QVERIFY(!p->valueEdit->isEnabled());
        QVERIFY(!p->valueLabel->isEnabled());
        // The sprite is copied before the choice so each shown cell can be compared with it.
        const Sprite before = form_->document().sprite();
        choose(4);
        QCOMPARE(form_->backgroundColor(), standardColor(4));
        QCOMPARE(form_->drawColor(), drawing);
        QCOMPARE(p->valueLabel->text(), QStringLiteral("0x27"));
        // No cell changes before Done.
        for (int i = 0; i < Sprite::kCells; ++i)
            QCOMPARE(shownCell(*form_, i).fillColor, standardColor(before.cells[size_t(i)].color));

        p->doneButton->click();
        QVERIFY(!form_->colorPicker);
        // After Done the one painted cell (2,3) stays solid in the drawing colour, every other
        // cell shows a diagonal cross in background colour 4, and no border changes.
        for (int i = 0; i < Sprite::kCells; ++i) {
            const ShownCell cell = shownCell(*form_, i);
            if (i == cellIndex(2, 3)) {
                QCOMPARE(cell.fillStyle, int(kSolid));
                QCOMPARE(cell.fillColor, drawing);
            } else {
                QCOMPARE(cell.fillStyle, int(kDiagonalCross));
                QCOMPARE(cell.fillColor, standardColor(4));
            }
            QCOMPARE(cell.borderColor, cellBorder(before, i));
        }
        // QTRY_VERIFY waits for the deferred deletion to remove the dialog from the window's
        // children.
        QTRY_VERIFY(form_->findChildren<ColorPickerDialog *>().isEmpty());
    }

    // Triggering the other role's action while the picker is open reuses it and switches the role,
    // but the enabled state set when it was first made stays.
    void reopenedForTheOtherRole() {
        writeBytes(colors_, testData(QStringLiteral("palette/default.ini")));
        form_->backgroundColorAction->trigger();
        ColorPickerDialog *p = form_->colorPicker;
        choose(4);
        QCOMPARE(form_->backgroundColor(), standardColor(4));
        form_->foreColorPickerAction->trigger();
        QCOMPARE(form_->colorPicker, p); // the same dialog, not loaded again
        QVERIFY(form_->pickingForeColor);
        // Opened first for the background, Re-Define stays off even in the drawing-colour role.
        QVERIFY(!p->redefineButton->isEnabled());
        // The value label keeps the last chosen entry.
        QCOMPARE(p->valueLabel->text(), QStringLiteral("0x27"));
        choose(1);
        QCOMPARE(form_->drawColor(), standardColor(1));
        QCOMPARE(form_->backgroundColor(), standardColor(4));

        // And back: the enabled controls stay as the first opening left them.
        form_->backgroundColorAction->trigger();
        // Back in the background role, a choice changes only the background colour.
        choose(2);
        QCOMPARE(form_->backgroundColor(), standardColor(2));
        QCOMPARE(form_->drawColor(), standardColor(1));
        QVERIFY(platform_->messages.isEmpty());
    }

    // The list's text is editable, but typed text is not a choice: nothing is added, nothing is
    // selected, and the colour stays.
    void typingChoosesNothing() {
        writeBytes(colors_, testData(QStringLiteral("palette/default.ini")));
        form_->foreColorPickerAction->trigger();
        ColorPickerDialog *p = form_->colorPicker;
        choose(4);
        QCOMPARE(form_->drawColor(), standardColor(4));
        QLineEdit *edit = p->colorList->lineEdit();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Blue"));
        QTest::keyClick(edit, Qt::Key_Return);
        // editingFinished is emitted by hand to be sure the typed text has been handled.
        emit edit->editingFinished();
        QCOMPARE(p->colorList->currentText(), QStringLiteral("Blue"));
        QCOMPARE(p->colorList->count(), 15); // nothing added to the list
        QCOMPARE(p->selectedIndex(), -1);
        QCOMPARE(form_->drawColor(), standardColor(4));
        QCOMPARE(p->valueLabel->text(), QStringLiteral("0x27"));

        p->valueEdit->setText(QStringLiteral("3C"));
        p->redefineButton->click();
        // With no selected entry, Re-Define is refused with one critical message and the file
        // stays as it was.
        QCOMPARE(platform_->messageTexts(), QStringList{kCannot});
        QCOMPARE(platform_->messages[0].icon, Platform::Icon::Critical);
        QCOMPARE(readFile(colors_), testData(QStringLiteral("palette/default.ini")));
        QCOMPARE(p->valueLabel->text(), QStringLiteral("0x27"));
    }

    void redefine_data() {
        // entry is typed into the box, text2 is what the box holds afterwards, message is the
        // expected refusal, and line10 is the value stored for entry 4, which sits on the tenth
        // line of the palette file (field 9, counted from zero).
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("text2");
        QTest::addColumn<QString>("message"); // empty: re-defined
        QTest::addColumn<QByteArray>("line10");
        // Input is trimmed, upper-cased and stripped of leading zeros, and a 0 is put in front
        // when the first digit is a letter: "ff" becomes "0FF", "00" becomes "0".
        QTest::newRow("blanks, lower case") << " 0a "
                                            << "0A"
                                            << "" << QByteArray("0x0A");
        QTest::newRow("leading zeros") << "0070"
                                       << "70"
                                       << "" << QByteArray("0x70");
        QTest::newRow("zeros") << "00"
                               << "0"
                               << "" << QByteArray("0x0");
        QTest::newRow("letter first") << "ff"
                                      << "0FF"
                                      << "" << QByteArray("0x0FF");
        // Eight digits are accepted; the nine-digit row below is refused.
        QTest::newRow("8 digits") << "FFFFFFFF"
                                  << "0FFFFFFFF"
                                  << "" << QByteArray("0x0FFFFFFFF");
        QTest::newRow("empty") << ""
                               << "" << kNotHex << QByteArray("0x27");
        // A refused entry is still trimmed and upper-cased in the box, as " 1g" becoming "1G"
        // shows.
        QTest::newRow("1G") << " 1g"
                            << "1G" << kNotHex << QByteArray("0x27");
        QTest::newRow("9 digits") << "123456789"
                                  << "123456789" << kNotHex << QByteArray("0x27");
    }
    void redefine() {
        QFETCH(QString, entry);
        QFETCH(QString, text2);
        QFETCH(QString, message);
        QFETCH(QByteArray, line10);
        writeBytes(colors_, testData(QStringLiteral("palette/default.ini")));
        form_->foreColorPickerAction->trigger();
        ColorPickerDialog *p = form_->colorPicker;
        choose(4);
        p->valueEdit->setText(entry);
        p->redefineButton->click();
        QCOMPARE(p->valueEdit->text(), text2);
        const QByteArray after = readFile(colors_);
        QCOMPARE(valueLine(after, 4), line10);
        if (message.isEmpty()) {
            QVERIFY(platform_->messages.isEmpty());
            QCOMPARE(p->valueLabel->text(), text2);
            QByteArray expected = testData(QStringLiteral("palette/default.ini"));
            // Only the value line after Red changes; the CRLF line ends and every other line are
            // kept.
            expected.replace("Red\r\n0x27\r\n", "Red\r\n" + line10 + "\r\n");
            QCOMPARE(after, expected);
            // The next choice of the entry shows the stored value.
            choose(4);
            QCOMPARE(p->valueLabel->text(), QString::fromLatin1(line10));
        } else {
            // A refused entry gives one critical message and leaves both the label and the file
            // unchanged.
            QCOMPARE(platform_->messageTexts(), QStringList{message});
            QCOMPARE(platform_->messages[0].icon, Platform::Icon::Critical);
            QCOMPARE(p->valueLabel->text(), QStringLiteral("0x27"));
            QCOMPARE(after, testData(QStringLiteral("palette/default.ini")));
        }
    }

    // A palette with 16 pairs is used as it is: no message, no rewrite, and 32 lines counted.
    void sixteenPairFileIsKeptAndListed() {
        writeBytes(colors_, testData(QStringLiteral("palette/sixteen.ini")));
        form_->foreColorPickerAction->trigger();
        ColorPickerDialog *p = form_->colorPicker;
        QVERIFY(platform_->messages.isEmpty());
        QCOMPARE(p->colorList->count(), 16);
        QCOMPARE(p->colorList->itemText(15), QStringLiteral("Bright White"));
        QCOMPARE(p->paletteLines, qint16(32));
        choose(15);
        // Entry 15 gives the standard bright white colour and shows the value 0xFFFFFF.
        QCOMPARE(form_->drawColor(), standardColor(kBrightWhite));
        QCOMPARE(p->valueLabel->text(), QStringLiteral("0xFFFFFF"));
        QCOMPARE(readFile(colors_), testData(QStringLiteral("palette/sixteen.ini")));
        // In x86 mode the C palette is not created while it is not needed.
        QVERIFY(!QFile::exists(cColors_)); // the other file is not needed yet
    }

    void faultyFileIsKeptAsItIs() {
        // A palette whose fault lies on a line is never moved aside: the message names the
        // file and the line, and the list stays empty.
        writeBytes(colors_, testData(QStringLiteral("palette/odd.ini")));
        // The other palette is set up to check that the fault does not touch it.
        writeBytes(cColors_, testData(QStringLiteral("palette/sixteen.ini")));
        form_->foreColorPickerAction->trigger();
        ColorPickerDialog *p = form_->colorPicker;
        QCOMPARE(platform_->messageTexts(),
                 QStringList{QStringLiteral("The palette file could not be used, so the color "
                                            "list is empty; the file was left as it is.\n\n%1, "
                                            "line 29: the name \"Light Yellow\" has no value "
                                            "line after it")
                                 .arg(QDir::toNativeSeparators(colors_))});
        QCOMPARE(platform_->messages[0].icon, Platform::Icon::Critical);
        // No backup is made and both files keep their bytes.
        QVERIFY(!QFile::exists(colors_ + QStringLiteral(".bak")));
        QCOMPARE(readFile(colors_), testData(QStringLiteral("palette/odd.ini")));
        QCOMPARE(readFile(cColors_), testData(QStringLiteral("palette/sixteen.ini")));
        QCOMPARE(p->colorList->count(), 0);
    }

    void fileThatCannotBeUsedIsLeftAlone_data() {
        // Four kinds of unusable file, each with the file in the configuration folder or beside
        // the program, make eight rows.
        QTest::addColumn<int>("kind");      // a StandIn
        QTest::addColumn<bool>("beside");   // it lies beside the program, the folder has none
        QTest::addColumn<QString>("error"); // after "<path>: "
        const QString empty = QStringLiteral("empty, the file holds no colours");
        for (const bool beside : {false, true}) {
            const char *where = beside ? ", beside the program" : "";
            QTest::addRow("empty%s", where) << int(StandIn::Empty) << beside << empty;
            QTest::addRow("a folder%s", where) << int(StandIn::Folder) << beside << "is a folder";
            QTest::addRow("a FIFO%s", where)
                << int(StandIn::Fifo) << beside << "not a regular file";
            QTest::addRow("no permission to read%s", where)
                << int(StandIn::NoPermission) << beside << "Permission denied";
        }
    }
    void fileThatCannotBeUsedIsLeftAlone() {
        // A palette that is empty (another program may be writing it) or cannot be
        // opened is never set aside or replaced by the defaults, and no default palette
        // is written to take its place: the message names the file and the reason.
        QFETCH(int, kind);
        QFETCH(bool, beside);
        QFETCH(QString, error);
        // The permission row is skipped when the permission bits do not stop this process from
        // reading.
        if (StandIn(kind) == StandIn::NoPermission && !permissionsHold())
            QSKIP("Permission bits do not stop the superuser from reading.");
        // In the beside rows the configuration folder has no colors.ini, so the file beside the
        // program is the one tried.
        const QString file = beside ? path(QStringLiteral("colors.ini")) : colors_;
        QVERIFY(makeStandIn(file, StandIn(kind)));
        writeBytes(cColors_, testData(QStringLiteral("palette/sixteen.ini")));
        // The file's kind, size and permissions are taken before opening and compared afterwards
        // to show it was not touched.
        const QFileInfo before(file);
        form_->foreColorPickerAction->trigger();
        ColorPickerDialog *p = form_->colorPicker;
        QCOMPARE(platform_->messageTexts(),
                 QStringList{QStringLiteral("The palette file could not be used, so the color "
                                            "list is empty; the file was left as it is.\n\n%1: %2")
                                 .arg(QDir::toNativeSeparators(file), error)});
        QCOMPARE(platform_->messages[0].icon, Platform::Icon::Critical);
        QCOMPARE(p->colorList->count(), 0);
        const QFileInfo after(file);
        QCOMPARE(after.isDir(), before.isDir());
        QCOMPARE(after.isFile(), before.isFile());
        QCOMPARE(after.size(), before.size());
        QCOMPARE(after.permissions(), before.permissions());
        QVERIFY(!QFileInfo::exists(file + QStringLiteral(".bak")));
        // An unusable file beside the program does not lead to a default palette being written in
        // the configuration folder.
        if (beside)
            QVERIFY(!QFileInfo::exists(colors_));
        QCOMPARE(readFile(cColors_), testData(QStringLiteral("palette/sixteen.ini")));
    }

    // A file too large to read is the one case that is moved to .bak and replaced by the defaults,
    // with the note and the backup path in a single message.
    void unparsableFileIsKeptAsBackup() {
        // Only a file whose content cannot be parsed at all is set aside for the defaults.
        QVERIFY(makeStandIn(colors_, StandIn::TooLarge));
        writeBytes(cColors_, testData(QStringLiteral("palette/sixteen.ini")));
        form_->foreColorPickerAction->trigger();
        ColorPickerDialog *p = form_->colorPicker;
        const QString bak = colors_ + QStringLiteral(".bak");
        QCOMPARE(platform_->messageTexts(),
                 QStringList{kNote + QStringLiteral("\n\ncolors.ini could not be read at all "
                                                    "and is kept as %1.")
                                         .arg(bak)});
        // The backup keeps the full oversized content, one byte over kMaxTextFileBytes.
        QCOMPARE(QFileInfo(bak).size(), kMaxTextFileBytes + 1);
        QCOMPARE(readFile(colors_), testData(QStringLiteral("palette/default.ini")));
        QCOMPARE(readFile(cColors_), testData(QStringLiteral("palette/sixteen.ini")));
        QCOMPARE(p->colorList->count(), 15);
    }

    // A name holding non-ASCII bytes is listed decoded, and a re-definition writes its bytes back
    // unchanged, changing only the value line.
    void namesInUtf8() {
        writeBytes(colors_, QByteArray("Black\r\n0x00\r\nGr\xC3\xBCn\r\n0x70\r\n"));
        form_->foreColorPickerAction->trigger();
        ColorPickerDialog *p = form_->colorPicker;
        QCOMPARE(p->colorList->itemText(1), QStringLiteral("Gr\u00FCn"));
        choose(1);
        p->valueEdit->setText(QStringLiteral("3C"));
        p->redefineButton->click();
        QCOMPARE(platform_->messageTexts(), QStringList());
        QCOMPARE(readFile(colors_), QByteArray("Black\r\n0x00\r\nGr\xC3\xBCn\r\n0x3C\r\n"));
    }

    // When a choice cannot be read from the file, the list goes back to the entry chosen before
    // and the colour stays.
    void refusedChoicePutsTheListBack() {
        writeBytes(colors_, testData(QStringLiteral("palette/default.ini")));
        form_->foreColorPickerAction->trigger();
        ColorPickerDialog *p = form_->colorPicker;
        choose(1);
        QCOMPARE(p->colorList->currentText(), QStringLiteral("Blue"));
        // Removing the file after the first choice makes the next choice fail.
        QVERIFY(QFile::remove(colors_));
        choose(4);
        QCOMPARE(platform_->messages.size(), 1);
        QCOMPARE(p->colorList->currentText(), QStringLiteral("Blue"));
        QCOMPARE(p->colorList->currentIndex(), 1);
        QCOMPARE(p->selectedIndex(), 1);
        QCOMPARE(form_->drawColor(), standardColor(1));
    }

    // The folder beside the program is set to bin, and only there is a palette, with entry 4
    // changed to 0x44 so its use can be seen.
    void paletteBesideTheProgram() {
        // Palettes are kept in the configuration folder, where a clean build cannot delete
        // them; while it has none, the one beside the program serves, and the first
        // re-definition copies it into the configuration folder and says so once.
        platform_->folder = dir_->filePath(QStringLiteral("bin"));
        const QString beside = dir_->filePath(QStringLiteral("bin/colors.ini"));
        QByteArray mine = testData(QStringLiteral("palette/default.ini"));
        mine.replace("0x27", "0x44");
        writeBytes(beside, mine);
        form_->foreColorPickerAction->trigger();
        ColorPickerDialog *p = form_->colorPicker;
        QCOMPARE(platform_->messageTexts(), QStringList());
        // The dialog reads the palette beside the program while the configuration folder has none.
        QCOMPARE(p->paletteFile, beside);
        choose(4);
        QCOMPARE(p->valueLabel->text(), QStringLiteral("0x44"));
        const QString copy = QDir(platform_->config).filePath(QStringLiteral("colors.ini"));
        p->valueEdit->setText(QStringLiteral("3C"));
        // The first re-definition copies the file into the configuration folder, changes the copy
        // and says so in one message; the original is left unchanged.
        p->redefineButton->click();
        QCOMPARE(platform_->messageTexts(),
                 QStringList{
                     QStringLiteral("The palette file %1 lies beside the program, where "
                                    "a new build or copy of Tilemint would lose it, so "
                                    "it was copied to %2; this and later re-definitions "
                                    "change the copy.")
                         .arg(QDir::toNativeSeparators(beside), QDir::toNativeSeparators(copy))});
        QCOMPARE(readFile(beside), mine);
        QByteArray changed = mine;
        changed.replace("0x44", "0x3C");
        QCOMPARE(readFile(copy), changed);
        // A second re-definition changes the copy again without a further message.
        p->valueEdit->setText(QStringLiteral("3D"));
        p->redefineButton->click();
        QCOMPARE(platform_->messages.size(), 1);
        QCOMPARE(readFile(copy), changed.replace("0x3C", "0x3D"));
        // The saves read the copy from now on.
        QCOMPARE(form_->palettePath(OutputMode::X86), copy);
    }

    // The program folder does not exist and the configuration folder would have to be made under a
    // regular file, so no palette can be found or written.
    void secondFailureLeavesAnEmptyUsableList() {
        // The program folder cannot be found and the configuration folder lies below a
        // regular file: nothing can be written.
        const QString blocker = dir_->filePath(QStringLiteral("blocker"));
        writeBytes(blocker, "x");
        platform_->folder = dir_->filePath(QStringLiteral("missing"));
        platform_->config = blocker + QStringLiteral("/tilemint");
        form_->foreColorPickerAction->trigger();
        ColorPickerDialog *p = form_->colorPicker;
        QVERIFY(p);
        QVERIFY(p->isVisible());
        // Two messages appear: the note about defaults, then a critical one naming the path that
        // could not be read or created.
        QCOMPARE(platform_->messages.size(), 2);
        QCOMPARE(platform_->messages[0].text, kNote);
        QVERIFY(platform_->messages[1].text.startsWith(
            QStringLiteral("The palette file %1 could not be read or created")
                .arg(blocker + QStringLiteral("/tilemint/colors.ini"))));
        QCOMPARE(platform_->messages[1].icon, Platform::Icon::Critical);
        // The dialog still opens, with an empty list; Re-Define is refused and Done closes it.
        QCOMPARE(p->colorList->count(), 0);
        p->valueEdit->setText(QStringLiteral("1"));
        p->redefineButton->click();
        QCOMPARE(platform_->messages.last().text, kCannot);
        p->doneButton->click();
        QVERIFY(!form_->colorPicker);
    }

    // After the file is removed, both a choice and a re-definition are refused with a message, and
    // the colour, label and missing file stay as they were.
    void paletteRemovedWhileOpen() {
        writeBytes(colors_, testData(QStringLiteral("palette/default.ini")));
        form_->foreColorPickerAction->trigger();
        ColorPickerDialog *p = form_->colorPicker;
        choose(1);
        QVERIFY(QFile::remove(colors_));
        const Rgb drawing = form_->drawColor();
        choose(4);
        QCOMPARE(platform_->messages.size(), 1);
        QVERIFY(platform_->messages[0].text.contains(QStringLiteral("was changed or removed")));
        QCOMPARE(form_->drawColor(), drawing);
        QCOMPARE(p->valueLabel->text(), QStringLiteral("0x69"));
        p->valueEdit->setText(QStringLiteral("3C"));
        p->redefineButton->click();
        QCOMPARE(platform_->messages.size(), 2);
        QVERIFY(platform_->messages[1].text.contains(QStringLiteral("was changed or removed")));
        QVERIFY(!QFile::exists(colors_));
        QCOMPARE(p->valueLabel->text(), QStringLiteral("0x69"));
    }

    // Replacing the file with a longer palette while the picker is open makes both a new choice
    // and a re-definition refused, and the new file is not changed.
    void paletteLengthenedWhileOpen() {
        writeBytes(colors_, testData(QStringLiteral("palette/default.ini")));
        form_->foreColorPickerAction->trigger();
        ColorPickerDialog *p = form_->colorPicker;
        choose(1);
        writeBytes(colors_, testData(QStringLiteral("palette/sixteen.ini")));
        choose(4);
        QCOMPARE(platform_->messages.size(), 1);
        QCOMPARE(form_->drawColor(), standardColor(1));
        p->valueEdit->setText(QStringLiteral("3C"));
        p->redefineButton->click();
        QCOMPARE(platform_->messages.size(), 2);
        QVERIFY(platform_->messages[1].text.contains(QStringLiteral("was changed or removed")));
        QCOMPARE(readFile(colors_), testData(QStringLiteral("palette/sixteen.ini")));
    }

    // The file keeps its length but Red is renamed, so the stored entry no longer matches and the
    // edited file stays as written.
    void paletteRenamedEntryWhileOpen() {
        // Same length, but the chosen name is gone: the re-definition is refused.
        writeBytes(colors_, testData(QStringLiteral("palette/default.ini")));
        form_->foreColorPickerAction->trigger();
        ColorPickerDialog *p = form_->colorPicker;
        choose(4);
        QByteArray edited = testData(QStringLiteral("palette/default.ini"));
        edited.replace("Red\r\n", "Crimson\r\n");
        writeBytes(colors_, edited);
        p->valueEdit->setText(QStringLiteral("3C"));
        p->redefineButton->click();
        QCOMPARE(platform_->messageTexts(), QStringList{kCannot});
        QCOMPARE(readFile(colors_), edited);
    }

private:
    // Does what a user's choice from the drop-down list does; setCurrentIndex alone would not emit
    // activated. QVERIFY returns from here only, not from the calling slot.
    void choose(int index) {
        ColorPickerDialog *p = form_->colorPicker;
        QVERIFY(p);
        // What choosing an entry from the drop-down list does.
        p->colorList->setCurrentIndex(index);
        emit p->colorList->activated(index);
    }
    // Presses the left button at the centre of the cell at row and column, as a click on the
    // sprite grid.
    void paint(int row, int column) {
        const QPointF c = cellCentre(row, column);
        form_->gridPressed(kLeftButton, 0, float(c.x()), float(c.y()));
    }

    // Path of the x86-mode palette in the configuration folder, set in init().
    QString colors_;
    // Path of the C-mode palette in the configuration folder.
    QString cColors_;
};

// Makes the application object and runs every private slot of the class, with init() and cleanup()
// around each.
QTEST_MAIN(TestColorPicker)
#include "tst_colorpicker.moc"
