#include "shell/form1.h"

#include "shell/spriteframe.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>
#include <QSettings>

namespace tilemint {

namespace {
const QString kTitle = QStringLiteral("Tilemint");
constexpr int kClientWidth = 380;
constexpr int kClientHeight = 453;
} // namespace

Form1::Form1(Platform &platform, QWidget *parent) : QMainWindow(parent), platform_(platform) {
    setWindowTitle(kTitle);
    createControls();
    createMenus();
    Form_Load();
    QSettings store(outputChoiceFile(), QSettings::IniFormat);
    outputChoice = loadOutputChoice(store);
}

Form1::~Form1() = default;

void Form1::createControls() {
    auto *client = new QWidget(this);
    client->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client);

    Frame1 = new SpriteFrame(Shape1, client);
    Frame1->setGeometry(0, 8, 361, 377);
    Frame1->setMouseDownHandler(
        [this](int b, int s, float x, float y) { Frame1_MouseDown(b, s, x, y); });
    Frame1->setMouseMoveHandler(
        [this](int b, int s, float x, float y) { Frame1_MouseMove(b, s, x, y); });

    VScroll1 = new QScrollBar(Qt::Vertical, client);
    VScroll1->setGeometry(360, 8, 17, 377);
    HScroll1 = new QScrollBar(Qt::Horizontal, client);
    HScroll1->setGeometry(0, 384, 361, 17);
    // The change handlers run synchronously inside setValue, and only when the value
    // really changes.
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { vscroll1_Change(); });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { hscroll1_Change(); });

    Label3 = new QLabel(QStringLiteral("8 x 8"), client);
    QFont font = Label3->font();
    font.setPointSize(12);
    Label3->setFont(font);
    Label3->move(168, 424);
    Label3->adjustSize();
}

void Form1::createMenus() {
    // Check marks are the program's state and only the handlers set them: a checkable
    // item that Qt toggled on its own is flipped back before its handler runs.
    auto item = [this](QMenu *menu, const QString &text, void (Form1::*handler)(),
                       bool checkable = false) {
        QAction *a = menu->addAction(text);
        if (checkable) {
            a->setCheckable(true);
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
    file->addSeparator();
    xit = item(file, QStringLiteral("E&xit"), &Form1::xit_Click);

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

    pen->setChecked(true);
    x86->setChecked(true);
}

void Form1::Form_Load() {
    sw = 8;
    sh = 8;
    VScroll1->setValue(8);
    VScroll1->setMaximum(20);
    VScroll1->setMinimum(1);
    HScroll1->setMaximum(20);
    HScroll1->setMinimum(1);
    HScroll1->setValue(8);
    color = standardColor(kLightBlue);
    TransparentColor = standardColor(kWhite);
    Shape1.layOut(kTemplateTop, kTemplateLeft, kCellSize, kCellSize, TransparentColor);
    w = static_cast<qint16>(Shape1.cellWidth());
    h = static_cast<qint16>(Shape1.cellHeight());
    MarkActiveArea();
}

OutputMode Form1::outputMode() const {
    if (C->isChecked())
        return OutputMode::C;
    if (x86->isChecked())
        return OutputMode::X86;
    return OutputMode::Z80;
}

Tool Form1::drawingTool() const {
    return pen->isChecked() ? Tool::Pen : Tool::Eraser;
}

void Form1::refreshGrid() {
    Frame1->refreshChangedCells(Shape1);
}

void Form1::setScrollValue(QScrollBar *bar, int value) {
    bar->setValue(value);
}

// --- size and grid -------------------------------------------------------------

void Form1::new_Click() {
    sh = 8;
    sw = 8;
    setScrollValue(HScroll1, sw);
    setScrollValue(VScroll1, sh);
    ClearGrid();
    MarkActiveArea();
}

void Form1::vscroll1_Change() {
    sh = static_cast<quint8>(VScroll1->value());
    cellCodes.assign(sh, std::vector<QString>(static_cast<size_t>(sw)));
    ShowSpriteSize();
    MarkActiveArea();
}

void Form1::hscroll1_Change() {
    sw = HScroll1->value();
    cellCodes.assign(sh, std::vector<QString>(static_cast<size_t>(sw)));
    ShowSpriteSize();
    MarkActiveArea();
}

void Form1::ShowSpriteSize() {
    Label3->setText(spriteSizeText(sw, sh));
    Label3->adjustSize();
}

void Form1::MarkActiveArea() {
    tilemint::MarkActiveArea(Shape1, sw, sh, TransparentColor);
    refreshGrid();
}

void Form1::OutlineBlankCells() {
    tilemint::OutlineBlankCells(Shape1, TransparentColor);
    refreshGrid();
}

void Form1::ClearGrid() {
    tilemint::ClearGrid(Shape1, TransparentColor);
    refreshGrid();
}

// --- drawing tools ---------------------------------------------------------------

void Form1::pen_Click() {
    pen->setChecked(!pen->isChecked());
    eraser->setChecked(!eraser->isChecked());
}

void Form1::eraser_Click() {
    pen_Click();
}

void Form1::Frame1_MouseDown(int /*button*/, int /*shift*/, float x, float y) {
    pressAt(Shape1, x, y, color, TransparentColor);
    refreshGrid();
}

void Form1::Frame1_MouseMove(int button, int /*shift*/, float x, float y) {
    moveAt(Shape1, drawingTool(), button, x, y, color, TransparentColor);
    refreshGrid();
}

// --- output modes and colour operations -------------------------------------------

void Form1::C_Click() {
    if (C->isChecked())
        return;
    C->setChecked(true);
    ti->setChecked(false);
    x86->setChecked(false);
    EnableColorMenus();
}

void Form1::x86_Click() {
    if (x86->isChecked())
        return;
    x86->setChecked(true);
    ti->setChecked(false);
    C->setChecked(false);
    EnableColorMenus();
}

void Form1::ti_Click() {
    const auto answer =
        platform_.message(QStringLiteral("This will discard all Color Information."), kTitle,
                          Platform::Icon::None, true);
    if (answer == Platform::Answer::Ok)
        SelectZ80Mode();
}

void Form1::SelectZ80Mode() {
    if (ti->isChecked())
        return;
    ti->setChecked(true);
    x86->setChecked(false);
    C->setChecked(false);
    ReduceToBlack();
    color = standardColor(kBlack);
    TransparentColor = standardColor(kWhite);
    FillBlankCells(Shape1, TransparentColor);
    refreshGrid();
    DisableColorMenus();
}

void Form1::ReduceToBlack() {
    tilemint::ReduceToBlack(Shape1);
    refreshGrid();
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
    InvertActiveArea(Shape1, sw, sh, ti->isChecked(), TransparentColor);
    refreshGrid();
}

void Form1::closeEvent(QCloseEvent *event) {
    xit_Click();
    event->accept();
}

} // namespace tilemint
