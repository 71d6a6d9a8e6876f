/*
 * Covers the output flag parser and the text each output mode makes from a sprite, a palette value
 * table and OutputSettings. parseOutputFlags turns command-line style arguments into settings and
 * outputFlagLine writes them back in a fixed order. buildSpriteCode gives lines, one span per
 * cell, notes and an error, and writeColorSprite or writeZ80 must write the same bytes when
 * saving. Further tests check the C identifier rules, names derived from file names, reading Z80
 * text back with parseZ80, and how detectInputKind classifies a file's first bytes. The anonymous
 * helpers build the 3 x 2 ball sprite, palette values with one entry replaced, and Z80 sprites
 * from rows of "1"/"0".
 */
#include "palette/palette.h"
#include "spritefiles/colorsprite.h"
#include "spritefiles/detectformat.h"
#include "spritefiles/outputsettings.h"
#include "spritefiles/spritecode.h"
#include "spritefiles/z80sprite.h"
#include "support/testfiles.h"

#include <QtTest>

using namespace tilemint;
using namespace tilemint::testing;

// Registers OutputSettings with Qt's meta-type system so it can be held in a QVariant.
Q_DECLARE_METATYPE(tilemint::OutputSettings)

namespace {

QStringList defaultValues() {
    // value() unwraps the Result, so the default palette must parse for any test here to run.
    return paletteValueTable(defaultPalette()).value();
}

// The index is a colour index. For example, valuesWith(kLightBlue, "0xAB") changes both Light Blue
// cells of ball, at row 1 column 1 and row 2 column 2.
QStringList valuesWith(int index, const QString &value) {
    QStringList values = defaultValues();
    values[index] = value;
    return values;
}

// A small sprite with blank cells between painted ones: 3 x 2; row 1 Light Blue, blank, Black; row
// 2 Red, Light Blue, blank (blank cells White).
Sprite ball(OutputMode mode) {
    // The background is set before clearing so the blank cells take White; the mode is set
    // afterwards and the clear does not see it.
    Sprite s = resizedSprite(emptySprite(), 3, 2);
    s.background = kWhite;
    s = clearedSprite(s);
    s.mode = mode;
    s.at(0, 0) = {kSolid, kLightBlue};
    s.at(0, 2) = {kSolid, kBlack};
    s.at(1, 0) = {kSolid, 4};
    s.at(1, 1) = {kSolid, kLightBlue};
    return s;
}

OutputSettings flags(const QString &line) {
    // Splitting with SkipEmptyParts makes an empty line give no arguments, hence the default
    // settings.
    const Result<OutputSettings> s = parseOutputFlags(line.split(' ', Qt::SkipEmptyParts));
    if (!s.ok())
        qFatal("bad flags %s: %s", qPrintable(line), qPrintable(s.error()));
    return *s;
}

// A Z80 sprite whose rows are given as "1"/"0" text.
Sprite z80Sprite(const QStringList &rows) {
    // The width comes from the first row, so all rows must be as long as it.
    Sprite s = resizedSprite(emptySprite(), int(rows[0].size()), int(rows.size()));
    s.mode = OutputMode::Z80;
    for (int r = 0; r < s.height; ++r)
        for (int c = 0; c < s.width; ++c)
            s.at(r, c) =
                rows[r][c] == '1' ? CellState{kSolid, kBlack} : CellState{kDiagonalCross, kWhite};
    return s;
}

} // namespace

class TestOutputSettings : public QObject {
    Q_OBJECT
private slots:
    void parseFlags_data();
    void parseFlags();
    void flagLineLeavesOutWhatChangesNothing();
    void refusedFlags_data();
    void refusedFlags();
    void identifiers_data();
    void identifiers();
    void fromFileName_data();
    void fromFileName();
    void classicStaysGolden_data();
    void classicStaysGolden();
    void texts_data();
    void texts();
    void spansPointAtCells_data();
    void spansPointAtCells();
    void classicWideValueNote_data();
    void classicWideValueNote();
    void registerLabelNote_data();
    void registerLabelNote();
    void errorsStopTheText_data();
    void errorsStopTheText();
    void z80ReadsBack_data();
    void z80ReadsBack();
    void z80ReadsHandEdited();
    void detection_data();
    void detection();
    void inputKinds_data();
    void inputKinds();
};

