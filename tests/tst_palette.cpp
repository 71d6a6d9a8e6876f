// The palette files: where they are kept, defaults, reading a value, re-defining a
// value, the value entry, and restoring missing files while leaving alone those that
// cannot be used.
#include "palette/palette.h"
#include "spritefiles/textchannel.h"

#include "support/standins.h"
#include "support/testfiles.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QtTest>

using namespace tilemint;
using namespace tilemint::testing;

namespace {

// Splits on LF only, so each line of a CRLF file keeps its trailing CR; that is why the expected
// lines below read "0x3C\r". One empty element left by a final LF is dropped, so "A\r\nB\r\n"
// gives two lines, not three.
QList<QByteArray> linesOfText(const QByteArray &data) {
    QList<QByteArray> lines = data.split('\n');
    // Only the last empty element goes; blank lines before it stay as empty entries and count as
    // lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The expected text of defaultPaletteNote when no file had to be set aside or passed over; later
// tests append further paragraphs to it.
const QString kNote = QStringLiteral("NOTE: These pre-defined color values are estimations that "
                                     "can be re-defined. (You may also edit the source file: "
                                     "colors.ini and cColors.ini)");

} // namespace

class TestPalette : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test. The cleanup matters because several tests stop at a failing check
    // before reaching their own removal lines.
    void init() {
        // If the temporary folder could not be made, every path below would point nowhere.
        QVERIFY(dir_.isValid());
        // colors.ini directly in the temporary folder. Later tests use that folder both as the
        // palette folder and as the program's folder beside a separate config folder.
        path_ = dir_.filePath(QStringLiteral("colors.ini"));
        // What a failed test left behind.
        removeStandIn(path_);
        // The twin used in OutputMode::C. A failed test may have left a folder, a FIFO or an
        // unreadable file under either name, not only a regular file.
        removeStandIn(dir_.filePath(QStringLiteral("cColors.ini")));
        // Some tests create a config subfolder. A colors.ini left there would change what
        // editorPalettePath and planDefaultPalettes choose.
        QDir(dir_.filePath(QStringLiteral("config"))).removeRecursively();
    }

    // The built-in default must match the golden file byte for byte.
    void defaultFileMatchesGolden() {
        const QByteArray text = defaultPaletteText();
        QCOMPARE(text, testData(QStringLiteral("palette/default.ini")));
        // Every line ends in CRLF. The default has 15 name/value pairs, so 30 lines and 30 line
        // ends.
        QCOMPARE(text.count("\r\n"), 30);
        // The field count must equal that line count. Later tests pass countFields as the line
        // count a caller saw at load time.
        QCOMPARE(countFields(text), 30);
    }

    // Only the C mode has a file of its own; X86 and Z80 share colors.ini.
    void paletteFileNameFollowsMode() {
        QCOMPARE(paletteFileName(OutputMode::C), QStringLiteral("cColors.ini"));
        QCOMPARE(paletteFileName(OutputMode::X86), QStringLiteral("colors.ini"));
        QCOMPARE(paletteFileName(OutputMode::Z80), QStringLiteral("colors.ini"));
    }

