#include "shell/form4.h"

#include "palette/palette.h"
#include "shell/codeview.h"
#include "shell/form1.h"
#include "shell/statusbar.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace tilemint {

namespace {
constexpr int kClientWidth = 312;
constexpr int kClientHeight = 142;
constexpr int kGap = 8;           // between the main window and the picker
constexpr int kButtonMargin = 10; // room around a button's caption
constexpr int kFrameMargin = 16;  // room around the frame's caption
} // namespace

Form4::Form4(Form1 &owner)
    : QWidget(&owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), owner_(owner) {
    setWindowTitle(QStringLiteral("Color Picker"));
    createControls();
    layOut();
    Form_Load();
}

Form4::~Form4() = default;

// The controls keep their designed places and sizes in the window's own font, and grow
// (with the dialog) only where a caption or a text needs more room.
void Form4::layOut() {
    const QFontMetrics m(font());
    const int commandWidth = std::max(97, m.horizontalAdvance(Command1->text()) + kButtonMargin);
    Command1->setGeometry(208, 64, commandWidth, std::max(25, Command1->sizeHint().height()));
    Command2->setGeometry(248, 112,
                          std::max(57, m.horizontalAdvance(Command2->text()) + kButtonMargin),
                          std::max(25, Command2->sizeHint().height()));
    Combo1->setGeometry(8, 40, 137, std::max(21, Combo1->sizeHint().height()));

    // The entry box sits inside its frame, below the frame's caption.
    const int frameWidth = std::max(153, m.horizontalAdvance(Frame1->title()) + kFrameMargin);
    Frame1->setGeometry(8, 80, frameWidth, 41);
    const QMargins inside = Frame1->contentsMargins();
    const int editTop = std::max(16, inside.top());
    const int editHeight = std::max(19, Text2->sizeHint().height());
    const int frameHeight = std::max(41, editTop + editHeight + std::max(6, inside.bottom()));
    Frame1->setGeometry(8, 80, frameWidth, frameHeight);
    Text2->setGeometry(80, editTop, 65, editHeight);

    const int width = std::max(
        {kClientWidth, Command1->geometry().right() + 1 + 7, Command2->geometry().right() + 1 + 7});
    const int height = std::max({kClientHeight, Frame1->geometry().bottom() + 1 + 21,
                                 Command2->geometry().bottom() + 1 + 5});
    setFixedSize(width, height);
}

void Form4::createControls() {
    Frame1 = new QGroupBox(QStringLiteral("Enter NEW Hex Color Value"), this);
    Text2 = new QLineEdit(Frame1);
    Text2->setAlignment(Qt::AlignCenter);

    Label3 = new QLabel(QStringLiteral("Select Active Color:"), this);
    Label3->move(8, 24);
    Label3->adjustSize();

    Combo1 = new QComboBox(this);
    Combo1->setEditable(true);
    // Typed text is never added to the list, completed, or taken as a choice: only
    // choosing from the list chooses an entry. (Qt would otherwise choose an entry that
    // matches the typed text when editing ends.)
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setCompleter(nullptr);
    QObject::disconnect(Combo1->lineEdit(), &QLineEdit::editingFinished, Combo1, nullptr);
    Combo1->setEditText(QStringLiteral("Combo1"));
    connect(Combo1->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        selected_ = -1;
        shownIndex_ = -1;
        shownText_ = text;
    });
    connect(Combo1, &QComboBox::activated, this, [this](int index) {
        selected_ = index;
        Combo1_Click(index);
    });

    Label1 = new QLabel(QStringLiteral("           "), this);
    Label1->move(152, 40);
    Label1->setAutoFillBackground(true);
    QPalette white = Label1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Label1->setPalette(white);
    Label1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label1->setLineWidth(1);
    Label1->adjustSize();

    Label2 = new QLabel(QStringLiteral("Label2"), this);
    Label2->move(264, 8);
    Label2->adjustSize();

    Command1 = new QPushButton(QStringLiteral("Re-Define Current"), this);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    Command2 = new QPushButton(QStringLiteral("Done"), this);
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });

    // Only the list, the two buttons and the text box take the focus.
    setTabOrder(Combo1, Command1);
    setTabOrder(Command1, Text2);
    setTabOrder(Text2, Command2);
    Combo1->setFocus();
}

