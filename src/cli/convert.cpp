/*
 * Implements the tilemint-convert command. parseCommandLine turns the arguments into a
 * ConvertRequest, or into help, version or a usage error. convert runs a Converter over each
 * input, picks its target and refuses duplicate outputs or an output that is its own input. The
 * Converter reads a sprite file or, through an image plugin loaded once, an image. It brings the
 * sprite into the target mode and writes a PNG, the sprite's file set or its main text. Palettes
 * are cached per mode for the run, and a failed write to standard output stops the remaining
 * inputs.
 */
#include "cli/convert.h"

#include "canvas/sprite.h"
#include "cli/imageplugin.h"
#include "document/spritefile.h"
#include "palette/palette.h"
#include "spritefiles/spritecode.h"
#include "spritefiles/textchannel.h"
#include "tilemint_version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QSet>
#include <QStandardPaths>

#include <map>

namespace tilemint::cli {

namespace {

// The prefix of messages the program itself writes, as opposed to per-input failures.
const QString kProgram = QStringLiteral("tilemint-convert");

// Image files by suffix: these are read; only PNG is written.
bool isImageSuffix(const QString &suffix) {
    static const QStringList kReadable = {
        QStringLiteral("png"),  QStringLiteral("bmp"), QStringLiteral("gif"), QStringLiteral("jpg"),
        QStringLiteral("jpeg"), QStringLiteral("pbm"), QStringLiteral("pgm"), QStringLiteral("ppm"),
        QStringLiteral("xbm"),  QStringLiteral("xpm")};
    // Matching is case-insensitive: "PNG" and "Jpeg" count.
    return kReadable.contains(suffix.toLower());
}

bool isImagePath(const QString &path) {
    return isImageSuffix(QFileInfo(path).suffix());
}

bool isPngPath(const QString &path) {
    return QFileInfo(path).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0;
}

bool isSpritePath(const QString &path) {
    return QFileInfo(path).suffix().compare(QLatin1String("spr"), Qt::CaseInsensitive) == 0;
}

std::optional<OutputMode> modeNamed(const QString &text) {
    // "X86" and "Z80" are accepted; any other text gives nullopt, which the parser reports.
    const QString t = text.toLower();
    if (t == QLatin1String("c"))
        return OutputMode::C;
    if (t == QLatin1String("x86"))
        return OutputMode::X86;
    if (t == QLatin1String("z80"))
        return OutputMode::Z80;
    return std::nullopt;
}

// The output flags of the output settings, and whether each takes a value.
bool isOutputFlag(const QString &flag, bool *takesValue) {
    static const QStringList kWithValue = {QStringLiteral("--name"), QStringLiteral("--c-style"),
                                           QStringLiteral("--x86-hex"),
                                           QStringLiteral("--z80-directive")};
    static const QStringList kAlone = {QStringLiteral("--c-stdint"), QStringLiteral("--label"),
                                       QStringLiteral("--z80-bytes")};
    *takesValue = kWithValue.contains(flag);
    return *takesValue || kAlone.contains(flag);
}

// The image plugin, loaded at the first image.
struct ImageCode {
    // These stay null unless a library with both symbols was found.
    ReadImageFunction read = nullptr;
    WriteImageFunction write = nullptr;
    QString error;
};

const ImageCode &imageCode() {
    // The static local is built on the first call, and its result, success or failure, is kept for
    // the rest of the run, so the search happens once.
    static const ImageCode code = [] {
        ImageCode c;
        // Without an application object, the current folder is searched in place of the program
        // folder.
        const QString program = QCoreApplication::instance()
                                    ? QCoreApplication::applicationDirPath()
                                    : QDir::currentPath();
        // Beside the program in a build; in lib/tilemint/ once installed.
        for (const QString &folder :
             {program, joinPath(program, QStringLiteral(TILEMINT_PLUGIN_DIR))}) {
            QLibrary library(joinPath(folder, QLatin1String(kImagePluginName)));
            if (!library.load()) {
                // The first load error is kept, unless a later library loads but lacks a symbol,
                // which replaces it.
                if (c.error.isEmpty())
                    c.error = library.errorString();
                continue;
            }
            c.read = reinterpret_cast<ReadImageFunction>(library.resolve(kReadImageSymbol));
            c.write = reinterpret_cast<WriteImageFunction>(library.resolve(kWriteImageSymbol));
            // Both symbols must resolve, or the next folder is tried. QLibrary's destructor does
            // not unload the library, so the pointers stay usable after library goes out of scope.
            if (c.read && c.write) {
                c.error.clear();
                return c;
            }
            c.error = library.errorString();
        }
        // This clears a pointer left from a library that resolved only one symbol, so callers can
        // test read or write alone.
        c.read = nullptr;
        c.write = nullptr;
        c.error = QStringLiteral("images cannot be read or written here: ") + c.error;
        return c;
    }();
    return code;
}

Result<Sprite> readSpriteImage(const QString &path, const Sprite &base) {
    const ImageCode &code = imageCode();
    if (!code.read)
        return Result<Sprite>::failure(code.error);
    Sprite s;
    QString error;
    if (!code.read(path, base, &s, &error))
        return Result<Sprite>::failure(error);
    return s;
}

QString writeSpriteImage(const QString &path, const Sprite &s, int scale) {
    const ImageCode &code = imageCode();
    // An empty string means the image was written; otherwise the plugin's error or the load error
    // is returned.
    return code.write ? code.write(path, s, scale) : code.error;
}

// One line on the error stream: "INPUT: REASON", where a reason that already starts
// with the input's name is not given it twice.
QByteArray failureLine(const QString &input, const QString &reason) {
    QString line = reason;
    // "a.png: bad header" stays as it is; "bad header" becomes "a.png: bad header".
    if (!line.startsWith(input + QStringLiteral(": ")))
        line = input + QStringLiteral(": ") + line;
    // Newlines become spaces so that each failure is one line.
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line.toLocal8Bit() + '\n';
}

// The sprite an input makes, in the mode it is to be written in. What the input is
// comes from its content, as for the editor's Open; an image goes to the image reader.
Result<Sprite> readInput(const QString &input, const std::optional<OutputMode> &mode) {
    Sprite s;
    const LoadedSprite loaded = loadSprite(input);
    // Content that loadSprite reports as an image goes to the image reader instead of being a
    // failure.
    if (loaded.failure == LoadFailure::Image) {
        Sprite base = emptySprite();
        // An image is read on top of an empty x86 sprite.
        base.mode = OutputMode::X86;
        const Result<Sprite> image = readSpriteImage(input, base);
        if (!image)
            return image;
        s = *image;
    } else if (!loaded.ok()) {
        return Result<Sprite>::failure(loaded.error);
    } else {
        s = loaded.sprite;
    }
    // Without --mode, the input's own mode is kept.
    const OutputMode target = mode.value_or(s.mode);
    // This happens only when a colour sprite goes to Z80. Painted cells turn black first, then
    // blank cells take white, so the result has only the two colours.
    if (target == OutputMode::Z80 && s.mode != OutputMode::Z80) {
        // As the Mode menu does: the drawing becomes black on light grey.
        s = reducedToBlack(s);
        s.drawColor = kBlack;
        s.background = kWhite;
        s = withBlankCellsFilled(s, kWhite);
    }
    s.mode = target;
    return s;
}

// Where each input's output goes when -o names a folder: its base name and the suffix.
QString outputInFolder(const QString &folder, const QString &input, const QString &suffix) {
    // completeBaseName drops only the last suffix: "pics/cat.tar.png" gives "cat.tar.spr" with the
    // default suffix.
    const QString base = QFileInfo(input).completeBaseName();
    return joinPath(folder,
                    base + QLatin1Char('.') + (suffix.isEmpty() ? QStringLiteral("spr") : suffix));
}

// Writes text to out (standard output); on failure, says so as the GNU tools do:
// "tilemint-convert: write error: REASON" (the system's reason).
bool writeStandardOutput(QIODevice &out, QIODevice &err, const QByteArray &text) {
    // A short write counts as a failure.
    if (out.write(text) == text.size())
        return true;
    err.write((kProgram + QStringLiteral(": write error: ") + out.errorString() + QLatin1Char('\n'))
                  .toLocal8Bit());
    return false;
}

class Converter {
public:
    Converter(const ConvertRequest &request, const PaletteLocations &where, QIODevice &out,
              QIODevice &err)
        : request_(request), where_(where), out_(out), err_(err) {}

