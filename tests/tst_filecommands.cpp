// The File menu driven through a real main window and the scripted platform.
#include "shell/mainwindow.h"
#include "spritefiles/z80sprite.h"
#include "support/fakeplatform.h"
#include "support/filesizelimit.h"
#include "support/formstate.h"
#include "support/formtest.h"
#include "support/specialfiles.h"
#include "support/standins.h"
#include "support/testfiles.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using namespace tilemint;
using namespace tilemint::testing;

namespace {

// The exact filter string every Open and Save dialog must be given; the tests compare the fake
// platform's recorded filters against it, so a change to the dialog's filter text has to be made
// here as well.
const QString kFilter = QStringLiteral("Sprite Files (*.spr);;Text Files (*.txt);;All Files (*)");
// The first part of every failed Z80 save message; saveMessages and emptyPathMessages expect
// "\n\n" and then the file or the reason after it.
const QString kZ80Error = QStringLiteral("There was an error saving your z80 sprite.");
// The missing-palette message: %1 the palette's name, %2 its folder.
const QString kPaletteMissing = QStringLiteral(
    "%1 could not be found.  Please be sure that it exists in %2.  If it does not then please "
    "go to the ForeColor Picker where one will be made.");

} // namespace

// Each slot below is one test function, and each one ending in _data fills a table so that Qt runs
// the matching slot once per row, with init before and cleanup after every row; form_, platform_
// and dir_ come from FormTest.
class TestFileCommands : public FormTest {
    Q_OBJECT
private slots:
    // Runs before every row, so each row starts in a fresh folder with the default palettes
    // written into it and then a new main window, in that order.
    void init();
    void cleanup();

    void saveGoldenBall_data();
    void saveGoldenBall();
    void saveGoldenZ80();
    void roundTrip_data();
    void roundTrip();
    void roundTripBrightWhite_data();
    void roundTripBrightWhite();
    void openDetects_data();
    void openDetects();
    void openRefusedChangesNothing_data();
    void openRefusedChangesNothing();
    void openAndImportSayWhy_data();
    void openAndImportSayWhy();
    void openTakesFilesByContent_data();
    void openTakesFilesByContent();
    void z80LoadEffects();
    void colourLoadBackground();
    void cancelMeansCancel();
    void notebookStartsEditor();
    void notebookWithoutEditor();
    void saveFailureKeepsEarlierFile_data();
    void saveFailureKeepsEarlierFile();
    void saveStopsAtFirstFailingFile();
    void saveRefusesDevicesAndPipes_data();
    void saveRefusesDevicesAndPipes();
    void saveSideFileBlocked_data();
    void saveSideFileBlocked();
    void pathsBeyondAscii_data();
    void pathsBeyondAscii();
    void saveMessages_data();
    void saveMessages();
    void saveBrightWhiteWithoutValue_data();
    void saveBrightWhiteWithoutValue();
    void saveWithBlanksAroundValues();
    void emptyPathMessages();
    void modesKeepEachOthersSideFiles();
};

void TestFileCommands::init() {
    startFolder();
    writePalettes(defaultPalette());
    makeForm();
}

// Hands teardown to FormTest::finish after every row, so no window, queued dialog answer or folder
// carries over into the next row.
void TestFileCommands::cleanup() {
    finish();
}

// One row per colour mode; style and colors are the suffixes of the two side files that mode
// writes beside the main file, and folder picks the matching set of reference files.
void TestFileCommands::saveGoldenBall_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("colors");
    QTest::newRow("C") << int(OutputMode::C) << "c"
                       << "c"
                       << "d";
    QTest::newRow("x86") << int(OutputMode::X86) << "x86"
                         << "x"
                         << "y";
}

// Draws the ball in the row's mode and saves it through the fake platform's queued save path; the
// main file and both side files must then equal the reference files byte for byte.
void TestFileCommands::saveGoldenBall() {
    QFETCH(int, mode);
    QFETCH(QString, folder);
    QFETCH(QString, style);
    QFETCH(QString, colors);
    MainWindow &f = *form_;
    setMode(f, OutputMode(mode));
    drawBall(f);
    const QString before = describe(f);
    const QString target = path(QStringLiteral("ball.spr"));
    // The fake platform answers the next save dialog with this path; elsewhere an empty QString in
    // the queue stands for a cancelled dialog.
    platform_->savePaths.enqueue(target);
    f.save();

    // A good save shows no message of any kind, so an empty list is required, not just the absence
    // of an error.
    QCOMPARE(platform_->messageTexts(), QStringList());
    QCOMPARE(platform_->saveFilters, QStringList{kFilter});
    // The save dialog is also given "spr" as its default suffix, recorded as the only entry
    // because exactly one dialog was shown.
    QCOMPARE(platform_->saveSuffixes, QStringList{QStringLiteral("spr")});
    const QString golden = QStringLiteral(TILEMINT_TEST_DATA "/ball/") + folder + "/ball.spr";
    QCOMPARE(readFile(target), readFile(golden));
    QCOMPARE(readFile(target + style), readFile(golden + style));
    QCOMPARE(readFile(target + colors), readFile(golden + colors));
    // A save changes no editing state.
    QCOMPARE(describe(f), before);
}

// Z80 mode with a sprite 9 wide and 2 high: row 1 gets black at columns 0, 2, 4, 6 and 8 and row 2
// at columns 0 and 8, so a row has more than eight cells; the file must equal width9.spr.
void TestFileCommands::saveGoldenZ80() {
    MainWindow &f = *form_;
    f.switchToZ80Mode();
    setSize(f, 9, 2);
    for (int c = 0; c < 9; c += 2)
        paint(f, 1, c, kBlack);
    paint(f, 2, 0, kBlack);
    paint(f, 2, 8, kBlack);
    const QString target = path(QStringLiteral("z80.spr"));
    platform_->savePaths.enqueue(target);
    f.save();
    QCOMPARE(platform_->messageTexts(), QStringList());
    QCOMPARE(readFile(target), readFile(QStringLiteral(TILEMINT_TEST_DATA "/z80/width9.spr")));
}

// Save and Open through the window at the corner sizes and one odd size per mode; every
// size in every mode round-trips at document level (tst_document).
void TestFileCommands::roundTrip_data() {
    // Each row saves in one mode and reopens while the window is in another, so the mode after
    // opening can only come from the file's content.
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("other"); // the mode the window is in when the file is opened
    QTest::addColumn<int>("sw");
    QTest::addColumn<int>("sh");
    // Pairs every mode with a different one to reopen in; both x86 and Z80 files are reopened from
    // C, the C file from x86.
    const struct {
        const char *name;
        OutputMode mode;
        OutputMode other;
    } modes[] = {{"C", OutputMode::C, OutputMode::X86},
                 {"x86", OutputMode::X86, OutputMode::C},
                 {"Z80", OutputMode::Z80, OutputMode::C}};
    // The four corner sizes, 1 and 20 in each direction, plus 13 x 7 as the odd size; with three
    // modes the table has fifteen rows.
    const QList<QPair<int, int>> sizes{{1, 1}, {20, 20}, {1, 20}, {20, 1}, {13, 7}};
    for (const auto &m : modes)
        for (const auto &[sw, sh] : sizes)
            QTest::addRow("%s %dx%d", m.name, sw, sh) << int(m.mode) << int(m.other) << sw << sh;
}

// Clears the sprite, paints a pattern, saves, starts a new sprite in the other mode and opens the
// file; describe() of the window must then come back exactly as it was before the save.
void TestFileCommands::roundTrip() {
    QFETCH(int, mode);
    QFETCH(int, other);
    QFETCH(int, sw);
    QFETCH(int, sh);
    MainWindow &f = *form_;
    const QString target = path(QStringLiteral("trip.spr"));
    const bool z80 = OutputMode(mode) == OutputMode::Z80;
    setMode(f, OutputMode(mode));
    setSize(f, sw, sh);
    // Starting from an empty sprite of the new size leaves the loop below as the only thing that
    // decides which cells are painted.
    f.document().setSprite(clearedSprite(f.document().sprite()));
    // Painted cells cycle through the 15 colours; every fourth cell stays blank.
    for (int k = 0; k < sw * sh; ++k)
        if (k % 4 != 3)
            paint(f, 1 + k / sw, k % sw, z80 ? kBlack : k % 15);
    // Worked example for 13 x 7: k = 14 paints row 1 + 14 / 13 = 2, column 14 % 13 = 1 in colour
    // 14, while k = 15 leaves row 2, column 2 blank because 15 % 4 is 3; in Z80 every painted cell
    // is black.
    const QString saved = describe(f);
    platform_->savePaths.enqueue(target);
    f.save();

    // A new sprite before reopening means the comparison can only pass if Open restores the saved
    // sprite, not if the window merely kept what was drawn.
    f.newSprite();
    setMode(f, OutputMode(other));
    // Marks the fresh window as unmodified after the mode change, so Open asks nothing first; a
    // question would also break the empty-messages check below.
    markSaved(f); // the mode alone: nothing to ask about
    platform_->openPaths.enqueue(target);
    f.openInEditor();
    QCOMPARE(platform_->messageTexts(), QStringList());
    QCOMPARE(describe(f), saved);
}

