#pragma once

#include "canvas/modes.h"
#include "canvas/sprite.h"
#include "canvas/tools.h"
#include "canvas/transforms.h"
#include "document/spritedocument.h"
#include "document/spritefile.h"
#include "shell/outputsettingsdialog.h"
#include "shell/platform.h"
#include "shell/undocommands.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QScrollBar;
class QUndoStack;

namespace tilemint {

class CodeView;
class Form4;
class SpriteFrame;
class StatusBar;

// The window title, and the title of every message box.
inline const QString kWindowTitle = QStringLiteral("Tilemint");

// The main window. The sprite lives in its document; the window shows it (the cells in
// the grid frame, the size in the scroll bars and the label, the mode in the Mode
// menu's check marks) and turns every user action into one undo step. The drawing tool
// lives in the Tools menu's check marks. The handlers are thin: the work is done by the
// toolkit-free code of canvas/, document/, spritefiles/ and palette/.
class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(Platform &platform, QWidget *parent = nullptr);
    ~Form1() override;

    Platform &platform() { return platform_; }
    SpriteDocument &document() { return document_; }
    const SpriteDocument &document() const { return document_; }
    QUndoStack *undoStack() const { return undoStack_; }

    // --- the sprite, read from the document ---------------------------------------
    int sw() const { return document_.sprite().width; }                       // 1..20
    int sh() const { return document_.sprite().height; }                      // 1..20
    Rgb color() const { return standardColor(document_.sprite().drawColor); } // drawing
    Rgb TransparentColor() const { return standardColor(document_.sprite().background); }

    // --- view state ---------------------------------------------------------------
    bool pickerb = false; // true while the colour picker edits the drawing colour
    QString xsize;        // the row directive the last save ended with
    quint8 ysize = 0;     // widest significant digit count of the last colour save
    std::vector<std::vector<QString>> cellCodes; // palette value text per cell, sh x sw

    // --- controls ---------------------------------------------------------------
    SpriteFrame *Frame1 = nullptr;
    QScrollBar *VScroll1 = nullptr;
    QScrollBar *HScroll1 = nullptr;
    QLabel *Label3 = nullptr;
    CodeView *codeView = nullptr;    // the pane right of the designed block
    StatusBar *statusLine = nullptr; // mode, tool, colours and size, at the bottom

    // Menus and items, named as in the menu tree.
    QMenu *file = nullptr;
    QAction *new_ = nullptr; // "&New" ("new" is a C++ keyword)
    QMenu *open1 = nullptr;
    QAction *opennote = nullptr;
    QAction *open = nullptr;
    QAction *save = nullptr;
    QAction *xit = nullptr;
    QMenu *edit = nullptr;
    QAction *undo = nullptr;
    QAction *redo = nullptr;
    QMenu *ops = nullptr;
    QAction *picker = nullptr;
    QAction *convert = nullptr;
    QAction *z80Invert = nullptr;
    QAction *outputSettings = nullptr;
    QMenu *tools = nullptr;
    QAction *pen = nullptr;
    QAction *eraser = nullptr;
    QMenu *mode = nullptr;
    QAction *C = nullptr;
    QAction *x86 = nullptr;
    QAction *ti = nullptr;
    QMenu *view = nullptr;
    QAction *code = nullptr;     // shows or hides the code view
    QAction *copyCode = nullptr; // the code view's text to the clipboard
    QMenu *help = nullptr;
    QAction *helpme = nullptr;
    QAction *about = nullptr;

    // The output mode read from the check marks: C, else x86, else Z80.
    OutputMode outputMode() const;
    Tool drawingTool() const;

    // --- start-up, size and grid (form1.cpp) ------------------------------------
    void Form_Load();
    void new_Click();
    void vscroll1_Change();
    void hscroll1_Change();
    void ShowSpriteSize();

    // --- drawing tools -----------------------------------------------------------
    void pen_Click();
    void eraser_Click();
    void Frame1_MouseDown(int button, int shift, float x, float y);
    void Frame1_MouseMove(int button, int shift, float x, float y);
    void Frame1_MouseUp(int button, int shift, float x, float y);

    // --- Edit > Undo and Redo ----------------------------------------------------
    // Each first ends what is open: a stroke whose button is still held becomes a whole
    // step (the rest of that drag paints nothing), the picker's background choices too.
    void undo_Click();
    void redo_Click();

    // --- output modes and colour operations ------------------------------------
    void C_Click();
    void x86_Click();
    void ti_Click();
    void SelectZ80Mode();
    void DisableColorMenus();
    void EnableColorMenus();
    void z80Invert_Click();