void Form4::setLabel1(const QString &text) {
    Label1->setText(text);
    Label1->adjustSize();
}

void Form4::Form_Load() {
    const bool cMode = owner_.C->isChecked();
    const OutputMode mode = cMode ? OutputMode::C : OutputMode::X86;
    file = owner_.palettePath(mode);
    Label2->setText(cMode ? QStringLiteral("C Mode") : QStringLiteral("x86 Mode"));
    Label2->adjustSize();
    // A caption wider than its place keeps its right edge inside the dialog.
    if (Label2->geometry().right() > width() - kGap)
        Label2->move(width() - kGap - Label2->width(), Label2->y());
    if (!owner_.pickerb) {
        Text2->setEnabled(false);
        Label1->setEnabled(false);
        Command1->setEnabled(false);
    }
    lineCounter = sepColors();

    QString error;
    PaletteState state = PaletteState::Good;
    if (loadList(&error, &state))
        return;
    if (state == PaletteState::Faulty || state == PaletteState::Empty ||
        state == PaletteState::Unreadable) {
        // A palette with a faulty line, an empty one (perhaps another program is writing
        // it) and one that cannot be opened stay as they are: the user's values may be in
        // it. The message names the file and the line or the reason.
        owner_.platform().message(
            QStringLiteral("The palette file could not be used, so the color list is empty; "
                           "the file was left as it is.\n\n%1")
                .arg(QDir::toNativeSeparators(error)),
            kWindowTitle, Platform::Icon::Critical, false);
        return;
    }
    // A missing palette, or one whose content cannot be parsed at all: restore the
    // defaults and try once more.
    const QStringList writeErrors = WriteDefaultPalettes();
    file = owner_.palettePath(mode);
    if (loadList(&error, &state))
        return;
    const QString why = writeErrors.isEmpty() ? error : writeErrors.join(u'\n');
    owner_.platform().message(QStringLiteral("The palette file %1 could not be read or created, "
                                             "so the color list is empty.\n\n%2")
                                  .arg(QDir::toNativeSeparators(file), why),
                              kWindowTitle, Platform::Icon::Critical, false);
}

// Writes the default palette into each palette file that is missing, and into each one
// whose content cannot be parsed at all after keeping it as a backup; the note comes
// first.
QStringList Form4::WriteDefaultPalettes() {
    const QString program = owner_.platform().programFolder();
    const DefaultPalettePlan plan =
        planDefaultPalettes(owner_.paletteFolder(),
                            QDir(program) == QDir(owner_.paletteFolder()) ? QString() : program);
    if (!plan.writesAnything())
        return {};
    owner_.platform().message(defaultPaletteNote(plan), kWindowTitle, Platform::Icon::Information,
                              false);
    const QStringList errors = applyDefaultPalettes(plan);
    owner_.codeView->paletteChanged();
    return errors;
}

bool Form4::loadList(QString *error, PaletteState *state) {
    Combo1->clear();
    Combo1->setEditText(QStringLiteral("-Select Color-"));
    selected_ = -1;
    shownIndex_ = -1;
    shownText_ = Combo1->currentText();

    const Result<QList<PalettePair>> pairs = readPaletteFile(file, state);
    if (!pairs) {
        *error = pairs.error();
        return false;
    }
    const Result<qint16> count = lineCounter.linesOf(file);
    if (!count) {
        *state = PaletteState::Unreadable;
        *error = count.error();
        return false;
    }
    lines = *count;
    // The list is not sorted: an entry's position is its colour index.
    // Each name with a swatch of its colour; the position is the colour index.
    for (int i = 0; i < pairs->size(); ++i)
        Combo1->addItem(colorSwatch(standardColor(i < kStandardColorCount ? i : 0)),
                        (*pairs)[i].name);
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QStringLiteral("-Select Color-"));
    return true;
}

