#pragma once

// The two palette files, colors.ini (x86 mode) and cColors.ini (C mode). Each is a
// sequence of name/value pairs, one item per line: pair i belongs to colour index i of
// the standard colour table, its name labels the picker's list and its value line
// ("0x" and hex digits) is what a colour sprite file carries for a cell of that colour.
// Everything here reads and builds text; nothing shows a dialog.

#include "canvas/modes.h"
#include "spritefiles/result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace tilemint {

// The standard colour table has 16 colours, so a palette lists at most 16 pairs.
constexpr int kMaxPalettePairs = 16;

// The default palette: colour indices 0..14.
struct DefaultPaletteEntry {
    const char *name;
    const char *digits;
};
constexpr int kDefaultPaletteSize = 15;
extern const DefaultPaletteEntry kDefaultPalette[kDefaultPaletteSize];

// File names of the two palettes.
inline QString x86PaletteName() {
    return QStringLiteral("colors.ini");
}
inline QString cPaletteName() {
    return QStringLiteral("cColors.ini");
}

// cColors.ini in the C mode, colors.ini in every other mode.
QString paletteFileName(OutputMode mode);

// Where the editor keeps its palette files: the user's configuration folder
// (~/.config/tilemint), so a palette the user re-defined outlives every build and copy
// of the program. Only when there is no configuration folder at all (configFolder
// empty) does the program's own folder serve.
QString editorPaletteFolder(const QString &programFolder, const QString &configFolder);

// The palette file of a mode the editor reads: the one in paletteFolder, or, when that
// folder is not the program's and has none, one beside the program (of any kind: one
// that cannot be read is reported, never passed over for the defaults).
QString editorPalettePath(OutputMode mode, const QString &programFolder,
                          const QString &paletteFolder);

// The default palette as a file: 30 lines, each ended by CR LF.
QByteArray defaultPaletteText();

struct PalettePair {
    QString name;             // the name line without blanks at its ends, decoded as UTF-8 (Latin-1
                              // for a file that is not valid UTF-8)
    QByteArray value;         // the value line without blanks at its ends, "0x" included, exactly
                              // as it stands in the file otherwise ("0x27", "0X27")
    int valueLine = 0;        // the value's line number, from 1
    qsizetype valueBegin = 0; // where the value's field begins and ends in the file's
    qsizetype valueEnd = 0;   // bytes, blanks included
};

// True for "0x" or "0X" followed by hex digits, at most 8 of them significant (leading
// zeros aside), after blanks at both ends are removed.
bool isPaletteValue(const QByteArray &field);

// The one reader of palette files, used by the picker, the colour writer and everything
// else that needs a palette. It takes 1 to 16 pairs, each a name line and a value line.
// Lenient where the intent is plain: blanks around a name or a value, a "0X" prefix and
// empty lines after the last pair are accepted. Strict where it is not: an empty name, a
// value that is not "0x" and 1 to 8 hex digits, a name without a value line or more than
// 16 pairs are refused, and the error begins with the line ("line 4: ...").
Result<QList<PalettePair>> parsePalette(const QByteArray &data);

// How a palette file reads.
enum class PaletteState {
    Good,
    Missing,
    Empty,      // it holds no colours (nothing, or empty lines only); perhaps another
                // program is writing it, so it is never replaced
    Unreadable, // it cannot be opened or read: not a regular file (a folder, a FIFO, a
                // device), no permission, an I/O error; the error gives the reason
    Unparsable, // its content cannot be parsed at all (larger than any text file the
                // reader takes): the only kind that may be set aside for the defaults
    Faulty,     // a line of it is wrong; the error names the line
};

// Reads and parses a palette file. The error names the file and, for a faulty file,
// the line; state (if given) says how the file reads.
Result<QList<PalettePair>> readPaletteFile(const QString &path, PaletteState *state = nullptr);

// The colour writer's value table: entry k is the value of colour index k, as it stands
// in the file. A colour past the last pair has no entry.
QStringList paletteValueTable(const QList<PalettePair> &pairs);
Result<QStringList> paletteValueTable(const QByteArray &paletteFile);

// The value line of a colour index, "0x" included. Fails when the file cannot be read
// as a palette or holds no pair for the index, and, when lineCount is 0 or more, when
// the file no longer has that many lines.
Result<QByteArray> readPaletteValue(const QString &path, int colourIndex, int lineCount = -1);

// The outcome of a re-definition.
enum class RedefineStatus {
    Done,         // the file was rewritten with the new value
    NameNotFound, // no name line equals the name: nothing changed
    Changed,      // the file is gone, unreadable, or no palette of lineCount lines now
    WriteFailed,  // the new text could not be written: the file is as it was
};

struct RedefineResult {
    RedefineStatus status = RedefineStatus::Changed;
    QString error;   // why, for Changed and WriteFailed
    QByteArray text; // redefinedPaletteText only: the new file, for Done
};

// Builds the text of a palette file with the value line of the last pair named name
// replaced by "0x" + digits; every other byte of the file stays as it was. The file must
// still be a palette of lineCount lines (fields, as the line counter counts them).
// NameNotFound (with an empty text) when no pair has that name.
RedefineResult redefinedPaletteText(const QByteArray &data, const QString &name,
                                    const QByteArray &digits, int lineCount);

// Re-defines one value of a palette file. The new text is written whole or not at all.
RedefineResult redefinePaletteValue(const QString &path, const QString &name, const QString &digits,
                                    int lineCount);

// A value the user typed for a re-definition.
struct HexEntry {
    enum Status { Ok, Empty, NotHex, TooLarge };
    Status status = Empty;
    QString text;   // the entry without leading and trailing blanks, in upper case
    QString digits; // Ok only: the digits to store, leading zeros removed and one "0"
                    // put in front of an empty text or one that starts with a letter
};

// Up to 8 significant hex digits (32 bits) are accepted.
HexEntry normaliseHexEntry(const QString &entry);

// What restoring the default palette does to each of the two files.
struct PaletteFileAction {
    enum Kind {
        Keep,          // a palette, or a file that is empty, cannot be opened or has a faulty line:
                       // left as it is
        Write,         // missing: the defaults are written
        BackupAndWrite // its content cannot be parsed at all: kept as backupPath, then
                       // the defaults
    };
    Kind kind = Keep;
    QString path;
    QString backupPath; // BackupAndWrite only
    QString passedOver; // Write only: a twin in the fallback folder whose content cannot
                        // be parsed at all; it stays as it is and the defaults serve
};

struct DefaultPalettePlan {
    QList<PaletteFileAction> files; // colors.ini, then cColors.ini
    bool writesAnything() const;
};

// Looks at both palette files of the folder and decides what to do with each. A
// backup takes the first free name of "<file>.bak", "<file>.bak2", "<file>.bak3" ...
// A file missing from the folder whose twin in fallbackFolder exists is kept too: that
// one serves (or is reported) until it is first re-defined; only a twin whose content
// cannot be parsed at all is passed over, and left as it is.
DefaultPalettePlan planDefaultPalettes(const QString &folder,
                                       const QString &fallbackFolder = QString());

// The note shown before the defaults are written: the fixed note, and a sentence naming
// the backup files when the plan keeps any.
QString defaultPaletteNote(const DefaultPalettePlan &plan);

// Carries out the plan. A file that could not be kept as its backup is not written
// over. The errors say what failed; an empty list means everything was done.
QStringList applyDefaultPalettes(const DefaultPalettePlan &plan);

} // namespace tilemint
