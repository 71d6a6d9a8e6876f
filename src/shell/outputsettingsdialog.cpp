/*
 * Keeps the Output Settings choice between runs and lets the user edit it. loadOutputChoice reads
 * the "output/" keys of the editor's settings file into an OutputChoice, and saveOutputChoice
 * writes them back with the same keys and enum texts. The dialog fills its controls from a choice.
 * Every change runs update(), which rebuilds the choice from the controls through choice(),
 * enables or disables the dependent boxes, shows the matching command-line flags and disables OK
 * while a typed name is refused. The caller reads choice() once the dialog is accepted.
 */
#include "shell/outputsettingsdialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace tilemint {

// With nameFromFile set, the stored name is replaced by one derived from the save path, so one
// choice can give each file its own name. Otherwise the stored settings are returned unchanged.
OutputSettings OutputChoice::settingsFor(const QString &path) const {
    OutputSettings s = settings;
    if (nameFromFile)
        s.name = identifierFromFileName(path);
    return s;
}

namespace {
// Every key below starts with this prefix, for example "output/cStyle".
const QString kGroup = QStringLiteral("output/");

// Maps a stored text back to its enum value by comparing it with name(e) for each listed value. No
// match, an absent key included, gives the first listed value; for example, an unknown cStyle text
// gives CStyle::Classic.
template <typename E>
E pick(const QString &text, std::initializer_list<E> all, QString (*name)(E)) {
    for (E e : all) {
        if (name(e) == text)
            return e;
    }
    return *all.begin();
}
} // namespace

// The file is a tilemint subfolder of Qt's generic config location, named after the application
// name, so a program with another application name gets a file of its own.
QString outputChoiceFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/tilemint/") + QCoreApplication::applicationName() +
           QStringLiteral(".conf");
}

// Each call makes a new store for that file. Callers change it and then pass it to keepSettings.
SettingsStore editorSettings() {
    return SettingsStore(outputChoiceFile());
}

OutputChoice loadOutputChoice(const SettingsStore &store) {
    OutputChoice c;
    OutputSettings &s = c.settings;
    // A stored name that is not a C identifier, an empty one included, is ignored, and s.name
    // keeps OutputSettings' default.
    const QString name = store.value(kGroup + QStringLiteral("name"));
    if (isCIdentifier(name))
        s.name = name;
    // Any boolean missing from the store reads as false.
    c.nameFromFile = store.boolValue(kGroup + QStringLiteral("nameFromFile"), false);
    s.cStyle = pick(store.value(kGroup + QStringLiteral("cStyle")),
                    {CStyle::Classic, CStyle::Modern}, &cStyleText);
    s.cStdint = store.boolValue(kGroup + QStringLiteral("cStdint"), false);
    s.x86Hex = pick(store.value(kGroup + QStringLiteral("x86Hex")),
                    {HexStyle::ZeroX, HexStyle::H, HexStyle::Dollar}, &hexStyleText);
    s.label = store.boolValue(kGroup + QStringLiteral("label"), false);
    s.z80Directive =
        pick(store.value(kGroup + QStringLiteral("z80Directive")),
             {Z80Directive::DotDb, Z80Directive::Db, Z80Directive::Defb, Z80Directive::DotByte},
             &z80DirectiveText);
    s.z80Bytes = store.boolValue(kGroup + QStringLiteral("z80Bytes"), false);
    return c;
}

// Enums are written as their texts, which loadOutputChoice maps back through pick. The name is
// written even when nameFromFile is set.
void saveOutputChoice(SettingsStore &store, const OutputChoice &c) {
    const OutputSettings &s = c.settings;
    store.setValue(kGroup + QStringLiteral("name"), s.name);
    store.setBool(kGroup + QStringLiteral("nameFromFile"), c.nameFromFile);
    store.setValue(kGroup + QStringLiteral("cStyle"), cStyleText(s.cStyle));
    store.setBool(kGroup + QStringLiteral("cStdint"), s.cStdint);
    store.setValue(kGroup + QStringLiteral("x86Hex"), hexStyleText(s.x86Hex));
    store.setBool(kGroup + QStringLiteral("label"), s.label);
    store.setValue(kGroup + QStringLiteral("z80Directive"), z80DirectiveText(s.z80Directive));
    store.setBool(kGroup + QStringLiteral("z80Bytes"), s.z80Bytes);
}

