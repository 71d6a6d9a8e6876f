// The File menu: Open In Editor, Open With Notebook, Save, and the sprite readers and
// writers they hand over to. The formats themselves live in spritefiles/; these
// procedures read and write whole files and change the window only when a file has
// been read and checked completely.
#include "shell/form1.h"

#include "palette/palette.h"
#include "shell/gridsprite.h"
#include "spritefiles/colorsprite.h"
#include "spritefiles/detectformat.h"
#include "spritefiles/spritecode.h"
#include "spritefiles/textchannel.h"
#include "spritefiles/z80sprite.h"

#include <QDir>
#include <QScrollBar>

namespace tilemint {

namespace {
const QString kTitle = QStringLiteral("Tilemint");
const QString kFilter = QStringLiteral("Sprite Files (*.spr);;Text Files (*.txt);;All Files (*)");
const QString kDefaultSuffix = QStringLiteral("spr");
const QString kZ80SaveError = QStringLiteral("There was an error saving your z80 sprite.");
const QString kPaletteError =
    QStringLiteral("Colors.ini/cColors.ini could not be found.  Please be sure that it exists in "
                   "the same directory as Tilemint.  If it does not then please go to the Color "
                   "Picker where one will be made.");
} // namespace

// --- the three commands -------------------------------------------------------------

void Form1::open_Click() {
    const QString path = platform_.openFileName(kFilter, false);
    if (path.isEmpty())
        return; // cancelled
    // A file that cannot be read or holds fewer than two fields is ignored silently.
    // Only its first two fields are read here; the reader then reads what it needs.
    const Result<QByteArray> data = readFirstFields(path, 2);
    const std::optional<OutputMode> format = data ? detectFileFormat(*data) : std::nullopt;
    if (!format)
        return;
    // The reader switches the mode only once the whole file has been accepted.
    switch (*format) {
    case OutputMode::C:
        LoadCSprite(path);
        break;
    case OutputMode::X86:
        LoadX86Sprite(path);
        break;
    case OutputMode::Z80:
        LoadZ80Sprite(path);
        break;
    }
}

void Form1::opennote_Click() {
    const QString path = platform_.openFileName(kFilter, true);
    if (path.isEmpty())
        return; // cancelled
    if (!platform_.startTextEditor(path))
        platform_.message(QStringLiteral("No text editor could be started to show ") + path +
                              QStringLiteral("."),
                          kTitle, Platform::Icon::Critical, false);
}

void Form1::save_Click() {
    const QString path = platform_.saveFileName(kFilter, kDefaultSuffix);
    if (path.isEmpty())
        return; // cancelled
    switch (outputMode()) {
    case OutputMode::C:
        SaveCSprite(path);
        break;
    case OutputMode::X86:
        SaveX86Sprite(path);
        break;
    case OutputMode::Z80:
        SaveZ80Sprite(path);
        break;
    }
}

// --- Z80 sprites ----------------------------------------------------------------------

void Form1::ResetZ80RowPrefix() {
    xsize = z80RowPrefix(sw);
}

void Form1::SaveZ80Sprite(const QString &path) {
    const Result<Sprite> sprite = spriteFromGrid(Shape1, sw, sh, OutputMode::Z80, TransparentColor);
    ResetZ80RowPrefix(); // the row member ends holding the directive alone
    if (!sprite)
        return void(platform_.message(kZ80SaveError, kTitle, Platform::Icon::Critical, false));
    // The same text the code view shows, with its notes.
    const SpriteCode code =
        buildSpriteCode(*sprite, OutputMode::Z80, {}, outputChoice.settingsFor(path));
    if (!writeTextFile(path, code.text()))
        return void(platform_.message(kZ80SaveError, kTitle, Platform::Icon::Critical, false));
    if (!code.notes.isEmpty())
        platform_.message(code.notes.join(QLatin1Char('\n')), kTitle, Platform::Icon::Information,
                          false);
}

void Form1::LoadZ80Sprite(const QString &path) {
    const Result<QByteArray> data = readTextFile(path);
    const Result<Z80Sprite> sprite =
        data ? parseZ80(*data) : Result<Z80Sprite>::failure(data.error());
    if (!sprite) {
        platform_.message(QStringLiteral("Error Accessing ") + path, kTitle,
                          Platform::Icon::Critical, false);
        return;
    }
    SelectZ80Mode();
    TakeOverSize(sprite->width, sprite->height);
    ShowSpriteSize(); // also when neither scroll bar changed
    ClearGrid();
    MarkActiveArea();
    paintZ80(Shape1, *sprite);
    for (bool painted : sprite->painted) {
        if (painted)
            color = standardColor(kBlack);
        else
            TransparentColor = standardColor(kWhite);
    }
    refreshGrid();
}

// --- colour sprites ---------------------------------------------------------------------

void Form1::SaveCSprite(const QString &path) {
    SaveColorSprite(path);
}
void Form1::SaveX86Sprite(const QString &path) {
    SaveColorSprite(path);
}

void Form1::ResetX86RowPrefix() {
    xsize = x86RowPrefix(ysize);
}

void Form1::SaveColorSprite(const QString &path) {
    const OutputMode mode = C->isChecked() ? OutputMode::C : OutputMode::X86;
    auto fail = [this](const QString &text = kPaletteError) {
        platform_.message(text, kTitle, Platform::Icon::Information, false);
    };
    // A missing or unreadable palette gets the palette message; a palette with a faulty
    // line, or a colour without a value, gets a message that says which.
    PaletteState state = PaletteState::Good;
    const Result<QList<PalettePair>> pairs = readPaletteFile(palettePath(mode), &state);
    if (!pairs) {
        if (state == PaletteState::Faulty)
            return fail(QDir::toNativeSeparators(pairs.error()) +
                        QStringLiteral("\n\nNothing was saved."));
        return fail();
    }

    const Result<Sprite> sprite = spriteFromGrid(Shape1, sw, sh, mode, TransparentColor);
    if (!sprite)
        return fail();
    const ColorSpriteText files =
        writeColorSprite(*sprite, paletteValueTable(*pairs), outputChoice.settingsFor(path));
    cellCodes = files.cellCodes;
    ysize = files.ysize;
    if (!files.ok())
        return fail(files.error);
    if (mode == OutputMode::X86)
        ResetX86RowPrefix();

    // Each file is replaced whole or not at all, in the order main, style, colour.
    if (!writeTextFile(path, files.main) || !writeTextFile(path + styleSuffix(mode), files.style) ||
        !writeTextFile(path + colorSuffix(mode), files.colors))
        return fail();
    // A value its type cannot hold is saved as asked, and the user is told once.
    if (!files.notes.isEmpty())
        platform_.message(files.notes.join(QLatin1Char('\n')), kTitle, Platform::Icon::Information,
                          false);
}

void Form1::LoadCSprite(const QString &path) {
    LoadColorSpriteAs(path, OutputMode::C);
}
void Form1::LoadX86Sprite(const QString &path) {
    LoadColorSpriteAs(path, OutputMode::X86);
}

void Form1::LoadColorSprite(const QString &path) {
    LoadColorSpriteAs(path, C->isChecked() ? OutputMode::C : OutputMode::X86);
}

// Reads both side files of the colour sprite at path as written in the given mode;
// only when both are good does it switch to that mode and show the sprite.
void Form1::LoadColorSpriteAs(const QString &path, OutputMode mode) {
    const Result<QByteArray> style = readTextFile(path + styleSuffix(mode));
    const Result<QByteArray> colors = style ? readTextFile(path + colorSuffix(mode)) : style;
    const Result<ColorSprite> sprite =
        colors ? parseColorSprite(*style, *colors) : Result<ColorSprite>::failure(colors.error());
    if (!sprite) {
        platform_.message(QStringLiteral("Could Not Open ") + path, kTitle,
                          Platform::Icon::Critical, false);
        return;
    }
    SelectMode(mode);
    TakeOverSize(sprite->width, sprite->height);
    ClearGrid();
    MarkActiveArea();
    paintColorSprite(Shape1, *sprite, TransparentColor);
    MarkActiveArea();
}

// --- helpers ----------------------------------------------------------------------------

void Form1::SelectMode(OutputMode m) {
    switch (m) {
    case OutputMode::C:
        C_Click();
        break;
    case OutputMode::X86:
        x86_Click();
        break;
    case OutputMode::Z80:
        SelectZ80Mode();
        break;
    }
}

// Sets both size members first, then both scroll bars: whichever value changes runs
// its change handler with both new members.
void Form1::TakeOverSize(int width, int height) {
    sw = width;
    sh = static_cast<quint8>(height);
    setScrollValue(VScroll1, height);
    setScrollValue(HScroll1, width);
}

} // namespace tilemint