// Each row holds arguments and the flag line they must produce. Defaults are left out, choices are
// matched in any case and written in lower case, and the "=" form is accepted. The order is fixed:
// name, C style, stdint, x86 hex, label, then the Z80 directive or whole bytes.
void TestOutputSettings::parseFlags_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("line");
    QTest::newRow("none") << QStringList{} << "";
    QTest::newRow("every flag")
        << QStringList{"--name", "ball",    "--c-style",       "modern", "--c-stdint", "--x86-hex",
                       "dollar", "--label", "--z80-directive", ".db",    "--z80-bytes"}
        << "--name ball --c-style modern --c-stdint --x86-hex dollar --label --z80-bytes";
    QTest::newRow("every flag, another directive")
        << QStringList{"--name",  "ball",      "--c-style", "modern",          "--c-stdint",
                       "--label", "--x86-hex", "h",         "--z80-directive", "defb"}
        << "--name ball --c-style modern --c-stdint --x86-hex h --label --z80-directive defb";
    QTest::newRow("choices in any case")
        << QStringList{"--c-style", "Modern", "--x86-hex", "H", "--z80-directive=DEFB"}
        << "--c-style modern --x86-hex h --z80-directive defb";
    // "0X" and ".DB" are the defaults written in another case, so nothing remains for the line.
    QTest::newRow("0X and .DB") << QStringList{"--x86-hex", "0X", "--z80-directive", ".DB"} << "";
    QTest::newRow("= form") << QStringList{"--x86-hex=h", "--z80-directive=.byte"}
                            << "--x86-hex h --z80-directive .byte";
    QTest::newRow("defaults said aloud")
        << QStringList{"--c-style", "classic", "--x86-hex", "0x", "--z80-directive", ".db"} << "";
}

void TestOutputSettings::parseFlags() {
    QFETCH(QStringList, args);
    QFETCH(QString, line);
    const Result<OutputSettings> s = parseOutputFlags(args);
    QVERIFY2(s.ok(), qPrintable(s.error()));
    QCOMPARE(outputFlagLine(*s), line);
    // The flag line gives the same settings back.
    const Result<OutputSettings> again = parseOutputFlags(line.split(' ', Qt::SkipEmptyParts));
    QVERIFY(again.ok());
    QVERIFY(*again == *s);
}

void TestOutputSettings::flagLineLeavesOutWhatChangesNothing() {
    // Settings kept from elsewhere may hold a flag that changes nothing; the flag line
    // leaves it out, so the converter takes the line.
    OutputSettings s;
    // stdint without the modern style is dropped from the line rather than written.
    s.cStdint = true;
    QCOMPARE(outputFlagLine(s), QString());
    s.cStyle = CStyle::Modern;
    QCOMPARE(outputFlagLine(s), QStringLiteral("--c-style modern --c-stdint"));
    s = OutputSettings();
    // Whole bytes with defb is dropped too, because parseOutputFlags would refuse "--z80-bytes
    // --z80-directive defb"; the line that remains parses.
    s.z80Bytes = true;
    s.z80Directive = Z80Directive::Defb;
    QCOMPARE(outputFlagLine(s), QStringLiteral("--z80-directive defb"));
    QVERIFY(parseOutputFlags(outputFlagLine(s).split(' ')).ok());
}

void TestOutputSettings::refusedFlags_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("error");
    // Each row's error only has to appear as a substring of the message.
    QTest::newRow("bad name") << QStringList{"--name", "2ball"}
                              << "--name: \"2ball\" is not a valid name";
    QTest::newRow("keyword") << QStringList{"--name", "int"} << "\"int\" is not a valid name";
    QTest::newRow("missing value") << QStringList{"--name"} << "--name needs a value";
    QTest::newRow("bad style") << QStringList{"--c-style", "ansi"}
                               << "--c-style: \"ansi\" is none of classic, modern";
    QTest::newRow("bad hex") << QStringList{"--x86-hex", "$"}
                             << "--x86-hex: \"$\" is none of 0x, h, dollar";
    QTest::newRow("bad directive")
        << QStringList{"--z80-directive", "dd"} << "\"dd\" is none of .db, db, defb, .byte";
    QTest::newRow("unknown") << QStringList{"--colour"} << "unknown output flag \"--colour\"";
    // Switches such as --label refuse the "=value" form.
    QTest::newRow("value on a switch") << QStringList{"--label=yes"} << "--label takes no value";
    // A flag that would change nothing.
    QTest::newRow("stdint, classic C")
        << QStringList{"--c-stdint"} << "--c-stdint needs --c-style modern";
    QTest::newRow("stdint, classic said")
        << QStringList{"--c-stdint", "--c-style", "classic"} << "--c-stdint needs --c-style modern";
    QTest::newRow("whole bytes, db")
        << QStringList{"--z80-bytes", "--z80-directive", "db"}
        << "--z80-bytes goes with --z80-directive .db only (db writes whole bytes anyway)";
    QTest::newRow("whole bytes, .byte")
        << QStringList{"--z80-directive=.byte", "--z80-bytes"}
        << "--z80-bytes goes with --z80-directive .db only (.byte writes whole bytes anyway)";
}

