#include "shell/colorpickerdialog.h"

#include "palette/palette.h"
#include "shell/platform.h"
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

ColorPickerDialog::ColorPickerDialog(ColorPickerSetup setup, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      platform_(setup.platform), palettes_(std::move(setup.palettes)), mode_(setup.mode),
      pickingForeColor_(setup.pickingForeColor) {
    setWindowTitle(QStringLiteral("Color Picker"));
    createControls();
    layOut();
    loadPalette();
}

ColorPickerDialog::~ColorPickerDialog() = default;

// The controls keep their designed places and sizes in the window's own font, and grow
// (with the dialog) only where a caption or a text needs more room.
void ColorPickerDialog::layOut() {
    const QFontMetrics m(font());
    const int commandWidth =
        std::max(97, m.horizontalAdvance(redefineButton->text()) + kButtonMargin);
    redefineButton->setGeometry(208, 64, commandWidth,
                                std::max(25, redefineButton->sizeHint().height()));
    doneButton->setGeometry(248, 112,
                            std::max(57, m.horizontalAdvance(doneButton->text()) + kButtonMargin),
                            std::max(25, doneButton->sizeHint().height()));
    colorList->setGeometry(8, 40, 137, std::max(21, colorList->sizeHint().height()));

    // The entry box sits inside its frame, below the frame's caption.
    const int frameWidth = std::max(153, m.horizontalAdvance(newValueBox->title()) + kFrameMargin);
    newValueBox->setGeometry(8, 80, frameWidth, 41);
    const QMargins inside = newValueBox->contentsMargins();
    const int editTop = std::max(16, inside.top());
    const int editHeight = std::max(19, valueEdit->sizeHint().height());
    const int frameHeight = std::max(41, editTop + editHeight + std::max(6, inside.bottom()));
    newValueBox->setGeometry(8, 80, frameWidth, frameHeight);
    valueEdit->setGeometry(80, editTop, 65, editHeight);

    const int width = std::max({kClientWidth, redefineButton->geometry().right() + 1 + 7,
                                doneButton->geometry().right() + 1 + 7});
    const int height = std::max({kClientHeight, newValueBox->geometry().bottom() + 1 + 21,
                                 doneButton->geometry().bottom() + 1 + 5});
    setFixedSize(width, height);
}

void ColorPickerDialog::createControls() {
    newValueBox = new QGroupBox(QStringLiteral("Enter NEW Hex Color Value"), this);
    valueEdit = new QLineEdit(newValueBox);
    valueEdit->setAlignment(Qt::AlignCenter);

    colorListLabel = new QLabel(QStringLiteral("Select Active Color:"), this);
    colorListLabel->move(8, 24);
    colorListLabel->adjustSize();

    colorList = new QComboBox(this);
    colorList->setEditable(true);
    // Typed text is never added to the list, completed, or taken as a choice: only
    // choosing from the list chooses an entry. (Qt would otherwise choose an entry that
    // matches the typed text when editing ends.)
    colorList->setInsertPolicy(QComboBox::NoInsert);
    colorList->setCompleter(nullptr);
    QObject::disconnect(colorList->lineEdit(), &QLineEdit::editingFinished, colorList, nullptr);
    colorList->setEditText(QStringLiteral("Combo1"));
    connect(colorList->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        selected_ = -1;
        shownIndex_ = -1;
        shownText_ = text;
    });
    connect(colorList, &QComboBox::activated, this, [this](int index) {
        selected_ = index;
        colorChosen(index);
    });

    valueLabel = new QLabel(QStringLiteral("           "), this);
    valueLabel->move(152, 40);
    valueLabel->setAutoFillBackground(true);
    QPalette white = valueLabel->palette();
    white.setColor(QPalette::Window, Qt::white);
    valueLabel->setPalette(white);
    valueLabel->setFrameStyle(QFrame::Box | QFrame::Plain);
    valueLabel->setLineWidth(1);
    valueLabel->adjustSize();

    modeLabel = new QLabel(QStringLiteral("Label2"), this);
    modeLabel->move(264, 8);
    modeLabel->adjustSize();

    redefineButton = new QPushButton(QStringLiteral("Re-Define Current"), this);
    connect(redefineButton, &QPushButton::clicked, this, [this] { redefineValue(); });

    doneButton = new QPushButton(QStringLiteral("Done"), this);
    connect(doneButton, &QPushButton::clicked, this, [this] { done(); });

    setObjectName(QStringLiteral("colorPicker"));
    newValueBox->setObjectName(QStringLiteral("newValueBox"));
    valueEdit->setObjectName(QStringLiteral("valueEdit"));
    colorListLabel->setObjectName(QStringLiteral("colorListLabel"));
    colorList->setObjectName(QStringLiteral("colorList"));
    valueLabel->setObjectName(QStringLiteral("valueLabel"));
    modeLabel->setObjectName(QStringLiteral("modeLabel"));
    redefineButton->setObjectName(QStringLiteral("redefineButton"));
    doneButton->setObjectName(QStringLiteral("doneButton"));

    // Only the list, the two buttons and the text box take the focus.
    setTabOrder(colorList, redefineButton);
    setTabOrder(redefineButton, valueEdit);
    setTabOrder(valueEdit, doneButton);
    colorList->setFocus();
}

