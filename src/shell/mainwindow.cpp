#include "shell/mainwindow.h"

#include "shell/codeview.h"
#include "shell/spriteframe.h"
#include "shell/statusbar.h"

#include <QAction>
#include <QActionGroup>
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
constexpr int kClientWidth = 380;
constexpr int kClientHeight = 453;

// An Undo or Redo item's text: "&Undo Stroke", or the bare "&Undo" when there is no step.
void setStepText(QAction *action, const QString &prefix, const QString &stepText) {
    action->setText(stepText.isEmpty() ? prefix : prefix + QLatin1Char(' ') + stepText);
}
} // namespace

MainWindow::MainWindow(Platform &platform, QWidget *parent)
    : QMainWindow(parent), platform_(platform) {
    undoStack_ = new QUndoStack(this);
    createControls();
    createMenus();
    connect(&document_, &SpriteDocument::sizeChanged, this, [this] { showSize(); });
    connect(&document_, &SpriteDocument::modeChanged, this, [this] { showMode(); });
    connect(&document_, &SpriteDocument::fileChanged, this, [this] { showTitle(); });
    connect(&document_, &SpriteDocument::modifiedChanged, this,
            [this](bool modified) { setWindowModified(modified); });
    // The status bar follows every change (the code view follows the document itself).
    connect(&document_, &SpriteDocument::sizeChanged, this, &MainWindow::showStatus);
    connect(&document_, &SpriteDocument::modeChanged, this, &MainWindow::showStatus);
    connect(&document_, &SpriteDocument::colorsChanged, this, &MainWindow::showStatus);
    showingSize_ = true;
    heightBar->setRange(1, 20);
    widthBar->setRange(1, 20);
    heightBar->setValue(8);
    widthBar->setValue(8);
    showingSize_ = false;
    showTitle();
    const SettingsStore store = editorSettings();
    outputChoice = loadOutputChoice(store);
    setCodeShown(store.boolValue(QStringLiteral("view/code"), true));
    showStatus();
}

MainWindow::~MainWindow() {
    // The code view stops watching the grid before the window's parts go away.
    if (codeView)
        codeView->releaseGrid();
    // The steps refer to the document: they go first.
    delete undoStack_;
    undoStack_ = nullptr;
}

void MainWindow::createControls() {
    // The designed block keeps the top-left corner; the code view takes the rest.
    auto *central = new QWidget(this);
    auto *row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *client = new QWidget(central);
    client->setFixedSize(kClientWidth, kClientHeight);
    row->addWidget(client, 0, Qt::AlignLeft | Qt::AlignTop);
    setCentralWidget(central);

    spriteGrid = new SpriteFrame(document_, client);
    spriteGrid->setGeometry(0, 8, 361, 377);
    spriteGrid->setMouseDownHandler(
        [this](int b, int s, float x, float y) { gridPressed(b, s, x, y); });
    spriteGrid->setMouseMoveHandler(
        [this](int b, int s, float x, float y) { gridMoved(b, s, x, y); });
    spriteGrid->setMouseUpHandler(
        [this](int b, int s, float x, float y) { gridReleased(b, s, x, y); });

    heightBar = new QScrollBar(Qt::Vertical, client);
    heightBar->setObjectName(QStringLiteral("heightBar"));
    heightBar->setGeometry(360, 8, 17, 377);
    widthBar = new QScrollBar(Qt::Horizontal, client);
    widthBar->setObjectName(QStringLiteral("widthBar"));
    widthBar->setGeometry(0, 384, 361, 17);
    // The change handlers run synchronously inside setValue, and only when the value
    // really changes. A thumb drag changes the value once, where it is released (the
    // label follows the drag); a click in the trough moves it by one cell.
    for (QScrollBar *bar : {heightBar, widthBar}) {
        bar->setTracking(false);
        bar->setPageStep(1);
        bar->setSingleStep(1);
        connect(bar, &QScrollBar::sliderMoved, this, [this] {
            sizeLabel->setText(
                spriteSizeText(widthBar->sliderPosition(), heightBar->sliderPosition()));
            sizeLabel->adjustSize();
        });
    }
    connect(heightBar, &QScrollBar::valueChanged, this, &MainWindow::sizeChosen);
    connect(widthBar, &QScrollBar::valueChanged, this, &MainWindow::sizeChosen);

    sizeLabel = new QLabel(QStringLiteral("8 x 8"), client);
    sizeLabel->setObjectName(QStringLiteral("sizeLabel"));
    QFont sizeFont = sizeLabel->font();
    sizeFont.setPointSize(12);
    sizeLabel->setFont(sizeFont);
    sizeLabel->move(168, 424);
    sizeLabel->adjustSize();

    CodeSources sources;
    sources.palettes = paletteLocations();
    sources.outputSettings = [this](const QString &path) { return outputChoice.settingsFor(path); };
    codeView = new CodeView(document_, std::move(sources), spriteGrid, central);
    connect(codeView, &CodeView::markedCellChanged, spriteGrid, &SpriteFrame::setMarkedCell);
    row->addWidget(codeView, 1);
    statusLine = new StatusBar(this);
    setStatusBar(statusLine);
}