    void readsPaletteValue_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("black, the 2nd line") << 0 << QByteArray("0x00");
        QTest::newRow("red, line 10") << 4 << QByteArray("0x27");
        QTest::newRow("light yellow, the 30th line") << 14 << QByteArray("0x0F");
    }
    // Each row writes a fresh default file, since init does not. ok() must hold before *got is
    // read.
    void readsPaletteValue() {
        QFETCH(int, index);
        QFETCH(QByteArray, value);
        writeBytes(path_, defaultPaletteText());
        const Result<QByteArray> got = readPaletteValue(path_, index);
        QVERIFY2(got.ok(), qPrintable(got.error()));
        QCOMPARE(*got, value);
    }

    void readPaletteValueFailures() {
        // With no file there is nothing to read, so this is a failure rather than a default value.
        QVERIFY(!readPaletteValue(path_, 0).ok()); // missing file
        writeBytes(path_, defaultPaletteText());
        // The default has pairs 0 to 14 only, so 15 is one past the end.
        QVERIFY(!readPaletteValue(path_, 15).ok()); // no pair for index 15
        QVERIFY(!readPaletteValue(path_, -1).ok());
        // The third argument is the line count the caller saw at load. It is 30 for the default,
        // so this read succeeds, while 32 fails even though pair 4 exists.
        QVERIFY(readPaletteValue(path_, 4, 30).ok());
        // The file is no longer as long as when it was loaded.
        QVERIFY(!readPaletteValue(path_, 4, 32).ok());
        // A 16-pair file makes index 15 valid. The limit comes from the file's own pair count, and
        // a six-digit value is read as it stands.
        writeBytes(path_, testData(QStringLiteral("palette/sixteen.ini")));
        QCOMPARE(*readPaletteValue(path_, 15), QByteArray("0xFFFFFF"));
    }

    void parsePalette_data() {
        QTest::addColumn<QByteArray>("text");
        // Each row gives the pair count parsePalette must report, or -1 where it must refuse the
        // text with an error message.
        QTest::addColumn<int>("pairs"); // -1: refused
        const QByteArray def = defaultPaletteText();
        QTest::newRow("default") << def << 15;
        // CRLF after every line, including the last.
        QTest::newRow("one pair") << QByteArray("Black\r\n0x00\r\n") << 1;
        // The final line end is optional.
        QTest::newRow("two pairs, no final line end") << QByteArray("A\r\n0x1\r\nB\r\n0xab") << 2;
        // LF alone is accepted as a line end.
        QTest::newRow("LF line ends") << QByteArray("Black\n0x00\nBlue\n0x69\n") << 2;
        QTest::newRow("16 pairs") << testData(QStringLiteral("palette/sixteen.ini")) << 16;
        // Empty text is refused, not read as an empty palette; at least one pair is needed.
        QTest::newRow("empty") << QByteArray() << -1;
        QTest::newRow("odd number of lines") << testData(QStringLiteral("palette/odd.ini")) << -1;
        // Sixteen pairs is the most a palette may hold; one more is refused.
        QTest::newRow("17 pairs") << QByteArray(testData(QStringLiteral("palette/sixteen.ini")) +
                                                "More\r\n0x01\r\n")
                                  << -1;
        // Each value needs the 0x prefix and at least one hex digit after it.
        QTest::newRow("value without 0x") << QByteArray("Black\r\n00\r\n") << -1;
        QTest::newRow("0x alone") << QByteArray("Black\r\n0x\r\n") << -1;
        QTest::newRow("not hex") << QByteArray("Black\r\n0xG1\r\n") << -1;
        QTest::newRow("empty name") << QByteArray("\r\n0x00\r\n") << -1;
        // A comma inside a name is refused, so "Dark, Red" is no name.
        QTest::newRow("a comma splits a name") << QByteArray("Dark, Red\r\n0x27\r\n") << -1;
        // Blank lines at the end are dropped before lines are paired, so one pair remains.
        QTest::newRow("blank line at the end") << QByteArray("Black\r\n0x00\r\n\r\n") << 1;
        // Lines holding only blanks, such as " ", also count as blank at the end.
        QTest::newRow("blank lines at the end of 16 pairs")
            << QByteArray(testData(QStringLiteral("palette/sixteen.ini")) + "\r\n \r\n\r\n") << 16;
        // Blanks and tabs around names and values are trimmed, and an upper-case 0X prefix is
        // accepted.
        QTest::newRow("blanks around names and values, 0X")
            << QByteArray(" Black \r\n\t0X00 \r\nBlue\r\n0x69") << 2;
        // Leading zeros do not count toward the limit: nine digits, but only eight significant.
        QTest::newRow("8 significant digits after a zero")
            << QByteArray("Black\r\n0x0FFFFFFFF\r\n") << 1;
        // Eight significant digits are the most, so the "1" makes nine and the value is refused.
        QTest::newRow("9 significant digits") << QByteArray("Black\r\n0x1FFFFFFFF\r\n") << -1;
        // Unlike a blank line at the end, a blank line inside breaks the name/value pairing and
        // the text is refused.
        QTest::newRow("blank line inside") << QByteArray("Black\r\n\r\n0x00\r\n") << -1;
    }
    void parsePalette() {
        QFETCH(QByteArray, text);
        QFETCH(int, pairs);
        const Result<QList<PalettePair>> got = tilemint::parsePalette(text);
        if (pairs < 0) {
            QVERIFY(!got.ok());
            // A refusal must carry a message, which readPaletteFile later prefixes with the path.
            QVERIFY(!got.error().isEmpty());
        } else {
            QVERIFY2(got.ok(), qPrintable(got.error()));
            QCOMPARE(got->size(), pairs);
        }
    }

    // The entry is given without 0x ("27") and the last argument is the line count seen at load.
    // Writing Red's current value must leave the file byte-identical, CRLF included.
    void redefineWithSameValueChangesNothing() {
        writeBytes(path_, defaultPaletteText());
        const RedefineResult r =
            redefinePaletteValue(path_, QStringLiteral("Red"), QStringLiteral("27"), 30);
        QCOMPARE(r.status, RedefineStatus::Done);
        QCOMPARE(readFile(path_), testData(QStringLiteral("palette/default.ini")));
    }

    void redefineChangesOneLine() {
        writeBytes(path_, defaultPaletteText());
        QCOMPARE(
            redefinePaletteValue(path_, QStringLiteral("Red"), QStringLiteral("3C"), 30).status,
            RedefineStatus::Done);
        const QList<QByteArray> before =
            linesOfText(testData(QStringLiteral("palette/default.ini")));
        const QList<QByteArray> after = linesOfText(readFile(path_));
        // The rewrite must not add or remove lines.
        QCOMPARE(after.size(), 30);
        for (int i = 0; i < 30; ++i) {
            if (i == 9)
                QCOMPARE(after[i], QByteArray("0x3C\r"));
            else
                QCOMPARE(after[i], before[i]);
        }
    }

    void redefineDuplicateNameChangesLastPair() {
        // Lines 17 and 21 both read "Gray": either entry changes line 22.
        writeBytes(path_, testData(QStringLiteral("palette/twogray.ini")));
        QCOMPARE(
            redefinePaletteValue(path_, QStringLiteral("Gray"), QStringLiteral("3C"), 30).status,
            RedefineStatus::Done);
        QList<QByteArray> expected = linesOfText(testData(QStringLiteral("palette/twogray.ini")));
        expected[21] = "0x3C\r";
        QCOMPARE(linesOfText(readFile(path_)), expected);
    }

    void redefineUnknownNameChangesNothing() {
        writeBytes(path_, defaultPaletteText());
        // Names match exactly and with case: "red" does not match "Red", an empty name matches
        // nothing, and Purple is not in the default.
        for (const QString &name : {QStringLiteral("Purple"), QStringLiteral("red"), QString()}) {
            QCOMPARE(redefinePaletteValue(path_, name, QStringLiteral("3C"), 30).status,
                     RedefineStatus::NameNotFound);
            // A NameNotFound result must leave every byte of the file as it was.
            QCOMPARE(readFile(path_), testData(QStringLiteral("palette/default.ini")));
        }
    }

    void redefineNeverPutsAValueInPlaceOfAName() {
        // Names are matched against name lines only: a name that equals a value line
        // changes the value of its own pair, and a value that is no name changes nothing.
        writeBytes(path_, QByteArray("0x0F\r\n0x01\r\nBlue\r\n0x0F\r\n"));
        QCOMPARE(
            redefinePaletteValue(path_, QStringLiteral("0x0F"), QStringLiteral("3C"), 4).status,
            RedefineStatus::Done);
        QCOMPARE(readFile(path_), QByteArray("0x0F\r\n0x3C\r\nBlue\r\n0x0F\r\n"));
        const QByteArray before = readFile(path_);
        // "0x01" appears only on a value line, so it is no name.
        QCOMPARE(
            redefinePaletteValue(path_, QStringLiteral("0x01"), QStringLiteral("3C"), 4).status,
            RedefineStatus::NameNotFound);
        QCOMPARE(readFile(path_), before);
    }

    // Changed covers a missing file, a line count other than the one seen at load, and content
    // that no longer parses as a palette. In each case the file is left as it was.
    void redefineRefusesAChangedFile() {
        QCOMPARE(
            redefinePaletteValue(path_, QStringLiteral("Red"), QStringLiteral("3C"), 30).status,
            RedefineStatus::Changed); // missing
        writeBytes(path_, testData(QStringLiteral("palette/sixteen.ini")));
        // sixteen.ini has 32 lines against the 30 passed, so the count check refuses it.
        QCOMPARE(
            redefinePaletteValue(path_, QStringLiteral("Red"), QStringLiteral("3C"), 30).status,
            RedefineStatus::Changed); // lengthened since the load
        QCOMPARE(readFile(path_), testData(QStringLiteral("palette/sixteen.ini")));
        writeBytes(path_, testData(QStringLiteral("palette/odd.ini")));
        QCOMPARE(
            redefinePaletteValue(path_, QStringLiteral("Red"), QStringLiteral("3C"), 29).status,
            RedefineStatus::Changed); // no longer a palette
        QCOMPARE(readFile(path_), testData(QStringLiteral("palette/odd.ini")));
    }

    // A file that an editor saved with a byte-order mark: the mark is no part of the
    // first name, and a re-definition writes it back so the names read as before.
    void redefineKeepsByteOrderMark_data() {
        // The columns are the file bytes, the first pair's name as the reader sees it, and the
        // exact bytes expected after re-defining that pair to 1F.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("rewritten");
        // The UTF-8 byte-order mark; only one mark at the very start is stripped.
        const QByteArray mark("\xEF\xBB\xBF");
        QTest::newRow("mark before the first name")
            << mark + "Black\r\n0x00\r\nBlue\r\n0x69\r\n"
            << QByteArray("Black") << mark + "Black\r\n0x1F\r\nBlue\r\n0x69\r\n";
        // Found by fuzz_palette: without the mark written back, the second mark became
        // the start of the file and was dropped, so the name changed.
        QTest::newRow("fuzz: a name that begins with a mark, after the mark")
            << mark + mark + "k\r0x0" << mark + "k" << mark + mark + "k\r0x1F";
    }
    void redefineKeepsByteOrderMark() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, rewritten);
        // Parsing first fixes the name the reader reports, with the leading mark left out.
        const Result<QList<PalettePair>> before = tilemint::parsePalette(file);
        QVERIFY2(before.ok(), qPrintable(before.error()));
        QCOMPARE(before->first().name, QString::fromUtf8(name));
        writeBytes(path_, file);
        // The line count as the reader sees it, so the changed-file check in redefinePaletteValue
        // passes.
        const int lines = int(countFields(file));
        QCOMPARE(redefinePaletteValue(path_, QString::fromUtf8(name), QStringLiteral("1F"), lines)
                     .status,
                 RedefineStatus::Done);
        QCOMPARE(readFile(path_), rewritten);
        // Reading the written file back must give the same first name. This shows the mark written
        // at the start is stripped again rather than joining the name.
        const Result<QList<PalettePair>> after = readPaletteFile(path_);
        QVERIFY2(after.ok(), qPrintable(after.error()));
        QCOMPARE(after->first().name, QString::fromUtf8(name));
        QCOMPARE(after->first().value, QByteArray("0x1F"));
    }

    // Names are UTF-8, or Latin-1 in a file that is not valid UTF-8; a re-definition
    // finds the name with the same decoding and changes the value's bytes only.
    void namesInUtf8AndLatin1_data() {
        // Each row has the same two colours with the second name spelled differently in bytes;
        // only the bytes of the second value line may change.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("rewritten");
        QTest::newRow("UTF-8") << QByteArray("Black\r\n0x00\r\nGr\xC3\xBCn\r\n0x70\r\n")
                               << QByteArray("Black\r\n0x00\r\nGr\xC3\xBCn\r\n0x3C\r\n");
        // A lone 0xFC byte is not valid UTF-8, so the whole file is decoded as Latin-1 and the
        // name still reads as Grün.
        QTest::newRow("Latin-1") << QByteArray("Black\r\n0x00\r\nGr\xFCn\r\n0x70\r\n")
                                 << QByteArray("Black\r\n0x00\r\nGr\xFCn\r\n0x3C\r\n");
        // Only the value line is rebuilt. Its blanks go (" 0x70\t" becomes "0x3C"), while the name
        // line's trailing blank, the LF ends and the trailing empty line stay.
        QTest::newRow("blanks and LF kept")
            << QByteArray("Black\n 0x00 \nGr\xC3\xBCn \n 0x70\t\n\n")
            << QByteArray("Black\n 0x00 \nGr\xC3\xBCn \n0x3C\n\n");
    }
    void namesInUtf8AndLatin1() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, rewritten);
        // Every row must decode to this one string, so the same name finds the pair whatever the
        // encoding.
        const QString gruen = QStringLiteral("Gr\u00FCn");
        const Result<QList<PalettePair>> pairs = tilemint::parsePalette(file);
        QVERIFY2(pairs.ok(), qPrintable(pairs.error()));
        // at(1) is the second pair, the one that follows Black.
        QCOMPARE(pairs->at(1).name, gruen);
        QCOMPARE(pairs->at(1).value, QByteArray("0x70"));
        writeBytes(path_, file);
        const int lines = int(countFields(file));
        QCOMPARE(redefinePaletteValue(path_, gruen, QStringLiteral("3C"), lines).status,
                 RedefineStatus::Done);
        QCOMPARE(readFile(path_), rewritten);
    }

    void normaliseHexEntry_data() {
        // text is the entry trimmed and upper-cased. digits is what gets written: leading zeros
        // stripped, and a zero put in front when the first significant digit is a letter. digits
        // is empty whenever the status is not Ok.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("digits");
        // "0a" upper-cases to "0A"; its zero stays in digits because the letter A needs a digit
        // before it.
        QTest::newRow("blanks and lower case") << " 0a " << int(HexEntry::Ok) << "0A"
                                               << "0A";
        QTest::newRow("leading zeros") << "0070" << int(HexEntry::Ok) << "0070"
                                       << "70";
        // All zeros reduce to a single zero rather than to an empty string.
        QTest::newRow("zeros only") << "00" << int(HexEntry::Ok) << "00"
                                    << "0";
        // A leading letter gets a zero: FF gives 0FF, and A gives 0A below.
        QTest::newRow("letter first") << "FF" << int(HexEntry::Ok) << "FF"
                                      << "0FF";
        QTest::newRow("one letter") << "A" << int(HexEntry::Ok) << "A"
                                    << "0A";
        QTest::newRow("one digit") << "7" << int(HexEntry::Ok) << "7"
                                   << "7";
        QTest::newRow("0010") << "0010" << int(HexEntry::Ok) << "0010"
                              << "10";
        QTest::newRow("05") << "05" << int(HexEntry::Ok) << "05"
                            << "5";
        QTest::newRow("0100") << "0100" << int(HexEntry::Ok) << "0100"
                              << "100";
        QTest::newRow("8 digits") << "12345678" << int(HexEntry::Ok) << "12345678"
                                  << "12345678";
        // Twelve characters, but only eight after the zeros, so the entry is not TooLarge. digits
        // becomes 0FFFFFFFF because the first significant digit is the letter F.
        QTest::newRow("8 significant digits after zeros")
            << "0000ffffffff" << int(HexEntry::Ok) << "0000FFFFFFFF"
            << "0FFFFFFFF";
        // An empty entry, or one of blanks only, is Empty rather than NotHex.
        QTest::newRow("empty") << "" << int(HexEntry::Empty) << ""
                               << "";
        QTest::newRow("blanks only") << "   " << int(HexEntry::Empty) << ""
                                     << "";
        // text is upper-cased even when the entry is refused, and digits stays empty.
        QTest::newRow("not hex") << "1g" << int(HexEntry::NotHex) << "1G"
                                 << "";
        // The entry must not carry the prefix: x is no hex digit, so "0x1F" is NotHex.
        QTest::newRow("with 0x") << "0x1F" << int(HexEntry::NotHex) << "0X1F"
                                 << "";
        QTest::newRow("inner blank") << "1 2" << int(HexEntry::NotHex) << "1 2"
                                     << "";
        // Nine significant digits exceed the eight allowed.
        QTest::newRow("9 digits") << "123456789" << int(HexEntry::TooLarge) << "123456789"
                                  << "";
    }
    void normaliseHexEntry() {
        QFETCH(QString, entry);
        QFETCH(int, status);
        QFETCH(QString, text);
        QFETCH(QString, digits);
        const HexEntry e = tilemint::normaliseHexEntry(entry);
        QCOMPARE(int(e.status), status);
        QCOMPARE(e.text, text);
        QCOMPARE(e.digits, digits);
    }

    // With neither file present, the plan writes both with the default bytes and the note is the
    // plain one. An empty list from applyDefaultPalettes means no file failed, and a second plan
    // over the same folder then finds nothing to write.
    void defaultsForAnEmptyFolder() {
        const DefaultPalettePlan plan = planDefaultPalettes(dir_.path());
        QVERIFY(plan.writesAnything());
        QCOMPARE(defaultPaletteNote(plan), kNote);
        QCOMPARE(applyDefaultPalettes(plan), QStringList());
        QCOMPARE(readFile(path_), testData(QStringLiteral("palette/default.ini")));
        QCOMPARE(readFile(dir_.filePath(QStringLiteral("cColors.ini"))),
                 testData(QStringLiteral("palette/default.ini")));
        QVERIFY(!planDefaultPalettes(dir_.path()).writesAnything());
    }

    // A 16-pair cColors.ini passes as good and is kept untouched. Since nothing was set aside, the
    // note stays plain.
    void defaultsKeepAGoodFile() {
        // An edited 16-pair file stays; only the missing file is written.
        const QString cPath = dir_.filePath(QStringLiteral("cColors.ini"));
        writeBytes(cPath, testData(QStringLiteral("palette/sixteen.ini")));
        const DefaultPalettePlan plan = planDefaultPalettes(dir_.path());
        QCOMPARE(defaultPaletteNote(plan), kNote);
        QCOMPARE(applyDefaultPalettes(plan), QStringList());
        QCOMPARE(readFile(cPath), testData(QStringLiteral("palette/sixteen.ini")));
        QCOMPARE(readFile(path_), testData(QStringLiteral("palette/default.ini")));
    }

    void defaultsKeepAFaultyFileAsItIs_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("error");
        // Line numbers in the message count from 1 within the file.
        QTest::newRow("a name without a value")
            << testData(QStringLiteral("palette/odd.ini"))
            << "line 29: the name \"Light Yellow\" has no value line after it";
        QTest::newRow("a value without 0x")
            << QByteArray("Black\r\n0x00\r\nRed\r\n27\r\n")
            << "line 4: the value \"27\" must look like 0x27 (\"0x\" and 1 to 8 hex digits)";
    }
    void defaultsKeepAFaultyFileAsItIs() {
        // A file whose fault lies on a line the reader names is never moved aside or
        // replaced: the message names the line and the user mends it.
        QFETCH(QByteArray, file);
        QFETCH(QString, error);
        writeBytes(path_, file);
        PaletteState state = PaletteState::Good;
        const Result<QList<PalettePair>> read = readPaletteFile(path_, &state);
        QCOMPARE(state, PaletteState::Faulty);
        // Content faults are reported as the path, a comma, then the line and its fault. Files
        // that cannot be used at all use a colon instead (see below).
        QCOMPARE(read.error(), path_ + QStringLiteral(", ") + error);
        const DefaultPalettePlan plan = planDefaultPalettes(dir_.path());
        // files[0] is colors.ini and files[1] cColors.ini, as defaultsKeepAPaletteBesideTheProgram
        // shows.
        QCOMPARE(plan.files[0].kind, PaletteFileAction::Keep);
        QCOMPARE(applyDefaultPalettes(plan), QStringList());
        QCOMPARE(readFile(path_), file);
        QVERIFY(!QFile::exists(path_ + QStringLiteral(".bak")));
    }

    void fileThatCannotBeUsedIsLeftAlone_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("state");
        // Empty and blank-only files both get the same message, and their state is Empty rather
        // than Faulty.
        QTest::addColumn<QString>("error"); // after "<path>: "
        const QString empty = QStringLiteral("empty, the file holds no colours");
        QTest::newRow("empty") << int(StandIn::Empty) << int(PaletteState::Empty) << empty;
        QTest::newRow("empty lines only")
            << int(StandIn::BlankLines) << int(PaletteState::Empty) << empty;
        QTest::newRow("a folder") << int(StandIn::Folder) << int(PaletteState::Unreadable)
                                  << "is a folder";
        QTest::newRow("a FIFO") << int(StandIn::Fifo) << int(PaletteState::Unreadable)
                                << "not a regular file";
        QTest::newRow("no permission to read")
            << int(StandIn::NoPermission) << int(PaletteState::Unreadable) << "Permission denied";
    }
    void fileThatCannotBeUsedIsLeftAlone() {
        // Only a file whose content cannot be parsed at all is ever set aside. One that is
        // empty (another program may be writing it) or cannot be opened may hold the
        // user's values: the error says why, and restoring the defaults leaves it alone.
        QFETCH(int, kind);
        QFETCH(int, state);
        QFETCH(QString, error);
        if (StandIn(kind) == StandIn::NoPermission && !permissionsHold())
            QSKIP("Permission bits do not stop the superuser from reading.");
        QVERIFY(makeStandIn(path_, StandIn(kind)));
        // Type, size and permissions are taken before, so that restoring the defaults can be shown
        // not to have touched them.
        const QFileInfo before(path_);
        PaletteState read = PaletteState::Good;
        // A file that cannot be used is reported as the path, a colon and the reason. The reason
        // is the system's own text for a denied permission.
        QCOMPARE(readPaletteFile(path_, &read).error(), path_ + QStringLiteral(": ") + error);
        QCOMPARE(int(read), state);
        const DefaultPalettePlan plan = planDefaultPalettes(dir_.path());
        QCOMPARE(plan.files[0].kind, PaletteFileAction::Keep);
        QCOMPARE(defaultPaletteNote(plan), kNote);
        QCOMPARE(applyDefaultPalettes(plan), QStringList());
        const QFileInfo after(path_);
        QVERIFY(after.exists());
        QCOMPARE(after.isDir(), before.isDir());
        QCOMPARE(after.isFile(), before.isFile());
        QCOMPARE(after.size(), before.size());
        QCOMPARE(after.permissions(), before.permissions());
        QVERIFY(!QFileInfo::exists(path_ + QStringLiteral(".bak")));
        // The missing twin is written as before.
        QCOMPARE(readFile(dir_.filePath(QStringLiteral("cColors.ini"))),
                 testData(QStringLiteral("palette/default.ini")));
        removeStandIn(path_);
    }

    void defaultsKeepAnUnparsableFileAsBackup() {
        // Neither file can be parsed at all: both are larger than any palette.
        const QString cPath = dir_.filePath(QStringLiteral("cColors.ini"));
        QVERIFY(makeStandIn(path_, StandIn::TooLarge));
        QVERIFY(makeStandIn(cPath, StandIn::TooLarge));
        PaletteState state = PaletteState::Good;
        QCOMPARE(readPaletteFile(path_, &state).error(),
                 path_ + QStringLiteral(": larger than %1 bytes").arg(kMaxTextFileBytes));
        QCOMPARE(state, PaletteState::Unparsable);
        // An older backup is never written over.
        const QString oldBackup = dir_.filePath(QStringLiteral("cColors.ini.bak"));
        // cColors.ini.bak is taken, so the C backup must go to the next free name,
        // cColors.ini.bak2. colors.ini has no backup yet and gets plain .bak.
        writeBytes(oldBackup, "older backup");
        const DefaultPalettePlan plan = planDefaultPalettes(dir_.path());
        const QString bak = path_ + QStringLiteral(".bak");
        const QString cBak = dir_.filePath(QStringLiteral("cColors.ini.bak2"));
        QCOMPARE(defaultPaletteNote(plan),
                 kNote + QStringLiteral("\n\ncolors.ini could not be read at all and is kept "
                                        "as %1. cColors.ini could not be read at all and "
                                        "is kept as %2.")
                             .arg(bak, cBak));
        // An empty list means both moves and both writes succeeded.
        QCOMPARE(applyDefaultPalettes(plan), QStringList());
        QCOMPARE(QFileInfo(bak).size(), kMaxTextFileBytes + 1);
        QCOMPARE(QFileInfo(cBak).size(), kMaxTextFileBytes + 1);
        QCOMPARE(readFile(oldBackup), QByteArray("older backup"));
        QCOMPARE(readFile(path_), testData(QStringLiteral("palette/default.ini")));
        QCOMPARE(readFile(cPath), testData(QStringLiteral("palette/default.ini")));
        QFile::remove(bak);
        QFile::remove(cBak);
        QFile::remove(oldBackup);
    }

    // The config folder wins whenever it is given. An empty config path is the only case where the
    // program's folder is returned.
    void paletteFolderIsTheConfigFolder() {
        // Every copy keeps its palettes in the configuration folder, even one whose own
        // folder can be written (a build, which a clean build deletes); the program's
        // folder serves only when there is no configuration folder at all.
        const QString config = dir_.filePath(QStringLiteral("config"));
        QCOMPARE(editorPaletteFolder(dir_.path(), config), config);
        QCOMPARE(editorPaletteFolder(QString(), config), config);
        QCOMPARE(editorPaletteFolder(dir_.path(), QString()), dir_.path());
    }

    void palettePathBesideTheProgram_data() {
        // The beside column encodes what lies beside the program: -1 for nothing, -2 for a real
        // palette, or a StandIn kind to be made there.
        QTest::addColumn<int>("beside"); // -1: none, -2: a palette, else a StandIn
        QTest::addColumn<bool>("own");   // the configuration folder has one
        QTest::addColumn<bool>("readsBeside");
        QTest::newRow("none anywhere") << -1 << false << false;
        QTest::newRow("a palette beside") << -2 << false << true;
        QTest::newRow("one in the folder comes first") << -2 << true << false;
        // One beside the program that cannot be used is read (and reported), never passed
        // over for the defaults.
        QTest::newRow("a folder beside") << int(StandIn::Folder) << false << true;
        QTest::newRow("an empty file beside") << int(StandIn::Empty) << false << true;
        QTest::newRow("no permission beside") << int(StandIn::NoPermission) << false << true;
    }
    // A colors.ini in the config folder always comes first. Anything beside the program, usable or
    // not, comes second, and with nothing anywhere the config path is returned even though no file
    // exists there yet.
    void palettePathBesideTheProgram() {
        QFETCH(int, beside);
        QFETCH(bool, own);
        QFETCH(bool, readsBeside);
        const QString config = dir_.filePath(QStringLiteral("config"));
        const QString ownPath = config + QStringLiteral("/colors.ini");
        if (beside == -2)
            writeBytes(path_, testData(QStringLiteral("palette/default.ini")));
        else if (beside >= 0)
            QVERIFY(makeStandIn(path_, StandIn(beside)));
        if (own)
            writeBytes(ownPath, testData(QStringLiteral("palette/default.ini")));
        // OutputMode::X86 selects colors.ini, the name path_ and ownPath share.
        QCOMPARE(editorPalettePath(OutputMode::X86, dir_.path(), config),
                 readsBeside ? path_ : ownPath);
        removeStandIn(path_);
        QDir(config).removeRecursively();
    }

    void defaultsKeepAPaletteBesideTheProgram() {
        // The configuration folder has no colors.ini, the program's folder has one: it
        // serves, and only the missing cColors.ini is written.
        const QString config = dir_.filePath(QStringLiteral("config"));
        writeBytes(path_, testData(QStringLiteral("palette/sixteen.ini")));
        // The two-argument form takes the config folder and the program's folder. The usable file
        // beside the program keeps its slot, so only the C twin is planned for writing.
        const DefaultPalettePlan plan = planDefaultPalettes(config, dir_.path());
        QCOMPARE(plan.files[0].kind, PaletteFileAction::Keep);
        QCOMPARE(plan.files[1].kind, PaletteFileAction::Write);
        QDir(config).removeRecursively();
    }

    void defaultsBesideTheProgram_data() {
        QTest::addColumn<int>("beside"); // a StandIn
        QTest::addColumn<int>("kind");
        // An empty file and a folder beside the program are kept and reported; only a file too
        // large to parse is passed over.
        QTest::newRow("empty") << int(StandIn::Empty) << int(PaletteFileAction::Keep);
        QTest::newRow("a folder") << int(StandIn::Folder) << int(PaletteFileAction::Keep);
        QTest::newRow("too large") << int(StandIn::TooLarge) << int(PaletteFileAction::Write);
    }
    void defaultsBesideTheProgram() {
        // A twin beside the program serves (or is reported) while the configuration
        // folder has none; only one that cannot be parsed at all is passed over for the
        // defaults, and it stays as it is.
        QFETCH(int, beside);
        QFETCH(int, kind);
        const QString config = dir_.filePath(QStringLiteral("config"));
        QVERIFY(makeStandIn(path_, StandIn(beside)));
        // The config folder must exist so the defaults can be written into it in the Write case.
        QVERIFY(QDir().mkpath(config));
        const QFileInfo before(path_);
        const DefaultPalettePlan plan = planDefaultPalettes(config, dir_.path());
        QCOMPARE(int(plan.files[0].kind), kind);
        const QString own = QDir(config).filePath(QStringLiteral("colors.ini"));
        // Passing over a file is noted with both paths, the one left as it was and the one the
        // defaults go to. A kept file adds nothing to the note.
        QCOMPARE(defaultPaletteNote(plan),
                 kind == PaletteFileAction::Keep
                     ? kNote
                     : kNote + QStringLiteral("\n\n%1 could not be read at all; it is left as "
                                              "it is and the defaults are written to %2.")
                                   .arg(path_, own));
        QCOMPARE(applyDefaultPalettes(plan), QStringList());
        // Whether kept or passed over, the file beside the program keeps its type and size; it is
        // never moved to a backup here.
        QCOMPARE(QFileInfo(path_).isDir(), before.isDir());
        QCOMPARE(QFileInfo(path_).size(), before.size());
        // Defaults reach the config folder only when the file beside the program was passed over.
        QCOMPARE(QFileInfo::exists(own), kind == PaletteFileAction::Write);
        removeStandIn(path_);
        QDir(config).removeRecursively();
    }

    void defaultsInAFolderThatCannotBeWritten() {
        // The folder is a path below a regular file: nothing can be created there.
        const QString blocker = dir_.filePath(QStringLiteral("blocker"));
        writeBytes(blocker, "x");
        const DefaultPalettePlan plan = planDefaultPalettes(blocker + QStringLiteral("/sub"));
        // applyDefaultPalettes returns one message per palette it failed to write, so both files
        // give two entries.
        QCOMPARE(applyDefaultPalettes(plan).size(), 2);
        QFile::remove(blocker);
    }

private:
    // Made once with the test object and shared by every test. QTemporaryDir removes it when the
    // object is destroyed at the end of the run.
    QTemporaryDir dir_;
    // Set in init to the colors.ini in dir_, before each test.
    QString path_;
};

// Creates a QCoreApplication with no GUI and runs every private slot as a test.
QTEST_GUILESS_MAIN(TestPalette)
#include "tst_palette.moc"
