#pragma once

#include "canvas/grid.h"
#include "canvas/modes.h"
#include "canvas/tools.h"
#include "shell/outputsettingsdialog.h"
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

namespace tilemint {

class Form4;
class SpriteFrame;

// The main window. It owns the whole editing state: the 400 cells, the sprite size,
// the drawing and background colours, the output mode and the drawing tool (the
// last two live in the check marks of the Mode and Tools menus). Its handlers are
// thin: the work is done by the toolkit-free code of canvas/, spritefiles/ and
// palette/.
class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(Platform &platform, QWidget *parent = nullptr);
    ~Form1() override;

    Platform &platform() { return platform_; }

    // --- editing state ---------------------------------------------------------
    Grid Shape1;              // the cells, the sprite's only storage
    Rgb color = 0;            // drawing colour
    Rgb TransparentColor = 0; // background colour of blank cells
    qint16 h = 0;             // cell height in pixels
    qint16 w = 0;             // cell width in pixels
    int sw = 0;               // sprite width in cells, 1..20
    quint8 sh = 0;            // sprite height in cells, 1..20
    bool pickerb = false;     // true while the colour picker edits the drawing colour
    QString xsize;            // the writers' row being built
    quint8 ysize = 0;         // widest significant digit count of the last colour save
    std::vector<std::vector<QString>> cellCodes; // palette value text per cell, sh x sw

    // --- controls ---------------------------------------------------------------
    SpriteFrame *Frame1 = nullptr;
    QScrollBar *VScroll1 = nullptr;
    QScrollBar *HScroll1 = nullptr;
    QLabel *Label3 = nullptr;

    // Menus and items, named as in the menu tree.
    QMenu *file = nullptr;
    QAction *new_ = nullptr; // "&New" ("new" is a C++ keyword)
    QMenu *open1 = nullptr;
    QAction *opennote = nullptr;
    QAction *open = nullptr;
    QAction *save = nullptr;
    QAction *xit = nullptr;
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
    void MarkActiveArea();
    void OutlineBlankCells();
    void ClearGrid();

    // --- drawing tools -----------------------------------------------------------
    void pen_Click();
    void eraser_Click();
    void Frame1_MouseDown(int button, int shift, float x, float y);
    void Frame1_MouseMove(int button, int shift, float x, float y);

    // --- output modes and colour operations ------------------------------------
    void C_Click();
    void x86_Click();
    void ti_Click();
    void SelectZ80Mode();
    void ReduceToBlack();
    void DisableColorMenus();
    void EnableColorMenus();
    void z80Invert_Click();

    // --- File menu (form1_file.cpp) ----------------------------------------------
    void open_Click();
    void opennote_Click();
    void save_Click();
    void SaveZ80Sprite(const QString &path);
    void LoadZ80Sprite(const QString &path);
    void ResetZ80RowPrefix();
    void SaveCSprite(const QString &path);
    void SaveX86Sprite(const QString &path);
    void SaveColorSprite(const QString &path);
    void ResetX86RowPrefix();
    void LoadCSprite(const QString &path);
    void LoadX86Sprite(const QString &path);
    void LoadColorSprite(const QString &path);

    // --- Options menu: the colour picker (form1_options.cpp) --------------------
    void picker_Click();
    void convert_Click();
    // The folder where colors.ini and cColors.ini are written.
    QString paletteFolder();
    // The palette file of a mode to read: the one in paletteFolder(), or, when the
    // program keeps its palettes elsewhere and that folder has none, a readable one
    // beside the program (it is copied into paletteFolder() at its first re-definition).
    QString palettePath(OutputMode mode);
    QPointer<Form4> form4;

    // --- Options menu: Output Settings (form1_options.cpp) ----------------------
    // Opens the dialog; Ok takes its choice over and keeps it for the next run.
    void outputSettings_Click();
    OutputChoice outputChoice; // how Save writes the main file

    // --- Help menu and Exit (form1_help.cpp) -------------------------------------
    void helpme_Click();
    void about_Click();
    void xit_Click();
    // What Exit runs: it leaves the event loop at once, without closing any window.
    // Tests replace it to watch for Exit.
    std::function<void()> endProgram = [] { QCoreApplication::exit(0); };

    // Repaints the cells whose state changed since the last refresh.
    void refreshGrid();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void createMenus();
    // Sets a scroll bar's value; its change handler runs when the value changes.
    static void setScrollValue(QScrollBar *bar, int value);
    // File menu helpers (form1_file.cpp).
    void LoadColorSpriteAs(const QString &path, OutputMode mode);
    void SelectMode(OutputMode mode);
    void TakeOverSize(int width, int height);

    Platform &platform_;
    QString paletteFolder_;
};

} // namespace tilemint
