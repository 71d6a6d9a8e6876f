/*
 * Tests the colour sprite writer and reader. writeColorSprite turns a Sprite and a list of palette
 * values into a main text plus style and colour side files, and parseColorSprite reads those side
 * files back into a ColorSprite. The helpers build test sprites from the empty sprite: setCell and
 * setColor take rows from 1, while Sprite::at takes them from 0. paletteValueTable turns palette
 * file bytes into the values list that the writer needs. spriteOfColorFiles lays a parsed
 * ColorSprite onto a base Sprite.
 */
#include "canvas/sprite.h"
#include "palette/palette.h"
#include "spritefiles/colorsprite.h"
#include "support/testfiles.h"

#include <QtTest>

using namespace tilemint;
using namespace tilemint::testing;

namespace {

// A blank sprite of sw x sh cells in light grey.
Sprite blankSprite(int sw, int sh) {
    // The empty sprite's mode is x86, as the expected texts of shortPalette and x86Directive show,
    // so a sprite that never passes through inMode writes x86 text.
    return resizedSprite(emptySprite(), sw, sh);
}

// The sprite in the given mode.
Sprite inMode(Sprite s, OutputMode mode) {
    s.mode = mode;
    return s;
}

// Sets the cell of row 1..20, column 0..19.
void setCell(Sprite &s, int row, int column, int style, int color) {
    // Subtracting 1 turns the row from 1..20 into at()'s 0-based index, while the column is
    // already 0-based. For example, setCell(s, 2, 1, …) writes at(1, 1).
    s.at(row - 1, column) = CellState{quint8(style), quint8(color)};
}
void setColor(Sprite &s, int row, int column, int color) {
    // Only the colour changes and the style is kept, so a blank cell stays blank with a new
    // colour, which blankCellsWrittenWithTheirColour relies on.
    s.at(row - 1, column).color = quint8(color);
}

QStringList defaultValues() {
    // The list is taken straight out of the Result, so every test that uses it assumes the default
    // palette parses; paletteTable checks that it holds 15 entries.
    return paletteValueTable(defaultPalette()).value();
}

// The ball: 3 x 2; row 1 Light Blue, blank, Black; row 2 Red, Light Blue, blank.
Sprite ballSprite() {
    // Cells left unset keep the blank sprite's state, and goldenBall expects them written with the
    // value 0x0F.
    Sprite s = blankSprite(3, 2);
    setCell(s, 1, 0, kSolid, kLightBlue);
    setCell(s, 1, 2, kSolid, kBlack);
    // Colour index 4 is Red, whose default value is 0x27.
    setCell(s, 2, 0, kSolid, 4);
    setCell(s, 2, 1, kSolid, kLightBlue);
    return s;
}

// A sprite whose active area is painted in one colour index.
Sprite filled(int sw, int sh, int color) {
    Sprite s = blankSprite(sw, sh);
    // The rows run from 1 to sh because setCell takes 1-based rows, and the columns run from 0 to
    // sw - 1.
    for (int r = 1; r <= sh; ++r)
        for (int c = 0; c < sw; ++c)
            setCell(s, r, c, kSolid, color);
    return s;
}

// The default palette with one value changed.
QStringList valuesWith(int index, const QString &value) {
    QStringList values = defaultValues();
    // The index must lie inside the 15 entries, because QStringList::operator[] does not grow the
    // list.
    values[index] = value;
    return values;
}

} // namespace

// Each slot that has a _data partner runs once for each row the partner adds; QTest pairs them by
// name.
class TestColorSprite : public QObject {
    Q_OBJECT
private slots:
    void names();
    void paletteTable();
    void paletteTableRefuses_data();
    void paletteTableRefuses();
    void significantDigitCount_data();
    void significantDigitCount();
    void goldenBall_data();
    void goldenBall();
    void x86Directive_data();
    void x86Directive();
    void layouts_data();
    void layouts();
    void shortPalette();
    void noEmptyValue_data();
    void noEmptyValue();
    void brightWhite();
    void unknownColourFails();
    void blankCellsWrittenWithTheirColour();
    void parse_data();
    void parse();
    void parseRefuses_data();
    void parseRefuses();
    void roundTrip_data();
    void roundTrip();
    void paintSetsBackground();
};

