#pragma once

// The main text of a sprite file as Save writes it and the code view shows it: the
// text, where each cell of the active area lands in it, the notes for the user and the
// error that stops it. Save and the code view both build it here, so their texts agree.

#include "canvas/sprite.h"
#include "spritefiles/outputsettings.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace tilemint {

// Where one cell's value (C, x86) or binary digit (Z80) lies in the text: 0-based line
// and column, and its length in characters.
struct CellSpan {
    int line = 0;
    int column = 0;
    int length = 0;
};

struct SpriteCode {
    QString error;     // not empty: nothing may be written, and the text is empty
    QStringList lines; // the main file's lines, without line ends
    // One span per cell of the active area, row-major: spans[row * width + column].
    std::vector<CellSpan> spans;
    int width = 0;
    QStringList notes; // told to the user once per save and shown beside the code
    // Colour modes: each cell's palette value (rows of width), and the largest
    // significant digit count among them.
    std::vector<std::vector<QString>> cellValues;
    quint8 valueDigits = 0;

    bool ok() const { return error.isEmpty(); }
    const CellSpan &span(int row, int column) const {
        return spans[static_cast<size_t>(row * width + column)];
    }
    // The lines with CR LF after each, as the file holds them.
    QByteArray text() const;
};

// Builds the main text of the sprite in the given mode. `values` is the palette value
// table (value text per colour index); Z80 ignores it.
SpriteCode buildSpriteCode(const Sprite &sprite, OutputMode mode, const QStringList &values,
                           const OutputSettings &settings = {});

// The numeric value of a palette value "0x" (or "0X") + 1..16 hex digits; false for
// anything else.
bool paletteNumber(const QString &value, quint64 &number);

// The comment on line 2 of a Z80 file written with non-classic settings.
QString z80WidthComment(int width);

// The assemblers a label is written for: nasm takes the x86 output; GNU as for Z80 and
// pasmo the Z80 output. (z80asm takes every word of the lists below as a label.)
enum class Assembler { Nasm, GnuAsZ80, Pasmo };
QString assemblerName(Assembler a);

// A name that assemblers keep for themselves, so a "NAME:" line of it is refused: a
// register, or a mnemonic, directive or operator word. Any case; refusedBy lists the
// assemblers that refuse it (tst_realtools runs each of them on "word: db 1").
struct ReservedName {
    QString word; // lower case
    bool isRegister = false;
    QList<Assembler> refusedBy;
};
// The reserved names of the x86 output (nasm) or of the Z80 output.
const QList<ReservedName> &reservedNames(OutputMode mode);

// A note that names where the editor changes a setting ("Options > Output Settings")
// with the converter's flag for it instead; any other note as it is.
QString commandLineNote(const QString &note);

} // namespace tilemint