void TestOutputSettings::refusedFlags() {
    QFETCH(QStringList, args);
    QFETCH(QString, error);
    const Result<OutputSettings> s = parseOutputFlags(args);
    QVERIFY(!s.ok());
    QVERIFY2(s.error().contains(error), qPrintable(s.error()));
}

// isCIdentifier needs an ASCII letter or underscore first, then only ASCII letters, digits and
// underscores. A C keyword is refused, and 63 characters are accepted while 64 are not.
void TestOutputSettings::identifiers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("word") << "ball" << true;
    QTest::newRow("underscore and digits") << "_ship_2" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("digit first") << "2ball" << false;
    QTest::newRow("dash") << "my-ball" << false;
    QTest::newRow("blank") << "my ball" << false;
    QTest::newRow("keyword") << "unsigned" << false;
    QTest::newRow("non-ASCII") << QString::fromUtf8("bäll") << false;
    QTest::newRow("63 long") << QString(63, 'a') << true;
    QTest::newRow("64 long") << QString(64, 'a') << false;
}

void TestOutputSettings::identifiers() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(isCIdentifier(text), valid);
}

// identifierFromFileName keeps the base name up to its first dot ("my-ship.v2.spr" gives
// "my-ship") and turns other characters into '_'. It prefixes '_' when the result starts with a
// digit or is a keyword, and falls back to "Csprite" when no name is left; "ä" becomes one
// underscore.
void TestOutputSettings::fromFileName_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "/home/u/ball.spr"
                           << "ball";
    QTest::newRow("dashes and dots") << "/tmp/my-ship.v2.spr"
                                     << "my_ship";
    QTest::newRow("digit first") << "/tmp/2ball.spr"
                                 << "_2ball";
    QTest::newRow("keyword") << "/tmp/char.spr"
                             << "_char";
    QTest::newRow("only extension") << "/tmp/.spr"
                                    << "Csprite";
    QTest::newRow("non-ASCII") << QString::fromUtf8("/tmp/bäll.spr") << "b_ll";
}

void TestOutputSettings::fromFileName() {
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(identifierFromFileName(path), name);
    QVERIFY(isCIdentifier(identifierFromFileName(path)));
}

void TestOutputSettings::classicStaysGolden_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("folder");
    QTest::newRow("C") << int(OutputMode::C) << "c";
    QTest::newRow("x86") << int(OutputMode::X86) << "x86";
}

void TestOutputSettings::classicStaysGolden() {
    QFETCH(int, mode);
    QFETCH(QString, folder);
    // Default settings must reproduce the stored golden files byte for byte and add no notes.
    const ColorSpriteText out = writeColorSprite(ball(OutputMode(mode)), defaultValues());
    QVERIFY(out.ok());
    QCOMPARE(out.main, testData("ball/" + folder + "/ball.spr"));
    QVERIFY(out.notes.isEmpty());
}