// Only the two colour modes, since a Bright White cell needs a colour side file and a palette
// value.
void TestFileCommands::roundTripBrightWhite_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("C") << int(OutputMode::C);
    QTest::newRow("x86") << int(OutputMode::X86);
}

void TestFileCommands::roundTripBrightWhite() {
    QFETCH(int, mode);
    // A palette of 16 pairs, as the colour picker accepts, lets a cell be Bright White.
    writePalettes(palette(16, [](int i) { return QStringLiteral("0x%1").arg(i + 16, 0, 16); }));
    MainWindow &f = *form_;
    setMode(f, OutputMode(mode));
    // One row of 16 cells painted in colours 0 to 15, one per column, so every entry of the
    // 16-pair palette is used exactly once.
    setSize(f, 16, 1);
    for (int c = 0; c < 16; ++c)
        paint(f, 1, c, c);
    const QString saved = describe(f);
    const QString target = path(QStringLiteral("white.spr"));
    platform_->savePaths.enqueue(target);
    f.save();
    QCOMPARE(platform_->messageTexts(), QStringList());
    // With each value written as i + 16 in hex, colour 14 becomes 0x1e and colour 15 becomes 0x1f;
    // they are the row's last two cells, so the main file must hold them side by side.
    const QString main = QString::fromLatin1(readFile(target));
    QVERIFY2(main.contains(QStringLiteral("0x1e, 0x1f")), qPrintable(main));
    // The colour side file keeps one hex digit per cell, 0 to F for colours 0 to 15 across the
    // single row, and ends in CRLF.
    QCOMPARE(readFile(target + (mode == int(OutputMode::C) ? "d" : "y")),
             QByteArray("0123456789ABCDEF\r\n"));

    // The reopen happens in the same mode; describe() must match, Bright White cell included, with
    // no message.
    f.newSprite();
    platform_->openPaths.enqueue(target);
    f.openInEditor();
    QCOMPARE(platform_->messageTexts(), QStringList());
    QCOMPARE(describe(f), saved);
}

// start is the window's mode before opening and found the mode the file must switch it to; in
// every row the two differ, so detection is what is tested.
void TestFileCommands::openDetects_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<QByteArray>("main");
    QTest::addColumn<int>("found");
    // The smallest main files of each kind, each holding one row of two cells; the Z80 one gives
    // the same two cells as the binary digits "10".
    const QByteArray cMain =
        crlf({"/*C Sprite (Do Not Erase Line)*/", "unsigned char Csprite[]= {", "0x27, 0x00}"});
    const QByteArray xMain = crlf({";x86 Sprite (Do Not Erase Line)", " db 0x27, 0x00"});
    const QByteArray zMain = crlf({";z80 Sprite (Do Not Erase Line)", " .db %10"});
    // A file whose marker line was edited away is taken by its classic second line.
    const QByteArray unmarked = crlf({"my sprite", " db 0x27, 0x00"});
    QTest::newRow("C file in x86") << int(OutputMode::X86) << cMain << int(OutputMode::C);
    QTest::newRow("C file in Z80") << int(OutputMode::Z80) << cMain << int(OutputMode::C);
    QTest::newRow("x86 file in C") << int(OutputMode::C) << xMain << int(OutputMode::X86);
    QTest::newRow("x86 file in Z80") << int(OutputMode::Z80) << xMain << int(OutputMode::X86);
    QTest::newRow("Z80 file in C") << int(OutputMode::C) << zMain << int(OutputMode::Z80);
    QTest::newRow("Z80 file in x86") << int(OutputMode::X86) << zMain << int(OutputMode::Z80);
    QTest::newRow("x86 without its marker line")
        << int(OutputMode::C) << unmarked << int(OutputMode::X86);
}

void TestFileCommands::openDetects() {
    QFETCH(int, start);
    QFETCH(QByteArray, main);
    QFETCH(int, found);
    const QString target = path(QStringLiteral("sprite.spr"));
    // The main file is written first; the side files follow for both colour modes, since which
    // pair is read depends on the detected mode.
    QVERIFY(writeFile(target, main));
    // Side files for both colour modes: a Red cell and a blank Black one.
    for (const char *suffixes : {"cd", "xy"}) {
        // suffixes[0] names the style side file (c or x) and suffixes[1] the colour side file (d
        // or y); both pairs get the same content, so either colour mode finds its own.
        QVERIFY(writeFile(target + suffixes[0], crlf({"07"})));
        QVERIFY(writeFile(target + suffixes[1], crlf({"40"})));
    }
    MainWindow &f = *form_;
    setMode(f, OutputMode(start));
    platform_->openPaths.enqueue(target);
    f.openInEditor();

    QCOMPARE(platform_->messageTexts(), QStringList()); // Z80 is chosen without a question
    QCOMPARE(platform_->openFilters, QStringList{kFilter});
    // Compares mode names rather than enum values, so a failing row prints readable names.
    QCOMPARE(modeName(f.outputMode()), modeName(OutputMode(found)));
    // The foreground colour picker stays enabled only when the detected mode is a colour mode.
    QCOMPARE(f.foreColorPickerAction->isEnabled(), OutputMode(found) != OutputMode::Z80);
    // The size label reads height then width: one row of two cells.
    QCOMPARE(f.sizeLabel->text(), QStringLiteral("1 x 2"));
    QCOMPARE(shownCell(f, 0).fillStyle, int(kSolid));
    QCOMPARE(shownCell(f, 1).fillStyle, int(kDiagonalCross));
    // Z80 ignores the colour side files: the painted cell shows black, the drawing colour is black
    // and the background white whatever those files hold.
    if (OutputMode(found) == OutputMode::Z80) {
        QCOMPARE(shownCell(f, 0).fillColor, standardColor(kBlack));
        QCOMPARE(f.drawColor(), standardColor(kBlack));
        QCOMPARE(f.backgroundColor(), standardColor(kWhite));
    } else {
        QCOMPARE(shownCell(f, 0).fillColor, standardColor(4));
        QCOMPARE(f.backgroundColor(), standardColor(kBlack)); // from the blank cell
    }
}