void TestColorSprite::names() {
    // Each mode has its own pair of side file letters, for example ball.sprc and ball.sprd for C,
    // and ball.sprx and ball.spry for x86.
    QCOMPARE(styleSuffix(OutputMode::C) + colorSuffix(OutputMode::C), QStringLiteral("cd"));
    QCOMPARE(styleSuffix(OutputMode::X86) + colorSuffix(OutputMode::X86), QStringLiteral("xy"));
}

void TestColorSprite::paletteTable() {
    const QStringList values = defaultValues();
    QCOMPARE(values.size(), 15); // one entry per colour of the palette
    QCOMPARE(values[0], QStringLiteral("0x00"));
    QCOMPARE(values[1], QStringLiteral("0x69"));
    QCOMPARE(values[4], QStringLiteral("0x27"));
    QCOMPARE(values[14], QStringLiteral("0x0F"));
    // LF line ends read the same.
    QByteArray lf = defaultPalette();
    lf.replace("\r\n", "\n");
    QCOMPARE(paletteValueTable(lf).value(), values);
    // Blanks around a value are no part of it; "0X" stays as it stands.
    QCOMPARE(paletteValueTable(QByteArray("Black\r\n0x00 \r\nBlue\r\n 0X69\r\n")).value(),
             (QStringList{"0x00", "0X69"}));
}

void TestColorSprite::paletteTableRefuses_data() {
    QTest::addColumn<QByteArray>("palette");
    QTest::addColumn<QString>("error");
    QTest::newRow("a name without a value")
        << QByteArray(defaultPalette() + "Orphan\r\n")
        << "line 31: the name \"Orphan\" has no value line after it";
    QTest::newRow("empty") << QByteArray() << "the file holds no colours";
    // A file of nothing but empty lines counts as holding no colours, not as names that lack
    // values.
    QTest::newRow("empty lines only") << QByteArray(32768, '\n') << "the file holds no colours";
    // C would read 27 as a decimal number; the value must say it is hex.
    QTest::newRow("no 0x") << QByteArray("Black\r\n0x00\r\nBlue\r\n27\r\n")
                           << "line 4: the value \"27\" must look like 0x27 (\"0x\" and 1 to 8 "
                              "hex digits)";
    // Blanks are trimmed only around a value; a blank inside one makes it fail the hex format
    // check.
    QTest::newRow("inner blank") << QByteArray("Black\r\n0x0 0\r\n")
                                 << "line 2: the value \"0x0 0\" must look like 0x27 (\"0x\" and "
                                    "1 to 8 hex digits)";
}

void TestColorSprite::paletteTableRefuses() {
    QFETCH(QByteArray, palette);
    QFETCH(QString, error);
    const Result<QStringList> table = paletteValueTable(palette);
    QVERIFY(!table.ok());
    QCOMPARE(table.error(), error);
}

void TestColorSprite::significantDigitCount_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("count");
    // significantDigits counts the hex digits after "0x" without leading zeros, with at least one.
    // For example, 0x00 gives 1, 0x00FF gives 2, and 0x123456789 gives 9 even though a palette
    // value may hold only 8.
    QTest::newRow("0x00") << "0x00" << 1;
    QTest::newRow("0x0F") << "0x0F" << 1;
    QTest::newRow("0x27") << "0x27" << 2;
    QTest::newRow("0x00FF") << "0x00FF" << 2;
    QTest::newRow("0x100") << "0x100" << 3;
    QTest::newRow("0x1F40") << "0x1F40" << 4;
    QTest::newRow("0x0000") << "0x0000" << 1;
    QTest::newRow("0x7") << "0x7" << 1;
    QTest::newRow("empty") << "" << 1;
    QTest::newRow("0x123456789") << "0x123456789" << 9;
}