// Rows give mode, flags, palette values and the expected CRLF text. With default values ball's
// cells read 0x0F, 0x0F, 0x00 in row 1 and 0x27, 0x0F, 0x0F in row 2, since Light Blue and White
// are both 0x0F. Classic C ends each row with ", " and closes with "}"; modern C adds WIDTH and
// HEIGHT defines, const, indentation and "};".
void TestOutputSettings::texts_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QByteArray>("text");
    const int c = int(OutputMode::C);
    const int x = int(OutputMode::X86);
    const QStringList v = defaultValues();
    const QString ch = "/*C Sprite (Do Not Erase Line)*/";
    const QString xh = ";x86 Sprite (Do Not Erase Line)";
    QTest::newRow("C named") << c << "--name ball" << v
                             << crlf({ch, "unsigned char ball[]= {", "0x0F, 0x0F, 0x00, ",
                                      "0x27, 0x0F, 0x0F}"});
    QTest::newRow("C modern") << c << "--c-style modern --name ball" << v
                              << crlf({ch, "#define ball_WIDTH 3", "#define ball_HEIGHT 2",
                                       "const unsigned char ball[] = {", "    0x0F, 0x0F, 0x00,",
                                       "    0x27, 0x0F, 0x0F", "};"});
    // The modern element type widens with the largest value: 0x1F40 needs uint16_t with stdint and
    // unsigned short without it (see the 0X row), and 0x12345 needs unsigned long.
    QTest::newRow("C modern short stdint")
        << c << "--c-style modern --c-stdint" << valuesWith(4, "0x1F40")
        << crlf({ch, "#include <stdint.h>", "#define Csprite_WIDTH 3", "#define Csprite_HEIGHT 2",
                 "const uint16_t Csprite[] = {", "    0x0F, 0x0F, 0x00,", "    0x1F40, 0x0F, 0x0F",
                 "};"});
    QTest::newRow("C modern long")
        << c << "--c-style modern" << valuesWith(0, "0x12345")
        << crlf({ch, "#define Csprite_WIDTH 3", "#define Csprite_HEIGHT 2",
                 "const unsigned long Csprite[] = {", "    0x0F, 0x0F, 0x12345,",
                 "    0x27, 0x0F, 0x0F", "};"});
    // The h style writes the digits followed by h, with a 0 in front when the first digit is a
    // letter: 0xAB becomes 0ABh and 0x0F becomes 0Fh. The dollar style does the same after a $:
    // 0xFF becomes $0FF.
    QTest::newRow("x86 h, label") << x << "--x86-hex h --label --name ball" << valuesWith(9, "0xAB")
                                  << crlf(
                                         {xh, "ball:", " db 0ABh, 0Fh, 00h", " db 27h, 0ABh, 0Fh"});
    QTest::newRow("x86 dollar") << x << "--x86-hex dollar" << valuesWith(9, "0xFF")
                                << crlf({xh, " db $0FF, $0F, $00", " db $27, $0FF, $0F"});
    // The palette reader takes an upper-case "0X": its digits count as with "0x", and
    // the value is written as the palette file holds it (0x style) or by its digits.
    QTest::newRow("C modern, 0X") << c << "--c-style modern" << valuesWith(4, "0X1F40")
                                  << crlf(
                                         {ch, "#define Csprite_WIDTH 3", "#define Csprite_HEIGHT 2",
                                          "const unsigned short Csprite[] = {",
                                          "    0x0F, 0x0F, 0x00,", "    0X1F40, 0x0F, 0x0F", "};"});
    QTest::newRow("C classic, 0X")
        << c << "" << valuesWith(4, "0X27")
        << crlf({ch, "unsigned char Csprite[]= {", "0x0F, 0x0F, 0x00, ", "0X27, 0x0F, 0x0F}"});
    QTest::newRow("x86 h, 0X") << x << "--x86-hex h" << valuesWith(9, "0XAB")
                               << crlf({xh, " db 0ABh, 0Fh, 00h", " db 27h, 0ABh, 0Fh"});
    // One value wider than a byte switches the directive of every row from db to dw, and the
    // digits keep the case the palette file gave them.
    QTest::newRow("x86 h, 0X wide") << x << "--x86-hex h" << valuesWith(4, "0X1f40")
                                    << crlf({xh, " dw 0Fh, 0Fh, 00h", " dw 1f40h, 0Fh, 0Fh"});
    QTest::newRow("x86 dollar, 0X") << x << "--x86-hex dollar" << valuesWith(4, "0XFF")
                                    << crlf({xh, " db $0F, $0F, $00", " db $0FF, $0F, $0F"});
    QTest::newRow("x86 0x, 0X") << x << "" << valuesWith(4, "0X27")
                                << crlf({xh, " db 0x0F, 0x0F, 0x00", " db 0X27, 0x0F, 0x0F"});
    QTest::newRow("x86 label, default name")
        << x << "--label" << v
        << crlf({xh, "Csprite:", " db 0x0F, 0x0F, 0x00", " db 0x27, 0x0F, 0x0F"});
    const QString zh = ";z80 Sprite (Do Not Erase Line)";
    // Z80 rows are bits, 1 for each painted cell. With .db only the width's bits are written
    // (%101), while defb pads each row to a whole byte with zeros (%10100000).
    QTest::newRow("Z80 label") << int(OutputMode::Z80) << "--label --name ball" << v
                               << crlf({zh, "; width 3", "ball:", " .db %101", " .db %110"});
    QTest::newRow("Z80 defb") << int(OutputMode::Z80) << "--z80-directive defb" << v
                              << crlf({zh, "; width 3", " defb %10100000", " defb %11000000"});
}

