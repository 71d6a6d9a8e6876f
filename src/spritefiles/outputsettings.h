#pragma once

// How the main file of a sprite is written: the array or label name, the C declaration
// style, the x86 hex notation and the Z80 directive. The default value writes the
// classic output, byte for byte. Each setting has a command-line flag; the converter
// takes only flags, and the Output Settings dialog shows the flag line of its choices.

#include "spritefiles/result.h"

#include <QString>
#include <QStringList>

namespace tilemint {

enum class CStyle { Classic, Modern };
enum class HexStyle { ZeroX, H, Dollar };
enum class Z80Directive { DotDb, Db, Defb, DotByte };

struct OutputSettings {
    // The array name in C, the label in x86 and Z80. Empty: "Csprite" (and the label,
    // when asked for, takes that name too).
    QString name;
    CStyle cStyle = CStyle::Classic;
    bool cStdint = false; // modern C: uint8_t / uint16_t / uint32_t from <stdint.h>
    HexStyle x86Hex = HexStyle::ZeroX;
    bool label = false; // x86 and Z80: a "NAME:" line before the data
    Z80Directive z80Directive = Z80Directive::DotDb;
    bool z80Bytes = false; // whole bytes even with ".db"

    // The name written into the file.
    QString effectiveName() const;
    // Z80 rows as whole bytes, leftmost pixel in the top bit: asked for, or implied by
    // every directive but ".db" (those assemblers have no 32-bit directive).
    bool z80WholeBytes() const { return z80Bytes || z80Directive != Z80Directive::DotDb; }
    // A Z80 file written with these settings differs from the classic one (and then
    // carries its width in a comment on its second line).
    bool z80Classic() const { return !label && !z80WholeBytes(); }

    friend bool operator==(const OutputSettings &a, const OutputSettings &b) {
        return a.name == b.name && a.cStyle == b.cStyle && a.cStdint == b.cStdint &&
               a.x86Hex == b.x86Hex && a.label == b.label && a.z80Directive == b.z80Directive &&
               a.z80Bytes == b.z80Bytes;
    }
    friend bool operator!=(const OutputSettings &a, const OutputSettings &b) { return !(a == b); }
};

// The name used when none is set.
inline constexpr char kDefaultSpriteName[] = "Csprite";

// The texts of each choice as its flag takes them ("classic", "0x", "defb", ...).
QString cStyleText(CStyle s);
QString hexStyleText(HexStyle s);
QString z80DirectiveText(Z80Directive d);
// Which assemblers a Z80 directive suits, for the dialog.
QString z80DirectiveAssemblers(Z80Directive d);

// Whether text is a C identifier (a letter or "_", then letters, digits and "_") that
// is no C keyword.
bool isCIdentifier(const QString &text);

// A valid identifier made from a file name: its base name up to the first dot, every
// other character than a letter, a digit or "_" replaced by "_", a leading "_" when it
// would start with a digit or be a keyword; "Csprite" when nothing is left.
QString identifierFromFileName(const QString &path);

// Parses the output flags of a command line (--name NAME, --c-style classic|modern,
// --c-stdint, --x86-hex 0x|h|dollar, --label, --z80-directive .db|db|defb|.byte,
// --z80-bytes); "--flag=value" is taken too, and the choices in any case ("Modern").
// Anything else is an error that names it, and so is a flag that would change nothing:
// --c-stdint without --c-style modern, --z80-bytes with a directive other than .db.
// (Flags of every mode are taken together: the Output Settings dialog's line holds them.)
Result<OutputSettings> parseOutputFlags(const QStringList &arguments);

// The flag line that gives these settings: empty for the defaults, flags in the order
// above otherwise (a name that needs quoting cannot occur: names are identifiers). A
// setting that changes nothing (cStdint in classic C, z80Bytes beside another directive
// than ".db") is left out, so parseOutputFlags always takes the line.
QString outputFlagLine(const OutputSettings &settings);

} // namespace tilemint