void MainWindow::createMenus() {
    auto menu = [this](const QString &text, const char *name, QMenu *parent = nullptr) {
        QMenu *m = parent ? parent->addMenu(text) : menuBar()->addMenu(text);
        m->setObjectName(QLatin1String(name));
        return m;
    };
    auto item = [this](QMenu *menu, const QString &text, const char *name,
                       void (MainWindow::*handler)()) {
        QAction *a = menu->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    // One check mark of each group: the tool, and the mode (which follows the document).
    auto checkable = [item](QActionGroup *group, QMenu *menu, const QString &text, const char *name,
                            void (MainWindow::*handler)()) {
        QAction *a = item(menu, text, name, handler);
        a->setCheckable(true);
        group->addAction(a);
        return a;
    };

    fileMenu = menu(QStringLiteral("&File"), "fileMenu");
    newAction = item(fileMenu, QStringLiteral("&New"), "newAction", &MainWindow::newSprite);
    openMenu = menu(QStringLiteral("&Open"), "openMenu", fileMenu);
    openWithNotebookAction = item(openMenu, QStringLiteral("With &Notebook"),
                                  "openWithNotebookAction", &MainWindow::openWithNotebook);
    openInEditorAction = item(openMenu, QStringLiteral("In &Editor"), "openInEditorAction",
                              &MainWindow::openInEditor);
    saveAction = item(fileMenu, QStringLiteral("&Save"), "saveAction", &MainWindow::save);
    createImageFileItems();
    fileMenu->addSeparator();
    exitAction = item(fileMenu, QStringLiteral("E&xit"), "exitAction", &MainWindow::exitProgram);

    createEditMenu();

    optionsMenu = menu(QStringLiteral("&Options"), "optionsMenu");
    foreColorPickerAction = item(optionsMenu, QStringLiteral("ForeColor &Picker"),
                                 "foreColorPickerAction", &MainWindow::chooseForeColor);
    backgroundColorAction = item(optionsMenu, QStringLiteral("&Background Color"),
                                 "backgroundColorAction", &MainWindow::chooseBackgroundColor);
    invertAction =
        item(optionsMenu, QStringLiteral("&Invert"), "invertAction", &MainWindow::invertSprite);
    optionsMenu->addSeparator();
    outputSettingsAction = item(optionsMenu, QStringLiteral("&Output Settings\u2026"),
                                "outputSettingsAction", &MainWindow::editOutputSettings);

    toolsMenu = menu(QStringLiteral("&Tools"), "toolsMenu");
    auto *toolGroup = new QActionGroup(this);
    penAction = checkable(toolGroup, toolsMenu, QStringLiteral("&Pen"), "penAction",
                          &MainWindow::choosePen);
    eraserAction = checkable(toolGroup, toolsMenu, QStringLiteral("&Eraser"), "eraserAction",
                             &MainWindow::chooseEraser);

    modeMenu = menu(QStringLiteral("&Mode"), "modeMenu");
    auto *modeGroup = new QActionGroup(this);
    cModeAction = checkable(modeGroup, modeMenu, QStringLiteral("&C"), "cModeAction",
                            &MainWindow::chooseCMode);
    x86ModeAction = checkable(modeGroup, modeMenu, QStringLiteral("&x86"), "x86ModeAction",
                              &MainWindow::chooseX86Mode);
    z80ModeAction = checkable(modeGroup, modeMenu, QStringLiteral("&Z80"), "z80ModeAction",
                              &MainWindow::chooseZ80Mode);

    viewMenu = menu(QStringLiteral("&View"), "viewMenu");
    showCodeAction =
        item(viewMenu, QStringLiteral("&Code"), "showCodeAction", &MainWindow::toggleCodeView);
    showCodeAction->setCheckable(true);
    copyCodeAction =
        item(viewMenu, QStringLiteral("C&opy Code"), "copyCodeAction", &MainWindow::copyCode);
    copyCodeAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));

    helpMenu = menu(QStringLiteral("Help"), "helpMenu");
    helpContentsAction =
        item(helpMenu, QStringLiteral("&Help"), "helpContentsAction", &MainWindow::showHelp);
    helpMenu->addSeparator();
    aboutAction = item(helpMenu, QStringLiteral("&About"), "aboutAction", &MainWindow::showAbout);

    // Desktop shortcuts beside the access keys.
    newAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    openInEditorAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    saveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    exitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    helpContentsAction->setShortcut(QKeySequence(Qt::Key_F1));

    penAction->setChecked(true);
    x86ModeAction->setChecked(true);
}