    // Converts one input to target ("-" for standard output); false on failure, which
    // has been reported.
    bool convertOne(const QString &input, const QString &target) {
        const Result<Sprite> sprite = readInput(input, request_.mode);
        if (!sprite)
            return fail(input, sprite.error());
        const Sprite &s = *sprite;
        // parseCommandLine has already refused image targets other than PNG.
        if (target != QLatin1String("-") && isImagePath(target)) {
            const QString error = writeSpriteImage(target, s, request_.scale);
            // On an error, fail reports it and returns false.
            return error.isEmpty() || fail(input, error);
        }
        QStringList values;
        // Z80 output reads no palette, so it neither fails on a bad one nor prints the default
        // notice.
        if (s.mode != OutputMode::Z80) {
            const Result<QStringList> palette = paletteValues(s.mode);
            if (!palette)
                return fail(input, palette.error());
            values = *palette;
        }
        // A .spr target gets the main file and its side files; any other target keeps the first
        // file alone.
        const bool sprite_files = target != QLatin1String("-") && isSpritePath(target);
        SpriteFiles files = buildSpriteFiles(s, target, values, request_.settings);
        if (!files.ok())
            return fail(input, files.error);
        if (!sprite_files)
            files.files.resize(1); // the main text alone
        for (const QString &note : files.notes)
            err_.write(failureLine(input, commandLineNote(note)));
        if (target == QLatin1String("-"))
            return writeOut(files.files.front().text);
        // A main text alone may go into a device or a pipe (-o /dev/stdout); a set of
        // several files is never written beside one.
        const QString error = writeSpriteFiles(
            files, files.files.size() == 1 ? SpecialTarget::Stream : SpecialTarget::Refuse);
        return error.isEmpty() || fail(input, error);
    }