void TestColorSprite::significantDigitCount() {
    QFETCH(QString, value);
    QFETCH(int, count);
    QCOMPARE(significantDigits(value), count);
}

void TestColorSprite::goldenBall_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("folder");
    QTest::newRow("C") << int(OutputMode::C) << "c";
    QTest::newRow("x86") << int(OutputMode::X86) << "x86";
}

void TestColorSprite::goldenBall() {
    QFETCH(int, mode);
    QFETCH(QString, folder);
    const OutputMode m = OutputMode(mode);
    // Each mode's output is compared with the golden files in that mode's folder under ball/.
    const ColorSpriteText out = writeColorSprite(inMode(ballSprite(), m), defaultValues());
    QVERIFY2(out.ok(), qPrintable(out.error));
    const QString base = QStringLiteral(TILEMINT_TEST_DATA "/ball/") + folder + "/ball.spr";
    QCOMPARE(out.main, readFile(base));
    QCOMPARE(out.style, readFile(base + styleSuffix(m)));
    QCOMPARE(out.colors, readFile(base + colorSuffix(m)));
    // The widest value used is 0x27, which has 2 significant digits.
    QCOMPARE(out.valueDigits, quint8(2));
    // cellValues holds each cell's palette value by row, then by column; the blank cells show the
    // value of their own colour.
    const std::vector<std::vector<QString>> codes = {{"0x0F", "0x0F", "0x00"},
                                                     {"0x27", "0x0F", "0x0F"}};
    QCOMPARE(out.cellValues, codes);
    // Only x86 text has a row directive to check.
    if (m == OutputMode::X86)
        QCOMPARE(out.rowDirective, QStringLiteral(" db "));
}

void TestColorSprite::x86Directive_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("directive");
    // The directive follows the significant digits of the widest value in use: up to 2 digits give
    // db, 3–4 dw, 5–8 dd, and more dq. 0x00FF stays db because leading zeros do not count.
    QTest::newRow("0x00FF") << "0x00FF"
                            << " db ";
    QTest::newRow("0x100") << "0x100"
                           << " dw ";
    QTest::newRow("0x1234") << "0x1234"
                            << " dw ";
    QTest::newRow("0x12345") << "0x12345"
                             << " dd ";
    QTest::newRow("0x12345678") << "0x12345678"
                                << " dd ";
    QTest::newRow("9 digits") << "0x123456789"
                              << " dq ";
    QTest::newRow("20 digits") << "0x" + QString(20, '9') << " dq ";
    QTest::newRow("300 digits") << "0x" + QString(300, '9') << " dq ";
}

void TestColorSprite::x86Directive() {
    QFETCH(QString, value);
    QFETCH(QString, directive);
    // One Red cell (index 4) among Black ones gives every row the directive.
    Sprite sprite = filled(2, 2, kBlack);
    // A single Red cell at row 2, column index 1 is enough; Black is written as 0x00 with the
    // default values.
    setColor(sprite, 2, 1, 4);
    const ColorSpriteText out = writeColorSprite(sprite, valuesWith(4, value));
    QVERIFY(out.ok());
    // Every row, the all-Black first row included, takes the one directive chosen for the whole
    // sprite.
    QCOMPARE(out.main, crlf({";x86 Sprite (Do Not Erase Line)", directive + "0x00, 0x00",
                             directive + "0x00, " + value}));
    QCOMPARE(out.rowDirective, directive);
    // A colour that no cell uses has no influence.
    const ColorSpriteText unused = writeColorSprite(filled(2, 2, kBlack), valuesWith(4, value));
    QCOMPARE(unused.rowDirective, QStringLiteral(" db "));
}

