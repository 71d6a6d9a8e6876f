// Import Image without a display: the input is an image file in any format Qt reads
// (PNG, GIF, BMP, XBM, ...). Decoded in memory, spriteFromImage makes a sprite of it on a
// colour base and on a Z80 base; each cell must be what its pixel says (blank in the
// base's background below half alpha, else painted in the nearest standard colour, or
// black in Z80), nothing of the base's own cells may stay, and the sprite's image must
// make the same sprite again. Written to a file, readSpriteImage must refuse an image
// larger than 20 x 20 by its name and otherwise give the sprite the memory decode gives.
#include "canvas/sprite.h"
#include "fuzzsupport.h"
#include "images/spriteimage.h"

#include <QImageReader>

using namespace tilemint;

namespace {

// The bases the image is read onto: painted cells that must all go, and colours that
// must stay.
Sprite colourBase() {
    Sprite s = resizedSprite(emptySprite(), 20, 20);
    s.mode = OutputMode::C;
    s.background = 14;
    s.drawColor = 3;
    for (int i = 0; i < Sprite::kCells; i += 3)
        s.cells[size_t(i)] = CellState{quint8(kSolid), quint8(i % 16)};
    return s;
}

Sprite z80Base() {
    Sprite s = resizedSprite(emptySprite(), 20, 20);
    s.mode = OutputMode::Z80;
    s.background = kWhite;
    s.drawColor = kBlack;
    for (int i = 0; i < Sprite::kCells; i += 2)
        s.cells[size_t(i)] = CellState{quint8(kSolid), quint8(kBlack)};
    return s;
}

bool fits(QSize size) {
    return size.width() <= Sprite::kMaxSize && size.height() <= Sprite::kMaxSize;
}

QString sizeText(QSize size) {
    return QStringLiteral(" is %1 × %2; a sprite holds at most 20 × 20")
        .arg(size.width())
        .arg(size.height());
}

// The sprite spriteFromImage made of image on base, checked cell by cell.
void checkSprite(const QImage &image, const Sprite &base, const Result<Sprite> &made) {
    if (image.isNull()) {
        FUZZ_CHECK(!made && made.error() == QStringLiteral("fuzz.img holds no picture"));
        return;
    }
    if (!fits(image.size())) {
        FUZZ_CHECK(!made && made.error() == QStringLiteral("fuzz.img") + sizeText(image.size()));
        return;
    }
    FUZZ_CHECK(made);
    const Sprite &s = *made;
    FUZZ_CHECK(s.width == image.width() && s.height == image.height());
    FUZZ_CHECK(s.mode == base.mode && s.background == base.background &&
               s.drawColor == base.drawColor);
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const CellState blank{quint8(kDiagonalCross), quint8(base.background)};
    for (int r = 0; r < Sprite::kMaxSize; ++r) {
        for (int c = 0; c < Sprite::kMaxSize; ++c) {
            const CellState cell = s.at(r, c);
            if (!s.inside(r, c)) {
                FUZZ_CHECK(cell == blank);
                continue;
            }
            const QRgb p = argb.pixel(c, r);
            if (qAlpha(p) < 128) {
                FUZZ_CHECK(cell == blank);
            } else if (base.mode == OutputMode::Z80) {
                FUZZ_CHECK(cell == (CellState{quint8(kSolid), quint8(kBlack)}));
            } else {
                FUZZ_CHECK(cell.style == kSolid && cell.color <= 14);
                FUZZ_CHECK(cell.color == nearestStandardColor(p));
                // A standard colour is its own nearest.
                if (colorIndexOf(p & 0xFFFFFF) >= 0)
                    FUZZ_CHECK(standardColor(cell.color) == (p & 0xFFFFFF));
            }
        }
    }
    // The sprite's own image makes the same sprite again.
    const Result<Sprite> again = spriteFromImage(imageFromSprite(s), base, QStringLiteral("again"));
    FUZZ_CHECK(again && *again == s);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzz::silenceQtWarnings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const Sprite colour = colourBase();
    static const Sprite mono = z80Base();
    const QByteArray bytes = fuzz::bytesOf(data, size);

    // What the header declares; a picture far beyond a sprite's size is not decoded in
    // memory (it would only slow the fuzzer down), readSpriteImage refuses it unread.
    const QString path = fuzz::scratchFile(QStringLiteral("input"), bytes);
    const QSize declared = QImageReader(path).size();
    if (!declared.isValid() || (declared.width() <= 64 && declared.height() <= 64)) {
        const QImage image = QImage::fromData(bytes);
        checkSprite(image, colour, spriteFromImage(image, colour, QStringLiteral("fuzz.img")));
        checkSprite(image, mono, spriteFromImage(image, mono, QStringLiteral("fuzz.img")));
    }

    // From the file, as Import Image and the converter read it.
    const Result<Sprite> read = readSpriteImage(path, mono);
    if (declared.isValid() && !fits(declared)) {
        FUZZ_CHECK(!read && read.error() == QStringLiteral("input") + sizeText(declared));
        return 0;
    }
    // The file as Qt decodes it without looking at its size first: readSpriteImage makes
    // the same sprite of it. (A truncated file may decode differently from memory.)
    const QImage fromFile(path);
    if (read) {
        FUZZ_CHECK(!fromFile.isNull() && fits(fromFile.size()));
        const Result<Sprite> same = spriteFromImage(fromFile, mono, QStringLiteral("input"));
        FUZZ_CHECK(same && *same == *read);
    } else {
        FUZZ_CHECK(read.error().startsWith(QStringLiteral("input ")));
        FUZZ_CHECK(fromFile.isNull() || !fits(fromFile.size()));
    }
    return 0;
}