void ColorPickerDialog::showValue(const QString &text) {
    valueLabel->setText(text);
    valueLabel->adjustSize();
}

void ColorPickerDialog::loadPalette() {
    const bool cMode = mode_ == OutputMode::C;
    const OutputMode mode = cMode ? OutputMode::C : OutputMode::X86;
    paletteFile = palettes_.pathOf(mode);
    modeLabel->setText(cMode ? QStringLiteral("C Mode") : QStringLiteral("x86 Mode"));
    modeLabel->adjustSize();
    // A caption wider than its place keeps its right edge inside the dialog.
    if (modeLabel->geometry().right() > width() - kGap)
        modeLabel->move(width() - kGap - modeLabel->width(), modeLabel->y());
    if (!pickingForeColor_) {
        valueEdit->setEnabled(false);
        valueLabel->setEnabled(false);
        redefineButton->setEnabled(false);
    }

    QString error;
    PaletteState state = PaletteState::Good;
    if (loadList(&error, &state))
        return;
    if (state == PaletteState::Faulty || state == PaletteState::Empty ||
        state == PaletteState::Unreadable) {
        // A palette with a faulty line, an empty one (perhaps another program is writing
        // it) and one that cannot be opened stay as they are: the user's values may be in
        // it. The message names the file and the line or the reason.
        platform_.message(
            QStringLiteral("The palette file could not be used, so the color list is empty; "
                           "the file was left as it is.\n\n%1")
                .arg(QDir::toNativeSeparators(error)),
            kWindowTitle, Platform::Icon::Critical, false);
        return;
    }
    // A missing palette, or one whose content cannot be parsed at all: restore the
    // defaults and try once more.
    const QStringList writeErrors = writeDefaultPalettes();
    paletteFile = palettes_.pathOf(mode);
    if (loadList(&error, &state))
        return;
    const QString why = writeErrors.isEmpty() ? error : writeErrors.join(u'\n');
    platform_.message(QStringLiteral("The palette file %1 could not be read or created, "
                                     "so the color list is empty.\n\n%2")
                          .arg(QDir::toNativeSeparators(paletteFile), why),
                      kWindowTitle, Platform::Icon::Critical, false);
}

// Writes the default palette into each palette file that is missing, and into each one
// whose content cannot be parsed at all after keeping it as a backup; the note comes
// first.
QStringList ColorPickerDialog::writeDefaultPalettes() {
    const QString program = platform_.programFolder();
    const DefaultPalettePlan plan =
        planDefaultPalettes(palettes_.folderPath(),
                            QDir(program) == QDir(palettes_.folderPath()) ? QString() : program);
    if (!plan.writesAnything())
        return {};
    platform_.message(defaultPaletteNote(plan), kWindowTitle, Platform::Icon::Information, false);
    const QStringList errors = applyDefaultPalettes(plan);
    emit paletteFileChanged();
    return errors;
}

bool ColorPickerDialog::loadList(QString *error, PaletteState *state) {
    colorList->clear();
    colorList->setEditText(QStringLiteral("-Select Color-"));
    selected_ = -1;
    shownIndex_ = -1;
    shownText_ = colorList->currentText();

    const Result<QList<PalettePair>> pairs = readPaletteFile(paletteFile, state);
    if (!pairs) {
        *error = pairs.error();
        return false;
    }
    const Result<qint16> count = FieldCounter().countLines(paletteFile);
    if (!count) {
        *state = PaletteState::Unreadable;
        *error = count.error();
        return false;
    }
    paletteLines = *count;
    // The list is not sorted: an entry's position is its colour index.
    // Each name with a swatch of its colour; the position is the colour index.
    for (int i = 0; i < pairs->size(); ++i)
        colorList->addItem(colorSwatch(standardColor(i < kStandardColorCount ? i : 0)),
                           (*pairs)[i].name);
    colorList->setCurrentIndex(-1);
    colorList->setEditText(QStringLiteral("-Select Color-"));
    return true;
}