void TestColorSprite::layouts_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("sw");
    QTest::addColumn<int>("sh");
    QTest::addColumn<QByteArray>("main");
    const int c = int(OutputMode::C);
    const int x = int(OutputMode::X86);
    const QString ch = "/*C Sprite (Do Not Erase Line)*/";
    const QString cd = "unsigned char Csprite[]= {";
    const QString xh = ";x86 Sprite (Do Not Erase Line)";
    // In C, the values of a row are joined by ", ", every row but the last ends with ", ", and the
    // last ends with "}". A 1x3 sprite therefore gives "0x27, " twice and then "0x27}".
    QTest::newRow("C 1x1") << c << 1 << 1 << crlf({ch, cd, "0x27}"});
    QTest::newRow("C one column") << c << 1 << 3 << crlf({ch, cd, "0x27, ", "0x27, ", "0x27}"});
    QTest::newRow("C one row") << c << 3 << 1 << crlf({ch, cd, "0x27, 0x27, 0x27}"});
    // In x86, each row is " db " followed by its values, with no trailing comma.
    QTest::newRow("x86 one column") << x << 1 << 2 << crlf({xh, " db 0x27", " db 0x27"});
    QTest::newRow("x86 one row") << x << 2 << 1 << crlf({xh, " db 0x27, 0x27"});
}

void TestColorSprite::layouts() {
    QFETCH(int, mode);
    QFETCH(int, sw);
    QFETCH(int, sh);
    QFETCH(QByteArray, main);
    const ColorSpriteText out =
        writeColorSprite(inMode(filled(sw, sh, 4), OutputMode(mode)), defaultValues());
    QVERIFY(out.ok());
    QCOMPARE(out.main, main);
    // Each side file has one line per row of sw digits: solid cells have style digit 0, and Red's
    // colour digit is 4.
    QCOMPARE(out.style, crlf(QStringList(sh, QString(sw, '0'))));
    QCOMPARE(out.colors, crlf(QStringList(sh, QString(sw, '4'))));
}

void TestColorSprite::shortPalette() {
    // 7 pairs: index 7..14 have no value; a save that needs one writes nothing.
    const QStringList seven = paletteValueTable(palette(7, [](int i) {
                                  return QStringLiteral("0x%1").arg(i + 1);
                              })).value();
    QCOMPARE(seven.size(), 7);
    // Index 1's value is "0x2", which gives the three 0x2 cells of the expected row.
    Sprite sprite = filled(3, 1, 1);
    ColorSpriteText out = writeColorSprite(sprite, seven);
    QVERIFY2(out.ok(), qPrintable(out.error));
    QCOMPARE(out.main, crlf({";x86 Sprite (Do Not Erase Line)", " db 0x2, 0x2, 0x2"}));
    // One cell that uses index 14 makes the whole save fail. The message counts columns from 1, so
    // column index 1 is reported as column 2.
    setColor(sprite, 1, 1, 14);
    out = writeColorSprite(sprite, seven);
    QVERIFY(!out.ok());
    QCOMPARE(out.error, QStringLiteral("Light Yellow (colour 14, row 1, column 2) has no value in "
                                       "the palette, so nothing was saved."));
}

void TestColorSprite::noEmptyValue_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("error");
    // A C sprite read back with colour digit F holds Bright White; the default palette
    // has no value for it.
    QTest::newRow("C, Bright White past the palette")
        << int(OutputMode::C) << int(kBrightWhite)
        << "Bright White (colour 15, row 1, column 2) has no value in the palette, so nothing "
           "was saved.";
    QTest::newRow("x86, Bright White past the palette")
        << int(OutputMode::X86) << int(kBrightWhite)
        << "Bright White (colour 15, row 1, column 2) has no value in the palette, so nothing "
           "was saved.";
    QTest::newRow("an empty entry") << int(OutputMode::C) << 4
                                    << "Red (colour 4, row 1, column 2) has no value in the "
                                       "palette, so nothing was saved.";
}