void TestOutputSettings::texts() {
    QFETCH(int, mode);
    QFETCH(QString, flags);
    QFETCH(QStringList, values);
    QFETCH(QByteArray, text);
    const Sprite s = ball(OutputMode(mode));
    const SpriteCode code = buildSpriteCode(s, OutputMode(mode), values, ::flags(flags));
    QVERIFY2(code.ok(), qPrintable(code.error));
    QCOMPARE(code.text(), text);
    // Save writes the very same text.
    if (mode == int(OutputMode::Z80))
        QCOMPARE(writeZ80(s, ::flags(flags)), text);
    else
        QCOMPARE(writeColorSprite(s, values, ::flags(flags)).main, text);
}

void TestOutputSettings::spansPointAtCells_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<int>("width");
    // Rows cover each mode with its classic output and with non-default flags, at widths 1, 9 and
    // 20; for Z80, 9 and 20 cross a byte boundary.
    for (const QString f : {"", "--c-style modern --c-stdint"})
        for (int w : {1, 9, 20})
            QTest::addRow("C %s w%d", qPrintable(f), w) << int(OutputMode::C) << f << w;
    for (const QString f : {"", "--x86-hex h --label"})
        for (int w : {1, 9, 20})
            QTest::addRow("x86 %s w%d", qPrintable(f), w) << int(OutputMode::X86) << f << w;
    for (const QString f : {"", "--z80-directive db --label", "--label"})
        for (int w : {1, 9, 20})
            QTest::addRow("Z80 %s w%d", qPrintable(f), w) << int(OutputMode::Z80) << f << w;
}

void TestOutputSettings::spansPointAtCells() {
    QFETCH(int, mode);
    QFETCH(QString, flags);
    QFETCH(int, width);
    Sprite s = resizedSprite(emptySprite(), width, 4);
    for (int r = 0; r < s.height; ++r)
        for (int c = 0; c < s.width; ++c)
            s.at(r, c) = {quint8((r + c) % 3 ? kSolid : kDiagonalCross), quint8((r * 3 + c) % 15)};
    // Every colour index has its own value, so each span must show its cell's value.
    QStringList values;
    for (int i = 0; i < 16; ++i)
        values << QStringLiteral("0x%1").arg(0xA0 + i, 0, 16).toUpper().replace("0X", "0x");
    const OutputSettings settings = ::flags(flags);
    const SpriteCode code = buildSpriteCode(s, OutputMode(mode), values, settings);
    QVERIFY(code.ok());
    // There must be one span per cell, found through span(r, c).
    QCOMPARE(int(code.spans.size()), width * 4);
    for (int r = 0; r < s.height; ++r)
        for (int c = 0; c < s.width; ++c) {
            const CellSpan &span = code.span(r, c);
            const QString text = code.lines.value(span.line).mid(span.column, span.length);
            QString want;
            // A Z80 span holds the cell's bit. An x86 span in h style holds the digits plus "h"
            // and, as every value here starts with the letter A, a leading 0, so 0xA3 reads
            // "0A3h". Any other span holds the palette value as given.
            if (mode == int(OutputMode::Z80))
                want = s.at(r, c).style == kSolid ? "1" : "0";
            else if (mode == int(OutputMode::X86) && settings.x86Hex == HexStyle::H)
                want = values[s.at(r, c).color].mid(2) + "h";
            else
                want = values[s.at(r, c).color];
            if (mode == int(OutputMode::X86) && settings.x86Hex == HexStyle::H &&
                !want[0].isDigit())
                want.prepend('0');
            QCOMPARE(text, want);
            // Within a row the spans must move forward, either to a later line or further along
            // the same line.
            if (c > 0) {
                const CellSpan &before = code.span(r, c - 1);
                QVERIFY(before.line < span.line ||
                        (before.line == span.line && before.column < span.column));
            }
        }
}

void TestOutputSettings::classicWideValueNote_data() {
    QTest::addColumn<QString>("value");
    QTest::newRow("0x") << "0x1F40";
    QTest::newRow("0X") << "0X1F40";
}

void TestOutputSettings::classicWideValueNote() {
    // Classic C writes the value as always, and says once that unsigned char cannot
    // hold it; modern C picks a wider type and says nothing.
    QFETCH(QString, value);
    const QStringList values = valuesWith(kLightBlue, value);
    const ColorSpriteText classic = writeColorSprite(ball(OutputMode::C), values);
    QVERIFY(classic.ok());
    // Light Blue is the first cell of row 1, so the classic text starts that row with the value
    // exactly as the palette file wrote it.
    QVERIFY(classic.main.contains((value + ", 0x0F, 0x00, ").toLatin1()));
    QCOMPARE(classic.notes.size(), 1);
    QVERIFY2(classic.notes[0].startsWith("unsigned char cannot hold values above 0xFF, such as " +
                                         value + " (row 1, column 1)"),
             qPrintable(classic.notes[0]));
    // The note names the first cell that holds the value and points to the modern C style.
    QVERIFY(classic.notes[0].contains("modern C style"));
    const ColorSpriteText modern =
        writeColorSprite(ball(OutputMode::C), values, flags("--c-style modern"));
    QVERIFY(modern.notes.isEmpty());
    QVERIFY(modern.main.contains("const unsigned short Csprite[] = {"));
    // x86 has its directives for wide values: no note.
    QVERIFY(writeColorSprite(ball(OutputMode::X86), values).notes.isEmpty());
}

