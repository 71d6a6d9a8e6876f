#pragma once

// The converter's image code lives in a plugin of its own (tilemint-images), loaded only
// when an input or an output is an image: linking Qt Gui would make every run load it and
// the libraries it pulls in, and a sprite conversion needs none of them. This header is
// the one both sides share; it needs Qt Core only.

#include "canvas/sprite.h"

#include <QString>

namespace tilemint::cli {

// The scales a PNG output takes, as the image library has them.
constexpr int kMinScale = 1;
constexpr int kMaxScale = 16;

// Reads the image at path into *out on top of base; false with *error on failure.
using ReadImageFunction = bool (*)(const QString &path, const Sprite &base, Sprite *out,
                                   QString *error);
// Writes the sprite as a PNG whole or not at all; an empty string on success.
using WriteImageFunction = QString (*)(const QString &path, const Sprite &s, int scale);

// The names the plugin exports them by.
inline constexpr char kReadImageSymbol[] = "tilemintReadImage";
inline constexpr char kWriteImageSymbol[] = "tilemintWriteImage";
inline constexpr char kImagePluginName[] = "tilemint-images";

} // namespace tilemint::cli
