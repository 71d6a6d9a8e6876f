#pragma once

// Options > Output Settings: how Save writes the main file (names, C declaration, x86
// hex notation, Z80 directive and whole bytes), kept between runs, with the flag line
// that gives the same output from the command line.

#include "document/settingsstore.h"
#include "spritefiles/outputsettings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tilemint {

// What the dialog keeps: the settings, and whether the name is taken from the file
// name at each save.
struct OutputChoice {
    OutputSettings settings;
    bool nameFromFile = false;

    // The settings for a save to path.
    OutputSettings settingsFor(const QString &path) const;
    friend bool operator==(const OutputChoice &a, const OutputChoice &b) {
        return a.settings == b.settings && a.nameFromFile == b.nameFromFile;
    }
};

// Where the choice is kept: ~/.config/tilemint/<program name>.conf, beside the palette
// files of an installed program.
QString outputChoiceFile();

// The store in that file, which keeps every choice of the editor between runs: the
// output settings, whether the code shows, the last-used folder and the export scale.
SettingsStore editorSettings();

// Reads and sets the choice in the "output" group; a stored value that is not valid
// falls back to its default. The store is written by its save().
OutputChoice loadOutputChoice(const SettingsStore &store);
void saveOutputChoice(SettingsStore &store, const OutputChoice &choice);

class OutputSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit OutputSettingsDialog(const OutputChoice &choice, QWidget *parent = nullptr);

    OutputChoice choice() const;
    // The flag line shown (empty: the classic output, no flag needed).
    QString flagLine() const;
    // The message shown while the typed name is refused; empty when it is accepted.
    QString nameError() const;

    QRadioButton *nameDefault = nullptr;
    QRadioButton *nameFile = nullptr;
    QRadioButton *nameOwn = nullptr;
    QLineEdit *nameEdit = nullptr;
    QComboBox *cStyle = nullptr;
    QCheckBox *cStdint = nullptr;
    QComboBox *x86Hex = nullptr;
    QCheckBox *label = nullptr;
    QComboBox *z80Directive = nullptr;
    QLabel *z80Assemblers = nullptr;
    QCheckBox *z80Bytes = nullptr;
    QLineEdit *flags = nullptr;
    QLabel *nameMessage = nullptr;
    QPushButton *okButton = nullptr;

private:
    void update();
    bool ownBytes_ = false; // the whole-bytes box as the user left it under ".db"
};

} // namespace tilemint
