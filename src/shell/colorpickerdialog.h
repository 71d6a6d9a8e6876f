#pragma once

#include "palette/palette.h"
#include "spritefiles/textchannel.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tilemint {

class MainWindow;

// The colour picker: a modeless dialog without a close button, kept above the main
// window. It lists the names of the active palette file, sets the main window's drawing
// colour (pickingForeColor true) or background colour from the chosen entry, shows the entry's
// stored value and re-defines it in the file. Done repaints the blank cells with the
// background colour and closes the dialog for good; the next opening makes a new one.
class ColorPickerDialog : public QWidget {
    Q_OBJECT
public:
    // Creates the dialog and loads the palette's list; it is not shown yet.
    explicit ColorPickerDialog(MainWindow &owner);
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

    // Puts the dialog beside the main window, on the screen.
    void placeBesideOwner();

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

    MainWindow &owner_;
    int selected_ = -1;
    // The choice the list shows, put back when a choice is refused.
    int shownIndex_ = -1;
    QString shownText_;
    bool closing_ = false;
};

} // namespace tilemint