OutputSettingsDialog::OutputSettingsDialog(const OutputChoice &choice, QWidget *parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Output Settings"));
    const OutputSettings &s = choice.settings;

    // The three radio buttons share one QButtonGroup, so checking one unchecks the others. The
    // dialog starts on the file-name button when nameFromFile is set, on the classic name when the
    // stored name is empty, and on the typed name otherwise.
    auto *nameBox = new QWidget(this);
    auto *nameLayout = new QVBoxLayout(nameBox);
    nameLayout->setContentsMargins(0, 0, 0, 0);
    nameDefault = new QRadioButton(QStringLiteral("&Csprite (the classic name)"));
    nameFile = new QRadioButton(QStringLiteral("From the &file name"));
    nameOwn = new QRadioButton(QStringLiteral("&This name:"));
    nameEdit = new QLineEdit(s.name);
    nameEdit->setPlaceholderText(QStringLiteral("a C identifier, e.g. ball"));
    auto *group = new QButtonGroup(this);
    for (QRadioButton *b : {nameDefault, nameFile, nameOwn})
        group->addButton(b);
    auto *ownRow = new QHBoxLayout;
    ownRow->addWidget(nameOwn);
    ownRow->addWidget(nameEdit, 1);
    nameLayout->addWidget(nameDefault);
    nameLayout->addWidget(nameFile);
    nameLayout->addLayout(ownRow);
    nameMessage = new QLabel;
    nameMessage->setStyleSheet(QStringLiteral("color: #b00000"));
    nameMessage->setWordWrap(true);
    nameLayout->addWidget(nameMessage);
    (choice.nameFromFile ? nameFile : s.name.isEmpty() ? nameDefault : nameOwn)->setChecked(true);

    cStyle = new QComboBox;
    cStyle->addItem(QStringLiteral("classic: unsigned char NAME[]= { ... }"));
    cStyle->addItem(QStringLiteral("modern: const, a wide enough type, ; and size #defines"));
    // Index 0 is classic and index 1 is modern; choice() maps them back the same way.
    cStyle->setCurrentIndex(s.cStyle == CStyle::Modern ? 1 : 0);
    cStdint = new QCheckBox(QStringLiteral("<stdint.h> &types (uint8_t, uint16_t, uint32_t)"));
    cStdint->setChecked(s.cStdint);

    x86Hex = new QComboBox;
    x86Hex->addItems({QStringLiteral("0x0F"), QStringLiteral("0Fh (0FFh: a 0 before a letter)"),
                      QStringLiteral("$0F ($0FF: a 0 before a letter)")});
    // The enum's integer value is used directly as the combo index, and choice() casts the index
    // back. The items of x86Hex and z80Directive must therefore be added in the enum's order.
    x86Hex->setCurrentIndex(int(s.x86Hex));
    label = new QCheckBox(QStringLiteral("A &label line (NAME:) before x86 and Z80 data"));
    label->setChecked(s.label);

    z80Directive = new QComboBox;
    for (Z80Directive d :
         {Z80Directive::DotDb, Z80Directive::Db, Z80Directive::Defb, Z80Directive::DotByte})
        z80Directive->addItem(z80DirectiveText(d));
    z80Directive->setCurrentIndex(int(s.z80Directive));
    z80Assemblers = new QLabel;
    z80Assemblers->setWordWrap(true);
    z80Bytes = new QCheckBox(QStringLiteral("&Whole bytes: rows padded to 8 bits, leftmost "
                                            "pixel in the top bit"));
    z80Bytes->setChecked(s.z80Bytes);
    // Holds the user's own whole-bytes setting, because update() checks the box under every
    // directive but ".db" and would otherwise lose it.
    ownBytes_ = s.z80Bytes;

    flags = new QLineEdit;
    flags->setReadOnly(true);
    flags->setMinimumWidth(420);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Kept so that update() can disable OK while the name is refused.
    okButton = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Name:"), nameBox);
    form->addRow(QStringLiteral("C declaration:"), cStyle);
    form->addRow(QString(), cStdint);
    form->addRow(QStringLiteral("x86 hex:"), x86Hex);
    form->addRow(QString(), label);
    form->addRow(QStringLiteral("Z80 directive:"), z80Directive);
    form->addRow(QString(), z80Assemblers);
    form->addRow(QString(), z80Bytes);
    form->addRow(QStringLiteral("Command-line flags:"), flags);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // Every control change re-runs update(), so the flag line, the assembler text and OK's state
    // follow the controls.
    connect(group, &QButtonGroup::buttonToggled, this, [this] { update(); });
    connect(nameOwn, &QRadioButton::clicked, nameEdit, [this] { nameEdit->setFocus(); });
    // Typing a non-empty name selects "This name" automatically; clearing the text leaves the
    // buttons as they are.
    connect(nameEdit, &QLineEdit::textChanged, this, [this] {
        if (!nameEdit->text().isEmpty())
            nameOwn->setChecked(true);
        update();
    });
    for (QComboBox *box : {cStyle, x86Hex, z80Directive})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { update(); });
    // Connected before the update() connection, so ownBytes_ is set before update() reads it.
    // update() disables the box before checking it under other directives, so only toggles made
    // under ".db" are recorded.
    connect(z80Bytes, &QCheckBox::toggled, this, [this](bool on) {
        if (z80Bytes->isEnabled())
            ownBytes_ = on;
    });
    for (QCheckBox *box : {cStdint, label, z80Bytes})
        connect(box, &QCheckBox::toggled, this, [this] { update(); });
    // Run once so that the dependent boxes, the flag line and OK match the loaded choice from the
    // start.
    update();
}