void MainWindow::createEditMenu() {
    editMenu = menuBar()->addMenu(QStringLiteral("&Edit"));
    editMenu->setObjectName(QStringLiteral("editMenu"));
    // The items call MainWindow's handlers, which end the open step before the stack moves;
    // their text and enabled state follow the stack as QUndoStack's own items would.
    undoAction = new QAction(this);
    undoAction->setObjectName(QStringLiteral("undoAction"));
    redoAction = new QAction(this);
    redoAction->setObjectName(QStringLiteral("redoAction"));
    connect(undoAction, &QAction::triggered, this, &MainWindow::undo);
    connect(redoAction, &QAction::triggered, this, &MainWindow::redo);
    connect(undoStack_, &QUndoStack::canUndoChanged, undoAction, &QAction::setEnabled);
    connect(undoStack_, &QUndoStack::canRedoChanged, redoAction, &QAction::setEnabled);
    connect(undoStack_, &QUndoStack::undoTextChanged, undoAction, [this](const QString &text) {
        setStepText(undoAction, QStringLiteral("&Undo"), text);
    });
    connect(undoStack_, &QUndoStack::redoTextChanged, redoAction, [this](const QString &text) {
        setStepText(redoAction, QStringLiteral("&Redo"), text);
    });
    undoAction->setEnabled(undoStack_->canUndo());
    redoAction->setEnabled(undoStack_->canRedo());
    setStepText(undoAction, QStringLiteral("&Undo"), undoStack_->undoText());
    setStepText(redoAction, QStringLiteral("&Redo"), undoStack_->redoText());
    undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    editMenu->addAction(undoAction);
    editMenu->addAction(redoAction);
    createImageEditItems();
}

// --- the document shown ------------------------------------------------------------

void MainWindow::showSize() {
    // The bars follow the document without making a step of their own.
    showingSize_ = true;
    heightBar->setValue(spriteHeight());
    widthBar->setValue(spriteWidth());
    heightBar->setSliderPosition(spriteHeight());
    widthBar->setSliderPosition(spriteWidth());
    showingSize_ = false;
    showSizeLabel();
}

void MainWindow::showMode() {
    const OutputMode m = document_.sprite().mode;
    cModeAction->setChecked(m == OutputMode::C);
    x86ModeAction->setChecked(m == OutputMode::X86);
    z80ModeAction->setChecked(m == OutputMode::Z80);
    // The colour items have nothing to choose in Z80 mode.
    foreColorPickerAction->setEnabled(m != OutputMode::Z80);
    backgroundColorAction->setEnabled(m != OutputMode::Z80);
}

void MainWindow::showTitle() {
    const QString path = document_.filePath();
    setWindowTitle(path.isEmpty()
                       ? kWindowTitle + QStringLiteral("[*]")
                       : QFileInfo(path).fileName() + QStringLiteral("[*] - ") + kWindowTitle);
    setWindowModified(document_.isModified());
}

// --- undo steps ------------------------------------------------------------------------

void MainWindow::pushStep(const SpriteDocument::State &next, const QString &text,
                          DocumentStep::Kind kind) {
    const SpriteDocument::State &now = document_.state();
    if (next.sprite == now.sprite && next.path == now.path && sameContent(next.saved, now.saved))
        return;
    undoStack_->push(new DocumentStep(document_, now, next, text, kind, stepSeries_));
}

void MainWindow::pushStep(const Sprite &next, const QString &text, DocumentStep::Kind kind) {
    SpriteDocument::State s = document_.state();
    s.sprite = next;
    pushStep(s, text, kind);
}

void MainWindow::closeOpenStep() {
    stroking_ = false;
    // The next step starts a series of its own, so it merges into nothing before it.
    ++stepSeries_;
}

// --- size and grid -------------------------------------------------------------

void MainWindow::newSprite() {
    if (!maybeSave())
        return;
    closeOpenStep();
    const Sprite blank = resizedSprite(clearedSprite(document_.sprite()), 8, 8);
    pushStep(SpriteDocument::State{blank, QString(), blank}, QStringLiteral("New"));
}

void MainWindow::sizeChosen() {
    if (showingSize_)
        return;
    closeOpenStep();
    pushStep(resizedSprite(document_.sprite(), widthBar->value(), heightBar->value()),
             QStringLiteral("Size"));
    // A refused size (none is refused today) would leave the bars where the sprite is.
    showSize();
}

void MainWindow::showSizeLabel() {
    sizeLabel->setText(spriteSizeText(spriteWidth(), spriteHeight()));
    sizeLabel->adjustSize();
}

// --- drawing tools ---------------------------------------------------------------

// Choosing the tool in use switches to the other one.
void MainWindow::choosePen() {
    setTool(tool_ == Tool::Pen ? Tool::Eraser : Tool::Pen);
}