void TestColorSprite::noEmptyValue() {
    QFETCH(int, mode);
    QFETCH(int, index);
    QFETCH(QString, error);
    // For index 15, the list has only 15 entries, so nothing is cleared and the colour simply lies
    // past its end; for index 4, the entry is cleared. Both are refused with the same kind of
    // message.
    QStringList values = defaultValues();
    if (index < values.size())
        values[index].clear();
    // The row is Black except for the one cell at column index 1, which the messages name as
    // column 2.
    Sprite sprite = filled(3, 1, 0);
    setColor(sprite, 1, 1, index);
    const ColorSpriteText out = writeColorSprite(inMode(sprite, OutputMode(mode)), values);
    QVERIFY(!out.ok());
    QCOMPARE(out.error, error);
}

void TestColorSprite::brightWhite() {
    // A palette of 16 pairs gives Bright White a value; its digit is "F" and reads back.
    const QStringList sixteen =
        paletteValueTable(palette(16, [](int i) {
            // This gives the values 0x00 to 0x0F, two upper-case hex digits each, so index 15
            // (Bright White) has the value "0x0F".
            return QStringLiteral("0x") + QString::number(i, 16).toUpper().rightJustified(2, '0');
        })).value();
    QCOMPARE(sixteen[15], QStringLiteral("0x0F"));
    Sprite sprite = filled(2, 1, kBrightWhite);
    setColor(sprite, 1, 0, 14);
    const ColorSpriteText out = writeColorSprite(inMode(sprite, OutputMode::C), sixteen);
    QVERIFY2(out.ok(), qPrintable(out.error));
    QCOMPARE(out.main, crlf({"/*C Sprite (Do Not Erase Line)*/", "unsigned char Csprite[]= {",
                             "0x0E, 0x0F}"}));
    // Colour digits are written in hex: 14 is E and 15 is F.
    QCOMPARE(out.colors, crlf({"EF"}));
    const Result<ColorSprite> back = parseColorSprite(out.style, out.colors);
    QVERIFY(back.ok());
    // The ColorSprite accessors take a 0-based row and column.
    QCOMPARE(back->color(0, 1), int(kBrightWhite));
}

void TestColorSprite::unknownColourFails() {
    // A colour index outside the standard table has no palette value: nothing is
    // written, and the message names the cell.
    Sprite sprite = filled(2, 2, kBlack);
    // Index 16 lies beyond the 15 default values, so the save fails and the message names the cell
    // in 1-based terms.
    setColor(sprite, 2, 1, 16);
    const ColorSpriteText out = writeColorSprite(sprite, defaultValues());
    QVERIFY(!out.ok());
    QVERIFY2(out.error.contains(QStringLiteral("row 2, column 2")), qPrintable(out.error));
}

void TestColorSprite::blankCellsWrittenWithTheirColour() {
    Sprite sprite = blankSprite(2, 1);
    // The blank sprite's cells are written as style 7 and colour digit 7; the changed cell stays
    // blank but carries digit 4.
    setColor(sprite, 1, 1, 4); // blank, Red hatch
    const ColorSpriteText out = writeColorSprite(inMode(sprite, OutputMode::C), defaultValues());
    QVERIFY(out.ok());
    QCOMPARE(out.style, crlf({"77"}));
    QCOMPARE(out.colors, crlf({"74"}));
    // A blank cell is still written with its own colour's value, here Red's 0x27.
    QCOMPARE(out.cellValues[0][1], QStringLiteral("0x27"));
}