// Only the typed-name option can be refused: with the classic or file-name button checked, or a
// valid identifier typed, there is no message. An empty field gets its own prompt.
QString OutputSettingsDialog::nameError() const {
    if (!nameOwn->isChecked() || isCIdentifier(nameEdit->text()))
        return {};
    if (nameEdit->text().isEmpty())
        return QStringLiteral("Type a name: a letter or _, then letters, digits and _.");
    return QStringLiteral("\"%1\" cannot be a name: use a letter or _, then letters, digits "
                          "and _ (at most 63, no C keyword).")
        .arg(nameEdit->text());
}

OutputChoice OutputSettingsDialog::choice() const {
    OutputChoice c;
    OutputSettings &s = c.settings;
    c.nameFromFile = nameFile->isChecked();
    // A refused typed name is not stored, so s.name keeps its default, the same as with the
    // classic-name button.
    if (nameOwn->isChecked() && nameError().isEmpty())
        s.name = nameEdit->text();
    s.cStyle = cStyle->currentIndex() == 1 ? CStyle::Modern : CStyle::Classic;
    // The stdint types apply only to the modern style; classic with the box checked still gives
    // cStdint false.
    s.cStdint = s.cStyle == CStyle::Modern && cStdint->isChecked();
    s.x86Hex = HexStyle(x86Hex->currentIndex());
    s.label = label->isChecked();
    s.z80Directive = Z80Directive(z80Directive->currentIndex());
    // Other directives store false here even though update() shows the box checked for them.
    s.z80Bytes = z80Bytes->isChecked() && s.z80Directive == Z80Directive::DotDb;
    return c;
}

QString OutputSettingsDialog::flagLine() const {
    // This is the text update() last put in the field, so it matches the controls as of the last
    // change.
    return flags->text();
}

void OutputSettingsDialog::update() {
    // Every directive but ".db" writes whole bytes; under ".db" the box is the user's.
    const bool dotDb = z80Directive->currentIndex() == int(Z80Directive::DotDb);
    z80Bytes->setEnabled(dotDb);
    // With ownBytes_ false: ".db" shows the box unchecked and editable, "defb" shows it checked
    // and disabled, and going back to ".db" shows it unchecked again.
    z80Bytes->setChecked(!dotDb || ownBytes_);
    // Read after the box is adjusted, so the choice sees the whole-bytes state as shown.
    const OutputChoice c = choice();
    cStdint->setEnabled(c.settings.cStyle == CStyle::Modern);
    z80Assemblers->setText(QStringLiteral("Assembles with: ") +
                           z80DirectiveAssemblers(c.settings.z80Directive));
    QString line = outputFlagLine(c.settings);
    // When the name comes from the file, "--name NAME" is put in front of the other flags.
    // trimmed() removes the trailing space when they are empty, so "" becomes "--name NAME".
    if (c.nameFromFile)
        line = (QStringLiteral("--name NAME ") + line).trimmed();
    flags->setText(line);
    // The placeholder shows only while the line is empty, that is, when the settings need no
    // flags.
    flags->setPlaceholderText(QStringLiteral("(none: the classic output)"));
    flags->setToolTip(c.nameFromFile ? QStringLiteral("Replace NAME by the file's name.")
                                     : QString());
    const QString error = nameError();
    nameMessage->setText(error);
    nameMessage->setVisible(!error.isEmpty());
    // OK stays disabled whenever nameError() has a message, so an accepted dialog never carries a
    // refused typed name.
    okButton->setEnabled(error.isEmpty());
}

} // namespace tilemint
