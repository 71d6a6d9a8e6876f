#include "document/spritefile.h"

#include "palette/palette.h"
#include "spritefiles/colorsprite.h"
#include "spritefiles/detectformat.h"
#include "spritefiles/spritecode.h"
#include "spritefiles/textchannel.h"
#include "spritefiles/z80sprite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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
    const Result<Z80Sprite> z80 = data ? parseZ80(*data) : Result<Z80Sprite>::failure(data.error());
    if (!z80)
        return failed(LoadFailure::BadZ80, z80.error());
    Sprite s = base;
    s.mode = OutputMode::Z80;
    s.drawColor = kBlack;
    s.background = kWhite;
    s = resizedSprite(clearedSprite(s), z80->width, z80->height);
    for (int r = 0; r < z80->height; ++r) {
        for (int c = 0; c < z80->width; ++c) {
            if (z80->isPainted(r, c))
                s.at(r, c) = CellState{quint8(kSolid), quint8(kBlack)};
        }
    }
    LoadedSprite out;
    out.sprite = s;
    return out;
}

LoadedSprite loadColor(const QString &path, OutputMode mode, const Sprite &base) {
    const Result<QByteArray> style = readTextFile(path + styleSuffix(mode));
    const Result<QByteArray> colors = style ? readTextFile(path + colorSuffix(mode)) : style;
    const Result<ColorSprite> color =
        colors ? parseColorSprite(*style, *colors) : Result<ColorSprite>::failure(colors.error());
    if (!color)
        return failed(LoadFailure::BadColor, color.error());
    Sprite s = base;
    s.mode = mode;
    // The last blank cell in reading order decides the background.
    for (int r = 0; r < color->height; ++r) {
        for (int c = 0; c < color->width; ++c) {
            if (color->style(r, c) == kDiagonalCross)
                s.background = color->color(r, c);
        }
    }
    s = resizedSprite(clearedSprite(s), color->width, color->height);
    for (int r = 0; r < color->height; ++r) {
        for (int c = 0; c < color->width; ++c)
            s.at(r, c) = CellState{quint8(color->style(r, c)), quint8(color->color(r, c))};
    }
    LoadedSprite out;
    out.sprite = s;
    return out;
}

} // namespace

LoadedSprite loadSprite(const QString &path, const Sprite &base) {
    // Only the start of the file is read to tell its kind; the reader then reads what
    // it needs.
    const Result<QByteArray> head = readInputHead(path);
    if (!head)
        return failed(LoadFailure::NotASprite, head.error());
    if (head->isEmpty())
        return failed(LoadFailure::NotASprite, path + QStringLiteral(": empty file"));
    const InputKind kind = detectInputKind(*head);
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
        out.xsize = z80RowPrefix(s.width);
        if (!code.ok()) {
            out.error = code.error;
            return out;
        }
        out.files.push_back({path, code.text()});
        out.notes = code.notes;
        return out;
    }
    const ColorSpriteText text = writeColorSprite(s, paletteValues, settings);
    out.cellCodes = text.cellCodes;
    out.ysize = text.ysize;
    out.xsize = s.mode == OutputMode::X86 ? x86RowPrefix(text.ysize) : QString();
    if (!text.ok()) {
        out.error = text.error;
        return out;
    }
    out.files.push_back({path, text.main});
    out.files.push_back({path + styleSuffix(s.mode), text.style});
    out.files.push_back({path + colorSuffix(s.mode), text.colors});
    out.notes = text.notes;
    return out;
}