// Register and reserved-word notes come only with --label and match in any case ("HL", "Org",
// "Times"). Which assemblers are named depends on the word: "f" only for GNU as, while "pc" gives
// no note. For x86, "nop" and "hl" give none.
void TestOutputSettings::registerLabelNote_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("note"); // empty: none
    const int x = int(OutputMode::X86);
    const int z = int(OutputMode::Z80);
    const QString z80Register =
        "The label \"%1\" is also the name of a register, so GNU as and pasmo will refuse it: "
        "choose another name.";
    const QString pasmoWord = "The label \"%1\" is a reserved word of pasmo, which will refuse "
                              "it: choose another name.";
    QTest::newRow("Z80 sp") << z << "--label --name sp" << z80Register.arg("sp");
    QTest::newRow("Z80 HL") << z << "--label --name HL" << z80Register.arg("HL");
    QTest::newRow("Z80 f") << z << "--label --name f"
                           << "The label \"f\" is also the name of a register, so GNU as will "
                              "refuse it: choose another name.";
    QTest::newRow("Z80 nop") << z << "--label --name nop" << pasmoWord.arg("nop");
    QTest::newRow("Z80 Org") << z << "--label --name Org --z80-directive defb"
                             << pasmoWord.arg("Org");
    QTest::newRow("Z80 defb") << z << "--label --name defb" << pasmoWord.arg("defb");
    QTest::newRow("Z80 pc (taken by all)") << z << "--label --name pc"
                                           << "";
    QTest::newRow("Z80 ball") << z << "--label --name ball"
                              << "";
    QTest::newRow("Z80 sp, no label") << z << "--name sp"
                                      << "";
    QTest::newRow("Z80 nop, no label") << z << "--name nop"
                                       << "";
    QTest::newRow("x86 ax") << x << "--label --name ax"
                            << "The label \"ax\" is also the name of a register, so nasm will "
                               "refuse it: choose another name.";
    QTest::newRow("x86 xmm7") << x << "--label --name xmm7"
                              << "The label \"xmm7\" is also the name of a register, so nasm "
                                 "will refuse it: choose another name.";
    QTest::newRow("x86 byte") << x << "--label --name byte"
                              << "The label \"byte\" is a reserved word of nasm, which will "
                                 "refuse it: choose another name.";
    QTest::newRow("x86 Times") << x << "--label --name Times --x86-hex h"
                               << "The label \"Times\" is a reserved word of nasm, which will "
                                  "refuse it: choose another name.";
    QTest::newRow("x86 nop (nasm takes it)") << x << "--label --name nop"
                                             << "";
    QTest::newRow("x86 hl") << x << "--label --name hl"
                            << "";
    QTest::newRow("x86 byte, no label") << x << "--name byte"
                                        << "";
}

void TestOutputSettings::registerLabelNote() {
    QFETCH(int, mode);
    QFETCH(QString, flags);
    QFETCH(QString, note);
    const SpriteCode code =
        buildSpriteCode(ball(OutputMode(mode)), OutputMode(mode), defaultValues(), ::flags(flags));
    QVERIFY(code.ok());
    // An empty note column means the notes list must be empty, and otherwise it must hold exactly
    // that one note.
    QCOMPARE(code.notes, note.isEmpty() ? QStringList() : QStringList{note});
}

void TestOutputSettings::errorsStopTheText_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("error");
    const int c = int(OutputMode::C);
    const int x = int(OutputMode::X86);
    // Each row puts the bad value at Light Blue, so the error points at row 1, column 1.
    QTest::newRow("modern C, no 0x") << c << "--c-style modern"
                                     << "15"
                                     << "row 1, column 1: the palette value \"15\" is not 0x";
    QTest::newRow("modern C, empty") << c << "--c-style modern"
                                     << ""
                                     << "(colour 9, row 1, column 1) has no value in the palette";
    QTest::newRow("x86 h, bad digit") << x << "--x86-hex h"
                                      << "0x1G"
                                      << "\"0x1G\" is not 0x";
    QTest::newRow("modern C, 0X bad digit") << c << "--c-style modern"
                                            << "0X1G"
                                            << "\"0X1G\" is not 0x";
    QTest::newRow("x86 dollar, 17 digits") << x << "--x86-hex dollar"
                                           << "0x" + QString(17, '1') << "1 to 16 hex digits";
}

