// The File menu: Open In Editor, Open With Notebook, Save, and the question before a
// command would drop unsaved changes. Reading and writing the files is done by
// document/spritefile.h; these procedures ask for paths, report failures and make the
// undo steps.
#include "shell/mainwindow.h"

#include "document/spritefile.h"
#include "palette/palette.h"

#include <QDir>
#include <QFileInfo>

namespace tilemint {

namespace {
const QString kFilter = QStringLiteral("Sprite Files (*.spr);;Text Files (*.txt);;All Files (*)");
const QString kDefaultSuffix = QStringLiteral("spr");
const QString kZ80SaveError = QStringLiteral("There was an error saving your z80 sprite.");

// Why a colour save found no palette values: the missing palette with its name and
// folder, or the reader's error (it names the file and the line or the reason). No text
// advises an action that would write over a palette that exists.
QString paletteMessage(const QString &path, PaletteState state, const QString &error) {
    const QString file = QDir::toNativeSeparators(path);
    switch (state) {
    case PaletteState::Missing:
        return QStringLiteral("%1 could not be found.  Please be sure that it exists in %2.  If it "
                              "does not then please go to the ForeColor Picker where one will be "
                              "made.")
            .arg(QFileInfo(path).fileName(),
                 QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
    case PaletteState::Empty:
        return QStringLiteral("The palette file %1 is empty: it holds no colors.  If another "
                              "program is writing it, save again once it has finished.\n\n"
                              "Nothing was saved.")
            .arg(file);
    default:
        return QDir::toNativeSeparators(error) + QStringLiteral("\n\nNothing was saved.");
    }
}
} // namespace

// --- the three commands -------------------------------------------------------------

void MainWindow::openInEditor() {
    if (!maybeSave())
        return;
    const QString path = platform_.openFileName(kFilter, false, lastFolder());
    if (path.isEmpty())
        return; // cancelled
    rememberFolder(path);
    openFile(path);
}

bool MainWindow::openFile(const QString &path, bool /*reportNotASprite*/) {
    const LoadedSprite loaded = loadSprite(path, document_.sprite());
    if (loaded.ok()) {
        session_.openSprite(loaded.sprite, path);
        return true;
    }
    // The first line names the file as it always has; the reason follows, without the
    // file's name a second time.
    QString reason = loaded.error;
    if (reason.startsWith(path + QStringLiteral(": ")))
        reason = reason.mid(path.size() + 2);
    if (loaded.failure == LoadFailure::Image)
        reason += QStringLiteral(".  File > Import Image\u2026 reads it into the sprite.");
    const QString first = loaded.failure == LoadFailure::BadZ80 ? QStringLiteral("Error Accessing ")
                                                                : QStringLiteral("Could Not Open ");
    platform_.message(first + path + QStringLiteral("\n\n") + QDir::toNativeSeparators(reason),
                      kWindowTitle, Platform::Icon::Critical, false);
    return false;
}

void MainWindow::openWithNotebook() {
    const QString path = platform_.openFileName(kFilter, true, lastFolder());
    if (path.isEmpty())
        return; // cancelled
    rememberFolder(path);
    if (!platform_.startTextEditor(path))
        platform_.message(QStringLiteral("No text editor could be started to show ") + path +
                              QStringLiteral("."),
                          kWindowTitle, Platform::Icon::Critical, false);
}

void MainWindow::save() {
    saveWithDialog();
}

bool MainWindow::saveWithDialog() {
    const QString current = document_.filePath();
    const QString path =
        platform_.saveFileName(kFilter, kDefaultSuffix, current.isEmpty() ? lastFolder() : current);
    if (path.isEmpty())
        return false; // cancelled
    rememberFolder(path);
    const bool saved =
        document_.sprite().mode == OutputMode::Z80 ? saveZ80Files(path) : saveColorFiles(path);
    if (saved)
        document_.markSaved(path);
    return saved;
}

bool MainWindow::maybeSave() {
    if (!document_.isModified())
        return true;
    const QString file = document_.filePath();
    const QString text = file.isEmpty()
                             ? QStringLiteral("The sprite has unsaved changes. Save them first?")
                             : QStringLiteral("%1 has unsaved changes. Save them first?")
                                   .arg(QFileInfo(file).fileName());
    switch (platform_.askToSave(text, kWindowTitle)) {
    case Platform::SaveChoice::Save:
        return saveWithDialog();
    case Platform::SaveChoice::Discard:
        return true;
    case Platform::SaveChoice::Cancel:
        break;
    }
    return false;
}

// --- the writers ------------------------------------------------------------------------

bool MainWindow::saveZ80Files(const QString &path) {
    Sprite s = document_.sprite();
    s.mode = OutputMode::Z80;
    const SpriteFiles files = buildSpriteFiles(s, path, {}, outputChoice.settingsFor(path));
    // Every file is replaced whole, or none is; the message names the file and the reason.
    const QString error = writeSpriteFiles(files);
    if (!error.isEmpty()) {
        platform_.message(kZ80SaveError + QStringLiteral("\n\n") + QDir::toNativeSeparators(error),
                          kWindowTitle, Platform::Icon::Critical, false);
        return false;
    }
    showNotes(files);
    return true;
}

bool MainWindow::saveColorFiles(const QString &path) {
    Sprite s = document_.sprite();
    s.mode = document_.sprite().mode == OutputMode::C ? OutputMode::C : OutputMode::X86;
    auto fail = [this](const QString &text) {
        platform_.message(text, kWindowTitle, Platform::Icon::Information, false);
        return false;
    };
    // A palette that gives no values gets a message that says why: missing, empty, not
    // readable, or a faulty line; a colour without a value gets one that names it.
    PaletteState state = PaletteState::Good;
    const QString palette = palettePath(s.mode);
    const Result<QStringList> values = readPaletteValues(palette, &state);
    if (!values)
        return fail(paletteMessage(palette, state, values.error()));
    const SpriteFiles files = buildSpriteFiles(s, path, *values, outputChoice.settingsFor(path));
    if (!files.ok())
        return fail(files.error);
    // Every file is replaced whole, or none is.
    const QString error = writeSpriteFiles(files);
    if (!error.isEmpty()) {
        platform_.message(
            QStringLiteral("The sprite was not saved.\n\n%1").arg(QDir::toNativeSeparators(error)),
            kWindowTitle, Platform::Icon::Critical, false);
        return false;
    }
    showNotes(files);
    return true;
}

// A value its type cannot hold is saved as asked, and the user is told once.
void MainWindow::showNotes(const SpriteFiles &files) {
    if (!files.notes.isEmpty())
        platform_.message(files.notes.join(QLatin1Char('\n')), kWindowTitle,
                          Platform::Icon::Information, false);
}

} // namespace tilemint
