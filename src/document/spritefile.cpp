/*
 * Loads and saves sprite files. loadSprite reads the start of a file to tell its kind, then hands
 * it to the Z80 reader or to the colour reader. The colour reader reads the two companion files
 * named by the path plus the mode's style and colour suffixes. Saving has two steps:
 * buildSpriteFiles turns a sprite into the text of each file it needs (one for Z80, three for the
 * colour modes), and writeSpriteFiles writes that set through writeFileSet. Failures come back as
 * a LoadFailure kind with a message, or as a non-empty error string.
 */
#include "document/spritefile.h"

#include "palette/palette.h"
#include "spritefiles/colorsprite.h"
#include "spritefiles/detectformat.h"
#include "spritefiles/filewrite.h"
#include "spritefiles/spritecode.h"
#include "spritefiles/textchannel.h"
#include "spritefiles/z80sprite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace tilemint {

namespace {

LoadedSprite failed(LoadFailure why, const QString &error) {
    LoadedSprite out;
    out.failure = why;
    out.error = error;
    return out;
}

LoadedSprite loadZ80(const QString &path, const Sprite &base) {
    const Result<QByteArray> data = readTextFile(path);
    // A read error is carried into the Z80 result, so an unreadable file is reported as BadZ80
    // with the read's message.
    const Result<Z80Sprite> z80 = data ? parseZ80(*data) : Result<Z80Sprite>::failure(data.error());
    if (!z80)
        return failed(LoadFailure::BadZ80, z80.error());
    LoadedSprite out;
    out.sprite = spriteOfZ80(*z80, base);
    return out;
}

LoadedSprite loadColor(const QString &path, OutputMode mode, const Sprite &base) {
    const Result<QByteArray> style = readTextFile(path + styleSuffix(mode));
    // The colour file is read only if the style file was. Otherwise the style failure is passed
    // on, and either read error ends as BadColor.
    const Result<QByteArray> colors = style ? readTextFile(path + colorSuffix(mode)) : style;
    const Result<ColorSprite> color =
        colors ? parseColorSprite(*style, *colors) : Result<ColorSprite>::failure(colors.error());
    if (!color)
        return failed(LoadFailure::BadColor, color.error());
    LoadedSprite out;
    out.sprite = spriteOfColorFiles(*color, mode, base);
    return out;
}

} // namespace

LoadedSprite loadSprite(const QString &path, const Sprite &base) {
    // Only the start of the file is read to tell its kind; the reader then reads what
    // it needs.
    const Result<QByteArray> head = readInputHead(path);
    if (!head)
        return failed(LoadFailure::NotASprite, head.error());
    // An empty file is refused before detection and given its own message.
    if (head->isEmpty())
        return failed(LoadFailure::NotASprite, path + QStringLiteral(": empty file"));
    const InputKind kind = detectInputKind(*head);
    // Images get their own kind, LoadFailure::Image, rather than NotASprite, so a caller can tell
    // the two apart.
    if (isImageKind(kind))
        return failed(LoadFailure::Image, path + QStringLiteral(": an image, not a sprite file"));
    const std::optional<OutputMode> mode = spriteModeOf(kind);
    if (!mode)
        return failed(LoadFailure::NotASprite, path + QStringLiteral(": not a sprite file"));
    if (*mode == OutputMode::Z80)
        return loadZ80(path, base);
    return loadColor(path, *mode, base);
}

Result<QStringList> readPaletteValues(const QString &palettePath, PaletteState *state) {
    const Result<QList<PalettePair>> pairs = readPaletteFile(palettePath, state);
    if (!pairs)
        return Result<QStringList>::failure(pairs.error());
    return paletteValueTable(*pairs);
}

SpriteFiles buildSpriteFiles(const Sprite &s, const QString &path, const QStringList &paletteValues,
                             const OutputSettings &settings) {
    SpriteFiles out;
    if (s.mode == OutputMode::Z80) {
        const SpriteCode code = buildSpriteCode(s, OutputMode::Z80, {}, settings);
        // The row directive is set before the code is checked, so it is filled in even when the
        // build fails.
        out.rowDirective = z80RowPrefix(s.width);
        if (!code.ok()) {
            out.error = code.error;
            return out;
        }
        out.files.push_back({path, code.text()});
        out.notes = code.notes;
        return out;
    }
    const ColorSpriteText text = writeColorSprite(s, paletteValues, settings);
    out.cellValues = text.cellValues;
    out.valueDigits = text.valueDigits;
    // Only x86 gets a row prefix, sized by the value digits; the other colour modes leave it
    // empty.
    out.rowDirective = s.mode == OutputMode::X86 ? x86RowPrefix(text.valueDigits) : QString();
    if (!text.ok()) {
        out.error = text.error;
        return out;
    }
    out.files.push_back({path, text.main});
    // These names are the path plus the same suffixes loadColor reads back, so a saved sprite
    // loads again from the main path.
    out.files.push_back({path + styleSuffix(s.mode), text.style});
    out.files.push_back({path + colorSuffix(s.mode), text.colors});
    out.notes = text.notes;
    return out;
}

QString writeSpriteFiles(const SpriteFiles &files, SpecialTarget special,
                         const std::function<void(int)> &beforeCommit) {
    // A failed build writes no file and returns its error unchanged.
    if (!files.ok())
        return files.error;
    std::vector<FileWrite> writes;
    for (const SpriteFiles::File &f : files.files)
        writes.push_back({f.path, f.text});
    return writeFileSet(writes, special, beforeCommit);
}

QString saveSprite(const Sprite &s, const QString &path, const QStringList &paletteValues,
                   const OutputSettings &settings) {
    // The special target and beforeCommit take their defaults here.
    return writeSpriteFiles(buildSpriteFiles(s, path, paletteValues, settings));
}

} // namespace tilemint
