/*
 * Builds the main window: a fixed block with the sprite grid, two size scroll bars and a size
 * label, the code view beside it, a status bar and the menus. Menu items and grid mouse events go
 * to the EditSession, which edits the SpriteDocument. The document's signals then update the bars,
 * mode check marks, title and status bar. The showingSize_ flag is shared by showSize, sizeChosen
 * and the constructor; while it is set, bar changes made to follow the document do not come back
 * as resize requests. Kept choices are read through editorSettings and written back through
 * keepSettings, which reports a save failure.
 */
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

namespace tilemint {

namespace {
// The designed block's fixed size; any width the window has beyond it goes to the code view.
constexpr int kClientWidth = 380;
constexpr int kClientHeight = 453;

// An Undo or Redo item's text: "&Undo Stroke", or the bare "&Undo" when there is no step.
void setStepText(QAction *action, const QString &prefix, const QString &stepText) {
    action->setText(stepText.isEmpty() ? prefix : prefix + QLatin1Char(' ') + stepText);
}
} // namespace

// session_ is built from document_, so document_ must be constructed first, which the order of the
// members' declarations decides.
MainWindow::MainWindow(Platform &platform, QWidget *parent)
    : QMainWindow(parent), platform_(platform), session_(document_) {
    createControls();
    createMenus();
    // These connections come after createControls because their handlers touch the bars, the label
    // and the menu items.
    connect(&document_, &SpriteDocument::sizeChanged, this, [this] { showSize(); });
    connect(&document_, &SpriteDocument::modeChanged, this, [this] { showMode(); });
    connect(&document_, &SpriteDocument::fileChanged, this, [this] { showTitle(); });
    connect(&document_, &SpriteDocument::modifiedChanged, this,
            [this](bool modified) { setWindowModified(modified); });
    // The status bar follows every change (the code view follows the document itself).
    connect(&document_, &SpriteDocument::sizeChanged, this, &MainWindow::showStatus);
    connect(&document_, &SpriteDocument::modeChanged, this, &MainWindow::showStatus);
    connect(&document_, &SpriteDocument::colorsChanged, this, &MainWindow::showStatus);
    connect(&session_, &EditSession::toolChanged, this, &MainWindow::showTool);
    // A new bar's value (0) lies outside 1..20, so setRange moves it and valueChanged fires. The
    // flag makes sizeChosen ignore that and the setValue(8) calls, so setting up makes no resize
    // step. The 8 matches the label's "8 x 8".
    showingSize_ = true;
    heightBar->setRange(1, 20);
    widthBar->setRange(1, 20);
    heightBar->setValue(8);
    widthBar->setValue(8);
    showingSize_ = false;
    showTitle();
    // Reads the kept output choice and code-view visibility. The code view is shown when no choice
    // was kept.
    const SettingsStore store = editorSettings();
    outputChoice = loadOutputChoice(store);
    setCodeShown(store.boolValue(QStringLiteral("view/code"), true));
    showStatus();
}

MainWindow::~MainWindow() {
    // The code view stops watching the grid before the window's parts go away.
    if (codeView)
        codeView->releaseGrid();
}

void MainWindow::createControls() {
    // The designed block keeps the top-left corner; the code view takes the rest.
    auto *central = new QWidget(this);
    auto *row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *client = new QWidget(central);
    // The block never grows or shrinks. Top-left alignment plus the code view's stretch of 1 give
    // all extra room to the code view.
    client->setFixedSize(kClientWidth, kClientHeight);
    row->addWidget(client, 0, Qt::AlignLeft | Qt::AlignTop);
    setCentralWidget(central);

    spriteGrid = new SpriteFrame(document_, client);
    spriteGrid->setGeometry(0, 8, 361, 377);
    // The session maps mouse positions to cells through the frame's cellsUnder; the lambda
    // captures the frame pointer itself.
    session_.setHitTest([grid = spriteGrid](float x, float y) { return grid->cellsUnder(x, y); });
    // Each handler passes the button, the shift state and the position on to the session
    // unchanged.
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
        // With tracking off, the value stays put during a drag, so the label reads both bars'
        // slider positions instead.
        connect(bar, &QScrollBar::sliderMoved, this, [this] {
            sizeLabel->setText(
                spriteSizeText(widthBar->sliderPosition(), heightBar->sliderPosition()));
            sizeLabel->adjustSize();
        });
    }
    // Both bars go to one handler, which reads both values, so a change in either resizes in both
    // directions at once.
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
    // The lambda reads outputChoice each time it is called, so a choice changed later in Output
    // Settings takes effect without rebuilding the code view.
    sources.outputSettings = [this](const QString &path) { return outputChoice.settingsFor(path); };
    codeView = new CodeView(document_, std::move(sources), spriteGrid, central);
    // A cell marked in the code view is highlighted in the grid.
    connect(codeView, &CodeView::markedCellChanged, spriteGrid, &SpriteFrame::setMarkedCell);
    row->addWidget(codeView, 1);
    statusLine = new StatusBar(this);
    setStatusBar(statusLine);
}

