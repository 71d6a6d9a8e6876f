/*
 * The main window shows a fixed block holding the sprite grid, two scroll bars that choose the
 * sprite's width and height, and a size label, with a code view beside it and a status bar below.
 * Document signals drive everything shown: the bars, mode check marks, title, modified marker,
 * code view and status. Menu items and grid mouse events call handlers that build the next sprite
 * and push it as a DocumentStep onto the window's own undo stack. closeOpenStep marks the last
 * applied step closed. showingSize_ keeps the bars' own updates from becoming steps.
 */
#include "shell/form1.h"

#include "shell/codeview.h"
#include "shell/spriteframe.h"
#include "shell/statusbar.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QUndoStack>

#include <algorithm>
#include <cmath>

namespace tilemint {

namespace {
// Room for the grid at (0,8) sized 361 x 377, the bars beside and below it, and the size label at
// (168,424).
constexpr int kClientWidth = 380;
constexpr int kClientHeight = 453;

// An Undo or Redo item's text: "&Undo Stroke", or the bare "&Undo" when there is no step.
void setStepText(QAction *action, const QString &prefix, const QString &stepText) {
    // With "Stroke" this gives "&Undo Stroke"; with an empty step text it gives "&Undo".
    action->setText(stepText.isEmpty() ? prefix : prefix + QLatin1Char(' ') + stepText);
}
} // namespace

Form1::Form1(Platform &platform, QWidget *parent) : QMainWindow(parent), platform_(platform) {
    // The stack must exist before createMenus, whose Edit menu connects to it.
    undoStack_ = new QUndoStack(this);
    createControls();
    createMenus();
    // Connected after createControls because the code view must exist to be connected.
    connect(&document_, &SpriteDocument::sizeChanged, this, [this] { showSize(); });
    connect(&document_, &SpriteDocument::modeChanged, this, [this] { showMode(); });
    connect(&document_, &SpriteDocument::fileChanged, this, [this] { showTitle(); });
    connect(&document_, &SpriteDocument::modifiedChanged, this,
            [this](bool modified) { setWindowModified(modified); });
    // The code view and the status bar follow every change; the text is made once per
    // burst of changes.
    connect(&document_, &SpriteDocument::cellsChanged, codeView, &CodeView::scheduleUpdate);
    connect(&document_, &SpriteDocument::sizeChanged, codeView, &CodeView::scheduleUpdate);
    connect(&document_, &SpriteDocument::modeChanged, codeView, &CodeView::scheduleUpdate);
    connect(&document_, &SpriteDocument::colorsChanged, codeView, &CodeView::scheduleUpdate);
    connect(&document_, &SpriteDocument::fileChanged, codeView, &CodeView::scheduleUpdate);
    connect(&document_, &SpriteDocument::sizeChanged, this, &Form1::showStatus);
    connect(&document_, &SpriteDocument::modeChanged, this, &Form1::showStatus);
    connect(&document_, &SpriteDocument::colorsChanged, this, &Form1::showStatus);
    // Form_Load sets the bars under the showingSize_ guard, so loading makes no step.
    Form_Load();
    const SettingsStore store = editorSettings();
    outputChoice = loadOutputChoice(store);
    // The code view is shown when the setting is absent.
    setCodeShown(store.boolValue(QStringLiteral("view/code"), true));
    showStatus();
}

Form1::~Form1() {
    // The code view stops watching the grid before the window's parts go away.
    if (codeView)
        Frame1->removeEventFilter(codeView);
    // The steps refer to the document: they go first.
    delete undoStack_;
    undoStack_ = nullptr;
}

void Form1::createControls() {
    // The designed block keeps the top-left corner; the code view takes the rest.
    auto *central = new QWidget(this);
    auto *row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *client = new QWidget(central);
    // The block keeps its designed size and sits at the top left; the code view, added with
    // stretch 1, takes any extra width.
    client->setFixedSize(kClientWidth, kClientHeight);
    row->addWidget(client, 0, Qt::AlignLeft | Qt::AlignTop);
    setCentralWidget(central);

    Frame1 = new SpriteFrame(document_, client);
    Frame1->setGeometry(0, 8, 361, 377);
    // The grid's mouse callbacks lead to the stroke handlers below.
    Frame1->setMouseDownHandler(
        [this](int b, int s, float x, float y) { Frame1_MouseDown(b, s, x, y); });
    Frame1->setMouseMoveHandler(
        [this](int b, int s, float x, float y) { Frame1_MouseMove(b, s, x, y); });
    Frame1->setMouseUpHandler(
        [this](int b, int s, float x, float y) { Frame1_MouseUp(b, s, x, y); });

    VScroll1 = new QScrollBar(Qt::Vertical, client);
    VScroll1->setGeometry(360, 8, 17, 377);
    HScroll1 = new QScrollBar(Qt::Horizontal, client);
    HScroll1->setGeometry(0, 384, 361, 17);
    // The change handlers run synchronously inside setValue, and only when the value
    // really changes. A thumb drag changes the value once, where it is released (the
    // label follows the drag); a click in the trough moves it by one cell.
    for (QScrollBar *bar : {VScroll1, HScroll1}) {
        bar->setTracking(false);
        bar->setPageStep(1);
        bar->setSingleStep(1);
        connect(bar, &QScrollBar::sliderMoved, this, [this] {
            // During a drag only the label follows the thumbs, width from the horizontal bar and
            // height from the vertical one; the size itself changes on release.
            Label3->setText(spriteSizeText(HScroll1->sliderPosition(), VScroll1->sliderPosition()));
            Label3->adjustSize();
        });
    }
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { vscroll1_Change(); });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { hscroll1_Change(); });

    // The starting text matches the 8 x 8 size Form_Load sets.
    Label3 = new QLabel(QStringLiteral("8 x 8"), client);
    Label3->setObjectName(QStringLiteral("sizeLabel"));
    QFont sizeFont = Label3->font();
    sizeFont.setPointSize(12);
    Label3->setFont(sizeFont);
    Label3->move(168, 424);
    Label3->adjustSize();

    codeView = new CodeView(*this, central);
    row->addWidget(codeView, 1);
    statusLine = new StatusBar(this);
    setStatusBar(statusLine);
}