bool ColorPickerDialog::takeOverPalette() {
    const QString own = joinPath(palettes_.folderPath(), QFileInfo(paletteFile).fileName());
    if (QFileInfo(paletteFile) == QFileInfo(own))
        return true;
    const Result<QByteArray> data = readTextFile(paletteFile);
    QString error = data ? QString() : data.error();
    if (data && writeTextFile(own, *data, &error)) {
        platform_.message(
            QStringLiteral("The palette file %1 lies beside the program, where a new build or "
                           "copy of Tilemint would lose it, so it was copied to %2; this and "
                           "later re-definitions change the copy.")
                .arg(QDir::toNativeSeparators(paletteFile), QDir::toNativeSeparators(own)),
            kWindowTitle, Platform::Icon::Information, false);
        paletteFile = own;
        return true;
    }
    platform_.message(
        QStringLiteral("The palette file %1 could not be copied to %2, so it was not "
                       "changed.\n\n%3")
            .arg(QDir::toNativeSeparators(paletteFile), QDir::toNativeSeparators(own), error),
        kWindowTitle, Platform::Icon::Critical, false);
    return false;
}

void ColorPickerDialog::showPaletteChanged(const QString &error) {
    platform_.message(
        QStringLiteral("The palette file %1 was changed or removed since the Color Picker "
                       "opened it, so nothing was changed. Press Done and open the Color "
                       "Picker again to read it anew.\n\n%2")
            .arg(QDir::toNativeSeparators(paletteFile), error),
        kWindowTitle, Platform::Icon::Critical, false);
}

void ColorPickerDialog::colorChosen(int index) {
    // The file is read first, so a palette changed by hand changes nothing.
    const Result<QByteArray> value = readPaletteValue(paletteFile, index, paletteLines);
    if (!value || index < 0 || index >= kStandardColorCount) {
        showPaletteChanged(value ? QString() : value.error());
        // Nothing changed, so the list shows the earlier choice again.
        selected_ = shownIndex_;
        colorList->setCurrentIndex(shownIndex_);
        colorList->setEditText(shownText_);
        return;
    }
    // The colour comes from the standard table by position alone.
    emit colorPicked(index);
    showValue(QString::fromLatin1(*value));
    shownIndex_ = index;
    shownText_ = colorList->itemText(index);
}

void ColorPickerDialog::redefineValue() {
    const HexEntry entry = normaliseHexEntry(valueEdit->text());
    valueEdit->setText(entry.text);
    if (selected_ < 0) {
        platform_.message(QStringLiteral("Cannot re-define this selection."), kWindowTitle,
                          Platform::Icon::Critical, false);
        return;
    }
    if (entry.status != HexEntry::Ok) {
        platform_.message(QStringLiteral("Please enter only valid hexadecimal characters "
                                         "for re-definition.  Or your number is too "
                                         "large."),
                          kWindowTitle, Platform::Icon::Critical, false);
        return;
    }
    valueEdit->setText(entry.digits);
    if (!takeOverPalette())
        return;
    const RedefineResult result =
        redefinePaletteValue(paletteFile, colorList->currentText(), entry.digits, paletteLines);
    switch (result.status) {
    case RedefineStatus::Done:
        showValue(entry.digits);
        emit paletteFileChanged();
        break;
    case RedefineStatus::NameNotFound:
        platform_.message(QStringLiteral("Cannot re-define this selection."), kWindowTitle,
                          Platform::Icon::Critical, false);
        break;
    case RedefineStatus::Changed:
        showPaletteChanged(result.error);
        break;
    case RedefineStatus::WriteFailed:
        platform_.message(
            QStringLiteral("The palette file %1 could not be written, so it was not changed.\n\n%2")
                .arg(QDir::toNativeSeparators(paletteFile), result.error),
            kWindowTitle, Platform::Icon::Critical, false);
        break;
    }
}

void ColorPickerDialog::done() {
    // Blank cells take the background colour; painted cells keep theirs.
    emit finished();
    closing_ = true;
    close();
    deleteLater();
}

void ColorPickerDialog::closeEvent(QCloseEvent *event) {
    // The dialog has no close button: only Done closes it.
    if (closing_)
        event->accept();
    else
        event->ignore();
}

void ColorPickerDialog::placeBesideOwner() {
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!owner)
        return;
    const QRect main = owner->frameGeometry();
    // The frame of the picker is not known before it is shown; take the parent window's.
    const QSize frame = main.size() - owner->geometry().size();
    const QSize outer = size() + frame;
    const QScreen *screen = owner->screen();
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