namespace {

// Whether the file at path can be written: an existing file must allow writing, a new
// one needs a folder that allows new files.
QString cannotWrite(const QString &path) {
    if (path.isEmpty())
        return QStringLiteral("no file name given");
    const QFileInfo info(path);
    if (info.isDir())
        return QStringLiteral("%1: is a folder").arg(path);
    const QFileInfo target(info.isSymLink() ? info.symLinkTarget() : path);
    if (target.exists()) {
        if (!target.isWritable())
            return QStringLiteral("%1: permission denied").arg(path);
        return QString();
    }
    const QFileInfo folder(target.absolutePath());
    if (!folder.isDir())
        return QStringLiteral("%1: the folder does not exist").arg(path);
    if (!folder.isWritable())
        return QStringLiteral("%1: permission denied").arg(path);
    return QString();
}

// What one target held before a save, so that a failed save can put it back.
struct Earlier {
    QString path;
    bool existed = false;
    bool known = false; // the old bytes were read, or there was no file
    QByteArray bytes;
    QFileDevice::Permissions permissions;
};

Earlier remember(const QString &path) {
    Earlier e;
    e.path = path;
    const QFileInfo info(path);
    e.existed = info.exists();
    if (!e.existed) {
        e.known = true;
        return e;
    }
    // Only a plain file can be read back whole; a device or a pipe is left alone.
    if (!info.isFile())
        return e;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return e;
    e.bytes = file.readAll();
    e.known = file.error() == QFileDevice::NoError;
    e.permissions = info.permissions();
    return e;
}

// Whether the file at e.path no longer holds what it held.
bool changed(const Earlier &e) {
    const QFileInfo info(e.path);
    if (!info.exists())
        return e.existed;
    if (!e.existed || !info.isFile())
        return true;
    QFile file(e.path);
    return !file.open(QIODevice::ReadOnly) || file.readAll() != e.bytes;
}

// Puts a target back as it was: the old bytes written again, or, once this save has put
// a new file in place (`committed`), that file removed. Best effort: the save has failed
// already.
void putBack(const Earlier &e, bool committed) {
    if (!e.known || !changed(e))
        return;
    if (!e.existed) {
        if (!committed)
            return; // not made by this save
        // The file made, through any link on the way.
        const QFileInfo made(QFileInfo(e.path).canonicalFilePath());
        if (made.isFile())
            QFile::remove(made.filePath());
        return;
    }
    QSaveFile file(e.path);
    file.setDirectWriteFallback(true);
    if (file.open(QIODevice::WriteOnly) && file.write(e.bytes) == e.bytes.size() && file.commit())
        QFile::setPermissions(e.path, e.permissions);
}

} // namespace

QString writeSpriteFiles(const SpriteFiles &files, const std::function<void(int)> &beforeCommit) {
    if (!files.ok())
        return files.error;
    for (const SpriteFiles::File &f : files.files) {
        const QString why = cannotWrite(f.path);
        if (!why.isEmpty())
            return why;
    }
    // Each target as it is now, before anything is written: a failure at any file puts
    // every one back.
    std::vector<Earlier> earlier;
    for (const SpriteFiles::File &f : files.files)
        earlier.push_back(remember(f.path));
    std::vector<std::unique_ptr<QSaveFile>> out;
    size_t committed = 0;
    // Gives up the files not yet committed (their temporary files go with them; one
    // written in place may have been changed already), then puts every target back.
    const auto fail = [&](const QString &why) {
        out.clear();
        for (size_t k = 0; k < earlier.size(); ++k)
            putBack(earlier[k], k < committed);
        return why;
    };
    for (const SpriteFiles::File &f : files.files) {
        auto file = std::make_unique<QSaveFile>(f.path);
        // A folder that allows no new file still lets an existing file be rewritten.
        file->setDirectWriteFallback(true);
        if (!file->open(QIODevice::WriteOnly))
            return fail(QStringLiteral("%1: %2").arg(f.path, file->errorString()));
        out.push_back(std::move(file));
        if (out.back()->write(f.text) != f.text.size())
            return fail(QStringLiteral("%1: %2").arg(f.path, out.back()->errorString()));
    }
    // Every text is written: now put them in place.
    for (; committed < out.size(); ++committed) {
        const size_t k = committed;
        if (beforeCommit)
            beforeCommit(int(k));
        if (!out[k]->commit())
            return fail(QStringLiteral("%1: %2").arg(files.files[k].path, out[k]->errorString()));
    }
    return QString();
}

QString saveSprite(const Sprite &s, const QString &path, const QStringList &paletteValues,
                   const OutputSettings &settings) {
    return writeSpriteFiles(buildSpriteFiles(s, path, paletteValues, settings));
}

} // namespace tilemint
