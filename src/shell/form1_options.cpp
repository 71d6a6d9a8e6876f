// The Options menu's colour items: they open the colour picker.
#include "shell/form1.h"

#include "palette/palette.h"
#include "shell/codeview.h"
#include "shell/form4.h"
#include "spritefiles/textchannel.h"

#include <QDir>
#include <QFileInfo>

namespace tilemint {

namespace {

// Opens the picker, or shows it again when it is open: an open picker keeps its file,
// list and enabled controls; only the role it serves (pickerb) has changed.
void showPicker(Form1 &form) {
    if (!form.form4) {
        form.form4 = new Form4(form);
        form.form4->placeBesideOwner();
    }
    form.form4->show();
    form.form4->setEnabled(true);
    form.form4->raise();
    form.form4->activateWindow();
}

} // namespace

void Form1::picker_Click() {
    pickerb = true;
    showPicker(*this);
}

void Form1::convert_Click() {
    pickerb = false;
    showPicker(*this);
}

void Form1::chooseColor(int index) {
    if (pickerb) {
        // The drawing colour is a tool setting, not an edit: no step of its own.
        document_.setDrawColor(index);
        return;
    }
    Sprite next = document_.sprite();
    next.background = index;
    pushStep(next, QStringLiteral("Background Color"), DocumentStep::Background);
}

void Form1::pickerDone() {
    pushStep(withBlankCellsFilled(document_.sprite(), document_.sprite().background),
             QStringLiteral("Background Color"), DocumentStep::Background);
    closeOpenStep();
}

// Every copy of the program keeps its palette files in the user's configuration folder,
// where a clean build or a new copy cannot lose a re-defined value. The folder is made
// once, at the first need.
QString Form1::paletteFolder() {
    if (paletteFolder_.isEmpty()) {
        paletteFolder_ = editorPaletteFolder(platform_.programFolder(), platform_.configFolder());
        if (paletteFolder_ == platform_.configFolder())
            QDir().mkpath(paletteFolder_);
    }
    return paletteFolder_;
}

void Form1::outputSettings_Click() {
    auto *dialog = new OutputSettingsDialog(outputChoice, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        outputChoice = dialog->choice();
        SettingsStore store = editorSettings();
        saveOutputChoice(store, outputChoice);
        keepSettings(store);
        codeView->scheduleUpdate();
    });
    dialog->open();
}

QString Form1::palettePath(OutputMode mode) {
    return editorPalettePath(mode, platform_.programFolder(), paletteFolder());
}

} // namespace tilemint
