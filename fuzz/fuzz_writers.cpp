// Save with the output settings, then Open: the input chooses a sprite (1..20 x 1..20),
// a mode, the output settings (name, modern C with or without <stdint.h>, the x86 hex
// notation, a label, the Z80 directive and whole bytes) and a palette value table. The
// main text must be the one the settings describe, line by line, with each cell's span
// on its value; the code view's text must be Save's; the notes must say exactly what
// needs saying (a reserved label, a value classic C cuts short). Open must then find the
// mode again and give every cell back: a C or x86 sprite from its side files, a Z80
// sprite from its rows (a file written with settings carrying "; width N").
#include "canvas/sprite.h"
#include "document/spritefile.h"
#include "fuzzsupport.h"
#include "spritefiles/colorsprite.h"
#include "spritefiles/detectformat.h"
#include "spritefiles/spritecode.h"
#include "spritefiles/z80sprite.h"

#include <QFileInfo>

#include <algorithm>

using namespace tilemint;

namespace {

// The input as a stream of bytes; zeros once it is used up.
class Bytes {
public:
    Bytes(const uint8_t *data, size_t size) : data_(data), size_(size) {}
    uint8_t next() { return pos_ < size_ ? data_[pos_++] : 0; }
    QByteArray rest() {
        const QByteArray out(reinterpret_cast<const char *>(data_ + pos_),
                             qsizetype(size_ - std::min(pos_, size_)));
        pos_ = size_;
        return out;
    }

private:
    const uint8_t *data_;
    size_t size_;
    size_t pos_ = 0;
};

const char kHex[] = "0123456789abcdefABCDEF";

// Names worth trying: registers and reserved words of the assemblers, in any case, and
// names that are none.
const char *const kNames[] = {"byte", "NOP", "a",  "Xmm31", "org", "defb", "sprite", "Csprite",
                              "ix",   "r8d", "hl", "times", "f",   "End",  "_1",     "ball"};

OutputSettings settingsOf(Bytes &in) {
    OutputSettings s;
    const uint8_t a = in.next();
    const uint8_t b = in.next();
    switch (a % 4) {
    case 0:
        break;
    case 1:
    case 2:
        s.name = QString::fromLatin1(kNames[b % 16]);
        break;
    default:
        s.name = identifierFromFileName(QStringLiteral("sprite %1.spr").arg(b));
    }
    s.cStyle = (a >> 2) & 1 ? CStyle::Modern : CStyle::Classic;
    s.cStdint = (a >> 3) & 1;
    s.x86Hex = HexStyle(((a >> 4) & 3) % 3);
    s.label = (a >> 6) & 1;
    s.z80Directive = Z80Directive((b >> 4) & 3);
    s.z80Bytes = (b >> 6) & 1;
    return s;
}

// A palette value: "0x" (or "0X") and 1..16 hex digits; now and then one that is not.
QString valueOf(Bytes &in) {
    const uint8_t shape = in.next();
    if (shape == 0xFF)
        return QString(); // no value
    if (shape == 0xFE)
        return QStringLiteral("0xG1"); // no number
    QString value = (shape & 0x80) ? QStringLiteral("0X") : QStringLiteral("0x");
    const int digits = 1 + shape % 16;
    for (int d = 0; d < digits; ++d)
        value += QLatin1Char(kHex[in.next() % 22]);
    return value;
}

int significant(const QString &value) {
    int count = int(value.size()) - 2;
    for (int i = 2; i < value.size() - 1 && value[i] == u'0'; ++i)
        --count;
    return std::max(count, 1);
}

QString x86Text(const QString &value, HexStyle style) {
    if (style == HexStyle::ZeroX)
        return value;
    QString digits = value.mid(2);
    if (digits[0] > u'9')
        digits.prepend(u'0');
    return style == HexStyle::H ? digits + u'h' : u'$' + digits;
}

bool isReserved(const QString &name, OutputMode mode) {
    for (const ReservedName &r : reservedNames(mode))
        if (name.compare(r.word, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The expected main text's lines and where each cell's text lies in them.
struct Expected {
    QStringList lines;
    std::vector<CellSpan> spans;
};

void put(Expected &e, QString &line, int column, const QString &text, int width, int row) {
    e.spans[size_t(row * width + column)] =
        CellSpan{int(e.lines.size()), int(line.size()), int(text.size())};
    line += text;
}

Expected expectedZ80(const Sprite &s, const OutputSettings &st) {
    Expected e;
    e.spans.resize(size_t(s.width * s.height));
    const bool whole = st.z80Bytes || st.z80Directive != Z80Directive::DotDb;
    e.lines << QStringLiteral(";z80 Sprite (Do Not Erase Line)");
    if (st.label || whole)
        e.lines << QStringLiteral("; width %1").arg(s.width);
    if (st.label)
        e.lines << st.effectiveName() + u':';
    const char *const directives[] = {".db", "db", "defb", ".byte"};
    const QString directive = QLatin1String(directives[int(st.z80Directive)]);
    for (int r = 0; r < s.height; ++r) {
        QString line = whole ? u' ' + directive + u' '
                             : (s.width < 9    ? QStringLiteral(" .db %")
                                : s.width < 17 ? QStringLiteral(" .dw %")
                                               : QStringLiteral(" .dd %"));
        const int columns = whole ? (s.width + 7) / 8 * 8 : s.width;
        for (int c = 0; c < columns; ++c) {
            if (whole && c % 8 == 0)
                line += c == 0 ? QStringLiteral("%") : QStringLiteral(", %");
            const QString digit = c < s.width && s.at(r, c).style == kSolid ? QStringLiteral("1")
                                                                            : QStringLiteral("0");
            if (c < s.width)
                put(e, line, c, digit, s.width, r);
            else
                line += digit;
        }
        e.lines << line;
    }
    return e;
}

Expected expectedColour(const Sprite &s, const OutputSettings &st, const QStringList &values) {
    Expected e;
    e.spans.resize(size_t(s.width * s.height));
    const QString name = st.effectiveName();
    quint64 widest = 0;
    int valueDigits = 0;
    for (int r = 0; r < s.height; ++r) {
        for (int c = 0; c < s.width; ++c) {
            const QString &v = values[s.at(r, c).color];
            widest = std::max(widest, v.mid(2).toULongLong(nullptr, 16));
            valueDigits = std::max(valueDigits, significant(v));
        }
    }
    if (s.mode == OutputMode::C) {
        const bool modern = st.cStyle == CStyle::Modern;
        e.lines << QStringLiteral("/*C Sprite (Do Not Erase Line)*/");
        QString indent;
        if (modern) {
            const bool stdint = st.cStdint;
            const char *type = widest <= 0xFF     ? (stdint ? "uint8_t" : "unsigned char")
                               : widest <= 0xFFFF ? (stdint ? "uint16_t" : "unsigned short")
                               : widest <= 0xFFFFFFFF
                                   ? (stdint ? "uint32_t" : "unsigned long")
                                   : (stdint ? "uint64_t" : "unsigned long long");
            if (stdint)
                e.lines << QStringLiteral("#include <stdint.h>");
            e.lines << QStringLiteral("#define %1_WIDTH %2").arg(name).arg(s.width)
                    << QStringLiteral("#define %1_HEIGHT %2").arg(name).arg(s.height)
                    << QStringLiteral("const %1 %2[] = {").arg(QLatin1String(type), name);
            indent = QStringLiteral("    ");
        } else {
            e.lines << QStringLiteral("unsigned char %1[]= {").arg(name);
        }
        for (int r = 0; r < s.height; ++r) {
            QString line = indent;
            for (int c = 0; c < s.width; ++c) {
                if (c > 0)
                    line += QStringLiteral(", ");
                put(e, line, c, values[s.at(r, c).color], s.width, r);
            }
            if (r + 1 < s.height)
                line += modern ? QStringLiteral(",") : QStringLiteral(", ");
            else if (!modern)
                line += u'}';
            e.lines << line;
        }
        if (modern)
            e.lines << QStringLiteral("};");
        return e;
    }
    e.lines << QStringLiteral(";x86 Sprite (Do Not Erase Line)");
    if (st.label)
        e.lines << name + u':';
    const QString directive = valueDigits < 3   ? QStringLiteral(" db ")
                              : valueDigits < 5 ? QStringLiteral(" dw ")
                              : valueDigits < 9 ? QStringLiteral(" dd ")
                                                : QStringLiteral(" dq ");
    for (int r = 0; r < s.height; ++r) {
        QString line = directive;
        for (int c = 0; c < s.width; ++c) {
            if (c > 0)
                line += QStringLiteral(", ");
            put(e, line, c, x86Text(values[s.at(r, c).color], st.x86Hex), s.width, r);
        }
        e.lines << line;
    }
    return e;
}

void checkSpans(const SpriteCode &code, const Expected &e) {
    FUZZ_CHECK(code.lines == e.lines);
    FUZZ_CHECK(code.spans.size() == e.spans.size());
    for (size_t i = 0; i < e.spans.size(); ++i) {
        FUZZ_CHECK(code.spans[i].line == e.spans[i].line);
        FUZZ_CHECK(code.spans[i].column == e.spans[i].column);
        FUZZ_CHECK(code.spans[i].length == e.spans[i].length);
    }
}

// Open, from real files: the sprite comes back cell for cell.
void checkOpened(const Sprite &s, const SpriteFiles &files) {
    for (const SpriteFiles::File &f : files.files)
        fuzz::scratchFile(QFileInfo(f.path).fileName(), f.text);
    Sprite base = emptySprite();
    base.background = 12;
    const LoadedSprite loaded = loadSprite(files.files.front().path, base);
    FUZZ_CHECK(loaded.ok());
    const Sprite &back = loaded.sprite;
    FUZZ_CHECK(back.mode == s.mode && back.width == s.width && back.height == s.height);
    int background = base.background;
    for (int r = 0; r < s.height; ++r) {
        for (int c = 0; c < s.width; ++c) {
            const CellState cell = s.at(r, c);
            if (s.mode == OutputMode::Z80) {
                const bool painted = cell.style == kSolid;
                FUZZ_CHECK(back.at(r, c) ==
                           (painted ? CellState{quint8(kSolid), quint8(kBlack)}
                                    : CellState{quint8(kDiagonalCross), quint8(kWhite)}));
            } else {
                FUZZ_CHECK(back.at(r, c) == cell);
                if (cell.style == kDiagonalCross)
                    background = cell.color;
            }
        }
    }
    if (s.mode != OutputMode::Z80)
        FUZZ_CHECK(back.background == background);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Bytes in(data, size);
    Sprite s = emptySprite();
    s.mode = OutputMode(in.next() % 3);
    s = resizedSprite(s, 1 + in.next() % 20, 1 + in.next() % 20);
    const OutputSettings settings = settingsOf(in);
    QStringList values;
    const int pairs = 1 + in.next() % 16;
    for (int k = 0; k < pairs; ++k)
        values << valueOf(in);
    for (int r = 0; r < s.height; ++r) {
        for (int c = 0; c < s.width; ++c) {
            const uint8_t b = in.next();
            // Now and then a style that only a hand-edited style file gives (1..6).
            const int style = s.mode == OutputMode::Z80 ? (b & 0x80 ? kSolid : kDiagonalCross)
                              : (b & 0x70) == 0x70      ? 1 + (b >> 4) % 6
                              : (b & 0x80)              ? kSolid
                                                        : kDiagonalCross;
            s.at(r, c) =
                CellState{quint8(style), quint8(s.mode == OutputMode::Z80 ? kBlack : b & 0x0F)};
        }
    }

    const QString path = fuzz::scratchFolder() + QStringLiteral("/sprite.spr");
    const SpriteFiles files = buildSpriteFiles(s, path, values, settings);
    const SpriteCode code = buildSpriteCode(s, s.mode, values, settings);
    FUZZ_CHECK(files.error == code.error);

    // A colour without a value, or a value the settings cannot write as a number, stops
    // the save before any text is made.
    if (s.mode != OutputMode::Z80) {
        const bool numbers = (s.mode == OutputMode::C && settings.cStyle == CStyle::Modern) ||
                             (s.mode == OutputMode::X86 && settings.x86Hex != HexStyle::ZeroX);
        bool missing = false, notNumber = false;
        for (int r = 0; r < s.height && !missing; ++r) {
            for (int c = 0; c < s.width && !missing; ++c) {
                const int n = s.at(r, c).color;
                missing = n >= values.size() || values[n].isEmpty();
                notNumber = notNumber || (!missing && values[n] == QLatin1String("0xG1"));
            }
        }
        if (missing || (numbers && notNumber)) {
            FUZZ_CHECK(!files.ok() && files.files.empty() && code.lines.isEmpty());
            return 0;
        }
        // The cell with the value that is no number keeps the rest of the test from
        // checking numbers: it is read back all the same.
        if (notNumber) {
            FUZZ_CHECK(files.ok());
            checkOpened(s, files);
            return 0;
        }
    }
    FUZZ_CHECK(files.ok() && code.ok());
    FUZZ_CHECK(files.files.size() == (s.mode == OutputMode::Z80 ? 1u : 3u));
    FUZZ_CHECK(files.files.front().text == code.text());
    FUZZ_CHECK(files.notes == code.notes);

    const Expected expected =
        s.mode == OutputMode::Z80 ? expectedZ80(s, settings) : expectedColour(s, settings, values);
    checkSpans(code, expected);

    // The notes: a label an assembler refuses; a value classic C cuts short.
    QStringList notes = code.notes;
    const bool labelled = settings.label && s.mode != OutputMode::C;
    const bool reserved = labelled && isReserved(settings.effectiveName(), s.mode);
    FUZZ_CHECK(std::count_if(notes.begin(), notes.end(), [](const QString &n) {
                   return n.startsWith(QLatin1String("The label \""));
               }) == (reserved ? 1 : 0));
    bool wide = false;
    for (int r = 0; r < s.height; ++r)
        for (int c = 0; c < s.width; ++c)
            wide = wide || (s.mode == OutputMode::C &&
                            values[s.at(r, c).color].mid(2).toULongLong(nullptr, 16) > 0xFF);
    const bool cutShort = wide && settings.cStyle == CStyle::Classic;
    FUZZ_CHECK(notes.size() == (reserved ? 1 : 0) + (cutShort ? 1 : 0));

    // Open finds the mode from the main file, then the reader gives the cells back.
    const QByteArray &main = files.files.front().text;
    FUZZ_CHECK(spriteModeOf(detectInputKind(main)) == s.mode);
    if (s.mode == OutputMode::Z80) {
        FUZZ_CHECK(hasZ80WidthLine(main) == !settings.z80Classic());
        const Result<Z80Sprite> z80 = parseZ80(main);
        FUZZ_CHECK(z80 && z80->width == s.width && z80->height == s.height);
        for (int r = 0; r < s.height; ++r)
            for (int c = 0; c < s.width; ++c)
                FUZZ_CHECK(z80->isPainted(r, c) == (s.at(r, c).style == kSolid));
    }
    checkOpened(s, files);
    return 0;
}