    // --- File menu (form1_file.cpp) ----------------------------------------------
    void open_Click();
    // Opens the sprite at path as Open In Editor does, without asking anything first;
    // the program's command line uses it too. A file that is not opened is named in a
    // message with the reason, whoever asked (the second argument is no longer needed
    // and is ignored). True when the sprite was opened.
    bool openFile(const QString &path, bool reportNotASprite = true);
    void opennote_Click();
    void save_Click();
    // Asks for a path (proposing the current file) and saves; false when cancelled or
    // failed.
    bool saveWithDialog();
    // Each saves the sprite to path in its mode and says why when it cannot; true when
    // every file was written.
    bool SaveZ80Sprite(const QString &path);
    bool SaveColorSprite(const QString &path);
    // With unsaved changes, asks whether to save them first: true when the command may
    // go on (saved, or discarded), false when cancelled or the save failed.
    bool maybeSave();
    void showNotes(const SpriteFiles &files);

    // --- Options menu: the colour picker (form1_options.cpp) --------------------
    void picker_Click();
    void convert_Click();
    // The picker's choice of colour index: the drawing colour (pickerb) or the
    // background, which stays one undo step until Done.
    void chooseColor(int index);
    // Done: blank cells take the background colour, and the background step closes.
    void pickerDone();
    // The folder where colors.ini and cColors.ini are written: the user's configuration
    // folder (~/.config/tilemint).
    QString paletteFolder();
    // The palette file of a mode to read: the one in paletteFolder(), or, while that
    // folder has none, one beside the program (it is copied into paletteFolder() at its
    // first re-definition).
    QString palettePath(OutputMode mode);
    QPointer<Form4> form4;

    // --- Options menu: Output Settings (form1_options.cpp) ----------------------
    // Opens the dialog; Ok takes its choice over and keeps it for the next run.
    void outputSettings_Click();
    OutputChoice outputChoice; // how Save writes the main file

    // --- View menu and status bar (form1_view.cpp) --------------------------------
    void code_Click();
    void copyCode_Click();
    // Shows or hides the code view; the window keeps the designed block where it is.
    void setCodeShown(bool shown);
    void showStatus();

    // --- Help menu and Exit (form1_help.cpp) -------------------------------------
    void helpme_Click();
    void about_Click();
    void xit_Click();
    // What Exit runs: it leaves the event loop at once, without closing any window.
    // Tests replace it to watch for Exit.
    std::function<void()> endProgram = [] { QCoreApplication::exit(0); };

    // --- images and everyday edits (form1_image.cpp) ----------------------------
    QAction *importImage = nullptr;
    QAction *exportImage = nullptr;
    QAction *copyImage = nullptr;
    QAction *pasteImage = nullptr;
    QAction *flipHorizontal = nullptr;
    QAction *flipVertical = nullptr;
    QAction *rotateClockwise = nullptr;
    QAction *rotateCounterClockwise = nullptr;
    QAction *shiftLeft = nullptr;
    QAction *shiftRight = nullptr;
    QAction *shiftUp = nullptr;
    QAction *shiftDown = nullptr;
    // An image file or the clipboard's image becomes the sprite; the file stays.
    void importImage_Click();
    void pasteImage_Click();
    // The active area as a PNG file at a chosen scale, or on the clipboard at 1:1.
    void exportImage_Click();
    void copyImage_Click();
    // A flip, quarter turn or shift of the active area.
    void transform_Click(Transform t);

    // Makes an undo step from the document's present state to next, named text, and
    // applies it; a step that changes nothing is not made.
    void pushStep(const SpriteDocument::State &next, const QString &text,
                  DocumentStep::Kind kind = DocumentStep::Single);
    void pushStep(const Sprite &next, const QString &text,
                  DocumentStep::Kind kind = DocumentStep::Single);

protected:
    void closeEvent(QCloseEvent *event) override;
    // Shift+letter and Shift+arrow shortcuts yield to a text view holding the focus.
    bool event(QEvent *event) override;

private:
    void createControls();
    void createMenus();
    void createEditMenu();
    void createImageFileItems();
    void createImageEditItems();
    // The sprite an image made becomes one undo step; a refused image is told.
    void takeImage(const Result<Sprite> &image, const QString &text);
    // The document's changes, shown.
    void showSize();
    void showMode();
    void showTitle();
    void closeOpenStep();
    // Undo and Redo end the open step; a held stroke is over until the button is released.
    void endOpenStepForUndo();
    // A size chosen on a scroll bar (the bar's released value).
    void sizeChosen();
    // The folder the Open and Save dialogs start in, kept across runs.
    QString lastFolder() const;
    void rememberFolder(const QString &path);
    // Writes the kept choices; a failure is told (a failed last folder once a run).
    enum class SettingsFailure { TellAlways, TellOnce };
    void keepSettings(const SettingsStore &store,
                      SettingsFailure tell = SettingsFailure::TellAlways);

    Platform &platform_;
    bool settingsFailureTold_ = false;
    SpriteDocument document_;
    QUndoStack *undoStack_ = nullptr;
    QString paletteFolder_;
    bool showingSize_ = false; // the program sets the bars: no step
    // The stroke in progress, press to release.
    Stroke stroke_;
    bool stroking_ = false;
    // Undo or Redo ended the stroke while its button was held: moves paint nothing until
    // the next press or release.
    bool strokeCut_ = false;
    float lastX_ = 0;
    float lastY_ = 0;
};

} // namespace tilemint