void TestColorSprite::parse_data() {
    QTest::addColumn<QByteArray>("style");
    QTest::addColumn<QByteArray>("colors");
    QTest::addColumn<QStringList>("styles");
    QTest::addColumn<QStringList>("digits");
    // Style digits run from 0 to 7, and colour digits from 0 to 9 and A to F in upper case.
    QTest::newRow("ball") << crlf({"070", "007"}) << crlf({"970", "497"})
                          << QStringList{"070", "007"} << QStringList{"970", "497"};
    QTest::newRow("lf line ends") << QByteArray("070\n007\n") << QByteArray("970\n497")
                                  << QStringList{"070", "007"} << QStringList{"970", "497"};
    // Blanks around each row are trimmed before the width is taken.
    QTest::newRow("blanks around rows") << crlf({"  07  ", " 70"}) << crlf({"12 ", "  AB"})
                                        << QStringList{"07", "70"} << QStringList{"12", "AB"};
    // The first row fixes the width, and longer later rows are cut to it; shorter ones are
    // refused, as parseRefuses shows.
    QTest::newRow("width from the first row")
        << crlf({"00000", "0000000"}) << crlf({"12345", "6789ABC"}) << QStringList{"00000", "00000"}
        << QStringList{"12345", "6789A"};
    // Colour rows beyond the style rows are ignored; fewer colour rows than style rows are
    // refused.
    QTest::newRow("extra colour rows ignored")
        << crlf({"0"}) << crlf({"1", "2", "3"}) << QStringList{"0"} << QStringList{"1"};
    QTest::newRow("styles 1..6 kept")
        << crlf({"0123456", "7777777"}) << crlf({"0000000", "EEEEEEE"})
        << QStringList{"0123456", "7777777"} << QStringList{"0000000", "EEEEEEE"};
    QTest::newRow("F is Bright White")
        << crlf({"0"}) << crlf({"F"}) << QStringList{"0"} << QStringList{"F"};
}

void TestColorSprite::parse() {
    QFETCH(QByteArray, style);
    QFETCH(QByteArray, colors);
    QFETCH(QStringList, styles);
    QFETCH(QStringList, digits);
    const Result<ColorSprite> sprite = parseColorSprite(style, colors);
    QVERIFY2(sprite.ok(), qPrintable(sprite.error()));
    QCOMPARE(sprite->height, styles.size());
    QCOMPARE(sprite->width, styles.constFirst().size());
    for (int r = 0; r < sprite->height; ++r) {
        QString s;
        QString d;
        for (int c = 0; c < sprite->width; ++c) {
            // Each row is rebuilt as strings: the style is added to '0', and colorDigit gives the
            // colour's character.
            s += QChar('0' + sprite->style(r, c));
            d += QLatin1Char(colorDigit(sprite->color(r, c)));
        }
        QCOMPARE(s, styles[r]);
        QCOMPARE(d, digits[r]);
    }
}

void TestColorSprite::parseRefuses_data() {
    QTest::addColumn<QByteArray>("style");
    QTest::addColumn<QByteArray>("colors");
    QTest::newRow("empty style file") << QByteArray() << crlf({"0"});
    QTest::newRow("blank first row") << crlf({"   ", "00"}) << crlf({"0", "00"});
    // Sizes are limited to 1..20, so 21 rows or 21 columns are refused.
    QTest::newRow("21 rows") << crlf(QStringList(21, "0")) << crlf(QStringList(21, "0"));
    QTest::newRow("21 columns") << crlf({QString(21, '0')}) << crlf({QString(21, '0')});
    QTest::newRow("fewer colour rows") << crlf({"00", "00"}) << crlf({"00"});
    QTest::newRow("empty colour file") << crlf({"00"}) << QByteArray();
    QTest::newRow("short later style row") << crlf({"00000", "0000"}) << crlf({"00000", "00000"});
    QTest::newRow("style 8") << crlf({"08"}) << crlf({"00"});
    QTest::newRow("style letter") << crlf({"0a"}) << crlf({"00"});
    QTest::newRow("short colour row") << crlf({"00", "00"}) << crlf({"00", "0"});
    QTest::newRow("lower-case colour") << crlf({"00"}) << crlf({"0a"});
    QTest::newRow("colour G") << crlf({"00"}) << crlf({"0G"});
    QTest::newRow("comma in style file adds a row") << crlf({"00", "0,0"}) << crlf({"00", "00"});
}

