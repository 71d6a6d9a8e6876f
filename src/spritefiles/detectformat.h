#pragma once

#include "canvas/modes.h"
#include "spritefiles/result.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tilemint {

// The output mode a sprite file was written in, from its second field: "[]" marks a C
// array, ".d" a Z80 row; anything else is taken for an x86 data row.
OutputMode detectFormat(const QByteArray &secondField);

// What an input file is, decided by its content alone (never by its name). The editor's
// Open and tilemint-convert both ask inputKind; a new kind of input gets its value here
// and its test in detectInputKind.
enum class InputKind {
    NotASprite, // none of the others: refused as "not a sprite file"
    CSprite,
    X86Sprite,
    Z80Sprite,
    PngImage,
    GifImage,
    BmpImage,
    JpegImage,
    PnmImage, // PBM, PGM and PPM, plain (P1..P3) or raw (P4..P6)
    XbmImage,
    XpmImage,
};

// The mode of a sprite file's kind; nothing for the other kinds.
std::optional<OutputMode> spriteModeOf(InputKind kind);

// Whether the kind is one of the image formats the converter reads.
bool isImageKind(InputKind kind);

// How many bytes of a file's start detectInputKind looks at, beside its first two fields.
constexpr qsizetype kInputHeadBytes = 256;

// The kind of a file from its start, in this order:
//  1. its first line is one of the three marker lines a sprite file starts with
//     ("/*C Sprite (Do Not Erase Line)*/", ";x86 Sprite (Do Not Erase Line)",
//     ";z80 Sprite (Do Not Erase Line)", blanks around it and a UTF-8 byte-order mark
//     allowed);
//  2. it starts with an image signature: PNG, GIF, BMP, JPEG, PBM/PGM/PPM ("P1".."P6"),
//     XBM ("#define NAME_width"), XPM ("/* XPM */");
//  3. a file without a marker line whose second line is a sprite row as the three
//     writers have always written it (" .db %...", "... Csprite[]= {", " db 0x..."),
//     taken by that row, as files whose marker line was edited have always been opened;
//  4. anything else: NotASprite.
// Only the first kInputHeadBytes bytes and the first two fields are looked at, so head
// may be cut there (readInputHead does).
InputKind detectInputKind(const QByteArray &head);

// The start of the file at path that detectInputKind needs: its first two fields, and
// at least its first kInputHeadBytes bytes. Fails, with the path and the reason, for a
// file that cannot be read or is not a regular file (see openRegularFile).
Result<QByteArray> readInputHead(const QString &path);

// The kind of the file at path: readInputHead, then detectInputKind.
Result<InputKind> inputKind(const QString &path);

} // namespace tilemint
