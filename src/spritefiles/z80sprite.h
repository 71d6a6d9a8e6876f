#pragma once

// Z80 sprite files: one header line, then one assembler row per sprite row, a data
// directive chosen by the width followed by one binary digit per cell ("1" painted).

#include "canvas/sprite.h"
#include "spritefiles/outputsettings.h"
#include "spritefiles/result.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace tilemint {

// The header line of every Z80 sprite file.
inline constexpr char kZ80Header[] = ";z80 Sprite (Do Not Erase Line)";

// The directive that starts each row: " .db %" up to 8 cells, " .dw %" up to 16,
// " .dd %" beyond.
QString z80RowPrefix(int sw);

// The whole text of a Z80 sprite file for the sprite's active area. With the default
// settings it is the classic file; other settings put "; width N" on line 2, and may
// add a label line and write each row as whole bytes.
QByteArray writeZ80(const Sprite &sprite, const OutputSettings &settings = {});

// A Z80 sprite as read from a file: which cells of the width x height area are painted.
struct Z80Sprite {
    int width = 0;
    int height = 0;
    std::vector<bool> painted; // row-major, height * width

    bool isPainted(int row, int column) const {
        return painted[static_cast<size_t>(row * width + column)];
    }
};

// Whether the text's second line is a "; width N" comment: such a file is read line by
// line, and a classic file needs no more than its first 22 fields.
bool hasZ80WidthLine(const QByteArray &data);

// Parses a whole Z80 sprite file. A classic file: the width comes from the first row
// (the characters after its first "%"), the height from the number of fields after the
// header line; a short row gives blank cells, a longer one is cut. A row that only the
// other settings write (several values on one line, a directive other than ".db",
// ".dw" or ".dd", text that is no digits) is refused, naming its line: such a file has
// lost the "; width N" line it needs. A file whose second line is "; width N" is read
// line by line: each line holding "%" digits is a row, its comma-separated bytes joined;
// a row with fewer than N digits, or with a 1 past the N-th (the padding of a whole
// byte), is refused, naming its line. Both sizes must lie in 1..20.
Result<Z80Sprite> parseZ80(const QByteArray &data);

// The sprite a Z80 file holds, over base (which lends nothing but what a file does not
// keep): Z80 mode, drawing in black on light grey, width x height, painted cells solid
// black and every other cell blank.
Sprite spriteOfZ80(const Z80Sprite &z80, Sprite base);

} // namespace tilemint
