// Every output setting, fed to the compilers and assemblers it is meant for: the bytes
// each tool produces must be the bytes the sprite means, and a tool that is known not
// to take a variant must indeed refuse it.
#include "spritefiles/colorsprite.h"
#include "spritefiles/spritecode.h"
#include "spritefiles/z80sprite.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace tilemint;

namespace {

const int kHeight = 3;

// A sprite of width x 3 cells: a varied pattern of painted and blank cells, colour
// indices cycling through 0..14.
Sprite testSprite(int width, OutputMode mode) {
    Sprite s = resizedSprite(emptySprite(), width, kHeight);
    s.mode = mode;
    // Cells where (r*5 + c*3) % 4 == 1 get the diagonal cross and all others are solid. For
    // example, r=0, c=3 gives 9 % 4 == 1, a crossed cell, while r=0, c=0 is solid. Colours run
    // row-major modulo 15, so testSprite never uses index 15, the empty entry.
    for (int r = 0; r < kHeight; ++r)
        for (int c = 0; c < width; ++c)
            s.at(r, c) = CellState{quint8((r * 5 + c * 3) % 4 == 1 ? kDiagonalCross : kSolid),
                                   quint8((r * width + c) % 15)};
    return s;
}

// Palette value tables: "byte" values up to 0xFF, "short" up to 0x1F40, "long" up to
// 0x12345678.
QStringList values(const QString &kind) {
    QStringList v;
    // Entry i is i*0x11 (0x00, 0x11 ... 0xEE). For the short and long kinds, entries 3, 7 and 11
    // are replaced: short gives 0x1F43, 0x1F47 and 0x1F4B, and long gives 0x1234567B, 0x1234567F
    // and 0x12345683. This pushes the widest value to 2 or 4 bytes.
    for (int i = 0; i < 15; ++i) {
        quint64 n = quint64(i) * 0x11;
        if (kind == QLatin1String("short") && i % 4 == 3)
            n = 0x1F40 + quint64(i);
        if (kind == QLatin1String("long") && i % 4 == 3)
            n = 0x12345678 + quint64(i);
        // Pads to at least two hex digits. toUpper capitalises the prefix as well as the digits,
        // so the replace restores a lower-case 0x; for example 0xee becomes 0xEE.
        v << QStringLiteral("0x%1").arg(n, 2, 16, QLatin1Char('0')).toUpper().replace("0X", "0x");
    }
    v << QString(); // the entries past the last pair are empty
    return v;
}

// The numbers the cells' palette values stand for, row by row.
std::vector<quint64> cellNumbers(const Sprite &s, const QStringList &v) {
    std::vector<quint64> out;
    for (int r = 0; r < s.height; ++r)
        for (int c = 0; c < s.width; ++c)
            out.push_back(v[s.at(r, c).color].mid(2).toULongLong(nullptr, 16));
    return out;
}

int bytesFor(quint64 widest) {
    // Returns the narrowest power-of-two size that holds the value: 0xEE gives 1, 0x1F4B gives 2
    // and 0x12345683 gives 4. It gives 8 only above 32 bits, which the tables here never reach.
    return widest <= 0xFF ? 1 : widest <= 0xFFFF ? 2 : widest <= 0xFFFFFFFFu ? 4 : 8;
}

void appendLittleEndian(QByteArray &out, quint64 n, int bytes) {
    // Writes the low byte first, so 0x1F43 in 2 bytes appends 43 then 1F; bytes beyond the value's
    // width come out as 0.
    for (int i = 0; i < bytes; ++i)
        out.append(char((n >> (8 * i)) & 0xFF));
}

// x86: every value in the element size of the widest, little-endian.
QByteArray x86Bytes(const Sprite &s, const QStringList &v) {
    const std::vector<quint64> numbers = cellNumbers(s, v);
    // numbers is never empty because width is at least 1 and height is 3. One element size applies
    // to all cells, so a single wide palette entry widens every cell.
    const int size = bytesFor(*std::max_element(numbers.begin(), numbers.end()));
    QByteArray out;
    for (quint64 n : numbers)
        appendLittleEndian(out, n, size);
    return out;
}

// Z80 rows: classic rows are one number of width bits (right-aligned, little-endian in
// 1, 2 or 4 bytes); whole-byte rows put the leftmost pixel in the top bit of the first
// byte and pad with 0.
QByteArray z80Bytes(const Sprite &s, bool wholeBytes) {
    QByteArray out;
    for (int r = 0; r < s.height; ++r) {
        if (wholeBytes) {
            // Each row takes (width + 7) / 8 bytes, so width 9 gives 2. The c < width test leaves
            // the padding bits of the last byte at 0.
            for (int b = 0; b < (s.width + 7) / 8; ++b) {
                int byte = 0;
                for (int k = 0; k < 8; ++k) {
                    const int c = b * 8 + k;
                    // Only solid cells set a bit, so crossed cells count as unset. 0x80 >> k puts
                    // column b*8+k at bit 7-k.
                    if (c < s.width && s.at(r, c).style == kSolid)
                        byte |= 0x80 >> k;
                }
                out.append(char(byte));
            }
        } else {
            quint64 n = 0;
            for (int c = 0; c < s.width; ++c)
                n = n * 2 + (s.at(r, c).style == kSolid ? 1 : 0);
            // Row size follows the width alone, not the value, so widths 17 and 20 take 4 bytes
            // even though 3 would hold them.
            appendLittleEndian(out, n, s.width <= 8 ? 1 : s.width <= 16 ? 2 : 4);
        }
    }
    return out;
}

QString findTool(const QStringList &names) {
    for (const QString &n : names) {
        // Returns the first name found on PATH, in list order, or an empty string when none is
        // found; callers skip their test on empty.
        const QString path = QStandardPaths::findExecutable(n);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

// ok holds only for a normal exit with code 0; log joins the command line with the output for
// failure messages.
struct Run {
    bool ok = false;
    QByteArray output; // what the program printed, or the binary produced
    QString log;
};

Run run(const QString &program, const QStringList &args, const QString &dir) {
    QProcess p;
    p.setWorkingDirectory(dir);
    // With merged channels, a compiler's diagnostics land in output and so in the log. For the
    // compiled test program, anything it wrote to stderr would also mix into the parsed lines.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    Run r;
    // Waits at most 20 seconds. waitForFinished also returns false when the program could not be
    // started, so both cases leave ok false with only the short log.
    if (!p.waitForFinished(20000)) {
        r.log = program + QStringLiteral(": did not finish");
        return r;
    }
    r.output = p.readAll();
    r.log = program + QLatin1Char(' ') + args.join(QLatin1Char(' ')) + QLatin1Char('\n') +
            QString::fromLocal8Bit(r.output);
    // A crash and a non-zero exit code both count as failure, and the refusal checks rely on this.
    r.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return r;
}

QByteArray readAll(const QString &path) {
    QFile f(path);
    // A missing or unreadable file yields an empty array, so the byte comparison then fails
    // instead of the test stopping.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestRealTools : public QObject {
    Q_OBJECT
private slots:
    void cCompiles_data();
    void cCompiles();
    void x86Assembles_data();
    void x86Assembles();
    void z80Assembles_data();
    void z80Assembles();
    void reservedNames_data();
    void reservedNames();
};

// The widths straddle 8 and 16, where Z80 row sizes and whole-byte padding change, with 1 and 20
// at the ends.
const int kWidths[] = {1, 5, 8, 9, 16, 17, 20};

void TestRealTools::cCompiles_data() {
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("palette");
    QTest::addColumn<int>("width");
    const QList<QPair<QString, QString>> sets = {
        {"", "byte"},
        {"--name ball", "byte"},
        {"--c-style modern", "byte"},
        {"--c-style modern --name ball", "short"},
        {"--c-style modern --c-stdint", "short"},
        {"--c-style modern --c-stdint --name Ship_2", "long"},
        {"--c-style modern", "long"},
    };
    // Each flag set is crossed with each width, giving 7 x 7 = 49 rows; each row is named after
    // its flags, or "classic" when there are none.
    for (const auto &set : sets)
        for (int w : kWidths)
            QTest::addRow("%s [%s] w%d", qPrintable(set.first.isEmpty() ? "classic" : set.first),
                          qPrintable(set.second), w)
                << set.first << set.second << w;
}

void TestRealTools::cCompiles() {
    QFETCH(QString, flags);
    QFETCH(QString, palette);
    QFETCH(int, width);
    const QString gcc = findTool({"gcc", "cc"});
    if (gcc.isEmpty())
        QSKIP("gcc is not installed");
    // Splitting on spaces with empty parts dropped turns the empty flag string into an empty list.
    const Result<OutputSettings> settings = parseOutputFlags(flags.split(' ', Qt::SkipEmptyParts));
    QVERIFY2(settings.ok(), qPrintable(settings.error()));
    const Sprite sprite = testSprite(width, OutputMode::C);
    const QStringList v = values(palette);
    const ColorSpriteText out = writeColorSprite(sprite, v, *settings);
    QVERIFY2(out.ok(), qPrintable(out.error));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile spr(dir.filePath("sprite.spr"));
    QVERIFY(spr.open(QIODevice::WriteOnly));
    spr.write(out.main);
    spr.close();
    const bool modern = settings->cStyle == CStyle::Modern;
    const QString name = settings->effectiveName();
    // Classic C is pasted as it is and needs its closing ";"; modern C is complete.
    QString program = "#include <stdio.h>\n#include \"sprite.spr\"\n";
    if (!modern)
        program += ";\n";
    // Prints the element size first, then each element widened to unsigned long long, one per
    // line. %1 becomes the effective name in every place it appears.
    program += QStringLiteral("int main(void) {\n"
                              "    printf(\"%u\\n\", (unsigned)sizeof %1[0]);\n"
                              "    for (unsigned i = 0; i < sizeof %1 / sizeof %1[0]; ++i)\n"
                              "        printf(\"%llu\\n\", (unsigned long long)%1[i]);\n")
                   .arg(name);
    // Modern output must define NAME_WIDTH and NAME_HEIGHT, which are printed as a last line
    // "width height".
    if (modern)
        program += QStringLiteral("    printf(\"%d %d\\n\", %1_WIDTH, %1_HEIGHT);\n").arg(name);
    program += "    return 0;\n}\n";
    QFile main(dir.filePath("main.c"));
    QVERIFY(main.open(QIODevice::WriteOnly));
    main.write(program.toLatin1());
    main.close();

    // -Werror turns any warning in the generated code into a failed compile. Modern output must
    // also pass -Wpedantic.
    QStringList args = {"-Wall", "-Wextra", "-Werror", "-o", "main", "main.c"};
    if (modern)
        args.prepend("-Wpedantic");
    const Run compiled = run(gcc, args, dir.path());
    QVERIFY2(compiled.ok, qPrintable(compiled.log));
    const Run ran = run(dir.filePath("main"), {}, dir.path());
    QVERIFY2(ran.ok, qPrintable(ran.log));

    const std::vector<quint64> numbers = cellNumbers(sprite, v);
    const quint64 widest = *std::max_element(numbers.begin(), numbers.end());
    QStringList expected;
    // The element type: unsigned char in classic C; in modern C the narrowest that
    // holds the widest value (unsigned long may be wider than 4 bytes).
    const int size = modern ? bytesFor(widest) : 1;
    // Empty parts are skipped, so the trailing newline adds no empty line to the comparison.
    QStringList printed = QString::fromLatin1(ran.output).split('\n', Qt::SkipEmptyParts);
    QVERIFY(!printed.isEmpty());
    // takeFirst removes the size line, leaving only the values and the modern dimensions line for
    // the comparison below.
    const int elementSize = printed.takeFirst().toInt();
    // Without stdint, a 4-byte need may be met by a wider type, so only a lower bound is checked.
    // Otherwise the exact size must match; for example, the short palette in modern C needs
    // exactly 2.
    if (size == 4 && !settings->cStdint)
        QVERIFY(elementSize >= 4);
    else
        QCOMPARE(elementSize, size);
    for (quint64 n : numbers)
        expected << QString::number(n);
    if (modern)
        expected << QStringLiteral("%1 %2").arg(width).arg(kHeight);
    // Values compare as decimal strings, so any truncation in the compiled array shows up as a
    // mismatch.
    QCOMPARE(printed, expected);
}

void TestRealTools::x86Assembles_data() {
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("palette");
    QTest::addColumn<int>("width");
    const QList<QPair<QString, QString>> sets = {
        {"", "byte"},
        {"--x86-hex h --label", "byte"},
        {"--x86-hex dollar --label --name ball", "byte"},
        {"--x86-hex h", "short"},
        {"--x86-hex dollar", "long"},
    };
    for (const auto &set : sets)
        for (int w : kWidths)
            QTest::addRow("%s [%s] w%d", qPrintable(set.first.isEmpty() ? "classic" : set.first),
                          qPrintable(set.second), w)
                << set.first << set.second << w;
}

void TestRealTools::x86Assembles() {
    QFETCH(QString, flags);
    QFETCH(QString, palette);
    QFETCH(int, width);
    const QString nasm = findTool({"nasm"});
    if (nasm.isEmpty())
        QSKIP("nasm is not installed");
    const Result<OutputSettings> settings = parseOutputFlags(flags.split(' ', Qt::SkipEmptyParts));
    QVERIFY2(settings.ok(), qPrintable(settings.error()));
    const Sprite sprite = testSprite(width, OutputMode::X86);
    const QStringList v = values(palette);
    const ColorSpriteText out = writeColorSprite(sprite, v, *settings);
    QVERIFY2(out.ok(), qPrintable(out.error));
    QTemporaryDir dir;
    QFile spr(dir.filePath("sprite.asm"));
    QVERIFY(spr.open(QIODevice::WriteOnly));
    spr.write(out.main);
    spr.close();
    // -f bin makes nasm emit only the data bytes with no object wrapper, so the file can be
    // compared byte for byte.
    const Run assembled = run(nasm, {"-f", "bin", "-o", "sprite.bin", "sprite.asm"}, dir.path());
    QVERIFY2(assembled.ok, qPrintable(assembled.log));
    // Hex dumps with spaces are compared so that a failure shows which byte differs.
    QCOMPARE(readAll(dir.filePath("sprite.bin")).toHex(' '), x86Bytes(sprite, v).toHex(' '));
}

// The Z80 assemblers, and which directives each takes: GNU as knows .db, db, defb and
// .byte but no .dd (classic rows over 16 wide); pasmo and z80asm know db and defb only.
void TestRealTools::z80Assembles_data() {
    QTest::addColumn<QString>("flags");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<bool>("accepts");
    const QStringList sets = {"",
                              "--label",
                              "--z80-bytes",
                              "--z80-bytes --label --name ball",
                              "--z80-directive db",
                              "--z80-directive defb --label",
                              "--z80-directive .byte --name ball --label"};
    for (const QString &set : sets) {
        // value() is taken without a check, so each set in the list must parse.
        const OutputSettings s = parseOutputFlags(set.split(' ', Qt::SkipEmptyParts)).value();
        // pasmo and z80asm are expected to refuse dotted directives at any width.
        const bool dotDirective =
            s.z80Directive == Z80Directive::DotDb || s.z80Directive == Z80Directive::DotByte;
        for (int w : kWidths) {
            // Classic rows over 16 cells take 4 bytes each, and GNU as is expected to reject them,
            // while whole-byte output is expected to pass at each width. For example, the empty
            // set at width 17 expects a refusal from as, and at width 16 it expects acceptance.
            const bool asTakes = s.z80WholeBytes() || w <= 16;
            const QString label = set.isEmpty() ? QStringLiteral("classic") : set;
            // Each set and width gets one row per assembler, giving 7 x 7 x 3 = 147 rows.
            QTest::addRow("%s w%d as", qPrintable(label), w) << set << w << "as" << asTakes;
            QTest::addRow("%s w%d pasmo", qPrintable(label), w)
                << set << w << "pasmo" << !dotDirective;
            QTest::addRow("%s w%d z80asm", qPrintable(label), w)
                << set << w << "z80asm" << !dotDirective;
        }
    }
}

void TestRealTools::z80Assembles() {
    QFETCH(QString, flags);
    QFETCH(int, width);
    QFETCH(QString, tool);
    QFETCH(bool, accepts);
    const Result<OutputSettings> settings = parseOutputFlags(flags.split(' ', Qt::SkipEmptyParts));
    QVERIFY2(settings.ok(), qPrintable(settings.error()));
    const Sprite sprite = testSprite(width, OutputMode::Z80);
    const QByteArray text = writeZ80(sprite, *settings);
    QTemporaryDir dir;
    QFile spr(dir.filePath("sprite.s"));
    QVERIFY(spr.open(QIODevice::WriteOnly));
    spr.write(text);
    spr.close();

    Run assembled;
    if (tool == QLatin1String("as")) {
        // Both the assembler and objcopy must be found, the first found name winning for each; if
        // either is missing, the row is skipped.
        const QString as = findTool({"z80-unknown-coff-as", "z80-elf-as", "z80-unknown-elf-as"});
        const QString objcopy =
            findTool({"z80-unknown-coff-objcopy", "z80-elf-objcopy", "z80-unknown-elf-objcopy"});
        if (as.isEmpty() || objcopy.isEmpty())
            QSKIP("GNU as for Z80 (binutils-z80) is not installed");
        assembled = run(as, {"-o", "sprite.o", "sprite.s"}, dir.path());
        // objcopy runs only after a successful assembly, so a refusal row does not fail at the
        // copy step. -O binary reduces the object to its raw section bytes.
        if (assembled.ok) {
            const Run copied = run(objcopy, {"-O", "binary", "sprite.o", "sprite.bin"}, dir.path());
            QVERIFY2(copied.ok, qPrintable(copied.log));
        }
    } else if (tool == QLatin1String("pasmo")) {
        const QString pasmo = findTool({"pasmo"});
        if (pasmo.isEmpty())
            QSKIP("pasmo is not installed");
        assembled = run(pasmo, {"--bin", "sprite.s", "sprite.bin"}, dir.path());
    } else {
        const QString z80asm = findTool({"z80asm"});
        if (z80asm.isEmpty())
            QSKIP("z80asm is not installed");
        assembled = run(z80asm, {"-o", "sprite.bin", "sprite.s"}, dir.path());
    }
    // For a refusal row the only check is that the tool failed; the source text goes into the
    // message to show what the tool took.
    if (!accepts) {
        QVERIFY2(!assembled.ok,
                 qPrintable(QStringLiteral("expected a refusal:\n") + QString::fromLatin1(text)));
        return;
    }
    QVERIFY2(assembled.ok, qPrintable(assembled.log + QString::fromLatin1(text)));
    // The expected bytes depend only on the solid cells and the whole-bytes setting, not on the
    // directive or label flags.
    QCOMPARE(readAll(dir.filePath("sprite.bin")).toHex(' '),
             z80Bytes(sprite, settings->z80WholeBytes()).toHex(' '));
}

// The names the label notes warn of, judged by the assemblers themselves: "word: db 1"
// fails in each assembler the note names (in any case) and passes in the others of its
// mode, so the note names the right ones. z80asm takes every word as a label. "ball",
// named by none, is the control: every assembler takes it.
void TestRealTools::reservedNames_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("refusedBy");
    // Turns the Assembler list into display names, which must match the strings that reservedNames
    // compares against: nasm, GNU as, pasmo and z80asm.
    auto names = [](const QList<Assembler> &list) {
        QStringList out;
        for (Assembler a : list)
            out << assemblerName(a);
        return out;
    };
    for (OutputMode mode : {OutputMode::X86, OutputMode::Z80}) {
        const char *modeName = mode == OutputMode::Z80 ? "Z80" : "x86";
        // The control row has an empty refusedBy list, so each installed assembler of the mode
        // must accept it.
        QTest::addRow("%s control ball", modeName) << int(mode) << "ball" << QStringList();
        for (const ReservedName &n : tilemint::reservedNames(mode))
            QTest::addRow("%s %s", modeName, qPrintable(n.word))
                << int(mode) << n.word << names(n.refusedBy);
    }
}

void TestRealTools::reservedNames() {
    QFETCH(int, mode);
    QFETCH(QString, word);
    QFETCH(QStringList, refusedBy);
    // The word must be lower case because the upper-case spelling is derived from it below; a
    // mixed-case word would leave the lower-case spelling untried.
    QVERIFY(word == word.toLower());
    const QStringList assemblers = OutputMode(mode) == OutputMode::Z80
                                       ? QStringList{"GNU as", "pasmo", "z80asm"}
                                       : QStringList{"nasm"};
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Counts the assemblers actually found, so a row with none installed ends in a skip rather
    // than an empty pass.
    int judged = 0;
    for (const QString &assembler : assemblers) {
        QString tool;
        QStringList args;
        if (assembler == QLatin1String("nasm")) {
            tool = findTool({"nasm"});
            args = QStringList{"-f", "bin", "-o", "t.bin", "t.s"};
        } else if (assembler == QLatin1String("GNU as")) {
            tool = findTool({"z80-unknown-coff-as", "z80-elf-as", "z80-unknown-elf-as"});
            args = QStringList{"-o", "t.o", "t.s"};
        } else if (assembler == QLatin1String("pasmo")) {
            tool = findTool({"pasmo"});
            args = QStringList{"--bin", "t.s", "t.bin"};
        } else {
            tool = findTool({"z80asm"});
            args = QStringList{"-o", "t.bin", "t.s"};
        }
        // A missing assembler is passed over silently, so a row is judged only by the assemblers
        // that are installed.
        if (tool.isEmpty())
            continue;
        const bool refuses = refusedBy.contains(assembler);
        // The note takes the name in any case: so must the assembler that refuses it.
        QStringList spellings = {word};
        if (refuses)
            spellings << word.toUpper();
        for (const QString &spelling : spellings) {
            QFile source(dir.filePath("t.s"));
            // Truncate replaces the previous spelling's source, since both spellings reuse t.s in
            // the same directory.
            QVERIFY(source.open(QIODevice::WriteOnly | QIODevice::Truncate));
            source.write((spelling + QStringLiteral(": db 1\n")).toLatin1());
            source.close();
            const Run assembled = run(tool, args, dir.path());
            // Passes when the tool took a word it is not listed as refusing, or refused a listed
            // one. GNU as is only assembled here, with no objcopy step.
            QVERIFY2(assembled.ok != refuses,
                     qPrintable(QStringLiteral("%1 %2 \"%3: db 1\"\n")
                                    .arg(assembler, refuses ? "took" : "refused", spelling) +
                                assembled.log));
        }
        ++judged;
    }
    if (judged == 0)
        QSKIP("none of the assemblers of this mode is installed");
}

// Runs the slots under a QCoreApplication, since no test here creates widgets.
QTEST_GUILESS_MAIN(TestRealTools)
#include "tst_realtools.moc"
