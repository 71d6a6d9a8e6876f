// The Options menu's colour items: they open the colour picker.
#include "shell/mainwindow.h"

#include "palette/palette.h"
#include "shell/codeview.h"
#include "shell/colorpickerdialog.h"
#include "spritefiles/textchannel.h"

#include <QDir>
#include <QFileInfo>

namespace tilemint {

namespace {

// Opens the picker, or shows it again when it is open: an open picker keeps its file,
// list and enabled controls; only the role it serves (pickingForeColor) has changed.
void showPicker(MainWindow &form) {
    if (!form.colorPicker) {
        ColorPickerSetup setup{form.platform(), form.paletteLocations(), form.outputMode(),
                               form.pickingForeColor};
        auto *picker = new ColorPickerDialog(std::move(setup), &form);
        QObject::connect(picker, &ColorPickerDialog::colorPicked, &form,
                         &MainWindow::applyPickedColor);
        QObject::connect(picker, &ColorPickerDialog::paletteFileChanged, form.codeView,
                         &CodeView::paletteChanged);
        QObject::connect(picker, &ColorPickerDialog::finished, &form, [&form] {
            form.pickerDone();
            form.colorPicker.clear();
        });
        form.colorPicker = picker;
        form.colorPicker->placeBesideOwner();
    }
    form.colorPicker->show();
    form.colorPicker->setEnabled(true);
    form.colorPicker->raise();
    form.colorPicker->activateWindow();
}

} // namespace

void MainWindow::chooseForeColor() {
    pickingForeColor = true;
    showPicker(*this);
}

void MainWindow::chooseBackgroundColor() {
    pickingForeColor = false;
    showPicker(*this);
}

void MainWindow::applyPickedColor(int index) {
    if (pickingForeColor) {
        // The drawing colour is a tool setting, not an edit: no step of its own.
        document_.setDrawColor(index);
        return;
    }
    session_.setBackground(index);
}

void MainWindow::pickerDone() {
    session_.finishBackground();
}

// Every copy of the program keeps its palette files in the user's configuration folder,
// where a clean build or a new copy cannot lose a re-defined value. The folder is made
// once, at the first need.
QString MainWindow::paletteFolder() {
    if (paletteFolder_.isEmpty()) {
        paletteFolder_ = editorPaletteFolder(platform_.programFolder(), platform_.configFolder());
        if (paletteFolder_ == platform_.configFolder())
            QDir().mkpath(paletteFolder_);
    }
    return paletteFolder_;
}

void MainWindow::editOutputSettings() {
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

QString MainWindow::palettePath(OutputMode mode) {
    return editorPalettePath(mode, platform_.programFolder(), paletteFolder());
}

PaletteLocations MainWindow::paletteLocations() {
    PaletteLocations places;
    places.path = [this](OutputMode mode) { return palettePath(mode); };
    places.folder = [this] { return paletteFolder(); };
    return places;
}

} // namespace tilemint