// Each row names the window's starting mode, the main file and the two side files' contents;
// message is the first words of the refusal, followed in the shown text by the path.
void TestFileCommands::openRefusedChangesNothing_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<QByteArray>("main");
    QTest::addColumn<QByteArray>("style"); // "-" for no file
    QTest::addColumn<QByteArray>("colors");
    QTest::addColumn<QString>("message"); // followed by the path
    // "-" means the side file is not written at all, which differs from an empty QByteArray, which
    // writes a file of zero bytes.
    const QByteArray none("-");
    const QByteArray cMain =
        crlf({"/*C Sprite (Do Not Erase Line)*/", "unsigned char Csprite[]= {", "0x27, 0x00}"});
    const QByteArray xMain = crlf({";x86 Sprite (Do Not Erase Line)", " db 0x27, 0x00"});
    // Z80 files are refused under one heading, colour and unknown files under another; the row
    // decides which the refusal must start with.
    const QString z80 = QStringLiteral("Error Accessing ");
    const QString colour = QStringLiteral("Could Not Open ");
    const QString h = QStringLiteral(";z80 Sprite (Do Not Erase Line)");
    const int c = int(OutputMode::C);
    const int x = int(OutputMode::X86);
    // The Z80 header followed by a row with "%" and no digits after it.
    QTest::newRow("Z80 no digits") << x << crlf({h, " .db %"}) << none << none << z80;
    // A single row of 21 digits, one more than the 20 cells of the largest size the round trip
    // saves.
    QTest::newRow("Z80 21 digits")
        << c << crlf({h, " .dd %" + QString(21, '1')}) << none << none << z80;
    // QStringList(21, " .db %1") makes 21 identical one-digit rows after the header, again one
    // past 20.
    QTest::newRow("Z80 21 rows") << x << crlf(QStringList{h} + QStringList(21, " .db %1")) << none
                                 << none << z80;
    // The first row holds two values, so it and the 19 rows after it count as 21 rows, though only
    // 20 lines follow the header.
    QTest::newRow("Z80 comma rows make 21")
        << c << crlf(QStringList{h, " .db %1,1"} + QStringList(19, " .db %1")) << none << none
        << z80;
    QTest::newRow("C without side files") << x << cMain << none << none << colour;
    // The style side file exists but the colour side file does not, which still refuses the open.
    QTest::newRow("C without colour side file") << x << cMain << crlf({"07"}) << none << colour;
    // Two style rows against one colour row: the side files disagree about the height.
    QTest::newRow("x86 colour file short")
        << c << xMain << crlf({"07", "00"}) << crlf({"40"}) << colour;
    QTest::newRow("x86 bad style in last row")
        << c << xMain << crlf({"07", "00", "08"}) << crlf({"40", "12", "34"}) << colour;
    QTest::newRow("x86 lower-case colour digit")
        << x << xMain << crlf({"07", "00"}) << crlf({"40", "1a"}) << colour;
    QTest::newRow("x86 short colour row")
        << x << xMain << crlf({"07", "00"}) << crlf({"40", "1"}) << colour;
    // One row of 21 digits in both side files, a width one past 20.
    QTest::newRow("x86 style 21 wide")
        << c << xMain << crlf({QString(21, '0')}) << crlf({QString(21, '0')}) << colour;
    QTest::newRow("x86 style 21 rows")
        << c << xMain << crlf(QStringList(21, "0")) << crlf(QStringList(21, "0")) << colour;
    // An empty QByteArray here writes a style file of zero bytes, unlike "-" which writes none.
    QTest::newRow("x86 empty style file") << c << xMain << QByteArray() << crlf({"0"}) << colour;
    QTest::newRow("plain text") << c << crlf({"Dear diary,", "nothing happened."}) << none << none
                                << colour;
    // Once taken for an x86 sprite by its second line; side files do not make it one.
    QTest::newRow("plain text beside x86 side files")
        << c << crlf({"Dear diary,", "nothing happened."}) << crlf({"07", "00"})
        << crlf({"40", "12"}) << colour;
}

// Draws something, opens the row's file and requires one critical message that starts with the
// row's text and the path, and an unchanged window.
void TestFileCommands::openRefusedChangesNothing() {
    QFETCH(int, start);
    QFETCH(QByteArray, main);
    QFETCH(QByteArray, style);
    QFETCH(QByteArray, colors);
    QFETCH(QString, message);
    const QString target = path(QStringLiteral("bad.spr"));
    QVERIFY(writeFile(target, main));
    // The side files are written for the mode the main file says, the only ones read.
    const bool isC = main.contains("[]");
    // isC relies on "Csprite[]" in the C main file; the x86, Z80 and plain-text files lack "[]"
    // and so get x and y side files.
    if (style != "-")
        QVERIFY(writeFile(target + (isC ? "c" : "x"), style));
    if (colors != "-")
        QVERIFY(writeFile(target + (isC ? "d" : "y"), colors));

    MainWindow &f = *form_;
    setMode(f, OutputMode(start));
    // Gives the window a state of its own, so a refused open that reset or half-loaded the sprite
    // would change describe().
    drawSomething(f);
    const QString before = describe(f);
    platform_->openPaths.enqueue(target);
    f.openInEditor();

    // Exactly one message: a refusal that also showed a second warning would fail here.
    QCOMPARE(platform_->messages.size(), 1);
    const FakePlatform::Message &m = platform_->messages.constFirst();
    // The file, then why (openAndImportSayWhy has the reasons word for word).
    QVERIFY2(m.text.startsWith(message + target + "\n\n") &&
                 m.text.size() > message.size() + target.size() + 2,
             qPrintable(m.text));
    // The refusal carries the program's title, the critical icon and only an OK button.
    QCOMPARE(m.title, QStringLiteral("Tilemint"));
    QCOMPARE(m.icon, Platform::Icon::Critical);
    QVERIFY(!m.okCancel);
    QCOMPARE(describe(f), before);
}

// Every input the editor does not take, and why it says so: the first line as it always
// was ("Could Not Open PATH", "Error Accessing PATH" for a Z80 file, Import Image's
// "NAME cannot be read as an image"), then the reason. Nothing waits on a FIFO.
void TestFileCommands::openAndImportSayWhy_data() {
    // The columns pick the command, the file name, the kind of input makeInput creates, its bytes
    // and the expected text.
    QTest::addColumn<bool>("import"); // File > Import Image instead of File > Open
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("special");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message"); // PATH: the file's path, NAME: its name
    const int plain = int(Special::Plain);
    // The Z80 marker line as the code under test defines it, so the rows below need not spell it
    // out.
    const QString h = QString::fromLatin1(kZ80Header);
    // both adds two rows per case, one through Open and one through Import Image, each with its
    // own first line; content stays empty because makeInput creates the special input itself.
    auto both = [](const char *what, const QString &name, Special special, const QString &reason) {
        QTest::addRow("Open: %s", what)
            << false << name << int(special) << QByteArray() << "Could Not Open PATH\n\n" + reason;
        QTest::addRow("Import Image: %s", what) << true << name << int(special) << QByteArray()
                                                << "NAME cannot be read as an image: " + reason;
    };
    // Special chooses what makeInput puts at the path: nothing, a FIFO, a folder, a symbolic-link
    // loop or a file the unprivileged user may not read.
    both("missing file", "gone.png", Special::Missing, "no such file");
    both("FIFO", "f.png", Special::Fifo, "a FIFO, not a regular file");
    both("folder", "d.png", Special::Folder, "a folder, not a regular file");
    both("symbolic-link loop", "loop.png", Special::LinkLoop, "Too many levels of symbolic links");
    both("no permission to read", "p.png", Special::Unreadable, "Permission denied");
    both("name not UTF-8", "n\uFFFD.png", Special::Plain, "not a valid UTF-8 name");
    // An empty file and a one-line file with no marker are refused with different reasons.
    QTest::newRow("empty file") << false << "e.spr" << plain << QByteArray()
                                << "Could Not Open PATH\n\nempty file";
    QTest::newRow("one line, no marker") << false << "one.spr" << plain << QByteArray("hello\r\n")
                                         << "Could Not Open PATH\n\nnot a sprite file";
    QTest::newRow("one line, the Z80 marker")
        << false << "z.spr" << plain << crlf({h})
        << "Error Accessing PATH\n\nline 2: no row follows the header line";
    // The explicit length keeps the embedded zero bytes, which would otherwise end the array at
    // the first one.
    QTest::newRow("TIFF") << false << "t.tif" << plain << QByteArray("II*\0\x08\0\0\0,\n\n", 12)
                          << "Could Not Open PATH\n\nnot a sprite file";
    // Seven explicit bytes with a comma and a newline in them, so the content has two fields and
    // two lines yet is still no sprite.
    QTest::newRow("binary with two fields")
        << false << "r.bin" << plain << QByteArray("\x01\x02\xff,\xfe\n\x03", 7)
        << "Could Not Open PATH\n\nnot a sprite file";
    QTest::newRow("plain text") << false << "diary.spr" << plain
                                << crlf({"Dear diary,", "nothing happened."})
                                << "Could Not Open PATH\n\nnot a sprite file";
    // "<png>" is a marker for the test method, which writes a real 2 x 2 image in its place; Open
    // must then point the user to Import Image.
    QTest::newRow("PNG") << false << "i.png" << plain << QByteArray("<png>")
                         << "Could Not Open PATH\n\nan image, not a sprite file.  File > Import "
                            "Image\u2026 reads it into the sprite.";
    // After PATH is replaced, "PATHx" becomes the missing style side file's name, the first file
    // an x86 open looks for.
    QTest::newRow("x86 without side files")
        << false << "s.spr" << plain << crlf({";x86 Sprite (Do Not Erase Line)", " db 0x0F"})
        << "Could Not Open PATH\n\nPATHx: no such file";
    // A Z80 file of whole bytes (9 x 3 here) read without its width line would be 8 x 6.
    QTest::newRow("whole bytes without the width line")
        << false << "w.spr" << plain
        << crlf({h, " .db %10101010, %10000000", " .db %01010101, %00000000",
                 " .db %11111111, %10000000"})
        << "Error Accessing PATH\n\nline 2: several values in one row need a \"; width N\" line "
           "on line 2";
    QTest::newRow("defb without the width line")
        << false << "w.spr" << plain << crlf({h, " defb %10100000", " defb %01000000"})
        << "Error Accessing PATH\n\nline 2: rows written with \"defb\" need a \"; width N\" line "
           "on line 2";
    QTest::newRow("label without the width line")
        << false << "w.spr" << plain << crlf({h, "Csprite:", " .db %101"})
        << "Error Accessing PATH\n\nline 2 holds no %-digits";
    QTest::newRow("a padding bit set")
        << false << "w.spr" << plain << crlf({h, "; width 3", " .db %10100000", " .db %01000001"})
        << "Error Accessing PATH\n\nline 4: a bit past the width of 3 is set";
    QTest::newRow("short row") << false << "w.spr" << plain
                               << crlf({h, "; width 9", " .db %10101010, %10000000",
                                        " .db %10101010"})
                               << "Error Accessing PATH\n\nline 4: 8 digits for a width of 9";
}

