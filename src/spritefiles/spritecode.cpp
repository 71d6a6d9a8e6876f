#include "spritefiles/spritecode.h"

#include "spritefiles/colorsprite.h"
#include "spritefiles/textchannel.h"
#include "spritefiles/z80sprite.h"

#include <algorithm>

namespace tilemint {

QByteArray SpriteCode::text() const {
    QByteArray out;
    for (const QString &line : lines)
        PrintLine(out, line);
    return out;
}

bool paletteNumber(const QString &value, quint64 &number) {
    // The palette reader takes "0X" as well as "0x"; the digits mean the same.
    if (!value.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) || value.size() < 3 ||
        value.size() > 18)
        return false;
    bool ok = false;
    number = value.mid(2).toULongLong(&ok, 16);
    // toULongLong takes a sign or blanks; only hex digits are wanted here.
    for (qsizetype i = 2; i < value.size(); ++i) {
        const char ch = value[i].toLatin1();
        if (!((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F')))
            return false;
    }
    return ok;
}

QString z80WidthComment(int width) {
    return QStringLiteral("; width %1").arg(width);
}

namespace {

const QString kSeparator = QStringLiteral(", ");

QString where(int row, int column) {
    return QStringLiteral("row %1, column %2").arg(row + 1).arg(column + 1);
}

// Appends text to line and records its span.
void put(QString &line, int lineIndex, const QString &text, CellSpan &span) {
    span.line = lineIndex;
    span.column = static_cast<int>(line.size());
    span.length = static_cast<int>(text.size());
    line += text;
}

// Names the assemblers keep for registers (any case): a label of that name is refused.
bool isRegisterName(const QString &name, OutputMode mode) {
    static const QStringList z80 = {"a",  "b",  "c",  "d",   "e",   "h",   "l",
                                    "i",  "r",  "af", "bc",  "de",  "hl",  "ix",
                                    "iy", "sp", "pc", "ixh", "ixl", "iyh", "iyl"};
    static const QStringList x86 = {
        "al",  "ah",  "ax",  "eax", "rax", "bl",  "bh",  "bx", "ebx", "rbx", "cl", "ch",  "cx",
        "ecx", "rcx", "dl",  "dh",  "dx",  "edx", "rdx", "si", "esi", "rsi", "di", "edi", "rdi",
        "bp",  "ebp", "rbp", "sp",  "esp", "rsp", "cs",  "ds", "es",  "fs",  "gs", "ss"};
    return (mode == OutputMode::Z80 ? z80 : x86).contains(name.toLower());
}

void noteRegisterLabel(const OutputSettings &settings, OutputMode mode, SpriteCode &code) {
    if (settings.label && isRegisterName(settings.effectiveName(), mode))
        code.notes << QStringLiteral("The label \"%1\" is also the name of a register, so the "
                                     "assembler will refuse it: choose another name.")
                          .arg(settings.effectiveName());
}

void buildZ80(const Sprite &s, const OutputSettings &settings, SpriteCode &code) {
    noteRegisterLabel(settings, OutputMode::Z80, code);
    code.lines << QString::fromLatin1(kZ80Header);
    if (!settings.z80Classic())
        code.lines << z80WidthComment(s.width);
    if (settings.label)
        code.lines << settings.effectiveName() + QLatin1Char(':');
    for (int r = 0; r < s.height; ++r) {
        const int lineIndex = static_cast<int>(code.lines.size());
        QString line;
        if (!settings.z80WholeBytes()) {
            line = z80RowPrefix(s.width);
        } else {
            line = QLatin1Char(' ') + z80DirectiveText(settings.z80Directive) + QLatin1Char(' ');
        }
        const int bytes = (s.width + 7) / 8;
        for (int c = 0; c < (settings.z80WholeBytes() ? bytes * 8 : s.width); ++c) {
            if (settings.z80WholeBytes() && c % 8 == 0)
                line += c == 0 ? QStringLiteral("%") : QStringLiteral(", %");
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
    if (style == HexStyle::ZeroX)
        return value;
    QString digits = value.mid(2);
    if (!digits.isEmpty() && !digits[0].isDigit())
        digits.prepend(QLatin1Char('0'));
    return style == HexStyle::H ? digits + QLatin1Char('h') : QLatin1Char('$') + digits;
}

void buildColor(const Sprite &s, OutputMode mode, const QStringList &values,
                const OutputSettings &settings, SpriteCode &code) {
    const bool modernC = mode == OutputMode::C && settings.cStyle == CStyle::Modern;
    const bool needNumbers =
        modernC || (mode == OutputMode::X86 && settings.x86Hex != HexStyle::ZeroX);
    code.cellCodes.assign(static_cast<size_t>(s.height),
                          std::vector<QString>(static_cast<size_t>(s.width)));
    quint64 widest = 0;
    QString firstWide;
    for (int r = 0; r < s.height; ++r) {
        for (int c = 0; c < s.width; ++c) {
            const int n = s.at(r, c).color;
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
            code.cellCodes[size_t(r)][size_t(c)] = value;
            const int count = std::min(significantDigits(value), 255);
            if (count > code.ysize)
                code.ysize = static_cast<quint8>(count);
            quint64 number = 0;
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
            code.lines << QStringLiteral("unsigned char %1[]= {").arg(name);
            if (!firstWide.isEmpty())
                code.notes << QStringLiteral("unsigned char cannot hold values above 0xFF, such "
                                             "as %1: the classic C array cuts them short. The "
                                             "modern C style (Options > Output Settings) picks "
                                             "a type wide enough.")
                                  .arg(firstWide);
        } else {
            if (settings.cStdint)
                code.lines << QStringLiteral("#include <stdint.h>");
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
                put(line, lineIndex, code.cellCodes[size_t(r)][size_t(c)],
                    code.spans[static_cast<size_t>(r * s.width + c)]);
                const bool last = r == s.height - 1 && c == s.width - 1;
                if (!last)
                    line += modernC && c == s.width - 1 ? QStringLiteral(",") : kSeparator;
            }
            if (r == s.height - 1 && !modernC)
                line += QLatin1Char('}');
            code.lines << line;
        }
        if (modernC)
            code.lines << QStringLiteral("};");
    } else {
        code.lines << QStringLiteral(";x86 Sprite (Do Not Erase Line)");
        noteRegisterLabel(settings, mode, code);
        if (settings.label)
            code.lines << name + QLatin1Char(':');
        const QString prefix = x86RowPrefix(code.ysize);
        for (int r = 0; r < s.height; ++r) {
            const int lineIndex = static_cast<int>(code.lines.size());
            QString line = prefix;
            for (int c = 0; c < s.width; ++c) {
                if (c > 0)
                    line += kSeparator;
                put(line, lineIndex,
                    x86Value(code.cellCodes[size_t(r)][size_t(c)], settings.x86Hex),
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
    code.spans.assign(static_cast<size_t>(sprite.width * sprite.height), CellSpan{});
    if (mode == OutputMode::Z80)
        buildZ80(sprite, settings, code);
    else
        buildColor(sprite, mode, values, settings, code);
    if (!code.ok()) {
        code.lines.clear();
        code.spans.clear();
        code.notes.clear();
    }
    return code;
}

} // namespace tilemint
