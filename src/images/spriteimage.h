#pragma once

// Sprites to and from images. A pixel is a cell: an opaque pixel a painted cell of the
// nearest standard colour, a transparent pixel a blank cell. Needs Qt Gui's QImage but no
// QGuiApplication, so a command-line program can use it; nothing here runs until called.

#include "canvas/sprite.h"
#include "spritefiles/filewrite.h"
#include "spritefiles/result.h"

#include <QImage>
#include <QString>

namespace tilemint {

constexpr int kMinImageScale = 1;
constexpr int kMaxImageScale = 16;

// The colour index 0..14 nearest to the colour rgb (alpha ignored): an exact match first,
// else the smallest weighted distance; Bright White is never chosen.
int nearestStandardColor(QRgb rgb);

// The sprite an image makes, on top of base, whose mode, drawing colour and background it
// keeps. The size follows the image. A pixel whose alpha is below half becomes a blank cell
// in the background colour, every other pixel a painted cell of its nearest standard
// colour (black in Z80 mode). An image larger than 20 x 20 is refused, the message naming
// it by name ("ship.png is 32 × 24; a sprite holds at most 20 × 20").
Result<Sprite> spriteFromImage(const QImage &image, const Sprite &base, const QString &name);

// The active area as an ARGB32 image, each cell a scale x scale square: a painted cell in
// its colour, a blank cell transparent. A null image for a scale outside 1..16.
QImage imageFromSprite(const Sprite &s, int scale = 1);

// Reads an image file of any format Qt reads and makes the sprite of it, as
// spriteFromImage does. An image larger than 20 x 20 is refused before it is decoded;
// anything but a regular file is refused unread (openRegularFile), with the system's
// reason ("ship.png cannot be read as an image: Permission denied").
Result<Sprite> readSpriteImage(const QString &path, const Sprite &base);

// Writes the sprite as a PNG, whole or not at all (writeFileWhole): on failure an earlier
// file of that name stays as it was. A target that is not a regular file is refused, or
// with SpecialTarget::Stream written into when it is a character device or a FIFO.
// Returns an empty string, or the message saying what went wrong.
QString writeSpriteImage(const QString &path, const Sprite &s, int scale = 1,
                         SpecialTarget special = SpecialTarget::Refuse);

} // namespace tilemint