// Creates the input, runs Open or Import Image on it and requires the row's message as the only
// one left, a critical icon and an unchanged window.
void TestFileCommands::openAndImportSayWhy() {
    QFETCH(bool, import);
    QFETCH(QString, name);
    QFETCH(int, special);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const QString target = path(name);
    // The "<png>" marker becomes a real image saved by QImage, a file that Open refuses and Import
    // Image can read.
    if (content == "<png>") {
        QImage image(2, 2, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(target));
    } else {
        // Every other row's input is made by makeInput from its Special kind and bytes.
        QVERIFY(makeInput(target, Special(special), content));
    }
    // The folder open to all, so that "nobody" meets the file's own permission.
    QVERIFY(QFile::setPermissions(dir_->path(), QFile::permissions(dir_->path()) |
                                                    QFileDevice::ExeOther |
                                                    QFileDevice::ReadOther));

    MainWindow &f = *form_;
    drawSomething(f);
    const QString before = describe(f);
    {
        // FifoWatch lives for this block, so it can report whether any reader blocked on the
        // target while the command ran.
        FifoWatch watch(target);
        // The unprivileged scope is entered only for the unreadable row and ends with the block,
        // before the messages are checked.
        std::optional<UnprivilegedScope> nobody;
        if (special == int(Special::Unreadable)) {
            nobody.emplace();
            if (!nobody->ok())
                QSKIP("running as root, and the effective user cannot be changed");
        }
        // Import goes through the menu action, Open through the window's slot; each reads its own
        // queue on the fake platform.
        if (import) {
            platform_->importPaths.enqueue(target);
            f.importImageAction->trigger();
        } else {
            platform_->openPaths.enqueue(target);
            f.openInEditor();
        }
        QVERIFY2(!watch.readerWaited(), "a reader waited on the FIFO");
    }
    // The placeholders are filled after the run: PATH with the full path, NAME with the bare file
    // name.
    message.replace("PATH", target).replace("NAME", QFileInfo(target).fileName());
    QStringList shown = platform_->messageTexts();
    // As "nobody" the editor cannot keep the last folder in root's settings either, and
    // says so before the refusal.
    if (special == int(Special::Unreadable) && shown.size() == 2 &&
        shown.constFirst().startsWith(QStringLiteral("Your choices could not be kept")))
        shown.removeFirst();
    QCOMPARE(shown, QStringList{message});
    // The refusal is the last message, and it must carry the critical icon.
    QCOMPARE(platform_->messages.constLast().icon, Platform::Icon::Critical);
    QCOMPARE(describe(f), before);
}

// The kind comes from the content, never the name: a sprite under any name opens, and
// a file whose marker line was edited away still opens by its classic second line.
void TestFileCommands::openTakesFilesByContent_data() {
    // size is the expected size label, height then width, after a successful open.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("size");
    const QString h = QString::fromLatin1(kZ80Header);
    QTest::newRow("Z80 named .png") << "z.png" << crlf({h, " .db %101", " .db %010"}) << "2 x 3";
    QTest::newRow("Z80 named .tif") << "z.tif" << crlf({h, " .db %1"}) << "1 x 1";
    // The marker line is gone and the second line starts a Z80 row; ".dw %101010101" has nine
    // digits, two rows give "2 x 9".
    QTest::newRow("Z80 marker line edited")
        << "z.spr" << crlf({";my ship", " .dw %101010101", " .dw %1"}) << "2 x 9";
    // A UTF-8 byte-order mark and blanks around the marker line do not hide it; one row of two
    // digits gives "1 x 2".
    QTest::newRow("Z80 marker line with blanks and a byte-order mark")
        << "z.spr"
        << "\xEF\xBB\xBF" + crlf({"  " + h + " ", " .db %11"}) << "1 x 2";
}

// Writes the file, opens it and requires no message, the expected size and the document's file
// path set to the opened path.
void TestFileCommands::openTakesFilesByContent() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, size);
    QVERIFY(writeFile(path(name), content));
    MainWindow &f = *form_;
    platform_->openPaths.enqueue(path(name));
    f.openInEditor();
    QCOMPARE(platform_->messageTexts(), QStringList());
    QCOMPARE(f.sizeLabel->text(), size);
    QCOMPARE(f.document().filePath(), path(name));
}

// Opens a Z80 file whose rows differ in length and checks the size, the scroll bars, the drawing
// colour and the cells.
void TestFileCommands::z80LoadEffects() {
    MainWindow &f = *form_;
    f.switchToZ80Mode();
    setColor(f, standardColor(kLightBlue)); // as if the mode had left it elsewhere
    const QString target = path(QStringLiteral("wide.spr"));
    // The rows hold 12, 1 and 16 digits; the sprite comes out 12 wide, the first row's count, the
    // second row is short and the third is cut to its first 12 digits, all zeros.
    QVERIFY(writeFile(target, crlf({";z80 Sprite (Do Not Erase Line)", " .dw %100000000001",
                                    " .dw %1", " .dw %0000000000001111"})));
    // Marks the window as saved, so the open asks nothing before loading.
    markSaved(f);
    platform_->openPaths.enqueue(target);
    f.openInEditor();
    QCOMPARE(f.sizeLabel->text(), QStringLiteral("3 x 12"));
    QCOMPARE(f.spriteWidth(), 12);
    // spriteHeight returns quint8, so the expected value is cast to match for QCOMPARE.
    QCOMPARE(f.spriteHeight(), quint8(3));
    QCOMPARE(f.widthBar->value(), 12);
    QCOMPARE(f.heightBar->value(), 3);
    // Loading a Z80 file sets the drawing colour back to black despite the light blue chosen
    // above.
    QCOMPARE(f.drawColor(), standardColor(kBlack));
    QCOMPARE(shownCell(f, 1, 11).fillStyle, int(kSolid));
    QCOMPARE(shownCell(f, 2, 1).fillStyle, int(kDiagonalCross));  // short row
    QCOMPARE(shownCell(f, 3, 11).fillStyle, int(kDiagonalCross)); // cut row
    // Rows start at 1 and columns at 0: row 1 ends in a 1 at column 11, and column 12 lies past
    // the 12-wide sprite, so its border is the inactive one.
    QCOMPARE(shownCell(f, 1, 12).borderColor, kInactiveBorder);
    QCOMPARE(shownCell(f, 1, 1).borderColor, kActiveBorder);
}

