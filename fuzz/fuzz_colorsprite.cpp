// The colour reader on arbitrary side files: the input up to its first NUL byte is the
// style side file, the rest the colour side file. The reader accepts exactly the side
// files whose rows give a size in 1..20 and hold a style digit 0..7 and a colour digit
// for every cell; what it accepts becomes the sprite's cells only, and written again
// (with a palette of 16 pairs) it reads back the same.
#include "canvas/sprite.h"
#include "fuzzsupport.h"
#include "spritefiles/colorsprite.h"
#include "spritefiles/textchannel.h"

using namespace tilemint;

namespace {

int digitIndex(char d) {
    if (d >= '0' && d <= '9')
        return d - '0';
    if (d >= 'A' && d <= 'F')
        return d - 'A' + 10;
    return -1;
}

// What the side files say, read the plain way: the sprite, or nothing when refused.
bool expectedSprite(const QByteArray &style, const QByteArray &colors, ColorSprite &out) {
    const QList<QByteArray> styleRows = readAllFields(style);
    const QList<QByteArray> colorRows = readAllFields(colors);
    if (styleRows.isEmpty() || styleRows.size() > 20)
        return false;
    const qsizetype width = styleRows[0].trimmed().size();
    if (width < 1 || width > 20 || colorRows.size() < styleRows.size())
        return false;
    out.width = int(width);
    out.height = int(styleRows.size());
    for (int r = 0; r < out.height; ++r) {
        const QByteArray s = styleRows[r].trimmed();
        const QByteArray c = colorRows[r].trimmed();
        for (int k = 0; k < out.width; ++k) {
            if (k >= s.size() || s[k] < '0' || s[k] > '7' || k >= c.size() || digitIndex(c[k]) < 0)
                return false;
            out.styles.push_back(s[k] - '0');
            out.colors.push_back(digitIndex(c[k]));
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const qsizetype cut = bytes.indexOf('\0');
    const QByteArray style = cut < 0 ? bytes : bytes.left(cut);
    const QByteArray colors = cut < 0 ? QByteArray() : bytes.mid(cut + 1);

    const Result<ColorSprite> sprite = parseColorSprite(style, colors);
    ColorSprite expected;
    const bool good = expectedSprite(style, colors, expected);
    FUZZ_CHECK(bool(sprite) == good);
    if (!sprite) {
        FUZZ_CHECK(!sprite.error().isEmpty());
        return 0;
    }
    FUZZ_CHECK(sprite->width == expected.width && sprite->height == expected.height);
    FUZZ_CHECK(sprite->styles == expected.styles && sprite->colors == expected.colors);

    // The sprite Open makes of it: the sprite's cells get their style and colour, the
    // background becomes the colour of the last blank cell (or stays), every other cell
    // is blank in it.
    Sprite base = emptySprite();
    base.background = 5;
    base.drawColor = 9;
    const Sprite opened = spriteOfColorFiles(*sprite, OutputMode::C, base);
    FUZZ_CHECK(opened.width == sprite->width && opened.height == sprite->height);
    FUZZ_CHECK(opened.mode == OutputMode::C && opened.drawColor == 9);
    int lastBlank = base.background;
    for (int r = 0; r < Sprite::kMaxSize; ++r) {
        for (int c = 0; c < Sprite::kMaxSize; ++c) {
            if (r < sprite->height && c < sprite->width && sprite->style(r, c) == kDiagonalCross)
                lastBlank = sprite->color(r, c);
        }
    }
    FUZZ_CHECK(opened.background == lastBlank);
    for (int r = 0; r < Sprite::kMaxSize; ++r) {
        for (int c = 0; c < Sprite::kMaxSize; ++c) {
            const CellState cell = opened.at(r, c);
            if (r >= sprite->height || c >= sprite->width) {
                FUZZ_CHECK(cell.style == kDiagonalCross && cell.color == lastBlank);
                continue;
            }
            FUZZ_CHECK(cell.style == sprite->style(r, c) && cell.color == sprite->color(r, c));
        }
    }

    // Written again in both modes with a palette that has a value for every colour,
    // the side files read back the same sprite.
    QStringList values;
    for (int k = 0; k < 33; ++k)
        values << (k < 16 ? QStringLiteral("0x") +
                                QString::number(k, 16).toUpper().rightJustified(2, u'0')
                          : QString());
    for (OutputMode mode : {OutputMode::C, OutputMode::X86}) {
        Sprite inMode = opened;
        inMode.mode = mode;
        const ColorSpriteText text = writeColorSprite(inMode, values);
        FUZZ_CHECK(text.ok());
        const Result<ColorSprite> again = parseColorSprite(text.style, text.colors);
        FUZZ_CHECK(again && again->width == sprite->width && again->height == sprite->height &&
                   again->styles == sprite->styles && again->colors == sprite->colors);
    }
    return 0;
}
