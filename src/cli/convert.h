#pragma once

// tilemint-convert: sprite files and images in, sprite files, main texts or PNG images
// out, with the same load and save functions the editor uses. Everything here runs under
// a plain QCoreApplication (or none); the executable is a thin main.cpp over runConvert.

#include "canvas/modes.h"
#include "spritefiles/outputsettings.h"

#include <QIODevice>
#include <QString>
#include <QStringList>

#include <optional>

namespace tilemint::cli {

// The exit statuses.
enum Status { kSuccess = 0, kFailed = 1, kUsage = 2 };

// What one run was asked to do.
struct ConvertRequest {
    QStringList inputs;
    QString output;                 // a file, a folder, or "-" for standard output
    std::optional<OutputMode> mode; // none: each input's own (an image's is x86)
    QString palette;                // empty: the palette the editor would read
    OutputSettings settings;        // the classic output unless flags say otherwise
    int scale = 1;                  // PNG output only
    QString suffix;                 // into a folder: the outputs' suffix ("spr" if empty)
};

struct ParsedCommand {
    enum Kind { Run, Help, Version, Error };
    Kind kind = Error;
    ConvertRequest request;
    QString error; // Error: what is wrong with the command line
};

// Parses the arguments after the program name.
ParsedCommand parseCommandLine(const QStringList &arguments);

// The text --help prints.
QString helpText();

// Where the editor's palette files are looked for: the folder of the editor program
// (the converter is installed beside it) and the user's configuration folder.
struct PaletteLocations {
    QString programFolder;
    QString configFolder;
};

// The locations of this process: the executable's folder and ~/.config/tilemint.
PaletteLocations defaultPaletteLocations();

// Converts every input and returns the exit status. Main texts for "-" go to out; one
// line per failure (naming the input and the reason) and the notes go to err. A write
// to out that fails is said once ("tilemint-convert: write error: REASON"), and the
// inputs after it are not converted.
int convert(const ConvertRequest &request, const PaletteLocations &where, QIODevice &out,
            QIODevice &err);

// The whole command: parse, then help, version, usage error or convert. The help and
// version texts are checked as they are written, as the main texts are.
int runConvert(const QStringList &arguments, const PaletteLocations &where, QIODevice &out,
               QIODevice &err);

} // namespace tilemint::cli