    // A write to standard output failed (and was reported): nothing more can go there.
    bool outputLost() const { return outputLost_; }

private:
    bool writeOut(const QByteArray &text) {
        // convert stops at the first loss, so the flag is not cleared again in a run.
        outputLost_ = !writeStandardOutput(out_, err_, text);
        return !outputLost_;
    }

    bool fail(const QString &input, const QString &reason) {
        err_.write(failureLine(input, reason));
        return false;
    }

    // The palette value table of a colour mode, read once per run.
    Result<QStringList> paletteValues(OutputMode mode) {
        auto found = palettes_.find(mode);
        // Failures are cached too, so a bad palette or the default notice is reported once per
        // mode. C and x86 are keyed apart, so --palette is read once for each.
        if (found == palettes_.end())
            found = palettes_.emplace(mode, readPalette(mode)).first;
        return found->second;
    }

    Result<QStringList> readPalette(OutputMode mode) {
        if (!request_.palette.isEmpty())
            return readPaletteValues(request_.palette);
        const QString folder = editorPaletteFolder(where_.programFolder, where_.configFolder);
        const QString path = editorPalettePath(mode, where_.programFolder, folder);
        if (QFileInfo::exists(path))
            return readPaletteValues(path);
        // No palette to read: the defaults, said once. No file is made.
        err_.write((kProgram + QStringLiteral(": no ") + paletteFileName(mode) +
                    QStringLiteral(" found; using the default palette\n"))
                       .toLocal8Bit());
        // This is the default palette text's table.
        return paletteValueTable(defaultPaletteText());
    }