void Form1::createMenus() {
    // Check marks are the program's state and only the handlers set them: a checkable
    // item that Qt toggled on its own is flipped back before its handler runs.
    auto item = [this](QMenu *menu, const QString &text, void (Form1::*handler)(),
                       bool checkable = false) {
        QAction *a = menu->addAction(text);
        if (checkable) {
            a->setCheckable(true);
            // Qt reports the toggled state in checked, so setting !checked restores the mark. This
            // slot is connected before the handler's, and Qt calls slots in connection order.
            connect(a, &QAction::triggered, this, [a](bool checked) { a->setChecked(!checked); });
        }
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return a;
    };

    QMenuBar *bar = menuBar();
    file = bar->addMenu(QStringLiteral("&File"));
    new_ = item(file, QStringLiteral("&New"), &Form1::new_Click);
    open1 = file->addMenu(QStringLiteral("&Open"));
    opennote = item(open1, QStringLiteral("With &Notebook"), &Form1::opennote_Click);
    open = item(open1, QStringLiteral("In &Editor"), &Form1::open_Click);
    save = item(file, QStringLiteral("&Save"), &Form1::save_Click);
    // The image file items go between Save and the separator before Exit.
    createImageFileItems();
    file->addSeparator();
    xit = item(file, QStringLiteral("E&xit"), &Form1::xit_Click);

    createEditMenu();

    ops = bar->addMenu(QStringLiteral("&Options"));
    picker = item(ops, QStringLiteral("ForeColor &Picker"), &Form1::picker_Click);
    convert = item(ops, QStringLiteral("&Background Color"), &Form1::convert_Click);
    z80Invert = item(ops, QStringLiteral("&Invert"), &Form1::z80Invert_Click);
    ops->addSeparator();
    outputSettings =
        item(ops, QStringLiteral("&Output Settings\u2026"), &Form1::outputSettings_Click);

    tools = bar->addMenu(QStringLiteral("&Tools"));
    pen = item(tools, QStringLiteral("&Pen"), &Form1::pen_Click, true);
    eraser = item(tools, QStringLiteral("&Eraser"), &Form1::eraser_Click, true);

    mode = bar->addMenu(QStringLiteral("&Mode"));
    C = item(mode, QStringLiteral("&C"), &Form1::C_Click, true);
    x86 = item(mode, QStringLiteral("&x86"), &Form1::x86_Click, true);
    ti = item(mode, QStringLiteral("&Z80"), &Form1::ti_Click, true);

    view = bar->addMenu(QStringLiteral("&View"));
    code = item(view, QStringLiteral("&Code"), &Form1::code_Click, true);
    copyCode = item(view, QStringLiteral("C&opy Code"), &Form1::copyCode_Click);
    copyCode->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));

    help = bar->addMenu(QStringLiteral("Help"));
    helpme = item(help, QStringLiteral("&Help"), &Form1::helpme_Click);
    help->addSeparator();
    about = item(help, QStringLiteral("&About"), &Form1::about_Click);

    // Desktop shortcuts beside the access keys.
    new_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    xit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    helpme->setShortcut(QKeySequence(Qt::Key_F1));

    // The starting marks: pen tool, x86 mode.
    pen->setChecked(true);
    x86->setChecked(true);
}