void TestFileCommands::colourLoadBackground() {
    // Blank cells of different colours: the last blank cell decides the background, the
    // others keep their own colours; cells outside the sprite take the new background.
    const QString target = path(QStringLiteral("hatch.spr"));
    // The main file holds a single value, yet the side files of two rows of two digits give the
    // size label "2 x 2".
    QVERIFY(writeFile(target, crlf({";x86 Sprite (Do Not Erase Line)", " db 0x0F"})));
    QVERIFY(writeFile(target + "x", crlf({"77", "07"})));
    QVERIFY(writeFile(target + "y", crlf({"23", "14"})));
    MainWindow &f = *form_;
    platform_->openPaths.enqueue(target);
    f.openInEditor();
    QCOMPARE(platform_->messageTexts(), QStringList());
    QCOMPARE(f.backgroundColor(), standardColor(4));
    QCOMPARE(shownCell(f, 1, 0).fillColor, standardColor(2));
    QCOMPARE(shownCell(f, 1, 0).fillStyle, int(kDiagonalCross));
    QCOMPARE(shownCell(f, 2, 0).fillColor, standardColor(1));
    // Cell (5, 5) lies outside the 2 x 2 sprite, so it shows the new background and the inactive
    // border.
    QCOMPARE(shownCell(f, 5, 5).fillColor, standardColor(4));
    QCOMPARE(shownCell(f, 5, 5).borderColor, kInactiveBorder);
    QCOMPARE(f.sizeLabel->text(), QStringLiteral("2 x 2"));
}

// An empty path in a queue means the dialog was cancelled; in each mode Save, Open and Open with
// the text editor are each cancelled once.
void TestFileCommands::cancelMeansCancel() {
    MainWindow &f = *form_;
    drawSomething(f);
    const QString before = describe(f);
    const QStringList files = QDir(dir_->path()).entryList(QDir::Files);
    for (OutputMode m : {OutputMode::C, OutputMode::X86, OutputMode::Z80}) {
        setMode(f, m);
        const QString inMode = describe(f);
        platform_->savePaths.enqueue(QString());
        f.save();
        platform_->openPaths.enqueue(QString());
        f.openInEditor();
        platform_->openPaths.enqueue(QString());
        f.openWithNotebook();
        QCOMPARE(describe(f), inMode);
    }
    QVERIFY(before != QString()); // the window kept its sprite through all of it
    QCOMPARE(platform_->messageTexts(), QStringList());
    QCOMPARE(platform_->editorPaths, QStringList());
    // The test folder holds exactly the files it held before, so no cancelled save wrote anything.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), files);
    // Nor did any file whose name starts with an empty path appear in the working folder.
    QCOMPARE(QDir::current().entryList(QStringList{"*.spr*"}, QDir::Files), QStringList());
}

// Opens a text file with the external editor and checks the exact path it was given.
void TestFileCommands::notebookStartsEditor() {
    MainWindow &f = *form_;
    drawSomething(f);
    const QString before = describe(f);
    // Blanks and shell characters in a path are harmless: it is one argument.
    const QString target = path(QStringLiteral("my notes; $(rm -rf x) & 'b'.txt"));
    QVERIFY(writeFile(target, "hello\r\n"));
    platform_->openPaths.enqueue(target);
    f.openWithNotebook();
    QCOMPARE(platform_->editorPaths, QStringList{target});
    // The Open dialog for the external editor was asked to accept only files that exist.
    QCOMPARE(platform_->openMustExist, QVector<bool>{true});
    QCOMPARE(platform_->openFilters, QStringList{kFilter});
    QCOMPARE(platform_->messageTexts(), QStringList());
    QCOMPARE(describe(f), before);
}

// editorStarts set to false makes the fake platform report a failed launch; one critical message
// must name the file.
void TestFileCommands::notebookWithoutEditor() {
    platform_->editorStarts = false;
    const QString target = path(QStringLiteral("notes.txt"));
    QVERIFY(writeFile(target, "hello\r\n"));
    platform_->openPaths.enqueue(target);
    form_->openWithNotebook();
    QCOMPARE(platform_->messages.size(), 1);
    const FakePlatform::Message &m = platform_->messages.constFirst();
    QVERIFY2(m.text.contains(target), qPrintable(m.text));
    QCOMPARE(m.title, QStringLiteral("Tilemint"));
    QCOMPARE(m.icon, Platform::Icon::Critical);
}

// Each row sets up an obstacle for the save; the window's state, the earlier files and the folder
// must all survive.
void TestFileCommands::saveFailureKeepsEarlierFile_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("earlier");  // an earlier sprite's files lie at the target
    QTest::addColumn<bool>("readOnly"); // and the main file is read-only
    QTest::addColumn<int>("sizeLimit"); // no file may grow past this many bytes; -1: none
    QTest::addColumn<QString>("message");
    const int c = int(OutputMode::C);
    const int x = int(OutputMode::X86);
    const int z = int(OutputMode::Z80);
    // A colour save names the file that failed and the reason after this text.
    const QString colourError = QStringLiteral("The sprite was not saved.");
    // Three modes with six rows each give eighteen rows; Z80 rows expect kZ80Error and the colour
    // rows the shared colour-save text.
    for (const auto &[m, text] :
         {std::pair{c, colourError}, std::pair{x, colourError}, std::pair{z, kZ80Error}}) {
        const QString mn = modeName(OutputMode(m));
        // The target lies under folders that do not exist.
        QTest::addRow("%s missing folder", qPrintable(mn))
            << m << "no/such/folder/a.spr" << false << false << -1 << text;
        // The target is itself an existing folder, created by the test method.
        QTest::addRow("%s a folder", qPrintable(mn))
            << m << "folder.spr" << false << false << -1 << text;
        // The path goes through plain.txt as if it were a folder.
        QTest::addRow("%s inside a plain file", qPrintable(mn))
            << m << "plain.txt/a.spr" << false << false << -1 << text;
        // The disk takes no byte of the new files, or fills up part way through one.
        QTest::addRow("%s no byte fits", qPrintable(mn))
            << m << "a.spr" << true << false << 0 << text;
        QTest::addRow("%s the limit falls mid-file", qPrintable(mn))
            << m << "a.spr" << true << false << 40 << text;
        QTest::addRow("%s read-only file", qPrintable(mn))
            << m << "locked.spr" << true << true << -1 << text;
    }
}

// Puts earlier files at the target, saves a modified sprite into the row's obstacle and requires
// the failure message, an unchanged window and every earlier file as it was.
void TestFileCommands::saveFailureKeepsEarlierFile() {
    QFETCH(int, mode);
    QFETCH(QString, name);
    QFETCH(bool, earlier);
    QFETCH(bool, readOnly);
    QFETCH(int, sizeLimit);
    QFETCH(QString, message);
    // The superuser can write a read-only file, so this row is skipped when run as root.
    if (readOnly && ::geteuid() == 0)
        QSKIP("Permission bits do not stop the superuser from writing; the other rows make "
              "writing fail in ways that hold for every user.");
    // folder.spr and plain.txt are created in every row, so the obstacle rows find them and the
    // end checks can show neither was touched.
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("folder.spr")));
    QVERIFY(writeFile(path(QStringLiteral("plain.txt")), "just text\r\n"));
    const QString target = path(name);
    // The earlier sprite: a main file and, for the colour modes, its two side files.
    const QStringList earlierFiles{target, target + "c", target + "d", target + "x", target + "y"};
    // All five names are written whatever the mode, so a save that touched any side file of either
    // colour mode would show.
    if (earlier) {
        for (const QString &file : earlierFiles)
            QVERIFY(writeFile(file, "the earlier sprite\r\n"));
        // Only the read bits for owner and group are set, leaving the main file with no write
        // permission.
        if (readOnly)
            QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup));
    }
    // The listing includes hidden entries, so a leftover temporary file with a leading dot would
    // change it.
    const QStringList before =
        QDir(dir_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    MainWindow &f = *form_;
    setMode(f, OutputMode(mode));
    drawSomething(f);
    // Undo after drawing leaves the document modified, which the checks after the failed save rely
    // on.
    f.undo(); // one cell back: the sprite differs from its saved state
    const QString state = describe(f);
    const QString title = f.windowTitle();
    QVERIFY(f.document().isModified());
    platform_->savePaths.enqueue(target);
    {
        // The file size limit is held only inside this block, so it covers the save and is gone
        // before the files are read back.
        std::optional<FileSizeLimit> limit;
        if (sizeLimit >= 0)
            QVERIFY(limit.emplace(rlim_t(sizeLimit)).ok());
        f.save();
    }

    // On a full disk the last folder cannot be kept either, and the user is told so first.
    QCOMPARE(platform_->messages.size(), sizeLimit >= 0 ? 2 : 1);
    if (sizeLimit >= 0)
        QVERIFY(platform_->messages.constFirst().text.startsWith(
            QStringLiteral("Your choices could not be kept for the next run.\n\n")));
    // The save failure is the last message, after the settings warning when there is one.
    const QString shown = platform_->messages.constLast().text;
    // Every mode names the file that failed and the reason after its text.
    QVERIFY2(shown.startsWith(message + QStringLiteral("\n\n")), qPrintable(shown));
    // The message names the target in the platform's native separators.
    QVERIFY2(shown.contains(QDir::toNativeSeparators(target)), qPrintable(shown));
    QCOMPARE(platform_->messages.constLast().icon, Platform::Icon::Critical);
    QCOMPARE(describe(f), state);
    // Still unsaved, and the title says so.
    QVERIFY(f.document().isModified());
    // The title still marks the sprite as unsaved.
    QCOMPARE(f.windowTitle(), title);
    if (earlier) {
        for (const QString &file : earlierFiles)
            QCOMPARE(readFile(file), QByteArray("the earlier sprite\r\n"));
    }
    // The obstacles shared by all rows are left as they were.
    QVERIFY(QFileInfo(path(QStringLiteral("folder.spr"))).isDir());
    QCOMPARE(readFile(path(QStringLiteral("plain.txt"))), QByteArray("just text\r\n"));
    // No side file and no temporary file appeared.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             before);
}

