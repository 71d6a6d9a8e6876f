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

class Form1;

// The colour picker: a modeless dialog without a close button, kept above the main
// window. It lists the names of the active palette file, sets the main window's drawing
// colour (pickerb true) or background colour from the chosen entry, shows the entry's
// stored value and re-defines it in the file. Done repaints the blank cells with the
// background colour and closes the dialog for good; the next opening makes a new one.
class Form4 : public QWidget {
    Q_OBJECT
public:
    // Creates the dialog and runs Form_Load; it is not shown yet.
    explicit Form4(Form1 &owner);
    ~Form4() override;

    QString file;          // the active palette file, chosen at load
    qint16 lines = 0;      // its number of lines at load
    sepColors lineCounter; // created anew at every load

    // --- controls ---------------------------------------------------------------
    QLabel *Label3 = nullptr;
    QComboBox *Combo1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *Command1 = nullptr;
    QGroupBox *Frame1 = nullptr;
    QLineEdit *Text2 = nullptr;
    QPushButton *Command2 = nullptr;

    // The chosen entry of Combo1's list: its colour index, or -1 when none is chosen
    // (typing into the text field chooses nothing).
    int selectedIndex() const { return selected_; }

    // --- handlers ----------------------------------------------------------------
    void Form_Load();
    // Choosing entry `index` of the list.
    void Combo1_Click(int index);
    void Command1_Click();
    void Command2_Click();

    // Puts the dialog beside the main window, on the screen.
    void placeBesideOwner();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void layOut();
    // Fills the list from the palette file; false with the reason (and how the file
    // reads) when it cannot.
    bool loadList(QString *error, PaletteState *state);
    // Before the first re-definition of a palette that lies outside the folder where
    // palettes are written: copies it there and says so. False when it could not.
    bool takeOverPalette();
    // Restores the default palette; the errors of what could not be written.
    QStringList WriteDefaultPalettes();
    void showPaletteChanged(const QString &error);
    void setLabel1(const QString &text);

    Form1 &owner_;
    int selected_ = -1;
    // The choice the list shows, put back when a choice is refused.
    int shownIndex_ = -1;
    QString shownText_;
    bool closing_ = false;
};

} // namespace tilemint