void TestOutputSettings::errorsStopTheText() {
    QFETCH(int, mode);
    QFETCH(QString, flags);
    QFETCH(QString, value);
    QFETCH(QString, error);
    const QStringList values = valuesWith(kLightBlue, value);
    const SpriteCode code =
        buildSpriteCode(ball(OutputMode(mode)), OutputMode(mode), values, ::flags(flags));
    QVERIFY(!code.ok());
    QVERIFY2(code.error.contains(error), qPrintable(code.error));
    // On error buildSpriteCode yields no lines and no text. writeColorSprite with the same
    // settings fails too, so a bad value never produces a partial file.
    QVERIFY(code.lines.isEmpty());
    QVERIFY(code.text().isEmpty());
    const ColorSpriteText out = writeColorSprite(ball(OutputMode(mode)), values, ::flags(flags));
    QVERIFY(!out.ok());
    QVERIFY(out.main.isEmpty());
    // The classic output writes such values as they are, but never an empty one.
    QCOMPARE(writeColorSprite(ball(OutputMode(mode)), values).ok(), !value.isEmpty());
}

void TestOutputSettings::z80ReadsBack_data() {
    QTest::addColumn<QString>("flags");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // Widths sit on and around the byte boundaries (8 and 9, 16 and 17) and at the limits 1 and
    // 20; heights are 1 and 20.
    for (const QString f : {"", "--label", "--z80-bytes", "--z80-directive db --label --name ball",
                            "--z80-directive defb", "--z80-directive .byte"})
        for (int w : {1, 5, 8, 9, 13, 16, 17, 20})
            for (int h : {1, 20})
                QTest::addRow("%s %dx%d", qPrintable(f), w, h) << f << w << h;
}

void TestOutputSettings::z80ReadsBack() {
    QFETCH(QString, flags);
    QFETCH(int, width);
    QFETCH(int, height);
    QStringList rows;
    for (int r = 0; r < height; ++r) {
        QString row;
        for (int c = 0; c < width; ++c)
            row += (r * 7 + c * 3) % 5 < 2 ? '1' : '0';
        rows << row;
    }
    const OutputSettings settings = ::flags(flags);
    const QByteArray text = writeZ80(z80Sprite(rows), settings);
    // The width line is written exactly when the settings are not classic, and the text must be
    // recognised as a Z80 sprite before parseZ80 reads it back cell by cell.
    QCOMPARE(text.contains("\r\n; width "), !settings.z80Classic());
    QCOMPARE(int(detectInputKind(text)), int(InputKind::Z80Sprite));
    const Result<Z80Sprite> back = parseZ80(text);
    QVERIFY2(back.ok(), qPrintable(back.error()));
    QCOMPARE(back->width, width);
    QCOMPARE(back->height, height);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            QCOMPARE(back->isPainted(r, c), rows[r][c] == '1');
}

void TestOutputSettings::z80ReadsHandEdited() {
    // Comments, blank lines and LF ends; bytes split anyhow, and the padding of a whole
    // byte (0) past the width is dropped.
    const QByteArray text = ";z80 Sprite (Do Not Erase Line)\n; width 10\n\nship: ; the ship\n"
                            "  db %11000000, %01   ; top\n\n  db %1, %11111111, %10000000\n";
    // Bits run on across the directives of a line until the width is reached. Row 1: %11000000
    // gives eight bits and %01 two more, so "1100000001". Row 2: %1 and %11111111 give nine bits,
    // %10000000 gives the tenth, and its zeros past the width are dropped.
    const Result<Z80Sprite> back = parseZ80(text);
    QVERIFY2(back.ok(), qPrintable(back.error()));
    QCOMPARE(back->width, 10);
    QCOMPARE(back->height, 2);
    QString rows;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 10; ++c)
            rows += back->isPainted(r, c) ? '1' : '0';
    QCOMPARE(rows, QStringLiteral("1100000001"
                                  "1111111111"));
    // A width outside 1..20, or no row at all, is refused.
    QVERIFY(!parseZ80(";z80\r\n; width 21\r\n db %1\r\n").ok());
    QVERIFY(!parseZ80(";z80\r\n; width 0\r\n db %1\r\n").ok());
    QVERIFY(!parseZ80(";z80\r\n; width 4\r\nlabel:\r\n").ok());
    QByteArray tooHigh = ";z80\r\n; width 1\r\n";
    for (int r = 0; r < 21; ++r)
        tooHigh += " db %1\r\n";
    QVERIFY(!parseZ80(tooHigh).ok());
}