// Save never writes into or over a device or a pipe (a FIFO would freeze the window, and a
// colour sprite would put its side files beside /dev/null): refused, naming the file.
void TestFileCommands::saveRefusesDevicesAndPipes_data() {
    // Each of the three modes is saved once into a FIFO and once into /dev/null.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("target"); // "fifo", or a device
    for (OutputMode m : {OutputMode::C, OutputMode::X86, OutputMode::Z80}) {
        QTest::addRow("%s into a FIFO", qPrintable(modeName(m))) << int(m) << "fifo";
        QTest::addRow("%s into /dev/null", qPrintable(modeName(m))) << int(m) << "/dev/null";
    }
}

// Makes the target, saves a modified sprite to it and requires one message ending in the path and
// "not a regular file", an unsaved document and no new files.
void TestFileCommands::saveRefusesDevicesAndPipes() {
    QFETCH(int, mode);
    QFETCH(QString, target);
    QString file = target;
    // "fifo" stands for a FIFO made in the test folder; any other value is used as the path as it
    // stands.
    if (target == QLatin1String("fifo")) {
        file = path(QStringLiteral("pipe.spr"));
        // mkfifo must return 0; encodeName gives the path in the system's file-name encoding.
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    }
    MainWindow &f = *form_;
    setMode(f, OutputMode(mode));
    drawSomething(f);
    // As in the save failure rows, undo leaves the document modified.
    f.undo();
    const QString title = f.windowTitle();
    platform_->savePaths.enqueue(file);
    f.save();
    QCOMPARE(platform_->messages.size(), 1);
    const QString shown = platform_->messages.constFirst().text;
    QVERIFY2(
        shown.endsWith(QDir::toNativeSeparators(file) + QStringLiteral(": not a regular file")),
        qPrintable(shown));
    QVERIFY(f.document().isModified());
    QCOMPARE(f.windowTitle(), title);
    // The target is still no regular file and no side file appears beside it, /dev/nullc and the
    // others included.
    QVERIFY(!QFileInfo(file).isFile());
    for (const char *side : {"c", "d", "x", "y"})
        QVERIFY(!QFileInfo::exists(file + QLatin1String(side)));
}

// Leaves an old main file and an old colour file at the target, with a folder where the x side
// file goes.
void TestFileCommands::saveStopsAtFirstFailingFile() {
    // The style side file cannot be written: no file of the sprite is replaced, and one
    // message names the file that failed.
    const QString target = path(QStringLiteral("order.spr"));
    QVERIFY(writeFile(target, "old main\r\n"));
    // A folder named order.sprx stands where the x side file would be written.
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("order.sprx")));
    QVERIFY(writeFile(target + "y", "old colours\r\n"));
    MainWindow &f = *form_;
    drawBall(f);
    platform_->savePaths.enqueue(target);
    f.save();
    // The whole text is compared: the colour-save heading, then the blocked file's path and "is a
    // folder".
    QCOMPARE(platform_->messageTexts(),
             QStringList{QStringLiteral("The sprite was not saved.\n\n%1: is a folder")
                             .arg(QDir::toNativeSeparators(target + "x"))});
    QCOMPARE(readFile(target), QByteArray("old main\r\n"));
    QCOMPARE(readFile(target + "y"), QByteArray("old colours\r\n"));
    // The failed save does not bind the document to the target path.
    QVERIFY(f.document().filePath().isEmpty());
}

// Each colour mode gets two rows, one with a folder in place of each side file.
void TestFileCommands::saveSideFileBlocked_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("blocked"); // 0: the style side file, 1: the colour side file
    for (OutputMode m : {OutputMode::C, OutputMode::X86}) {
        QTest::addRow("%s, style side file", qPrintable(modeName(m))) << int(m) << 0;
        QTest::addRow("%s, colour side file", qPrintable(modeName(m))) << int(m) << 1;
    }
}

void TestFileCommands::saveSideFileBlocked() {
    // A folder stands where one side file goes: every file of the sprite stays as it was,
    // one message is shown and no temporary file is left.
    QFETCH(int, mode);
    QFETCH(int, blocked);
    const QString target = path(QStringLiteral("side.spr"));
    const bool isC = OutputMode(mode) == OutputMode::C;
    // files holds the main, style and colour files in that order; the folder replaces
    // files[blocked + 1], so blocked 1 makes files[2], the colour file, a folder.
    const QStringList files{target, target + (isC ? "c" : "x"), target + (isC ? "d" : "y")};
    const QString golden =
        QStringLiteral(TILEMINT_TEST_DATA "/ball/") + (isC ? "c/ball.spr" : "x86/ball.spr");
    const QStringList goldens{golden, golden + (isC ? "c" : "x"), golden + (isC ? "d" : "y")};
    // The other two of the three paths get "earlier" content, so the checks below can tell if
    // either was replaced.
    for (int k = 0; k < 3; ++k) {
        if (k == blocked + 1)
            QVERIFY(QDir(dir_->path()).mkdir(QFileInfo(files[k]).fileName()));
        else
            QVERIFY(writeFile(files[k], "earlier\r\n"));
    }
    const QStringList before =
        QDir(dir_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    MainWindow &f = *form_;
    setMode(f, OutputMode(mode));
    drawBall(f);
    platform_->savePaths.enqueue(target);
    f.save();

    QCOMPARE(platform_->messages.size(), 1);
    // The one message ends with the folder's path and "is a folder".
    QVERIFY(platform_->messageTexts().constFirst().endsWith(
        QDir::toNativeSeparators(files[blocked + 1]) + QStringLiteral(": is a folder")));
    QVERIFY(!goldens.isEmpty());
    for (int k = 0; k < 3; ++k) {
        if (k == blocked + 1)
            QVERIFY(QFileInfo(files[k]).isDir());
        else
            QCOMPARE(readFile(files[k]), QByteArray("earlier\r\n"));
    }
    // The folder's listing, hidden entries included, is unchanged: no temporary file was left.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             before);
}

// Each mode saves under names with spaces, commas, letters outside ASCII, a subfolder and the two
// longest names.
void TestFileCommands::pathsBeyondAscii_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("name");
    // The longest name whose side files and their temporary names still fit the
    // system's limit of 255 bytes per name: 247 bytes with the suffix.
    const QString longest = QString(243, QLatin1Char('L')) + QStringLiteral(".spr");
    // é takes two bytes in UTF-8, so 120 of them make 240 bytes, and ".spr" adds 4 for 244.
    const QString longUtf8 = QString(120, QChar(0x00E9)) + QStringLiteral(".spr"); // 244 bytes
    for (OutputMode m : {OutputMode::C, OutputMode::X86, OutputMode::Z80}) {
        const QByteArray mn = modeName(m).toLatin1();
        // A doubled blank and blanks before the suffix must survive as they are.
        QTest::addRow("%s spaces", mn.constData()) << int(m) << "my  sprite one .spr";
        // Commas, including two in a row, must not split the name.
        QTest::addRow("%s commas", mn.constData()) << int(m) << "a,b,,c.spr";
        QTest::addRow("%s non-ASCII letters", mn.constData())
            << int(m) << QStringLiteral("Größe ĳ ß 精灵 спрайт ☃.spr");
        // A row whose name includes a subfolder; the test method creates it with mkpath.
        QTest::addRow("%s folder with spaces and letters", mn.constData())
            << int(m) << QStringLiteral("Mes Dessins, Été/ball.spr");
        QTest::addRow("%s long name", mn.constData()) << int(m) << longest;
        QTest::addRow("%s long name of two-byte letters", mn.constData()) << int(m) << longUtf8;
    }
}

