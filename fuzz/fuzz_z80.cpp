// The Z80 reader on arbitrary bytes. Without a width line it accepts exactly the files
// whose rows are classic rows, whose first row gives a width and whose number of rows
// gives a height in 1..20; what it accepts it reads as the rows say, paints inside the
// sprite only, and writes back unchanged.
#include "canvas/sprite.h"
#include "fuzzsupport.h"
#include "spritefiles/textchannel.h"
#include "spritefiles/z80sprite.h"

using namespace tilemint;

namespace {
QByteArray digitsOf(const QByteArray &row) {
    const qsizetype percent = row.indexOf('%');
    return percent < 0 ? row : row.mid(percent + 1);
}

// Whether the rows the reader looks at (up to 21) are rows the classic writer could have
// written: one to a line, " .db %", " .dw %" or " .dd %" before the digits, or digits
// alone. Anything else comes from a file that lost its "; width N" line.
bool classicRows(const QByteArray &bytes) {
    FieldReader reader(bytes);
    if (!reader.SkipField())
        return true;
    int last = 0;
    QByteArray row;
    for (int n = 0; n <= 20; ++n) {
        const int line = reader.line();
        if (!reader.readField(row))
            break;
        if (line == last)
            return false;
        last = line;
        const qsizetype percent = row.indexOf('%');
        if (percent < 0) {
            for (const char c : row.trimmed())
                if (c != '0' && c != '1')
                    return false;
        } else {
            const QByteArray directive = row.left(percent).trimmed().toLower();
            if (directive != ".db" && directive != ".dw" && directive != ".dd")
                return false;
        }
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const Result<Z80Sprite> sprite = parseZ80(bytes);
    if (hasZ80WidthLine(bytes)) {
        // A file with a width line is read line by line: whatever it accepts fits the
        // grid and has a row for every cell.
        if (sprite) {
            FUZZ_CHECK(sprite->width >= 1 && sprite->width <= Sprite::kMaxSize);
            FUZZ_CHECK(sprite->height >= 1 && sprite->height <= Sprite::kMaxSize);
            FUZZ_CHECK(sprite->painted.size() == size_t(sprite->width * sprite->height));
        } else {
            FUZZ_CHECK(!sprite.error().isEmpty());
        }
        return 0;
    }

    // What the file says, read the plain way.
    const QList<QByteArray> fields = readAllFields(bytes);
    const qsizetype height = fields.size() - 1;
    const qsizetype width = fields.size() >= 2 ? digitsOf(fields[1].trimmed()).size() : 0;
    const bool good =
        fields.size() >= 2 && width >= 1 && width <= 20 && height <= 20 && classicRows(bytes);
    FUZZ_CHECK(bool(sprite) == good);
    if (!sprite) {
        FUZZ_CHECK(!sprite.error().isEmpty());
        return 0;
    }
    FUZZ_CHECK(sprite->width == width && sprite->height == height);
    FUZZ_CHECK(sprite->painted.size() == size_t(width * height));
    for (int r = 0; r < sprite->height; ++r) {
        const QByteArray digits = digitsOf(fields[r + 1]);
        for (int c = 0; c < sprite->width; ++c)
            FUZZ_CHECK(sprite->isPainted(r, c) == (c < digits.size() && digits[c] == '1'));
    }

    // The sprite Open makes of it: painted cells black inside the sprite only, every
    // other cell blank in light grey.
    const Sprite opened = spriteOfZ80(*sprite, emptySprite());
    FUZZ_CHECK(opened.width == sprite->width && opened.height == sprite->height);
    FUZZ_CHECK(opened.mode == OutputMode::Z80 && opened.background == kWhite);
    for (int r = 0; r < Sprite::kMaxSize; ++r) {
        for (int c = 0; c < Sprite::kMaxSize; ++c) {
            const bool painted = r < sprite->height && c < sprite->width && sprite->isPainted(r, c);
            FUZZ_CHECK(opened.at(r, c) ==
                       (painted ? CellState{quint8(kSolid), quint8(kBlack)}
                                : CellState{quint8(kDiagonalCross), quint8(kWhite)}));
        }
    }

    // Written again and read back: the same cells.
    const Result<Z80Sprite> again = parseZ80(writeZ80(opened));
    FUZZ_CHECK(again && again->width == sprite->width && again->height == sprite->height &&
               again->painted == sprite->painted);
    return 0;
}