void TestColorSprite::parseRefuses() {
    QFETCH(QByteArray, style);
    QFETCH(QByteArray, colors);
    const Result<ColorSprite> sprite = parseColorSprite(style, colors);
    QVERIFY(!sprite.ok());
    // Only the presence of a message is checked, not its wording.
    QVERIFY(!sprite.error().isEmpty());
}

void TestColorSprite::roundTrip_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("C") << int(OutputMode::C);
    QTest::newRow("x86") << int(OutputMode::X86);
}

void TestColorSprite::roundTrip() {
    QFETCH(int, mode);
    // Every size; cells cycle through the 15 colours, every third one blank.
    for (int sw = 1; sw <= 20; ++sw) {
        for (int sh = 1; sh <= 20; ++sh) {
            Sprite sprite = inMode(blankSprite(sw, sh), OutputMode(mode));
            for (int r = 1; r <= sh; ++r)
                for (int c = 0; c < sw; ++c) {
                    // k numbers the cells in reading order, and k % 15 cycles through the colours
                    // 0..14. Every cell where k % 3 == 2 is blank: in a 3-wide sprite, cell k = 2
                    // is blank with colour 2.
                    const int k = (r - 1) * sw + c;
                    setCell(sprite, r, c, k % 3 == 2 ? kDiagonalCross : kSolid, k % 15);
                }
            const ColorSpriteText out = writeColorSprite(sprite, defaultValues());
            QVERIFY2(out.ok(), qPrintable(out.error));
            const Result<ColorSprite> back = parseColorSprite(out.style, out.colors);
            QVERIFY2(back.ok(), qPrintable(back.error()));
            QCOMPARE(back->width, sw);
            QCOMPARE(back->height, sh);
            for (int r = 1; r <= sh; ++r)
                for (int c = 0; c < sw; ++c) {
                    // back is indexed from 0, while setCell took 1-based rows.
                    QCOMPARE(back->style(r - 1, c), int(sprite.at(r - 1, c).style));
                    QCOMPARE(back->color(r - 1, c), int(sprite.at(r - 1, c).color));
                }
        }
    }
}

void TestColorSprite::paintSetsBackground() {
    // Style 7 marks columns 0 and 2 as blank in both rows, and the middle column is solid. The
    // blank cells' colours are 3, 4, 5 and 0.
    const Result<ColorSprite> sprite = parseColorSprite(crlf({"707", "707"}), crlf({"304", "560"}));
    QVERIFY(sprite.ok());
    Sprite base = emptySprite();
    base.drawColor = 9;
    const Sprite opened = spriteOfColorFiles(*sprite, OutputMode::C, base);
    // The last blank cell in reading order (row 2, column 3) decides: colour 0.
    QCOMPARE(opened.background, 0);
    // Only the background is taken from the last blank cell; the first blank cell keeps its colour
    // 3.
    QCOMPARE(int(opened.at(0, 0).color), 3); // other blanks keep theirs
    QCOMPARE(opened.at(1, 1), (CellState{quint8(kSolid), quint8(6)}));
    // A cell past the parsed width of 3 is blank (kDiagonalCross) with colour 0.
    QCOMPARE(opened.at(0, 3), (CellState{quint8(kDiagonalCross), quint8(0)})); // outside
    QCOMPARE(opened.mode, OutputMode::C);
    // The base sprite's draw colour survives the open.
    QCOMPARE(opened.drawColor, 9);
    QCOMPARE(opened.width, 3);
    QCOMPARE(opened.height, 2);

    // Without a blank cell the background stays.
    const Result<ColorSprite> solid = parseColorSprite(crlf({"00"}), crlf({"12"}));
    // With no blank cell, the background stays that of the base sprite, here kWhite, whichever
    // mode is passed.
    QCOMPARE(spriteOfColorFiles(*solid, OutputMode::X86, base).background, int(kWhite));
}

// QTEST_GUILESS_MAIN creates a QCoreApplication only, which is enough because these tests open no
// window.
QTEST_GUILESS_MAIN(TestColorSprite)
#include "tst_colorsprite.moc"