// Saves twice, checks the files against the references, reopens from another mode and hands the
// path to the text editor.
void TestFileCommands::pathsBeyondAscii() {
    QFETCH(int, mode);
    QFETCH(QString, name);
    const QString target = path(name);
    // Creates the target's folder; for names without a folder part that is the test folder, which
    // already exists.
    QVERIFY(QDir().mkpath(QFileInfo(target).path()));
    MainWindow &f = *form_;
    setMode(f, OutputMode(mode));
    drawBall(f);
    // Saved twice: once new, once over the earlier files.
    for (int k = 0; k < 2; ++k) {
        platform_->savePaths.enqueue(target);
        f.save();
        // The message list is checked after each save, so both the first save and the one over the
        // earlier files must be silent.
        QCOMPARE(platform_->messageTexts(), QStringList());
    }
    const bool z80 = OutputMode(mode) == OutputMode::Z80;
    const bool isC = OutputMode(mode) == OutputMode::C;
    const QString golden =
        QStringLiteral(TILEMINT_TEST_DATA "/ball/") + (isC ? "c/ball.spr" : "x86/ball.spr");
    if (!z80) {
        QCOMPARE(readFile(target), readFile(golden));
        QCOMPARE(readFile(target + (isC ? "c" : "x")), readFile(golden + (isC ? "c" : "x")));
        QCOMPARE(readFile(target + (isC ? "d" : "y")), readFile(golden + (isC ? "d" : "y")));
    } else {
        // The Z80 main file holds the ball as two rows of three digits.
        QCOMPARE(readFile(target),
                 crlf({";z80 Sprite (Do Not Erase Line)", " .db %101", " .db %110"}));
    }
    // Only the sprite's own files lie in its folder.
    QStringList expected{QFileInfo(target).fileName()};
    if (!z80)
        expected << expected.first() + (isC ? "c" : "x") << expected.first() + (isC ? "d" : "y");
    QStringList listed =
        QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden);
    // The default palettes also lie in the test folder, so they are taken out of the listing
    // before comparing.
    listed.removeAll(QStringLiteral("colors.ini"));
    listed.removeAll(QStringLiteral("cColors.ini"));
    expected.sort();
    listed.sort();
    QCOMPARE(listed, expected);

    // Opened again from a clean window, in another mode.
    setColor(f, standardColor(kLightBlue));
    // The snapshot is taken after setting light blue, to be matched after the reopen.
    const QString saved = describe(f);
    f.newSprite();
    // The window starts in a different mode, C for a Z80 file and Z80 otherwise, so the mode must
    // come from the content.
    setMode(f, z80 ? OutputMode::C : OutputMode::Z80);
    platform_->openPaths.enqueue(target);
    f.openInEditor();
    QCOMPARE(platform_->messageTexts(), QStringList());
    // The mode is the one the file was saved in.
    QCOMPARE(f.outputMode(), OutputMode(mode));
    QCOMPARE(f.sizeLabel->text(), QStringLiteral("2 x 3"));
    if (!z80) {
        // Light blue is set again because it did not come back from the files.
        setColor(f, standardColor(kLightBlue)); // the drawing colour is not kept in the files
        QCOMPARE(describe(f), saved);
    }

    // And handed to the text editor as it is.
    platform_->openPaths.enqueue(target);
    // The text editor is given the same path, unchanged, letters outside ASCII included.
    f.openWithNotebook();
    QCOMPARE(platform_->editorPaths, QStringList{target});
}

// Each row arranges the palette and the target, then saves the ball and checks the single message
// and its icon.
void TestFileCommands::saveMessages_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("paletteName");
    QTest::addColumn<QByteArray>("palette"); // "-" for none
    QTest::addColumn<int>("standIn");        // >= 0: a StandIn in the palette's place
    QTest::addColumn<bool>("config");        // the program has a configuration folder
    QTest::addColumn<QString>("target");     // the name saved to, in the test's folder
    QTest::addColumn<QString>("message");    // %1: the palette, %2: its folder, %3: the target
    QTest::addColumn<bool>("prefix");        // the message begins so (the reason follows)
    QTest::addColumn<bool>("critical");
    const int c = int(OutputMode::C);
    const int x = int(OutputMode::X86);
    const QString ball = QStringLiteral("ball.spr");
    const QByteArray none("-");
    // The missing palette: its real name and the folder it is read from.
    QTest::newRow("C, no cColors.ini")
        << c << "cColors.ini" << none << -1 << false << ball
        << kPaletteMissing.arg(QStringLiteral("cColors.ini"), QStringLiteral("%2")) << false
        << false;
    // arg fills %1 with the palette's name and %2 with the literal "%2", which saveMessages later
    // replaces with the folder the palette is read from.
    QTest::newRow("x86, no colors.ini")
        << x << "colors.ini" << none << -1 << false << ball
        << kPaletteMissing.arg(QStringLiteral("colors.ini"), QStringLiteral("%2")) << false
        << false;
    // With a configuration folder set, the message must name that folder, not the test folder.
    QTest::newRow("x86, no colors.ini, a configuration folder")
        << x << "colors.ini" << none << -1 << true << ball
        << kPaletteMissing.arg(QStringLiteral("colors.ini"), QStringLiteral("%2")) << false
        << false;
    // An empty palette is empty, never missing, and no message advises the picker, which
    // would write the defaults over it.
    const QString empty = QStringLiteral("The palette file %1 is empty: it holds no colors.  If "
                                         "another program is writing it, save again once it "
                                         "has finished.\n\nNothing was saved.");
    QTest::newRow("C, empty cColors.ini")
        << c << "cColors.ini" << QByteArray() << int(StandIn::Empty) << false << ball << empty
        << false << false;
    // A palette of blank lines counts as empty too.
    QTest::newRow("x86, colors.ini of empty lines")
        << x << "colors.ini" << QByteArray() << int(StandIn::BlankLines) << false << ball << empty
        << false << false;
    // One that cannot be opened: the file and the system's reason.
    QTest::newRow("x86, colors.ini is a folder")
        << x << "colors.ini" << QByteArray() << int(StandIn::Folder) << false << ball
        << "%1: is a folder\n\nNothing was saved." << false << false;
    QTest::newRow("C, cColors.ini is a FIFO")
        << c << "cColors.ini" << QByteArray() << int(StandIn::Fifo) << false << ball
        << "%1: not a regular file\n\nNothing was saved." << false << false;
    QTest::newRow("C, cColors.ini may not be read")
        << c << "cColors.ini" << QByteArray() << int(StandIn::NoPermission) << false << ball
        << "%1: Permission denied\n\nNothing was saved." << false << false;
    QTest::newRow("x86, odd fields")
        << x << "colors.ini" << QByteArray("Black\r\n0x00\r\nBlue\r\n") << -1 << false << ball
        << "%1, line 3: the name \"Blue\" has no value line after it\n\nNothing was saved." << false
        << false;
    // A palette of six pairs, each valued 0x01.
    QTest::newRow("C, 6 pairs and a Light Yellow cell")
        << c << "cColors.ini" << palette(6, [](int) { return QStringLiteral("0x01"); }) << -1
        << false << ball
        << "Light Blue (colour 9, row 1, column 1) has no value in the palette, so nothing was "
           "saved."
        << false << false;
    // C reads 27 as a decimal number; such a palette no longer saves.
    QTest::newRow("C, a value without 0x")
        << c << "cColors.ini" << QByteArray(defaultPalette()).replace("0x27", "27") << -1 << false
        << ball
        << "%1, line 10: the value \"27\" must look like 0x27 (\"0x\" and 1 to 8 hex "
           "digits)\n\nNothing was saved."
        << false << false;
    // A trailing blank once turned every x86 row into " dw ".
    QTest::newRow("x86, a value with letters after it")
        << x << "colors.ini" << QByteArray(defaultPalette()).replace("0x27", "0x27h") << -1 << false
        << ball
        << "%1, line 10: the value \"0x27h\" must look like 0x27 (\"0x\" and 1 to 8 hex "
           "digits)\n\nNothing was saved."
        << false << false;
    // A failed Z80 save names the file and the reason, as the colour saves do.
    QTest::newRow("Z80, the target is a folder")
        << int(OutputMode::Z80) << "colors.ini" << QByteArray(defaultPalette()) << -1 << false
        << "folder.spr" << kZ80Error + QStringLiteral("\n\n%3: ") << true << true;
}