void TestOutputSettings::detection_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("mode");
    const int c = int(OutputMode::C);
    const int x = int(OutputMode::X86);
    const int z = int(OutputMode::Z80);
    QTest::newRow("C modern") << crlf({"/*C Sprite (Do Not Erase Line)*/", "#define a_WIDTH 1"})
                              << c;
    QTest::newRow("x86 label") << crlf({";x86 Sprite (Do Not Erase Line)", "ship.d:"}) << x;
    QTest::newRow("Z80 comment") << crlf({";z80 Sprite (Do Not Erase Line)", "; width 3"}) << z;
    // Without a marker, the second field decides as it always did.
    QTest::newRow("no marker, []") << crlf({"x", "char a[]= {"}) << c;
    QTest::newRow("no marker, .d") << crlf({"x", " .db %1"}) << z;
    QTest::newRow("no marker") << crlf({"x", " db 0x0F"}) << x;
}

void TestOutputSettings::detection() {
    QFETCH(QByteArray, text);
    QFETCH(int, mode);
    // The detected kind is mapped to a mode, and must equal the row's mode.
    QCOMPARE(spriteModeOf(detectInputKind(text)), std::optional<OutputMode>(OutputMode(mode)));
}

// The marker line first, then an image's signature, then a classic second line; the
// name of a file plays no part.
void TestOutputSettings::inputKinds_data() {
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<int>("kind");
    // Heads holding zero bytes are built with an explicit length, so the QByteArray keeps the
    // bytes after the first zero.
    auto row = [](const char *name, const QByteArray &head, InputKind kind) {
        QTest::newRow(name) << head << int(kind);
    };
    row("PNG", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), InputKind::PngImage);
    row("GIF87a", "GIF87a\x01\0\x01\0", InputKind::GifImage);
    row("GIF89a", "GIF89a\x01\0\x01\0", InputKind::GifImage);
    row("BMP", QByteArray("BM\x46\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0", 18), InputKind::BmpImage);
    // A matching start alone does not make an image: "BM" or "P1" followed by ordinary text is not
    // a sprite.
    row("BM and text", "BMW, the car\r\nnothing else\r\n", InputKind::NotASprite);
    row("JPEG", "\xFF\xD8\xFF\xE0\0\x10JFIF", InputKind::JpegImage);
    row("raw PPM", "P6\n3 2\n255\n", InputKind::PnmImage);
    row("plain PBM with a comment", "P1\n# made by hand\n3 2\n101\n", InputKind::PnmImage);
    row("P1 in a text", "P1 Sprite\r\n .db x\r\n", InputKind::NotASprite);
    row("XBM", "#define ship_width 3\n#define ship_height 2\n", InputKind::XbmImage);
    row("XPM", "/* XPM */\nstatic char *ship[] = {\n", InputKind::XpmImage);
    // The marker line decides before anything else, even when the second line looks like an XBM
    // define.
    row("marker before anything", ";z80 Sprite (Do Not Erase Line)\r\n#define a_width 1\r\n",
        InputKind::Z80Sprite);
    // Image formats the detector has no kind for come out as NotASprite.
    row("TIFF", QByteArray("II*\0\x08\0\0\0,\n\n", 12), InputKind::NotASprite);
    row("WebP", "RIFF\x10\0\0\0WEBPVP8 ", InputKind::NotASprite);
    row("one field", "hello", InputKind::NotASprite);
    row("empty", "", InputKind::NotASprite);
    row("no marker, a text second line", "Dear diary,\r\nnothing happened.\r\n",
        InputKind::NotASprite);
    // Without a marker, a db line in h or dollar style is still taken as x86, while a Z80
    // directive with no digits is not a sprite.
    row("no marker, x86 hex h", "x\r\n db 0Fh, 27h\r\n", InputKind::X86Sprite);
    row("no marker, x86 hex dollar", "x\r\n db $0F\r\n", InputKind::X86Sprite);
    row("no marker, Z80 without digits", "x\r\n .db %\r\n", InputKind::NotASprite);
}

void TestOutputSettings::inputKinds() {
    QFETCH(QByteArray, head);
    QFETCH(int, kind);
    // Kinds are compared as ints, and each row's head is the whole input.
    QCOMPARE(int(detectInputKind(head)), kind);
}

QTEST_GUILESS_MAIN(TestOutputSettings)
#include "tst_outputsettings.moc"
