#pragma once

// Opening and saving a sprite as whole files: the window's File menu and the converter
// call these. They take a path and return a value or an error; they never ask anything.

#include "canvas/sprite.h"
#include "palette/palette.h"
#include "spritefiles/filewrite.h"
#include "spritefiles/outputsettings.h"
#include "spritefiles/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace tilemint {

// Why an Open gave no sprite.
enum class LoadFailure {
    None,
    NotASprite, // cannot be read (missing, not a regular file...), empty, or of no known kind
    Image,      // an image (see detectInputKind): Import Image, not Open, reads it
    BadZ80,     // a Z80 sprite file that could not be read whole
    BadColor,   // a colour sprite whose side files could not be read whole
};

struct LoadedSprite {
    Sprite sprite;
    LoadFailure failure = LoadFailure::None;
    QString error; // what was wrong: for the user, after the file's name

    bool ok() const { return failure == LoadFailure::None; }
};

// Reads the sprite at path, in the mode its file was written in; the file's kind is
// decided by its content (inputKind). The colours a file does
// not decide come from `base`: the drawing colour of a colour sprite, and its background
// when it has no blank cell. A Z80 sprite draws black on light grey.
LoadedSprite loadSprite(const QString &path, const Sprite &base = emptySprite());

// The palette value table of the palette file at path; `state` tells a missing or
// unreadable file from a faulty one.
Result<QStringList> readPaletteValues(const QString &palettePath, PaletteState *state = nullptr);

// Every file of one save, built before anything is written.
struct SpriteFiles {
    struct File {
        QString path;
        QByteArray text;
    };
    QString error; // the texts could not be built (a colour without a palette value)
    std::vector<File> files;
    // What the colour writer leaves behind: the palette value text per cell, the widest
    // significant digit count, and the row directive.
    std::vector<std::vector<QString>> cellValues;
    quint8 valueDigits = 0;
    QString rowDirective;
    QStringList notes; // for the user once the files are written (a value too wide)

    bool ok() const { return error.isEmpty(); }
};

// The texts of the sprite's files at path in its mode: one Z80 file, or the main file and
// its two side files. Colour modes need the palette value table.
SpriteFiles buildSpriteFiles(const Sprite &s, const QString &path,
                             const QStringList &paletteValues = {},
                             const OutputSettings &settings = {});

// Writes every file whole or not at all (writeFileSet): each text goes to a temporary file
// and reaches the disk before any is put in place; should one fail to go in place, the
// files already put in place get their old bytes back (or go, where there was no file).
// The folder is locked for the whole write, so two programs saving the same sprite leave
// one whole set. Where no new file can be made in a folder, an existing file there is
// written in place. A path through a symbolic link writes the link's target. A target
// that is not a regular file is refused, or with SpecialTarget::Stream written into when
// it is a character device or a FIFO. Returns an empty string on success, else the file
// that failed and the system's reason. `beforeCommit`, when given, runs just before the
// k-th file is put in place: tests change the folder there, as another program might.
QString writeSpriteFiles(const SpriteFiles &files, SpecialTarget special = SpecialTarget::Refuse,
                         const std::function<void(int)> &beforeCommit = {});

// Builds and writes in one go; an empty string on success.
QString saveSprite(const Sprite &s, const QString &path, const QStringList &paletteValues = {},
                   const OutputSettings &settings = {});

} // namespace tilemint
