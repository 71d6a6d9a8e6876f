// Open on arbitrary files: the input up to its first NUL byte is the file chosen, the
// rest, cut again at a NUL, the style and the colour side file beside it. Open reads the
// start of the file and hands over to the reader of the kind detectInputKind finds (a
// marker line, an image signature, or without either a classic sprite row on line 2);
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

    const InputKind kind = detectInputKind(main);
    // Open reads no more than the first two fields and the first bytes, and finds the
    // same.
    const qsizetype end = endOfFields(main, 2);
    FUZZ_CHECK(detectInputKind(end < 0 ? main : main.left(qMax(end, kInputHeadBytes))) == kind);
    const QList<QByteArray> fields = firstFields(main, 2);
    // A marker first line decides, whatever follows.
    const QByteArray marker = fields.value(0).trimmed();
    if (marker == "/*C Sprite (Do Not Erase Line)*/") {
        FUZZ_CHECK(kind == InputKind::CSprite);
    } else if (marker == ";x86 Sprite (Do Not Erase Line)") {
        FUZZ_CHECK(kind == InputKind::X86Sprite);
    } else if (marker == kZ80Header) {
        FUZZ_CHECK(kind == InputKind::Z80Sprite);
    } else if (fields.size() < 2) {
        // Without a marker, one field is never a sprite file.
        FUZZ_CHECK(!spriteModeOf(kind));
    } else if (spriteModeOf(kind)) {
        // Without a marker, only a second line as a classic writer writes it decides,
        // and it decides as the second field always did.
        FUZZ_CHECK(*spriteModeOf(kind) == detectFormat(fields[1]));
    }
    FUZZ_CHECK(!(spriteModeOf(kind) && isImageKind(kind)));
    const std::optional<OutputMode> format = spriteModeOf(kind);
    if (!format)
        return 0;

    if (*format == OutputMode::Z80) {
        const Result<Z80Sprite> sprite = parseZ80(main);
        if (sprite) {
            FUZZ_CHECK(sprite->width >= 1 && sprite->width <= Sprite::kMaxSize);
            FUZZ_CHECK(sprite->height >= 1 && sprite->height <= Sprite::kMaxSize);
        }
    } else {
        const Result<ColorSprite> sprite = parseColorSprite(style, colors);
        if (sprite) {
            FUZZ_CHECK(sprite->width >= 1 && sprite->width <= Sprite::kMaxSize);
            FUZZ_CHECK(sprite->height >= 1 && sprite->height <= Sprite::kMaxSize);
            FUZZ_CHECK(sprite->styles.size() == size_t(sprite->width * sprite->height));
            FUZZ_CHECK(sprite->colors.size() == sprite->styles.size());
        }
    }
    return 0;
}
