/*
 * Builds the main text of a sprite file from a sprite, an output mode, a palette value table and
 * output settings, and records where each active cell's value or binary digit lands in that text.
 * buildSpriteCode sizes the span table, then hands Z80 to buildZ80 and the C and x86 modes to
 * buildColor; both append lines, fill spans through put and add user notes, such as the one for a
 * label that an assembler refuses, which is looked up in reserved-name tables built once per mode.
 * When a colour build meets a missing or unreadable palette value, it sets the error and stops,
 * and buildSpriteCode then empties the lines, spans and notes so nothing partial is written.
 * commandLineNote rewrites the editor's menu remedy into the converter's flag.
 */
#include "spritefiles/spritecode.h"

#include "spritefiles/colorsprite.h"
#include "spritefiles/textchannel.h"
#include "spritefiles/z80sprite.h"

#include <algorithm>

namespace tilemint {

// Each line passes through appendLine, which ends it with CR LF, so an empty line list gives an
// empty array.
QByteArray SpriteCode::text() const {
    QByteArray out;
    for (const QString &line : lines)
        appendLine(out, line);
    return out;
}

// The size bounds 3 to 18 allow 1 to 16 digits after the prefix, which always fit 64 bits. For
// example, "0x1F" gives 31 and true, "0x" fails on size, and "0x-1" fails in the digit loop even
// though toULongLong might accept the sign.
bool paletteNumber(const QString &value, quint64 &number) {
    // The palette reader takes "0X" as well as "0x"; the digits mean the same.
    if (!value.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) || value.size() < 3 ||
        value.size() > 18)
        return false;
    bool ok = false;
    number = value.mid(2).toULongLong(&ok, 16);
    // toULongLong takes a sign or blanks; only hex digits are wanted here.
    for (qsizetype i = 2; i < value.size(); ++i) {
        // A character outside Latin-1 becomes 0 here, so it fails the hex test below.
        const char ch = value[i].toLatin1();
        if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F')))
            return false;
    }
    return ok;
}

// For example, width 12 gives "; width 12".
QString z80WidthComment(int width) {
    return QStringLiteral("; width %1").arg(width);
}

// These names fill the refused-label note, and an out-of-range value gives an empty string.
QString assemblerName(Assembler a) {
    switch (a) {
    case Assembler::Nasm:
        return QStringLiteral("nasm");
    case Assembler::GnuAsZ80:
        return QStringLiteral("GNU as");
    case Assembler::Pasmo:
        return QStringLiteral("pasmo");
    }
    return {};
}

