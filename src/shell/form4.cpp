#include "shell/form4.h"

#include "palette/palette.h"
#include "shell/form1.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace tilemint {

namespace {
constexpr int kClientWidth = 312;
constexpr int kClientHeight = 142;
constexpr int kGap = 8; // between the main window and the picker
} // namespace

Form4::Form4(Form1 &owner)
    : QWidget(&owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), owner_(owner) {
    setWindowTitle(QStringLiteral("Color Picker"));
    setFixedSize(kClientWidth, kClientHeight);
    createControls();
    Form_Load();
}

Form4::~Form4() = default;

// The controls keep their sizes, so the dialog's font is made small enough for the
// longest captions to fit in them.
void Form4::fitFont() {
    QFont f = font();
    for (qreal points = f.pointSizeF(); points > 6; points -= 0.5) {
        f.setPointSizeF(points);
        const QFontMetrics m(f);
        if (m.horizontalAdvance(QStringLiteral("Re-Define Current")) <= 97 - 10 &&
            m.horizontalAdvance(QStringLiteral("Enter NEW Hex Color Value")) <= 153 - 16)
            break;
    }
    setFont(f);
}

void Form4::createControls() {
    fitFont();
    Frame1 = new QGroupBox(QStringLiteral("Enter NEW Hex Color Value"), this);
    Frame1->setGeometry(8, 80, 153, 41);
    Text2 = new QLineEdit(Frame1);
    Text2->setGeometry(80, 16, 65, 19);
    Text2->setAlignment(Qt::AlignCenter);

    Label3 = new QLabel(QStringLiteral("Select Active Color:"), this);
    Label3->move(8, 24);
    Label3->adjustSize();

    Combo1 = new QComboBox(this);
    Combo1->setEditable(true);
    Combo1->setGeometry(8, 40, 137, 21);
    // Typed text is never added to the list, completed, or taken as a choice: only
    // choosing from the list chooses an entry. (Qt would otherwise choose an entry that
    // matches the typed text when editing ends.)
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setCompleter(nullptr);
    QObject::disconnect(Combo1->lineEdit(), &QLineEdit::editingFinished, Combo1, nullptr);
    Combo1->setEditText(QStringLiteral("Combo1"));
    connect(Combo1->lineEdit(), &QLineEdit::textEdited, this, [this] { selected_ = -1; });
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
    Command1->setGeometry(208, 64, 97, 25);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    Command2 = new QPushButton(QStringLiteral("Done"), this);
    Command2->setGeometry(248, 112, 57, 25);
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
    file =
        joinPath(owner_.paletteFolder(), paletteFileName(cMode ? OutputMode::C : OutputMode::X86));
    Label2->setText(cMode ? QStringLiteral("C Mode") : QStringLiteral("x86 Mode"));
    Label2->adjustSize();
    // A caption wider than the font of the design keeps its right edge inside the dialog.
    if (Label2->geometry().right() > kClientWidth - kGap)
        Label2->move(kClientWidth - kGap - Label2->width(), Label2->y());
    if (!owner_.pickerb) {
        Text2->setEnabled(false);
        Label1->setEnabled(false);
        Command1->setEnabled(false);
    }
    lineCounter = sepColors();

    QString error;
    if (loadList(&error))
        return;
    // A missing or unreadable palette: restore the defaults and try once more.
    const QStringList writeErrors = WriteDefaultPalettes();
    if (loadList(&error))
        return;
    const QString why = writeErrors.isEmpty() ? error : writeErrors.join(u'\n');
    owner_.platform().message(QStringLiteral("The palette file %1 could not be read or created, "
                                             "so the color list is empty.\n\n%2")
                                  .arg(QDir::toNativeSeparators(file), why),
                              kWindowTitle, Platform::Icon::Critical, false);
}

// Writes the default palette into each palette file that is missing, and into each one
// that cannot be read as a palette after keeping it as a backup; the note comes first.
QStringList Form4::WriteDefaultPalettes() {
    const DefaultPalettePlan plan = planDefaultPalettes(owner_.paletteFolder());
    if (!plan.writesAnything())
        return {};
    owner_.platform().message(defaultPaletteNote(plan), kWindowTitle, Platform::Icon::Information,
                              false);
    return applyDefaultPalettes(plan);
}

bool Form4::loadList(QString *error) {
    Combo1->clear();
    Combo1->setEditText(QStringLiteral("-Select Color-"));
    selected_ = -1;

    const Result<qint64> length = FileLength(file);
    if (!length) {
        *error = length.error();
        return false;
    }
    const Result<qint16> count = lineCounter.linesOf(file);
    if (!count) {
        *error = count.error();
        return false;
    }
    lines = *count;
    const Result<QList<PalettePair>> pairs = readPaletteFile(file);
    if (!pairs) {
        *error = pairs.error();
        return false;
    }
    if (pairs->size() * 2 != lines) {
        *error = QStringLiteral("%1 changed while it was read").arg(file);
        return false;
    }
    // The list is not sorted: an entry's position is its colour index.
    for (const PalettePair &pair : *pairs)
        Combo1->addItem(QString::fromLatin1(pair.name));
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QStringLiteral("-Select Color-"));
    return true;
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
        return;
    }
    // The colour comes from the standard table by position alone.
    owner_.chooseColor(index);
    setLabel1(QString::fromLatin1(*value));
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
    const RedefineResult result =
        RedefinePaletteValue(file, Combo1->currentText(), entry.digits, lines);
    switch (result.status) {
    case RedefineStatus::Done:
        setLabel1(entry.digits);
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