void MainWindow::createMenus() {
    // Adds a submenu when a parent is given, otherwise a top-level menu, and names it so it can be
    // found by object name.
    auto menu = [this](const QString &text, const char *name, QMenu *parent = nullptr) {
        QMenu *m = parent ? parent->addMenu(text) : menuBar()->addMenu(text);
        m->setObjectName(QLatin1String(name));
        return m;
    };
    // Each item calls a MainWindow member function without arguments when triggered.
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

    // These are the starting check marks. Later, showTool and showMode set them from the session
    // and the document.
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
    QUndoStack *stack = session_.undoStack();
    // Enabled state and text follow the stack's signals.
    connect(stack, &QUndoStack::canUndoChanged, undoAction, &QAction::setEnabled);
    connect(stack, &QUndoStack::canRedoChanged, redoAction, &QAction::setEnabled);
    connect(stack, &QUndoStack::undoTextChanged, undoAction, [this](const QString &text) {
        setStepText(undoAction, QStringLiteral("&Undo"), text);
    });
    connect(stack, &QUndoStack::redoTextChanged, redoAction, [this](const QString &text) {
        setStepText(redoAction, QStringLiteral("&Redo"), text);
    });
    // The stack's signals fire only on changes, so the starting state is set by hand here.
    undoAction->setEnabled(stack->canUndo());
    redoAction->setEnabled(stack->canRedo());
    setStepText(undoAction, QStringLiteral("&Undo"), stack->undoText());
    setStepText(redoAction, QStringLiteral("&Redo"), stack->redoText());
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
    // "[*]" is Qt's place for the modified mark. With a file, the title reads its file name, "[*]
    // - " and the program title.
    setWindowTitle(path.isEmpty()
                       ? kWindowTitle + QStringLiteral("[*]")
                       : QFileInfo(path).fileName() + QStringLiteral("[*] - ") + kWindowTitle);
    setWindowModified(document_.isModified());
}

// --- size and grid -------------------------------------------------------------

void MainWindow::newSprite() {
    // When maybeSave returns false, the current sprite stays as it is.
    if (!maybeSave())
        return;
    session_.newSprite();
}

void MainWindow::sizeChosen() {
    // The bars moved to follow the document, not by the user, so no resize is made.
    if (showingSize_)
        return;
    // Both values are read, whichever bar changed. Example: width bar moved to 12 while height is
    // 8 asks for 12 by 8.
    session_.resize(widthBar->value(), heightBar->value());
    // A refused size (none is refused today) would leave the bars where the sprite is.
    showSize();
}

void MainWindow::showSizeLabel() {
    sizeLabel->setText(spriteSizeText(spriteWidth(), spriteHeight()));
    sizeLabel->adjustSize();
}

// --- drawing tools ---------------------------------------------------------------

void MainWindow::choosePen() {
    session_.choosePen();
}

void MainWindow::chooseEraser() {
    session_.chooseEraser();
}

void MainWindow::showTool() {
    // Both marks are set from the session's tool, and then the status bar shows the new tool.
    penAction->setChecked(drawingTool() == Tool::Pen);
    eraserAction->setChecked(drawingTool() == Tool::Eraser);
    showStatus();
}

void MainWindow::gridPressed(int button, int shift, float x, float y) {
    session_.press(button, shift, x, y);
}

void MainWindow::gridMoved(int button, int shift, float x, float y) {
    session_.move(button, shift, x, y);
}

void MainWindow::gridReleased(int button, int shift, float x, float y) {
    session_.release(button, shift, x, y);
}

// --- undo and redo -----------------------------------------------------------------

void MainWindow::undo() {
    session_.undo();
}

void MainWindow::redo() {
    session_.redo();
}

// --- output modes and colour operations -------------------------------------------

void MainWindow::chooseCMode() {
    session_.setMode(OutputMode::C);
}

void MainWindow::chooseX86Mode() {
    session_.setMode(OutputMode::X86);
}

void MainWindow::chooseZ80Mode() {
    // By the time this handler runs, the action group has already moved the check mark to Z80, so
    // declining must put it back.
    const auto answer =
        platform_.message(QStringLiteral("This will discard all Color Information."), kWindowTitle,
                          Platform::Icon::None, true);
    if (answer == Platform::Answer::Ok)
        switchToZ80Mode();
    else
        showMode(); // the check mark goes back to the mode kept
}

void MainWindow::switchToZ80Mode() {
    session_.switchToZ80Mode();
}

void MainWindow::invertSprite() {
    session_.invert();
}

// --- the last-used folder ----------------------------------------------------------------

QString MainWindow::lastFolder() const {
    return editorSettings().value(QStringLiteral("files/lastFolder"));
}

void MainWindow::rememberFolder(const QString &path) {
    SettingsStore store = editorSettings();
    // Only the folder is kept: the file's absolute path without its file name.
    store.setValue(QStringLiteral("files/lastFolder"), QFileInfo(path).absolutePath());
    // A failure here is reported at most once per run, so saving to many files does not repeat the
    // same message.
    keepSettings(store, SettingsFailure::TellOnce);
}

// --- the kept choices ---------------------------------------------------------------------

void MainWindow::keepSettings(const SettingsStore &store, SettingsFailure tell) {
    // An empty string from save means the settings were written.
    const QString error = store.save();
    if (error.isEmpty())
        return;
    // Calls that always tell show every failure, but each shown failure sets the flag, so later
    // TellOnce calls stay silent.
    if (tell == SettingsFailure::TellOnce && settingsFailureTold_)
        return;
    settingsFailureTold_ = true;
    platform_.message(QStringLiteral("Your choices could not be kept for the next run.\n\n%1")
                          .arg(QDir::toNativeSeparators(error)),
                      kWindowTitle, Platform::Icon::Critical, false);
}

void MainWindow::closeEvent(QCloseEvent *event) {
    // When maybeSave returns false, the close is refused and the window stays open.
    if (!maybeSave()) {
        event->ignore();
        return;
    }
    // endProgram is optional and is called only when set, before the close is accepted.
    if (endProgram)
        endProgram();
    event->accept();
}

} // namespace tilemint