namespace {

// Splits on single spaces and skips empty pieces; every word of one call shares the same
// isRegister flag and refusedBy list.
void addNames(QList<ReservedName> &list, const char *words, bool isRegister,
              const QList<Assembler> &refusedBy) {
    for (const QString &w : QString::fromLatin1(words).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        list.append(ReservedName{w, isRegister, refusedBy});
}

// Numbered registers: prefix + first..last (+ each suffix, "" being the bare name).
void addNumbered(QList<ReservedName> &list, const char *prefix, int first, int last,
                 const QStringList &suffixes = {QString()}) {
    // For example, prefix "r" from 8 to 15 with suffixes "", "b", "w" and "d" gives r8, r8b, r8w,
    // r8d through r15d, which is 32 entries. Every numbered entry counts as a register that only
    // nasm refuses.
    for (int n = first; n <= last; ++n)
        for (const QString &suffix : suffixes)
            list.append(ReservedName{QString::fromLatin1(prefix) + QString::number(n) + suffix,
                                     true,
                                     {Assembler::Nasm}});
}

// Every entry in this list is refused by nasm alone; the first two groups are registers and the
// last group is words, which changes the note's wording.
QList<ReservedName> x86Names() {
    QList<ReservedName> list;
    const QList<Assembler> nasm = {Assembler::Nasm};
    addNames(list,
             "al ah ax eax rax bl bh bx ebx rbx cl ch cx ecx rcx dl dh dx edx rdx si esi rsi "
             "sil di edi rdi dil bp ebp rbp bpl sp esp rsp spl cs ds es fs gs ss",
             true, nasm);
    addNumbered(list, "r", 8, 15,
                {QString(), QStringLiteral("b"), QStringLiteral("w"), QStringLiteral("d")});
    addNumbered(list, "st", 0, 7);
    addNumbered(list, "mm", 0, 7);
    addNumbered(list, "xmm", 0, 31);
    addNumbered(list, "ymm", 0, 31);
    addNumbered(list, "zmm", 0, 31);
    addNumbered(list, "k", 0, 7);
    addNumbered(list, "cr", 0, 15);
    addNumbered(list, "dr", 0, 15);
    addNumbered(list, "tr", 0, 7);
    addNumbered(list, "bnd", 0, 3);
    // Sizes and operators, the directives that read the rest of their line, and the
    // special numbers and strings.
    addNames(list,
             "byte word dword qword tword oword yword zword far near short to seg wrt strict "
             "nosplit rel abs times incbin bits org global extern common static required align "
             "alignb sectalign absolute default cpu float struc at __utf16__ __utf32__ "
             "__float16__ __float32__ __float64__ __infinity__ __qnan__ __snan__ __nan__",
             false, nasm);
    return list;
}

// "f" is refused only by GNU as, and the mnemonic and directive words only by pasmo, so the note
// names different assemblers for different words.
QList<ReservedName> z80Names() {
    QList<ReservedName> list;
    addNames(list, "a b c d e h l i r af bc de hl ix iy sp ixh ixl iyh iyl", true,
             {Assembler::GnuAsZ80, Assembler::Pasmo});
    addNames(list, "f", true, {Assembler::GnuAsZ80});
    // pasmo keeps every mnemonic, condition, directive and operator word.
    addNames(list,
             "adc add and bit call ccf cp cpd cpdr cpi cpir cpl daa dec di djnz ei ex exx halt "
             "im in inc ind indr ini inir jp jr ld ldd lddr ldi ldir neg nop or otdr otir out "
             "outd outi pop push res ret reti retn rl rla rlc rlca rld rr rra rrc rrca rrd rst "
             "sbc scf set sla sll sra srl sub xor nz z nc po pe p m db defb defl defm defs defw "
             "ds dw else end endif endm endp equ exitm if incbin include irp local macro org "
             "proc public rept not mod shl shr eq ne lt le gt ge high low nul defined",
             false, {Assembler::Pasmo});
    return list;
}

// How the classic C wide-value note says where a wide enough type is chosen.
const QString kModernCRemedy =
    QStringLiteral("The modern C style (Options > Output Settings) picks a type wide enough.");
// commandLineNote swaps kModernCRemedy for this text, so the C wide-value note must contain
// kModernCRemedy exactly for the swap to happen.
const QString kModernCFlagRemedy =
    QStringLiteral("The modern C style (--c-style modern) picks a type wide enough.");

} // namespace

// Each table is built on first use and then reused; any mode other than Z80, C included, gets the
// x86 list.
const QList<ReservedName> &reservedNames(OutputMode mode) {
    static const QList<ReservedName> x86 = x86Names();
    static const QList<ReservedName> z80 = z80Names();
    return mode == OutputMode::Z80 ? z80 : x86;
}

// A note that lacks the menu sentence comes back unchanged; replace works on the copy, not on
// note.
QString commandLineNote(const QString &note) {
    QString text = note;
    return text.replace(kModernCRemedy, kModernCFlagRemedy);
}

namespace {

// Separates values within a row and the first names in an assembler list.
const QString kSeparator = QStringLiteral(", ");

// Turns 0-based positions into the 1-based ones the user sees: row 0, column 2 becomes "row 1,
// column 3".
QString where(int row, int column) {
    return QStringLiteral("row %1, column %2").arg(row + 1).arg(column + 1);
}

// Appends text to line and records its span.
void put(QString &line, int lineIndex, const QString &text, CellSpan &span) {
    // The column is the line's length before the append, so the span starts at the text's first
    // character; for example, after " .db " (length 5) a digit gets column 5 and length 1.
    span.line = lineIndex;
    span.column = static_cast<int>(line.size());
    span.length = static_cast<int>(text.size());
    line += text;
}

// The note for a label that an assembler of the output refuses, if it is one.
void noteReservedLabel(const OutputSettings &settings, OutputMode mode, SpriteCode &code) {
    // With no label line there is nothing an assembler could refuse.
    if (!settings.label)
        return;
    const QString name = settings.effectiveName();
    for (const ReservedName &reserved : reservedNames(mode)) {
        // The list is lower case and the assemblers ignore case, so the match ignores case too;
        // only the first matching entry gives a note.
        if (name.compare(reserved.word, Qt::CaseInsensitive) != 0)
            continue;
        QStringList names;
        for (Assembler a : reserved.refusedBy)
            names << assemblerName(a);
        // One assembler is named alone; more are joined as "a, b and c", so GNU as and pasmo give
        // "GNU as and pasmo".
        const QString who = names.size() < 2 ? names.join(QString())
                                             : names.mid(0, names.size() - 1).join(kSeparator) +
                                                   QStringLiteral(" and ") + names.constLast();
        code.notes << (reserved.isRegister
                           ? QStringLiteral("The label \"%1\" is also the name of a register, so "
                                            "%2 will refuse it: choose another name.")
                           : QStringLiteral("The label \"%1\" is a reserved word of %2, which "
                                            "will refuse it: choose another name."))
                          .arg(name, who);
        return;
    }
}

// Z80 output ignores the palette: a cell is 1 when its style is kSolid and 0 otherwise. The lines
// come in this order: header, width comment, label, rows.
void buildZ80(const Sprite &s, const OutputSettings &settings, SpriteCode &code) {
    noteReservedLabel(settings, OutputMode::Z80, code);
    code.lines << QString::fromLatin1(kZ80Header);
    // The width comment appears only when the settings differ from the classic output, which is
    // what lets the file be told apart.
    if (!settings.z80Classic())
        code.lines << z80WidthComment(s.width);
    if (settings.label)
        code.lines << settings.effectiveName() + QLatin1Char(':');
    for (int r = 0; r < s.height; ++r) {
        // Taken before the row is appended, this is the index the row will get in code.lines.
        const int lineIndex = static_cast<int>(code.lines.size());
        QString line;
        // Classic rows use z80RowPrefix and one digit per pixel, with no padding.
        if (!settings.z80WholeBytes()) {
            line = z80RowPrefix(s.width);
        } else {
            line = QLatin1Char(' ') + z80DirectiveText(settings.z80Directive) + QLatin1Char(' ');
        }
        // Whole-byte rows pad to a multiple of 8. For example, width 10 gives 2 bytes and 16
        // digits, "%" before digit 0 and ", %" before digit 8, with columns 10 to 15 written as 0.
        const int bytes = (s.width + 7) / 8;
        for (int c = 0; c < (settings.z80WholeBytes() ? bytes * 8 : s.width); ++c) {
            if (settings.z80WholeBytes() && c % 8 == 0)
                line += c == 0 ? QStringLiteral("%") : QStringLiteral(", %");
            // Padding columns are always 0 and get no span, so spans cover only real cells.
            const bool painted = c < s.width && s.at(r, c).style == kSolid;
            const QString digit = painted ? QStringLiteral("1") : QStringLiteral("0");
            if (c < s.width)
                put(line, lineIndex, digit, code.spans[static_cast<size_t>(r * s.width + c)]);
            else
                line += digit;
        }
        code.lines << line;
    }
}

// The C element type wide enough for the widest value.
QString cElementType(quint64 widest, bool stdint) {
    if (widest <= 0xFF)
        return stdint ? QStringLiteral("uint8_t") : QStringLiteral("unsigned char");
    if (widest <= 0xFFFF)
        return stdint ? QStringLiteral("uint16_t") : QStringLiteral("unsigned short");
    if (widest <= 0xFFFFFFFFu)
        return stdint ? QStringLiteral("uint32_t") : QStringLiteral("unsigned long");
    return stdint ? QStringLiteral("uint64_t") : QStringLiteral("unsigned long long");
}

// A palette value in the x86 hex notation: "0x0F", "0Fh" or "$0F", with a leading "0"
// when the digits would begin with a letter ("0FFh", "$0FF"). The 0x style keeps the
// value as the palette file holds it ("0X0F" too); the others are made of its digits.
QString x86Value(const QString &value, HexStyle style) {
    // In X86 mode with another style, buildColor has already checked every value with
    // paletteNumber, so digits holds 1 to 16 hex digits here. For example, "0xFF" becomes "0FFh"
    // or "$0FF", and "0x1F" becomes "1Fh" or "$1F".
    if (style == HexStyle::ZeroX)
        return value;
    QString digits = value.mid(2);
    if (!digits.isEmpty() && !digits[0].isDigit())
        digits.prepend(QLatin1Char('0'));
    return style == HexStyle::H ? digits + QLatin1Char('h') : QLatin1Char('$') + digits;
}

void buildColor(const Sprite &s, OutputMode mode, const QStringList &values,
                const OutputSettings &settings, SpriteCode &code) {
    // Numbers are needed only when the output rewrites values or sizes a type from them; classic C
    // and 0x-style x86 copy the text as it stands.
    const bool modernC = mode == OutputMode::C && settings.cStyle == CStyle::Modern;
    const bool needNumbers =
        modernC || (mode == OutputMode::X86 && settings.x86Hex != HexStyle::ZeroX);
    code.cellValues.assign(static_cast<size_t>(s.height),
                           std::vector<QString>(static_cast<size_t>(s.width)));
    quint64 widest = 0;
    QString firstWide;
    for (int r = 0; r < s.height; ++r) {
        for (int c = 0; c < s.width; ++c) {
            const int n = s.at(r, c).color;
            // A colour beyond the table, or with an empty value, stops the build. The lines
            // already appended are cleared by buildSpriteCode.
            if (n >= values.size() || values[n].isEmpty()) {
                code.error = QStringLiteral("%1 (colour %2, row %3, column %4) has no value in "
                                            "the palette, so nothing was saved.")
                                 .arg(QString::fromLatin1(standardColorName(n)))
                                 .arg(n)
                                 .arg(r + 1)
                                 .arg(c + 1);
                return;
            }
            const QString &value = values[n];
            code.cellValues[size_t(r)][size_t(c)] = value;
            // Capped at 255 so the count fits valueDigits, a quint8.
            const int count = std::min(significantDigits(value), 255);
            if (count > code.valueDigits)
                code.valueDigits = static_cast<quint8>(count);
            quint64 number = 0;
            // firstWide keeps only the first cell above 0xFF in row-major order, which the classic
            // C note quotes.
            if (paletteNumber(value, number)) {
                if (number > 0xFF && firstWide.isEmpty())
                    firstWide = QStringLiteral("%1 (%2)").arg(value, where(r, c));
                widest = std::max(widest, number);
            } else if (needNumbers) {
                code.error = QStringLiteral("%1: the palette value \"%2\" is not 0x followed by "
                                            "1 to 16 hex digits")
                                 .arg(where(r, c), value);
                return;
            }
        }
    }

    const QString name = settings.effectiveName();
    if (mode == OutputMode::C) {
        code.lines << QStringLiteral("/*C Sprite (Do Not Erase Line)*/");
        QString indent;
        if (!modernC) {
            // Classic C always uses unsigned char, whatever widest is; wider values only produce
            // the note.
            code.lines << QStringLiteral("unsigned char %1[]= {").arg(name);
            if (!firstWide.isEmpty())
                code.notes << QStringLiteral("unsigned char cannot hold values above 0xFF, such "
                                             "as %1: the classic C array cuts them short. ")
                                      .arg(firstWide) +
                                  kModernCRemedy;
        } else {
            if (settings.cStdint)
                code.lines << QStringLiteral("#include <stdint.h>");
            // Modern C adds WIDTH and HEIGHT defines and takes its element type from widest, which
            // is 0 (unsigned char) when no value could be read.
            code.lines << QStringLiteral("#define %1_WIDTH %2").arg(name).arg(s.width)
                       << QStringLiteral("#define %1_HEIGHT %2").arg(name).arg(s.height)
                       << QStringLiteral("const %1 %2[] = {")
                              .arg(cElementType(widest, settings.cStdint), name);
            indent = QStringLiteral("    ");
        }
        for (int r = 0; r < s.height; ++r) {
            const int lineIndex = static_cast<int>(code.lines.size());
            QString line = indent;
            for (int c = 0; c < s.width; ++c) {
                put(line, lineIndex, code.cellValues[size_t(r)][size_t(c)],
                    code.spans[static_cast<size_t>(r * s.width + c)]);
                // Classic C puts ", " after every value but the last, even at row ends; modern
                // rows end with a bare ",". For example, a 2×2 sprite gives "a, b, " and "c, d}",
                // or "    a, b," and "    c, d" followed by "};".
                const bool last = r == s.height - 1 && c == s.width - 1;
                if (!last)
                    line += modernC && c == s.width - 1 ? QStringLiteral(",") : kSeparator;
            }
            // Classic C closes the brace on the last data line instead of on a line of its own.
            if (r == s.height - 1 && !modernC)
                line += QLatin1Char('}');
            code.lines << line;
        }
        if (modernC)
            code.lines << QStringLiteral("};");
    } else {
        code.lines << QStringLiteral(";x86 Sprite (Do Not Erase Line)");
        noteReservedLabel(settings, mode, code);
        if (settings.label)
            code.lines << name + QLatin1Char(':');
        // valueDigits is the largest digit count over all cells, so the prefix can only be chosen
        // after the scan above.
        const QString prefix = x86RowPrefix(code.valueDigits);
        for (int r = 0; r < s.height; ++r) {
            const int lineIndex = static_cast<int>(code.lines.size());
            QString line = prefix;
            for (int c = 0; c < s.width; ++c) {
                if (c > 0)
                    line += kSeparator;
                put(line, lineIndex,
                    x86Value(code.cellValues[size_t(r)][size_t(c)], settings.x86Hex),
                    code.spans[static_cast<size_t>(r * s.width + c)]);
            }
            code.lines << line;
        }
    }
}

} // namespace

SpriteCode buildSpriteCode(const Sprite &sprite, OutputMode mode, const QStringList &values,
                           const OutputSettings &settings) {
    SpriteCode code;
    code.width = sprite.width;
    // The spans are sized in advance so that put can write each cell's span by index, even for
    // padded or skipped columns.
    code.spans.assign(static_cast<size_t>(sprite.width * sprite.height), CellSpan{});
    if (mode == OutputMode::Z80)
        buildZ80(sprite, settings, code);
    else
        buildColor(sprite, mode, values, settings, code);
    // Z80 builds never set an error; for colour builds, cellValues and valueDigits stay as they
    // were when the build stopped.
    if (!code.ok()) {
        code.lines.clear();
        code.spans.clear();
        code.notes.clear();
    }
    return code;
}

} // namespace tilemint