    const ConvertRequest &request_;
    const PaletteLocations &where_;
    QIODevice &out_;
    QIODevice &err_;
    std::map<OutputMode, Result<QStringList>> palettes_;
    bool outputLost_ = false;
};

} // namespace

QString helpText() {
    return QStringLiteral(
        "Usage: tilemint-convert INPUT... -o OUTPUT [options]\n"
        "Converts Tilemint sprite files and images without a display.\n"
        "\n"
        "INPUT      a sprite file (its mode read from it; a C or x86 sprite's side files\n"
        "           beside it) or an image (png, bmp, gif, jpg, pbm, pgm, ppm, xbm, xpm)\n"
        "-o OUTPUT  a file ending in .spr: the sprite's files (main file and side files);\n"
        "           a file ending in .png: an image; any other file: the main text only;\n"
        "           -: the main text on standard output; a folder (needed with several\n"
        "           inputs): one output per input, named by its base name\n"
        "\n"
        "Options:\n"
        "  --mode c|x86|z80        the output mode (default: the input's own; x86 for images)\n"
        "  --palette FILE          the palette file for C and x86 values (default: the one\n"
        "                          the editor reads, else the default palette)\n"
        "  --scale N               PNG output: each cell N x N pixels (1..16, default 1)\n"
        "  --suffix SUFFIX         into a folder: the outputs' suffix (default spr)\n"
        "  --name NAME             the C array's name and the label\n"
        "  --c-style classic|modern\n"
        "  --c-stdint              with --c-style modern: uint8_t... from <stdint.h>\n"
        "  --x86-hex 0x|h|dollar   the x86 hex notation\n"
        "  --label                 a NAME: line before x86 and Z80 data\n"
        "  --z80-directive .db|db|defb|.byte\n"
        "  --z80-bytes             whole-byte Z80 rows with .db (the other directives'\n"
        "                          rows are whole bytes already)\n"
        "  -h, --help              this text\n"
        "  --version               the version\n"
        "\n"
        "Option values may be given in any case; the flags of another mode than the\n"
        "output's are taken and change nothing.\n"
        "\n"
        "Exit status: 0 success, 1 an input refused or an output not written (standard\n"
        "output too), 2 usage error.\n");
}

PaletteLocations defaultPaletteLocations() {
    PaletteLocations where;
    where.programFolder =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    where.configFolder =
        joinPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                 QStringLiteral("tilemint"));
    return where;
}