bool Form4::takeOverPalette() {
    const QString own = joinPath(owner_.paletteFolder(), QFileInfo(file).fileName());
    if (QFileInfo(file) == QFileInfo(own))
        return true;
    const Result<QByteArray> data = readTextFile(file);
    QString error = data ? QString() : data.error();
    if (data && writeTextFile(own, *data, &error)) {
        owner_.platform().message(
            QStringLiteral("The palette file %1 lies beside the program, where a new build or "
                           "copy of Tilemint would lose it, so it was copied to %2; this and "
                           "later re-definitions change the copy.")
                .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(own)),
            kWindowTitle, Platform::Icon::Information, false);
        file = own;
        return true;
    }
    owner_.platform().message(
        QStringLiteral("The palette file %1 could not be copied to %2, so it was not "
                       "changed.\n\n%3")
            .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(own), error),
        kWindowTitle, Platform::Icon::Critical, false);
    return false;
}

void Form4::showPaletteChanged(const QString &error) {
    owner_.platform().message(
        QStringLiteral("The palette file %1 was changed or removed since the Color Picker "
                       "opened it, so nothing was changed. Press Done and open the Color "
                       "Picker again to read it anew.\n\n%2")
            .arg(QDir::toNativeSeparators(file), error),
        kWindowTitle, Platform::Icon::Critical, false);
}

void Form4::Combo1_Click(int index) {
    // The file is read first, so a palette changed by hand changes nothing.
    const Result<QByteArray> value = ReadPaletteValue(file, index, lines);
    if (!value || index < 0 || index >= kStandardColorCount) {
        showPaletteChanged(value ? QString() : value.error());
        // Nothing changed, so the list shows the earlier choice again.
        selected_ = shownIndex_;
        Combo1->setCurrentIndex(shownIndex_);
        Combo1->setEditText(shownText_);
        return;
    }
    // The colour comes from the standard table by position alone.
    owner_.chooseColor(index);
    setLabel1(QString::fromLatin1(*value));
    shownIndex_ = index;
    shownText_ = Combo1->itemText(index);
}

void Form4::Command1_Click() {
    const HexEntry entry = normaliseHexEntry(Text2->text());
    Text2->setText(entry.text);
    if (selected_ < 0) {
        owner_.platform().message(QStringLiteral("Cannot re-define this selection."), kWindowTitle,
                                  Platform::Icon::Critical, false);
        return;
    }
    if (entry.status != HexEntry::Ok) {
        owner_.platform().message(QStringLiteral("Please enter only valid hexadecimal characters "
                                                 "for re-definition.  Or your number is too "
                                                 "large."),
                                  kWindowTitle, Platform::Icon::Critical, false);
        return;
    }
    Text2->setText(entry.digits);
    if (!takeOverPalette())
        return;
    const RedefineResult result =
        RedefinePaletteValue(file, Combo1->currentText(), entry.digits, lines);
    switch (result.status) {
    case RedefineStatus::Done:
        setLabel1(entry.digits);
        owner_.codeView->paletteChanged();
        break;
    case RedefineStatus::NameNotFound:
        owner_.platform().message(QStringLiteral("Cannot re-define this selection."), kWindowTitle,
                                  Platform::Icon::Critical, false);
        break;
    case RedefineStatus::Changed:
        showPaletteChanged(result.error);
        break;
    case RedefineStatus::WriteFailed:
        owner_.platform().message(
            QStringLiteral("The palette file %1 could not be written, so it was not changed.\n\n%2")
                .arg(QDir::toNativeSeparators(file), result.error),
            kWindowTitle, Platform::Icon::Critical, false);
        break;
    }
}

void Form4::Command2_Click() {
    // Blank cells take the background colour; painted cells keep theirs.
    owner_.pickerDone();
    owner_.form4.clear();
    closing_ = true;
    close();
    deleteLater();
}

void Form4::closeEvent(QCloseEvent *event) {
    // The dialog has no close button: only Done closes it.
    if (closing_)
        event->accept();
    else
        event->ignore();
}

void Form4::placeBesideOwner() {
    const QRect main = owner_.frameGeometry();
    // The frame of the picker is not known before it is shown; take the main window's.
    const QSize frame = main.size() - owner_.geometry().size();
    const QSize outer = size() + frame;
    const QScreen *screen = owner_.screen();
    const QRect avail = screen ? screen->availableGeometry() : QRect();
    int x = main.right() + 1 + kGap;
    if (avail.isValid() && x + outer.width() - 1 > avail.right()) {
        x = main.left() - kGap - outer.width();
        if (x < avail.left())
            x = avail.right() + 1 - outer.width();
    }
    move(x, main.top());
}

} // namespace tilemint