// Sets up the palette and the target, saves the ball with one more cell, and requires the expected
// message and icon, no written files and an untouched palette.
void TestFileCommands::saveMessages() {
    QFETCH(int, mode);
    QFETCH(QString, paletteName);
    QFETCH(QByteArray, palette);
    QFETCH(int, standIn);
    QFETCH(bool, config);
    QFETCH(QString, target);
    QFETCH(QString, message);
    QFETCH(bool, prefix);
    QFETCH(bool, critical);
    if (standIn == int(StandIn::NoPermission) && !permissionsHold())
        QSKIP("Permission bits do not stop the superuser from reading.");
    // With a configuration folder the palettes are read from there; the ones beside the
    // program (this folder) serve only while it has none.
    const QString folder = config ? path(QStringLiteral("config")) : dir_->path();
    // The fake platform reports the configuration folder, and the palette in the test folder is
    // removed, so the copy that is read is the one there.
    if (config) {
        platform_->config = folder;
        QVERIFY(QFile::remove(path(paletteName)));
    }
    const QString palettePath = QDir(folder).filePath(paletteName);
    // Removed without checking the result, since the palette may not exist at that path.
    QFile::remove(palettePath);
    if (standIn >= 0)
        QVERIFY(makeStandIn(palettePath, StandIn(standIn)));
    else if (palette != "-")
        QVERIFY(writeFile(palettePath, palette));
    // Records the palette's state before the save, for the checks at the end.
    const QFileInfo paletteBefore(palettePath);
    // folder.spr is the target of the Z80 row, whose save must fail on it.
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("folder.spr")));
    const QString targetPath = path(target);
    // Any target that is not a folder gets "earlier" content, so the end checks can show it was
    // not overwritten.
    if (!QFileInfo(targetPath).isDir())
        QVERIFY(writeFile(targetPath, "earlier\r\n"));
    MainWindow &f = *form_;
    setMode(f, OutputMode(mode));
    drawBall(f);
    paint(f, 1, 1, 14); // index 14 lies past a palette of 6 pairs
    platform_->savePaths.enqueue(targetPath);
    f.save();
    // The copy keeps the fetched text intact; %1, %2 and %3 become the palette path, its folder
    // and the target, each in native separators.
    const QString expected =
        QString(message)
            .replace(QStringLiteral("%1"), QDir::toNativeSeparators(palettePath))
            .replace(QStringLiteral("%2"), QDir::toNativeSeparators(folder))
            .replace(QStringLiteral("%3"), QDir::toNativeSeparators(targetPath));
    QCOMPARE(platform_->messages.size(), 1);
    const QString shown = platform_->messages.constFirst().text;
    // Prefix rows end in the system's reason, which is not compared, only required to be there.
    if (prefix)
        QVERIFY2(shown.startsWith(expected) && shown.size() > expected.size(), qPrintable(shown));
    else
        QCOMPARE(shown, expected);
    // Only the Z80 row uses the critical icon; the palette messages are informational.
    QCOMPARE(platform_->messages.constFirst().icon,
             critical ? Platform::Icon::Critical : Platform::Icon::Information);
    // Nothing was written, and the palette is as it was.
    if (QFileInfo(targetPath).isFile())
        QCOMPARE(readFile(targetPath), QByteArray("earlier\r\n"));
    // No side file of either colour mode was created.
    for (const char *side : {"c", "d", "x", "y"})
        QVERIFY(!QFileInfo::exists(targetPath + side));
    // The palette still exists or not as before, with the same size.
    QCOMPARE(QFileInfo(palettePath).exists(), paletteBefore.exists());
    QCOMPARE(QFileInfo(palettePath).size(), paletteBefore.size());
    // The failed save leaves the document modified.
    QVERIFY(f.document().isModified());
}

void TestFileCommands::saveBrightWhiteWithoutValue_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("C") << int(OutputMode::C);
    QTest::newRow("x86") << int(OutputMode::X86);
}

// Opens a sprite with a Bright White cell, then saves it under the default palette, which must be
// refused.
void TestFileCommands::saveBrightWhiteWithoutValue() {
    // A sprite whose colour side file holds F opens as Bright White; the default palette
    // has no value for it, so the save is refused and names the colour.
    QFETCH(int, mode);
    const bool c = mode == int(OutputMode::C);
    const QString source = path(QStringLiteral("bw.spr"));
    // The C main file holds only its two header lines; the x86 one holds a row of three values.
    QVERIFY(
        writeFile(source, c ? "/*C Sprite (Do Not Erase Line)*/\r\nunsigned char Csprite[]= {\r\n"
                            : ";x86 Sprite (Do Not Erase Line)\r\n db 0x0F, 0x0F, 0x00\r\n"));
    QVERIFY(writeFile(source + (c ? "c" : "x"), "070\r\n"));
    // The colour file "9F0": its middle digit F is colour 15, reported as row 1, column 2.
    QVERIFY(writeFile(source + (c ? "d" : "y"), "9F0\r\n"));
    MainWindow &f = *form_;
    platform_->openPaths.enqueue(source);
    f.openInEditor();
    // Opening with the default palette shows nothing; only the save is refused.
    QCOMPARE(platform_->messageTexts(), QStringList());
    QCOMPARE(f.outputMode(), OutputMode(mode));
    const QString target = path(QStringLiteral("out.spr"));
    platform_->savePaths.enqueue(target);
    f.save();
    QCOMPARE(platform_->messageTexts(),
             QStringList{QStringLiteral("Bright White (colour 15, row 1, column 2) has no value in "
                                        "the palette, so nothing was saved.")});
    // No file of the refused save exists, main or side.
    QVERIFY(!QFile::exists(target));
    QVERIFY(!QFile::exists(target + (c ? "c" : "x")));
    QVERIFY(!QFile::exists(target + (c ? "d" : "y")));
}

void TestFileCommands::saveWithBlanksAroundValues() {
    // Blanks around a value are no part of it: the rows keep " db " and no blank is
    // written into the sprite.
    QByteArray spaced = defaultPalette();
    // The expected rows keep "0X00" with a capital X, so the blanks and the tab are dropped while
    // the value's own spelling is kept.
    spaced.replace("0x27", " 0x27 ").replace("0x00", "0X00\t");
    writePalettes(spaced);
    MainWindow &f = *form_;
    setMode(f, OutputMode::X86);
    drawBall(f);
    const QString target = path(QStringLiteral("ball.spr"));
    platform_->savePaths.enqueue(target);
    f.save();
    QCOMPARE(platform_->messageTexts(), QStringList());
    QCOMPARE(readFile(target), crlf({";x86 Sprite (Do Not Erase Line)", " db 0x0F, 0x0F, 0X00",
                                     " db 0x27, 0x0F, 0x0F"}));
}

// Calls both save functions directly with an empty path, without any dialog; the two messages
// appear in call order.
void TestFileCommands::emptyPathMessages() {
    MainWindow &f = *form_;
    f.saveZ80Files(QString());
    f.saveColorFiles(QString());
    QCOMPARE(platform_->messageTexts(),
             (QStringList{kZ80Error + QStringLiteral("\n\nno file name given"),
                          QStringLiteral("The sprite was not saved.\n\nno file name given")}));
}

// Saves to one path first in C and then in x86: the c and d files of the C save stay beside the x
// and y files, and the main file holds the x86 save.
void TestFileCommands::modesKeepEachOthersSideFiles() {
    MainWindow &f = *form_;
    drawBall(f);
    const QString target = path(QStringLiteral("both.spr"));
    f.chooseCMode();
    platform_->savePaths.enqueue(target);
    f.save();
    f.chooseX86Mode();
    platform_->savePaths.enqueue(target);
    f.save();
    QCOMPARE(platform_->messageTexts(), QStringList());
    for (const char *suffix : {"c", "d", "x", "y"})
        QVERIFY(QFile::exists(target + suffix));
    QVERIFY(readFile(target).startsWith(";x86"));
}

// QTEST_MAIN rather than the GUI-less form, since these tests build a widget window.
QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