ParsedCommand parseCommandLine(const QStringList &arguments) {
    ParsedCommand parsed;
    // Each error path sets the kind and text and returns a copy of parsed in one expression.
    auto error = [&parsed](const QString &text) {
        parsed.kind = ParsedCommand::Error;
        parsed.error = text;
        return parsed;
    };
    ConvertRequest &r = parsed.request;
    QStringList flags;
    bool haveOutput = false;
    bool haveScale = false;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString arg = arguments[i];
        // After "--", a lone "-" or any argument not starting with '-' is an input; "-" is taken
        // here and refused later.
        if (optionsEnded || arg == QLatin1String("-") || !arg.startsWith(QLatin1Char('-'))) {
            r.inputs << arg;
            continue;
        }
        if (arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            parsed.kind = ParsedCommand::Help;
            return parsed;
        }
        if (arg == QLatin1String("--version")) {
            parsed.kind = ParsedCommand::Version;
            return parsed;
        }
        // "--option=value" and "-oFILE" are taken as well.
        QString value;
        bool inlineValue = false;
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        // "--scale=4" becomes "--scale" with "4", and "-ofile.png" becomes "-o" with "file.png".
        if (arg.startsWith(QLatin1String("--")) && eq > 0) {
            value = arg.mid(eq + 1);
            arg.truncate(eq);
            inlineValue = true;
        } else if (arg.startsWith(QLatin1String("-o")) && arg.size() > 2) {
            value = arg.mid(2);
            arg = QStringLiteral("-o");
            inlineValue = true;
        }
        bool flagTakesValue = false;
        if (isOutputFlag(arg, &flagTakesValue)) {
            // Output flags are kept as written, "=value" included, for parseOutputFlags. A
            // value-taking flag without an inline value takes the next argument; at the end of the
            // list, it is passed alone.
            flags << arguments[i];
            if (flagTakesValue && !inlineValue && i + 1 < arguments.size())
                flags << arguments[++i];
            continue;
        }
        // "--output" is taken as a synonym of -o.
        const bool known = arg == QLatin1String("-o") || arg == QLatin1String("--output") ||
                           arg == QLatin1String("--mode") || arg == QLatin1String("--palette") ||
                           arg == QLatin1String("--scale") || arg == QLatin1String("--suffix");
        if (!known)
            return error(QStringLiteral("unknown option %1").arg(arg));
        if (!inlineValue) {
            if (i + 1 >= arguments.size())
                return error(QStringLiteral("%1 needs a value").arg(arg));
            // The next argument is taken even if it starts with '-': "-o --mode" makes "--mode"
            // the output.
            value = arguments[++i];
        }
        if (arg == QLatin1String("-o") || arg == QLatin1String("--output")) {
            if (haveOutput)
                return error(QStringLiteral("-o is given twice"));
            if (value.isEmpty())
                return error(QStringLiteral("-o needs a file name"));
            r.output = value;
            haveOutput = true;
        } else if (arg == QLatin1String("--mode")) {
            // A later --mode, --palette or --suffix replaces an earlier one; only -o given twice
            // is refused.
            r.mode = modeNamed(value);
            if (!r.mode)
                return error(QStringLiteral("--mode: \"%1\" is none of c, x86, z80").arg(value));
        } else if (arg == QLatin1String("--palette")) {
            if (value.isEmpty())
                return error(QStringLiteral("--palette needs a file name"));
            r.palette = value;
        } else if (arg == QLatin1String("--scale")) {
            bool ok = false;
            r.scale = value.toInt(&ok);
            // toInt fails on text such as "2x"; the range comes from kMinScale and kMaxScale.
            if (!ok || r.scale < kMinScale || r.scale > kMaxScale)
                return error(QStringLiteral("--scale: \"%1\" is not a whole number from %2 to %3")
                                 .arg(value)
                                 .arg(kMinScale)
                                 .arg(kMaxScale));
            haveScale = true;
        } else {
            // "png" is taken; ".png", "a/b" and an empty value are refused.
            if (value.isEmpty() || value.contains(QLatin1Char('/')) ||
                value.startsWith(QLatin1Char('.')))
                return error(
                    QStringLiteral("--suffix: \"%1\" is no file suffix (give it without the dot)")
                        .arg(value));
            r.suffix = value;
        }
    }
    // The output flags are parsed only after every argument, so they may appear anywhere.
    const Result<OutputSettings> settings = parseOutputFlags(flags);
    if (!settings)
        return error(settings.error());
    r.settings = *settings;

    // The order of these checks decides which usage error is reported.
    if (r.inputs.isEmpty())
        return error(QStringLiteral("no INPUT given"));
    if (r.inputs.contains(QStringLiteral("-")))
        return error(QStringLiteral("an INPUT must be a file (- is for the output only)"));
    if (!haveOutput)
        return error(QStringLiteral("no output given (-o OUTPUT)"));
    // Several inputs with "-" also set this, but convert itself excludes standard output, so every
    // text goes there one after another.
    const bool toFolder = r.inputs.size() > 1 || QFileInfo(r.output).isDir();
    if (r.inputs.size() > 1 && r.output != QLatin1String("-") && !QFileInfo(r.output).isDir())
        return error(QStringLiteral("with several inputs, -o names a folder that exists (or -): %1")
                         .arg(r.output));
    if (!r.suffix.isEmpty() && (!toFolder || r.output == QLatin1String("-")))
        return error(QStringLiteral("--suffix applies only when -o names a folder"));
    const QString imageTarget =
        toFolder ? QStringLiteral("x.") + (r.suffix.isEmpty() ? QStringLiteral("spr") : r.suffix)
                 : r.output;
    const bool imageOut = r.output != QLatin1String("-") && isImagePath(imageTarget);
    if (imageOut && !isPngPath(imageTarget))
        return error(QStringLiteral("images are written as PNG only: %1")
                         .arg(imageTarget.mid(toFolder ? 2 : 0)));
    // --scale without PNG output is refused.
    if (haveScale && !imageOut)
        return error(QStringLiteral("--scale applies to PNG output only"));
    parsed.kind = ParsedCommand::Run;
    return parsed;
}

