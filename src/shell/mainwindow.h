#pragma once

#include "canvas/modes.h"
#include "canvas/sprite.h"
#include "canvas/tools.h"
#include "canvas/transforms.h"
#include "document/spritedocument.h"
#include "document/spritefile.h"
#include "shell/editsession.h"
#include "shell/outputsettingsdialog.h"
#include "shell/palettelocations.h"
#include "shell/platform.h"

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
class ColorPickerDialog;
class SpriteFrame;
class StatusBar;

// The main window. The sprite lives in its document; the window shows it (the cells in
// the grid frame, the size in the scroll bars and the label, the mode in the Mode
// menu's check marks) and forwards every edit to its editing session (editsession.h),
// which makes it one undo step. The handlers are thin: the work is done by the
// toolkit-free code of canvas/, document/, spritefiles/ and palette/.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(Platform &platform, QWidget *parent = nullptr);
    ~MainWindow() override;

    Platform &platform() { return platform_; }
    SpriteDocument &document() { return document_; }
    const SpriteDocument &document() const { return document_; }
    QUndoStack *undoStack() const { return session_.undoStack(); }

    // --- the sprite, read from the document ---------------------------------------
    int spriteWidth() const { return document_.sprite().width; }   // 1..20
    int spriteHeight() const { return document_.sprite().height; } // 1..20
    Rgb drawColor() const { return standardColor(document_.sprite().drawColor); }
    Rgb backgroundColor() const { return standardColor(document_.sprite().background); }

    // --- view state ---------------------------------------------------------------
    bool pickingForeColor = false; // true while the colour picker edits the drawing colour

    // --- controls ---------------------------------------------------------------
    SpriteFrame *spriteGrid = nullptr;
    QScrollBar *heightBar = nullptr;
    QScrollBar *widthBar = nullptr;
    QLabel *sizeLabel = nullptr;
    CodeView *codeView = nullptr;    // the pane right of the designed block
    StatusBar *statusLine = nullptr; // mode, tool, colours and size, at the bottom

    // Menus and items, in the order of the menu tree.
    QMenu *fileMenu = nullptr;
    QAction *newAction = nullptr;
    QMenu *openMenu = nullptr;
    QAction *openWithNotebookAction = nullptr;
    QAction *openInEditorAction = nullptr;
    QAction *saveAction = nullptr;
    QAction *exitAction = nullptr;
    QMenu *editMenu = nullptr;
    QAction *undoAction = nullptr;
    QAction *redoAction = nullptr;
    QMenu *optionsMenu = nullptr;
    QAction *foreColorPickerAction = nullptr;
    QAction *backgroundColorAction = nullptr;
    QAction *invertAction = nullptr;
    QAction *outputSettingsAction = nullptr;
    QMenu *toolsMenu = nullptr;
    QAction *penAction = nullptr;
    QAction *eraserAction = nullptr;
    QMenu *modeMenu = nullptr;
    QAction *cModeAction = nullptr;
    QAction *x86ModeAction = nullptr;
    QAction *z80ModeAction = nullptr;
    QMenu *viewMenu = nullptr;
    QAction *showCodeAction = nullptr; // shows or hides the code view
    QAction *copyCodeAction = nullptr; // the code view's text to the clipboard
    QMenu *helpMenu = nullptr;
    QAction *helpContentsAction = nullptr;
    QAction *aboutAction = nullptr;

    // The output mode of the document's sprite, and the drawing tool.
    OutputMode outputMode() const { return document_.sprite().mode; }
    Tool drawingTool() const { return session_.tool(); }

    // --- start-up, size and grid (mainwindow.cpp) ------------------------------------
    void newSprite();

    // --- drawing tools -----------------------------------------------------------
    void choosePen();
    void chooseEraser();
    void gridPressed(int button, int shift, float x, float y);
    void gridMoved(int button, int shift, float x, float y);
    void gridReleased(int button, int shift, float x, float y);

    // --- Edit > Undo and Redo ----------------------------------------------------
    // Each first ends what is open: a stroke whose button is still held becomes a whole
    // step (the rest of that drag paints nothing), the picker's background choices too.
    void undo();
    void redo();

    // --- output modes and colour operations ------------------------------------
    void chooseCMode();
    void chooseX86Mode();
    void chooseZ80Mode();
    // Z80 mode without asking: the colours are reduced to black on white.
    void switchToZ80Mode();
    void invertSprite();

    // --- File menu (mainwindow_file.cpp) ----------------------------------------------
    void openInEditor();
    // Opens the sprite at path as Open In Editor does, without asking anything first;
    // the program's command line uses it too. A file that is not opened is named in a
    // message with the reason, whoever asked (the second argument is no longer needed
    // and is ignored). True when the sprite was opened.
    bool openFile(const QString &path, bool reportNotASprite = true);
    void openWithNotebook();
    void save();
    // Asks for a path (proposing the current file) and saves; false when cancelled or
    // failed.
    bool saveWithDialog();
    // Each saves the sprite to path in its mode and says why when it cannot; true when
    // every file was written.
    bool saveZ80Files(const QString &path);
    bool saveColorFiles(const QString &path);
    // With unsaved changes, asks whether to save them first: true when the command may
    // go on (saved, or discarded), false when cancelled or the save failed.
    bool maybeSave();
    void showNotes(const SpriteFiles &files);

    // --- Options menu: the colour picker (mainwindow_options.cpp) --------------------
    void chooseForeColor();
    void chooseBackgroundColor();
    // The picker's choice of colour index: the drawing colour (pickingForeColor) or the
    // background, which stays one undo step until Done.
    void applyPickedColor(int index);
    // Done: blank cells take the background colour, and the background step closes.
    void pickerDone();
    // The folder where colors.ini and cColors.ini are written: the user's configuration
    // folder (~/.config/tilemint).
    QString paletteFolder();
    // The palette file of a mode to read: the one in paletteFolder(), or, while that
    // folder has none, one beside the program (it is copied into paletteFolder() at its
    // first re-definition).
    QString palettePath(OutputMode mode);
    // The two above, for the children that read or write palettes.
    PaletteLocations paletteLocations();
    QPointer<ColorPickerDialog> colorPicker;

    // --- Options menu: Output Settings (mainwindow_options.cpp) ----------------------
    // Opens the dialog; Ok takes its choice over and keeps it for the next run.
    void editOutputSettings();
    OutputChoice outputChoice; // how Save writes the main file

    // --- View menu and status bar (mainwindow_view.cpp) --------------------------------
    void toggleCodeView();
    void copyCode();
    // Shows or hides the code view; the window keeps the designed block where it is.
    void setCodeShown(bool shown);
    void showStatus();

    // --- Help menu and Exit (mainwindow_help.cpp) -------------------------------------
    void showHelp();
    void showAbout();
    void exitProgram();
    // What Exit runs: it leaves the event loop at once, without closing any window.
    // Tests replace it to watch for Exit.
    std::function<void()> endProgram = [] { QCoreApplication::exit(0); };

    // --- images and everyday edits (mainwindow_image.cpp) ----------------------------
    QAction *importImageAction = nullptr;
    QAction *exportImageAction = nullptr;
    QAction *copyImageAction = nullptr;
    QAction *pasteImageAction = nullptr;
    QAction *flipHorizontalAction = nullptr;
    QAction *flipVerticalAction = nullptr;
    QAction *rotateClockwiseAction = nullptr;
    QAction *rotateCounterClockwiseAction = nullptr;
    QAction *shiftLeftAction = nullptr;
    QAction *shiftRightAction = nullptr;
    QAction *shiftUpAction = nullptr;
    QAction *shiftDownAction = nullptr;
    // An image file or the clipboard's image becomes the sprite; the file stays.
    void importImage();
    void pasteImage();
    // The active area as a PNG file at a chosen scale, or on the clipboard at 1:1.
    void exportImage();
    void copyImage();
    // A flip, quarter turn or shift of the active area.
    void transform(Transform t);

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
    void showSizeLabel();
    void showMode();
    void showTool();
    void showTitle();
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
    // The undo stack, the tool and the stroke in progress: every edit goes through it.
    EditSession session_;
    QString paletteFolder_;
    bool showingSize_ = false; // the program sets the bars: no step
};

} // namespace tilemint
