// The image plugin of tilemint-convert: the image library behind two plain functions.
#include "cli/imageplugin.h"

#include "images/spriteimage.h"

// The build fails if the converter's scale range, which the header keeps free of the image
// library, drifts from the range writeSpriteImage takes.
static_assert(tilemint::cli::kMinScale == tilemint::kMinImageScale &&
                  tilemint::cli::kMaxScale == tilemint::kMaxImageScale,
              "the converter checks the scales the image library takes");

// Because this is extern "C", the name stays unmangled and matches kReadImageSymbol. *out is set
// only on success, and *error only on failure.
extern "C" Q_DECL_EXPORT bool tilemintReadImage(const QString &path, const tilemint::Sprite &base,
                                                tilemint::Sprite *out, QString *error) {
    const tilemint::Result<tilemint::Sprite> sprite = tilemint::readSpriteImage(path, base);
    if (!sprite) {
        *error = sprite.error();
        return false;
    }
    *out = *sprite;
    return true;
}

// The library's message is passed straight through, so an empty string means the PNG was written.
extern "C" Q_DECL_EXPORT QString tilemintWriteImage(const QString &path, const tilemint::Sprite &s,
                                                    int scale) {
    return tilemint::writeSpriteImage(path, s, scale, tilemint::SpecialTarget::Stream);
}