int convert(const ConvertRequest &request, const PaletteLocations &where, QIODevice &out,
            QIODevice &err) {
    Converter converter(request, where, out, err);
    const bool toStdout = request.output == QLatin1String("-");
    const bool toFolder =
        !toStdout && (request.inputs.size() > 1 || QFileInfo(request.output).isDir());
    int status = kSuccess;
    // Absolute paths make "out/a.spr" and "./out/a.spr" collide. The first input keeps the path,
    // and later ones are reported and skipped.
    QHash<QString, QString> taken; // an output path, and the input that has it
    for (const QString &input : request.inputs) {
        QString target = request.output;
        if (toFolder) {
            target = outputInFolder(request.output, input, request.suffix);
            const QString key = QFileInfo(target).absoluteFilePath();
            if (taken.contains(key)) {
                err.write(failureLine(input, QStringLiteral("%1 is already the output of %2")
                                                 .arg(target, taken.value(key))));
                status = kFailed;
                continue;
            }
            taken.insert(key, input);
        }
        // An output written over its own input would leave nothing to convert from again
        // (and, for a colour sprite given another mode, stale side files): refused.
        const QString inputFile = QFileInfo(input).canonicalFilePath();
        if (!toStdout && !inputFile.isEmpty() &&
            QFileInfo(target).canonicalFilePath() == inputFile) {
            err.write(failureLine(input, QStringLiteral("the output %1 is this input; name "
                                                        "another output")
                                             .arg(target)));
            status = kFailed;
            continue;
        }
        // A failure marks the status but does not stop the other inputs.
        if (!converter.convertOne(input, target))
            status = kFailed;
        if (converter.outputLost())
            break; // the other inputs' texts could not be written either
    }
    return status;
}

int runConvert(const QStringList &arguments, const PaletteLocations &where, QIODevice &out,
               QIODevice &err) {
    const ParsedCommand parsed = parseCommandLine(arguments);
    switch (parsed.kind) {
    case ParsedCommand::Help:
        // If help or version cannot be written to standard output, the exit status is kFailed.
        return writeStandardOutput(out, err, helpText().toLocal8Bit()) ? kSuccess : kFailed;
    case ParsedCommand::Version:
        // TILEMINT_VERSION must expand to a string literal, since it is joined to the others by
        // concatenation.
        return writeStandardOutput(out, err, QByteArray("tilemint-convert " TILEMINT_VERSION "\n"))
                   ? kSuccess
                   : kFailed;
    case ParsedCommand::Error:
        err.write((kProgram + QStringLiteral(": ") + parsed.error +
                   QStringLiteral(" (see tilemint-convert --help)\n"))
                      .toLocal8Bit());
        // Usage errors write nothing to standard output and exit with kUsage.
        return kUsage;
    case ParsedCommand::Run:
        break;
    }
    return convert(parsed.request, where, out, err);
}

} // namespace tilemint::cli