void Form1::createEditMenu() {
    edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    // The items call Form1's handlers, which end the open step before the stack moves;
    // their text and enabled state follow the stack as QUndoStack's own items would.
    undo = new QAction(this);
    redo = new QAction(this);
    connect(undo, &QAction::triggered, this, &Form1::undo_Click);
    connect(redo, &QAction::triggered, this, &Form1::redo_Click);
    connect(undoStack_, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(undoStack_, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    connect(undoStack_, &QUndoStack::undoTextChanged, undo,
            [this](const QString &text) { setStepText(undo, QStringLiteral("&Undo"), text); });
    connect(undoStack_, &QUndoStack::redoTextChanged, redo,
            [this](const QString &text) { setStepText(redo, QStringLiteral("&Redo"), text); });
    // The stack's signals fire only on change, so the starting state is copied once here.
    undo->setEnabled(undoStack_->canUndo());
    redo->setEnabled(undoStack_->canRedo());
    setStepText(undo, QStringLiteral("&Undo"), undoStack_->undoText());
    setStepText(redo, QStringLiteral("&Redo"), undoStack_->redoText());
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    // Redo answers both Ctrl+Shift+Z and Ctrl+Y.
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    edit->addAction(undo);
    edit->addAction(redo);
    createImageEditItems();
}

void Form1::Form_Load() {
    showingSize_ = true;
    // Setting 8 before narrowing the range to 1..20 still leaves 8 in range. The guard keeps
    // valueChanged from resizing the sprite.
    VScroll1->setValue(8);
    VScroll1->setMaximum(20);
    VScroll1->setMinimum(1);
    HScroll1->setMaximum(20);
    HScroll1->setMinimum(1);
    HScroll1->setValue(8);
    showingSize_ = false;
    // cellCodes gets sh() rows of sw() empty strings each.
    cellCodes.assign(size_t(sh()), std::vector<QString>(static_cast<size_t>(sw())));
    showTitle();
}

OutputMode Form1::outputMode() const {
    // The mode is read from the check marks; with neither C nor x86 checked it is Z80.
    if (C->isChecked())
        return OutputMode::C;
    if (x86->isChecked())
        return OutputMode::X86;
    return OutputMode::Z80;
}

Tool Form1::drawingTool() const {
    // An unchecked pen means the eraser.
    return pen->isChecked() ? Tool::Pen : Tool::Eraser;
}

// --- the document shown ------------------------------------------------------------

void Form1::showSize() {
    // The bars follow the document without making a step of their own.
    showingSize_ = true;
    VScroll1->setValue(sh());
    HScroll1->setValue(sw());
    VScroll1->setSliderPosition(sh());
    HScroll1->setSliderPosition(sw());
    showingSize_ = false;
    // cellCodes is rebuilt to the new dimensions, discarding what it held.
    cellCodes.assign(size_t(sh()), std::vector<QString>(static_cast<size_t>(sw())));
    ShowSpriteSize();
}

void Form1::showMode() {
    const OutputMode m = document_.sprite().mode;
    C->setChecked(m == OutputMode::C);
    x86->setChecked(m == OutputMode::X86);
    ti->setChecked(m == OutputMode::Z80);
    // Z80 disables the picker and Background Color items.
    if (m == OutputMode::Z80)
        DisableColorMenus();
    else
        EnableColorMenus();
}

void Form1::showTitle() {
    const QString path = document_.filePath();
    // "[*]" is where Qt puts the modified marker; a path ending in ship.spr gives "ship.spr[*] - "
    // followed by the window title.
    setWindowTitle(path.isEmpty()
                       ? kWindowTitle + QStringLiteral("[*]")
                       : QFileInfo(path).fileName() + QStringLiteral("[*] - ") + kWindowTitle);
    setWindowModified(document_.isModified());
}

// --- undo steps ------------------------------------------------------------------------

void Form1::pushStep(const SpriteDocument::State &next, const QString &text,
                     DocumentStep::Kind kind) {
    const SpriteDocument::State &now = document_.state();
    if (next.sprite == now.sprite && next.path == now.path && sameContent(next.saved, now.saved))
        return;
    // The undo stack applies the step by calling its redo.
    undoStack_->push(new DocumentStep(document_, now, next, text, kind));
}

void Form1::pushStep(const Sprite &next, const QString &text, DocumentStep::Kind kind) {
    SpriteDocument::State s = document_.state();
    s.sprite = next;
    pushStep(s, text, kind);
}

void Form1::closeOpenStep() {
    stroking_ = false;
    // index() counts the steps applied, so top is the last applied step. With 3 steps and 1
    // undone, top is 1 and the second step is closed. An empty or fully undone stack gives -1 and
    // closes nothing.
    const int top = undoStack_->index() - 1;
    if (top < 0 || top >= undoStack_->count())
        return;
    // The stack hands out its steps read-only; closing one changes no state it shows.
    auto *step =
        const_cast<DocumentStep *>(static_cast<const DocumentStep *>(undoStack_->command(top)));
    step->close();
}

// --- size and grid -------------------------------------------------------------

void Form1::new_Click() {
    // Cancelling at the save prompt abandons New.
    if (!maybeSave())
        return;
    closeOpenStep();
    const Sprite blank = resizedSprite(clearedSprite(document_.sprite()), 8, 8);
    pushStep(SpriteDocument::State{blank, QString(), blank}, QStringLiteral("New"));
}

void Form1::vscroll1_Change() {
    sizeChosen();
}

void Form1::hscroll1_Change() {
    sizeChosen();
}

void Form1::sizeChosen() {
    if (showingSize_)
        return;
    closeOpenStep();
    // The horizontal bar gives the width and the vertical bar the height.
    pushStep(resizedSprite(document_.sprite(), HScroll1->value(), VScroll1->value()),
             QStringLiteral("Size"));
    // A refused size (none is refused today) would leave the bars where the sprite is.
    showSize();
}

void Form1::ShowSpriteSize() {
    Label3->setText(spriteSizeText(sw(), sh()));
    Label3->adjustSize();
}

// --- drawing tools ---------------------------------------------------------------

void Form1::pen_Click() {
    // Both menu items flip both marks, which start opposite and so stay opposite. Clicking Eraser
    // with the pen checked selects the eraser, and clicking Pen while the pen is active also
    // switches to the eraser.
    pen->setChecked(!pen->isChecked());
    eraser->setChecked(!eraser->isChecked());
    showStatus();
}

void Form1::eraser_Click() {
    pen_Click();
}

void Form1::Frame1_MouseDown(int /*button*/, int /*shift*/, float x, float y) {
    closeOpenStep();
    strokeCut_ = false;
    stroke_ = Stroke();
    stroking_ = true;
    lastX_ = x;
    lastY_ = y;
    // The grid itself finds the cells under the press.
    const CellsUnder hit = Frame1->cellsUnder(x, y);
    Sprite next = document_.sprite();
    if (stroke_.press(next, hit.cells, hit.count))
        pushStep(next, QStringLiteral("Stroke"), DocumentStep::Stroke);
}

void Form1::Frame1_MouseMove(int button, int /*shift*/, float x, float y) {
    if (button != kLeftButton || strokeCut_)
        return;
    if (!stroking_) {
        // A drag that came in from outside the grid starts its stroke here.
        stroke_ = Stroke();
        stroking_ = true;
        lastX_ = x;
        lastY_ = y;
    }
    // Every cell under the straight path from the last point, at 1-pixel steps.
    const float dx = x - lastX_;
    const float dy = y - lastY_;
    const float length = std::max(std::fabs(dx), std::fabs(dy));
    const int steps = std::isfinite(length) ? std::clamp(int(std::ceil(length)), 1, 4096) : 1;
    Sprite next = document_.sprite();
    bool changed = false;
    for (int k = 1; k <= steps; ++k) {
        const float t = float(k) / float(steps);
        const CellsUnder hit = Frame1->cellsUnder(lastX_ + dx * t, lastY_ + dy * t);
        // The tool is read from the check marks at each sample.
        changed = stroke_.move(next, drawingTool(), hit.cells, hit.count) || changed;
    }
    lastX_ = x;
    lastY_ = y;
    if (changed)
        pushStep(next, QStringLiteral("Stroke"), DocumentStep::Stroke);
}

void Form1::Frame1_MouseUp(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {
    closeOpenStep();
    // Release ends the open step and clears any cut, so the next drag paints again.
    strokeCut_ = false;
}

// --- undo and redo -----------------------------------------------------------------

void Form1::endOpenStepForUndo() {
    // A stroke whose button is still held ends here, so its step is whole before the
    // stack moves; the rest of that drag paints nothing (it would paint on top of a step
    // taken back or redone).
    if (stroking_)
        strokeCut_ = true;
    closeOpenStep();
}

void Form1::undo_Click() {
    endOpenStepForUndo();
    undoStack_->undo();
}

void Form1::redo_Click() {
    endOpenStepForUndo();
    undoStack_->redo();
}

// --- output modes and colour operations -------------------------------------------

void Form1::C_Click() {
    // The handlers never set the mode marks; showMode sets them from the document when its mode
    // changes.
    if (document_.sprite().mode == OutputMode::C)
        return;
    Sprite next = document_.sprite();
    next.mode = OutputMode::C;
    closeOpenStep();
    pushStep(next, QStringLiteral("C Mode"));
}

void Form1::x86_Click() {
    if (document_.sprite().mode == OutputMode::X86)
        return;
    Sprite next = document_.sprite();
    next.mode = OutputMode::X86;
    closeOpenStep();
    pushStep(next, QStringLiteral("x86 Mode"));
}

void Form1::ti_Click() {
    const auto answer =
        platform_.message(QStringLiteral("This will discard all Color Information."), kWindowTitle,
                          Platform::Icon::None, true);
    // The mode changes only when the warning is answered with Ok. The warning appears even in Z80
    // mode, where SelectZ80Mode then does nothing.
    if (answer == Platform::Answer::Ok)
        SelectZ80Mode();
}

void Form1::SelectZ80Mode() {
    if (document_.sprite().mode == OutputMode::Z80)
        return;
    Sprite next = reducedToBlack(document_.sprite());
    next.mode = OutputMode::Z80;
    next.drawColor = kBlack;
    next.background = kWhite;
    // Blank cells take white only after the colours are reduced and the background is made white.
    next = withBlankCellsFilled(next, kWhite);
    closeOpenStep();
    pushStep(next, QStringLiteral("Z80 Mode"));
}

void Form1::DisableColorMenus() {
    picker->setEnabled(false);
    convert->setEnabled(false);
}

void Form1::EnableColorMenus() {
    picker->setEnabled(true);
    convert->setEnabled(true);
}

void Form1::z80Invert_Click() {
    closeOpenStep();
    pushStep(invertedSprite(document_.sprite()), QStringLiteral("Invert"));
}

// --- the last-used folder ----------------------------------------------------------------

QString Form1::lastFolder() const {
    return editorSettings().value(QStringLiteral("files/lastFolder"));
}

void Form1::rememberFolder(const QString &path) {
    SettingsStore store = editorSettings();
    // Only the folder is kept: a path ending in /b/c.spr stores /b.
    store.setValue(QStringLiteral("files/lastFolder"), QFileInfo(path).absolutePath());
    keepSettings(store, SettingsFailure::TellOnce);
}

// --- the kept choices ---------------------------------------------------------------------

void Form1::keepSettings(const SettingsStore &store, SettingsFailure tell) {
    const QString error = store.save();
    if (error.isEmpty())
        return;
    // After any failure has been told, TellOnce failures stay silent; other failures are always
    // told.
    if (tell == SettingsFailure::TellOnce && settingsFailureTold_)
        return;
    settingsFailureTold_ = true;
    platform_.message(QStringLiteral("Your choices could not be kept for the next run.\n\n%1")
                          .arg(QDir::toNativeSeparators(error)),
                      kWindowTitle, Platform::Icon::Critical, false);
}

void Form1::closeEvent(QCloseEvent *event) {
    // Refusing at the save prompt keeps the window open. endProgram is called only when it is set,
    // and only once closing is accepted.
    if (!maybeSave()) {
        event->ignore();
        return;
    }
    if (endProgram)
        endProgram();
    event->accept();
}

} // namespace tilemint
