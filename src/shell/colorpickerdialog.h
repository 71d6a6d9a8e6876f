#pragma once

#include "canvas/modes.h"
#include "palette/palette.h"
#include "shell/palettelocations.h"
#include "spritefiles/textchannel.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tilemint {

class Platform;

// What the picker is given by whoever opens it, instead of the window itself: where
// messages go, where the palettes are, the sprite's mode when it opens (which palette to
// list) and whether it opens for the drawing colour (only then can a value be re-defined).
struct ColorPickerSetup {
    Platform &platform;
    PaletteLocations palettes;
    OutputMode mode = OutputMode::X86;
    bool pickingForeColor = false;
};

// The colour picker: a modeless dialog without a close button, kept above its parent
// window. It lists the names of the active palette file, tells of the chosen entry
// (colorPicked), shows the entry's stored value and re-defines it in the file
// (paletteFileChanged). Done (finished) closes the dialog for good; the next opening
// makes a new one.
class ColorPickerDialog : public QWidget {
    Q_OBJECT
public:
    // Creates the dialog and loads the palette's list; it is not shown yet.
    ColorPickerDialog(ColorPickerSetup setup, QWidget *parent);
    ~ColorPickerDialog() override;

    QString paletteFile;     // the active palette file, chosen at load
    qint16 paletteLines = 0; // its number of lines at load

    // --- controls ---------------------------------------------------------------
    QLabel *colorListLabel = nullptr;
    QComboBox *colorList = nullptr;
    QLabel *valueLabel = nullptr;
    QLabel *modeLabel = nullptr;
    QPushButton *redefineButton = nullptr;
    QGroupBox *newValueBox = nullptr;
    QLineEdit *valueEdit = nullptr;
    QPushButton *doneButton = nullptr;

    // The chosen entry of the colour list: its colour index, or -1 when none is chosen
    // (typing into the text field chooses nothing).
    int selectedIndex() const { return selected_; }

    // --- handlers ----------------------------------------------------------------
    // Choosing entry `index` of the list.
    void colorChosen(int index);
    void redefineValue();
    void done();

    // Puts the dialog beside its parent window, on the screen.
    void placeBesideOwner();

signals:
    // An entry was chosen: its colour index (the drawing or the background colour).
    void colorPicked(int index);
    // A palette file was written (a value re-defined, or the defaults restored).
    void paletteFileChanged();
    // Done was pressed: the dialog closes and goes away.
    void finished();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    // Chooses the palette file of the mode and fills the list, restoring the default
    // palette when the file is missing or cannot be parsed at all.
    void loadPalette();
    void layOut();
    // Fills the list from the palette file; false with the reason (and how the file
    // reads) when it cannot.
    bool loadList(QString *error, PaletteState *state);
    // Before the first re-definition of a palette that lies outside the folder where
    // palettes are written: copies it there and says so. False when it could not.
    bool takeOverPalette();
    // Restores the default palette; the errors of what could not be written.
    QStringList writeDefaultPalettes();
    void showPaletteChanged(const QString &error);
    void showValue(const QString &text);

    Platform &platform_;
    PaletteLocations palettes_;
    OutputMode mode_;
    bool pickingForeColor_;
    int selected_ = -1;
    // The choice the list shows, put back when a choice is refused.
    int shownIndex_ = -1;
    QString shownText_;
    bool closing_ = false;
};

} // namespace tilemint
