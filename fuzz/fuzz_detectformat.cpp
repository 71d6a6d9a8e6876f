// Open on arbitrary files: the input up to its first NUL byte is the file chosen, the
// rest, cut again at a NUL, the style and the colour side file beside it. Open reads the
// first two fields and hands over to the reader of the format the marker line (or,
// without one, the second field) names;
// that reader either refuses the file or gives a sprite within the grid.
#include "fuzzsupport.h"
#include "spritefiles/colorsprite.h"
#include "spritefiles/detectformat.h"
#include "spritefiles/textchannel.h"
#include "spritefiles/z80sprite.h"

using namespace tilemint;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QList<QByteArray> parts = bytes.split('\0');
    const QByteArray main = parts.value(0);
    const QByteArray style = parts.value(1);
    const QByteArray colors = parts.value(2);

    const std::optional<OutputMode> format = detectFileFormat(main);
    // Open reads no more than the first two fields, and finds the same.
    const qsizetype end = endOfFields(main, 2);
    FUZZ_CHECK(detectFileFormat(end < 0 ? main : main.left(end)) == format);
    const QList<QByteArray> fields = readAllFields(main);
    if (fields.size() < 2) {
        FUZZ_CHECK(!format);
        return 0;
    }
    FUZZ_CHECK(format.has_value());
    // A marker first line decides; without one, the second field decides: of a sprite
    // file's second fields only the C declaration holds "[]", only a Z80 row ".d".
    const QByteArray marker = fields[0].trimmed();
    const QByteArray second = fields[1];
    if (marker == "/*C Sprite (Do Not Erase Line)*/") {
        FUZZ_CHECK(*format == OutputMode::C);
    } else if (marker == ";x86 Sprite (Do Not Erase Line)") {
        FUZZ_CHECK(*format == OutputMode::X86);
    } else if (marker == kZ80Header) {
        FUZZ_CHECK(*format == OutputMode::Z80);
    } else {
        FUZZ_CHECK(*format == (second.contains("[]")   ? OutputMode::C
                               : second.contains(".d") ? OutputMode::Z80
                                                       : OutputMode::X86));
        FUZZ_CHECK(*format == detectFormat(second));
    }

    if (*format == OutputMode::Z80) {
        const Result<Z80Sprite> sprite = parseZ80(main);
        if (sprite) {
            FUZZ_CHECK(sprite->width >= 1 && sprite->width <= Grid::kColumns);
            FUZZ_CHECK(sprite->height >= 1 && sprite->height <= Grid::kRows);
        }
    } else {
        const Result<ColorSprite> sprite = parseColorSprite(style, colors);
        if (sprite) {
            FUZZ_CHECK(sprite->width >= 1 && sprite->width <= Grid::kColumns);
            FUZZ_CHECK(sprite->height >= 1 && sprite->height <= Grid::kRows);
            FUZZ_CHECK(sprite->styles.size() == size_t(sprite->width * sprite->height));
            FUZZ_CHECK(sprite->colors.size() == sprite->styles.size());
        }
    }
    return 0;
}
