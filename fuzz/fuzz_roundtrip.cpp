// Save, then Open: the input chooses a sprite (size 1..20 x 1..20, each cell painted or
// blank in one of the 16 colours), the output mode and, for C and x86, a palette of
// 1..16 pairs with values of 1..10 hex digits. The writer writes the files; Open finds
// the mode again and the reader gives back every cell as it was. Cells whose colour
// has no palette entry make the save fail before anything is written.
#include "canvas/sprite.h"
#include "fuzzsupport.h"
#include "palette/palette.h"
#include "spritefiles/colorsprite.h"
#include "spritefiles/detectformat.h"
#include "spritefiles/textchannel.h"
#include "spritefiles/z80sprite.h"

#include <algorithm>

using namespace tilemint;

namespace {

// The input as a stream of bytes; zeros once it is used up.
class Bytes {
public:
    Bytes(const uint8_t *data, size_t size) : data_(data), size_(size) {}
    uint8_t next() { return pos_ < size_ ? data_[pos_++] : 0; }

private:
    const uint8_t *data_;
    size_t size_;
    size_t pos_ = 0;
};

const char kHex[] = "0123456789ABCDEF";

// The main file as the layout gives it, built independently of the writer.
QByteArray expectedMain(OutputMode mode, const std::vector<std::vector<QString>> &codes,
                        int valueDigits) {
    QByteArray out;
    const QString directive = valueDigits < 3   ? " db "
                              : valueDigits < 5 ? " dw "
                              : valueDigits < 9 ? " dd "
                                                : " dq ";
    if (mode == OutputMode::C) {
        out += "/*C Sprite (Do Not Erase Line)*/\r\nunsigned char Csprite[]= {\r\n";
        for (size_t r = 0; r < codes.size(); ++r) {
            QStringList row(codes[r].begin(), codes[r].end());
            out += row.join(QStringLiteral(", ")).toLatin1();
            out += r + 1 == codes.size() ? "}\r\n" : ", \r\n";
        }
    } else {
        out += ";x86 Sprite (Do Not Erase Line)\r\n";
        for (const auto &codesOfRow : codes) {
            QStringList row(codesOfRow.begin(), codesOfRow.end());
            out += (directive + row.join(QStringLiteral(", "))).toLatin1() + "\r\n";
        }
    }
    return out;
}

int significant(const QString &value) {
    int count = int(value.size()) - 2;
    for (int i = 2; i < value.size() - 1 && value[i] == u'0'; ++i)
        --count;
    return std::max(count, 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Bytes in(data, size);
    const int sw = 1 + in.next() % 20;
    const int sh = 1 + in.next() % 20;
    const OutputMode mode = OutputMode(in.next() % 3);
    const int pairs = 1 + in.next() % 16;

    Sprite sprite = emptySprite();
    sprite.mode = mode;
    sprite = resizedSprite(sprite, sw, sh);
    int largestIndex = 0;
    for (int r = 0; r < sh; ++r) {
        for (int c = 0; c < sw; ++c) {
            const uint8_t b = in.next();
            sprite.at(r, c) =
                CellState{quint8((b & 0x80) ? kDiagonalCross : kSolid), quint8(b & 0x0F)};
            largestIndex = std::max(largestIndex, b & 0x0F);
        }
    }
    // A few cells outside the sprite painted too: the writers never read them.
    for (int k = 0; k < 4; ++k) {
        const int i = in.next() % Sprite::kCells;
        if (!sprite.inside(i / Sprite::kMaxSize, i % Sprite::kMaxSize))
            sprite.cells[size_t(i)] = CellState{quint8(kSolid), quint8(kBrightWhite)};
    }

    if (mode == OutputMode::Z80) {
        const QByteArray text = writeZ80(sprite);
        FUZZ_CHECK(detectInputKind(text) == InputKind::Z80Sprite);
        const Result<Z80Sprite> back = parseZ80(text);
        FUZZ_CHECK(back && back->width == sw && back->height == sh);
        for (int r = 0; r < sh; ++r)
            for (int c = 0; c < sw; ++c)
                FUZZ_CHECK(back->isPainted(r, c) == (sprite.at(r, c).style == kSolid));
        return 0;
    }

    // The palette file as the picker writes it, read as the writer reads it.
    QByteArray palette;
    QStringList values;
    for (int k = 0; k < pairs; ++k) {
        QByteArray value("0x");
        const int digits = 1 + in.next() % 8;
        for (int d = 0; d < digits; ++d)
            value += kHex[in.next() % 16];
        appendLine(palette, "Colour " + QByteArray::number(k));
        appendLine(palette, value);
        values << QString::fromLatin1(value);
    }
    const Result<QStringList> table = paletteValueTable(palette);
    FUZZ_CHECK(table && table->size() == pairs);

    const ColorSpriteText files = writeColorSprite(sprite, *table);
    if (largestIndex >= pairs) {
        FUZZ_CHECK(!files.ok());
        return 0;
    }
    FUZZ_CHECK(files.ok());

    // The main file carries each cell's palette value in the layout of its mode.
    std::vector<std::vector<QString>> codes(static_cast<size_t>(sh),
                                            std::vector<QString>(static_cast<size_t>(sw)));
    int valueDigits = 0;
    for (int r = 0; r < sh; ++r) {
        for (int c = 0; c < sw; ++c) {
            const int index = sprite.at(r, c).color;
            const QString code = index < pairs ? values[index] : QString();
            codes[size_t(r)][size_t(c)] = code;
            valueDigits = std::max(valueDigits, code.isEmpty() ? 1 : significant(code));
        }
    }
    FUZZ_CHECK(files.cellValues == codes);
    FUZZ_CHECK(files.valueDigits == valueDigits);
    FUZZ_CHECK(files.main == expectedMain(mode, codes, valueDigits));

    // Open finds the mode again and reads the side files back into the same cells.
    FUZZ_CHECK(spriteModeOf(detectInputKind(files.main)) == mode);
    const Result<ColorSprite> back = parseColorSprite(files.style, files.colors);
    FUZZ_CHECK(back && back->width == sw && back->height == sh);
    const Sprite opened = spriteOfColorFiles(*back, mode, emptySprite());
    for (int r = 0; r < sh; ++r)
        for (int c = 0; c < sw; ++c)
            FUZZ_CHECK(opened.at(r, c) == sprite.at(r, c));
    return 0;
}