void MainWindow::chooseEraser() {
    setTool(tool_ == Tool::Eraser ? Tool::Pen : Tool::Eraser);
}

void MainWindow::setTool(Tool tool) {
    tool_ = tool;
    penAction->setChecked(tool == Tool::Pen);
    eraserAction->setChecked(tool == Tool::Eraser);
    showStatus();
}

void MainWindow::gridPressed(int /*button*/, int /*shift*/, float x, float y) {
    closeOpenStep();
    strokeCut_ = false;
    stroke_ = Stroke();
    stroking_ = true;
    lastX_ = x;
    lastY_ = y;
    const CellsUnder hit = spriteGrid->cellsUnder(x, y);
    Sprite next = document_.sprite();
    if (stroke_.press(next, hit.cells, hit.count))
        pushStep(next, QStringLiteral("Stroke"), DocumentStep::Stroke);
}

void MainWindow::gridMoved(int button, int /*shift*/, float x, float y) {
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
        const CellsUnder hit = spriteGrid->cellsUnder(lastX_ + dx * t, lastY_ + dy * t);
        changed = stroke_.move(next, drawingTool(), hit.cells, hit.count) || changed;
    }
    lastX_ = x;
    lastY_ = y;
    if (changed)
        pushStep(next, QStringLiteral("Stroke"), DocumentStep::Stroke);
}

void MainWindow::gridReleased(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {
    closeOpenStep();
    strokeCut_ = false;
}

// --- undo and redo -----------------------------------------------------------------

void MainWindow::endOpenStepForUndo() {
    // A stroke whose button is still held ends here, so its step is whole before the
    // stack moves; the rest of that drag paints nothing (it would paint on top of a step
    // taken back or redone).
    if (stroking_)
        strokeCut_ = true;
    closeOpenStep();
}

void MainWindow::undo() {
    endOpenStepForUndo();
    undoStack_->undo();
}

void MainWindow::redo() {
    endOpenStepForUndo();
    undoStack_->redo();
}

// --- output modes and colour operations -------------------------------------------

void MainWindow::chooseCMode() {
    if (document_.sprite().mode == OutputMode::C)
        return;
    Sprite next = document_.sprite();
    next.mode = OutputMode::C;
    closeOpenStep();
    pushStep(next, QStringLiteral("C Mode"));
}

void MainWindow::chooseX86Mode() {
    if (document_.sprite().mode == OutputMode::X86)
        return;
    Sprite next = document_.sprite();
    next.mode = OutputMode::X86;
    closeOpenStep();
    pushStep(next, QStringLiteral("x86 Mode"));
}

void MainWindow::chooseZ80Mode() {
    const auto answer =
        platform_.message(QStringLiteral("This will discard all Color Information."), kWindowTitle,
                          Platform::Icon::None, true);
    if (answer == Platform::Answer::Ok)
        switchToZ80Mode();
    else
        showMode(); // the check mark goes back to the mode kept
}

void MainWindow::switchToZ80Mode() {
    if (document_.sprite().mode == OutputMode::Z80)
        return;
    Sprite next = reducedToBlack(document_.sprite());
    next.mode = OutputMode::Z80;
    next.drawColor = kBlack;
    next.background = kWhite;
    next = withBlankCellsFilled(next, kWhite);
    closeOpenStep();
    pushStep(next, QStringLiteral("Z80 Mode"));
}

void MainWindow::invertSprite() {
    closeOpenStep();
    pushStep(invertedSprite(document_.sprite()), QStringLiteral("Invert"));
}

// --- the last-used folder ----------------------------------------------------------------

QString MainWindow::lastFolder() const {
    return editorSettings().value(QStringLiteral("files/lastFolder"));
}

void MainWindow::rememberFolder(const QString &path) {
    SettingsStore store = editorSettings();
    store.setValue(QStringLiteral("files/lastFolder"), QFileInfo(path).absolutePath());
    keepSettings(store, SettingsFailure::TellOnce);
}

// --- the kept choices ---------------------------------------------------------------------

void MainWindow::keepSettings(const SettingsStore &store, SettingsFailure tell) {
    const QString error = store.save();
    if (error.isEmpty())
        return;
    if (tell == SettingsFailure::TellOnce && settingsFailureTold_)
        return;
    settingsFailureTold_ = true;
    platform_.message(QStringLiteral("Your choices could not be kept for the next run.\n\n%1")
                          .arg(QDir::toNativeSeparators(error)),
                      kWindowTitle, Platform::Icon::Critical, false);
}

void MainWindow::closeEvent(QCloseEvent *event) {
    if (!maybeSave()) {
        event->ignore();
        return;
    }
    if (endProgram)
        endProgram();
    event->accept();
}

} // namespace tilemint
