/*
 * Tests the output settings dialog and how the main window keeps and uses the chosen output
 * settings. Each test builds an OutputChoice, either from parseOutputFlags or through the dialog's
 * widgets. It then checks that the widgets mirror the choice, that flagLine() agrees with it, and
 * what a save or a later open makes of it. initTestCase points QStandardPaths at test folders and
 * init clears outputChoiceFile() before every test, so each test starts from the default choice.
 * Window tests run MainWindow on a FakePlatform whose queued savePaths and openPaths give the
 * paths to save to and open from. Its recorded messages and unexpected list show what the window
 * reported.
 */
#include "shell/mainwindow.h"
#include "shell/outputsettingsdialog.h"
#include "support/fakeplatform.h"
#include "support/formstate.h"
#include "support/testfiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace tilemint;
using namespace tilemint::testing;

// Qt Test runs these slots in declaration order and calls init before each test slot, so every
// test sees an empty settings file.
class TestOutputDialog : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void showsAndReturnsTheChoice();
    void refusesABadName();
    void directiveTellsItsAssemblers_data();
    void directiveTellsItsAssemblers();
    void keptBetweenRuns();
    void menuItemAndNextSave_data();
    void menuItemAndNextSave();
    void classicWideValueToldOnce();
    void opensWhatItSaved_data();
    void opensWhatItSaved();
};

void TestOutputDialog::initTestCase() {
    // The settings go to the test folders, never to the user's.
    QStandardPaths::setTestModeEnabled(true);
    // The organisation and application names set where the standard locations point for this test
    // binary, keeping its settings file apart from other test programs.
    QCoreApplication::setOrganizationName(QStringLiteral("tilemint-tests"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_outputdialog"));
}

void TestOutputDialog::init() {
    // Clearing the INI file matters for keptBetweenRuns and menuItemAndNextSave: the latter
    // asserts that a fresh window starts with OutputChoice{}, which a choice left by an earlier
    // test would break.
    QSettings(outputChoiceFile(), QSettings::IniFormat).clear();
}

// The dialog is built from a choice and must give an equal choice back unchanged. Its flag line
// lists the same flags as the parsed arguments and is read-only, so it can only be changed through
// the widgets.
void TestOutputDialog::showsAndReturnsTheChoice() {
    OutputChoice choice;
    choice.settings = parseOutputFlags({"--name", "ball", "--c-style", "modern", "--c-stdint",
                                        "--x86-hex", "h", "--label", "--z80-bytes"})
                          .value();
    OutputSettingsDialog d(choice);
    QVERIFY(d.nameOwn->isChecked());
    QCOMPARE(d.nameEdit->text(), QStringLiteral("ball"));
    QVERIFY(d.cStdint->isEnabled());
    QCOMPARE(d.choice(), choice);
    QCOMPARE(d.flagLine(), QStringLiteral("--name ball --c-style modern --c-stdint --x86-hex h "
                                          "--label --z80-bytes"));
    QVERIFY(d.flags->isReadOnly());

    // The classic output needs no flag; stdint types belong to the modern style only.
    d.nameDefault->setChecked(true);
    // Index 0 of cStyle and x86Hex is the default (classic, 0x). With the default name, no label
    // and no whole bytes, the choice equals OutputChoice{} and the flag line is empty; the stdint
    // box is disabled as soon as the style is classic.
    d.cStyle->setCurrentIndex(0);
    QVERIFY(!d.cStdint->isEnabled());
    d.x86Hex->setCurrentIndex(0);
    d.label->setChecked(false);
    d.z80Bytes->setChecked(false);
    QCOMPARE(d.choice(), OutputChoice{});
    QCOMPARE(d.flagLine(), QString());

    // From the file name: the name is made at each save.
    d.nameFile->setChecked(true);
    QVERIFY(d.choice().nameFromFile);
    QCOMPARE(d.flagLine(), QStringLiteral("--name NAME"));
    QCOMPARE(d.choice().settingsFor(QStringLiteral("/tmp/my-ship.spr")).name,
             QStringLiteral("my_ship"));
}

// Typing into the name field selects the own-name option. A name starting with a digit and holding
// a blank disables OK, and nameMessage shows exactly nameError(); a valid name enables OK again
// and lands in the choice.
void TestOutputDialog::refusesABadName() {
    OutputSettingsDialog d(OutputChoice{});
    d.nameEdit->setText(QStringLiteral("2 ships"));
    QVERIFY(d.nameOwn->isChecked());
    QVERIFY(!d.okButton->isEnabled());
    QVERIFY(d.nameError().startsWith(QStringLiteral("\"2 ships\" cannot be a name")));
    QCOMPARE(d.nameMessage->text(), d.nameError());
    d.nameEdit->setText(QStringLiteral("ships2"));
    QVERIFY(d.okButton->isEnabled());
    QVERIFY(d.nameError().isEmpty());
    QCOMPARE(d.choice().settings.name, QStringLiteral("ships2"));
}

// Each row gives the directive's combo index, text the assembler label must contain, and whether
// the whole-bytes box is forced; only ".db" (index 0) leaves that box to the user.
void TestOutputDialog::directiveTellsItsAssemblers_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("assemblers");
    QTest::addColumn<bool>("wholeBytesFixed");
    QTest::newRow(".db") << 0 << "GNU as (z80-unknown-coff-as); in classic rows only up to 16"
                         << false;
    QTest::newRow("db") << 1 << "GNU as, pasmo, z80asm" << true;
    QTest::newRow("defb") << 2 << "GNU as, pasmo, z80asm" << true;
    QTest::newRow(".byte") << 3 << "GNU as" << true;
}

void TestOutputDialog::directiveTellsItsAssemblers() {
    QFETCH(int, index);
    QFETCH(QString, assemblers);
    QFETCH(bool, wholeBytesFixed);
    OutputSettingsDialog d(OutputChoice{});
    d.z80Directive->setCurrentIndex(index);
    QVERIFY2(d.z80Assemblers->text().contains(assemblers), qPrintable(d.z80Assemblers->text()));
    QCOMPARE(d.z80Bytes->isEnabled(), !wholeBytesFixed);
    // For db, defb and .byte the box is disabled and shown checked, yet the flag line carries only
    // the directive, because parseOutputFlags refuses --z80-bytes with those directives.
    // z80WholeBytes() still reports true.
    if (wholeBytesFixed) {
        QVERIFY(d.z80Bytes->isChecked());
        QCOMPARE(d.flagLine(), "--z80-directive " + d.z80Directive->currentText());
        QVERIFY(d.choice().settings.z80WholeBytes());
        // Back to ".db", the box is the user's again, as it was left.
        d.z80Directive->setCurrentIndex(0);
        QVERIFY(d.z80Bytes->isEnabled());
        QVERIFY(!d.z80Bytes->isChecked());
        QCOMPARE(d.flagLine(), QString());
    }
}

// The first store lives in its own scope, so it has saved and gone before a second store reads the
// same file; save() returns an empty string on success.
void TestOutputDialog::keptBetweenRuns() {
    OutputChoice choice;
    choice.settings = parseOutputFlags({"--name", "ball", "--x86-hex", "dollar", "--z80-directive",
                                        "defb", "--label"})
                          .value();
    choice.nameFromFile = true;
    {
        SettingsStore store(outputChoiceFile());
        saveOutputChoice(store, choice);
        QCOMPARE(store.save(), QString());
    }
    // Reading back must give an equal choice, and the INI keys hold plain text such as "dollar"
    // for the hex style, so QSettings reads them too.
    SettingsStore store(outputChoiceFile());
    QCOMPARE(loadOutputChoice(store), choice);
    // The file is one QSettings reads as it was written.
    QSettings qt(outputChoiceFile(), QSettings::IniFormat);
    QCOMPARE(qt.value(QStringLiteral("output/name")).toString(), QStringLiteral("ball"));
    QCOMPARE(qt.value(QStringLiteral("output/nameFromFile")).toBool(), true);
    QCOMPARE(qt.value(QStringLiteral("output/x86Hex")).toString(), QStringLiteral("dollar"));
    // A stored value that is no longer valid falls back to its default.
    store.setValue(QStringLiteral("output/name"), QStringLiteral("not valid"));
    store.setValue(QStringLiteral("output/x86Hex"), QStringLiteral("octal"));
    const OutputChoice back = loadOutputChoice(store);
    QCOMPARE(back.settings.name, QString());
    QCOMPARE(back.settings.x86Hex, HexStyle::ZeroX);
}

void TestOutputDialog::menuItemAndNextSave_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("Z80") << int(OutputMode::Z80)
                         << crlf({";z80 Sprite (Do Not Erase Line)", "; width 8",
                                  "ship:", " defb %00000000"});
    QTest::newRow("x86") << int(OutputMode::X86)
                         << crlf({";x86 Sprite (Do Not Erase Line)",
                                  "ship:", " db $0F, $0F, $0F, $0F, $0F, $0F, $0F, $0F"});
}

void TestOutputDialog::menuItemAndNextSave() {
    QFETCH(int, mode);
    QFETCH(QByteArray, text);
    QTemporaryDir dir;
    FakePlatform platform;
    platform.folder = dir.path();
    QVERIFY(writeFile(dir.filePath("colors.ini"), defaultPalette()));
    // The window reads colors.ini from platform.folder, so the palette is written before the
    // window is built.
    MainWindow f(platform);
    QCOMPARE(f.outputChoice, OutputChoice{});
    QCOMPARE(f.outputSettingsAction->text(), QStringLiteral("&Output Settings\u2026"));
    QVERIFY(f.optionsMenu->actions().contains(f.outputSettingsAction));

    // Triggering the action opens the dialog as a child of the window, which findChild locates.
    // Clicking OK copies the dialog's choice into outputChoice and stores it, shown by both
    // loadOutputChoice and a second window reading the same choice.
    f.outputSettingsAction->trigger();
    auto *d = f.findChild<OutputSettingsDialog *>();
    QVERIFY(d);
    QVERIFY(d->isVisible());
    d->nameFile->setChecked(true);
    // Combo indexes here: x86Hex 2 is dollar and z80Directive 2 is defb, as the asserts and
    // expected files confirm.
    d->x86Hex->setCurrentIndex(2);
    d->label->setChecked(true);
    d->z80Directive->setCurrentIndex(2);
    d->okButton->click();
    QVERIFY(f.outputChoice.nameFromFile);
    QCOMPARE(f.outputChoice.settings.x86Hex, HexStyle::Dollar);
    // Kept for the next run.
    QCOMPARE(loadOutputChoice(SettingsStore(outputChoiceFile())), f.outputChoice);
    QCOMPARE(MainWindow(platform).outputChoice, f.outputChoice);

    // The next save follows the choice; its one row of 8 blank cells.
    setMode(f, OutputMode(mode));
    setSize(f, 8, 1);
    const QString target = dir.filePath("ship.spr");
    platform.savePaths.enqueue(target);
    f.save();
    // No message means the save raised neither a note nor an error, and the file must match the
    // expected bytes exactly, including CRLF line ends.
    QCOMPARE(platform.messageTexts(), QStringList());
    QCOMPARE(readFile(target), text);
    QCOMPARE(platform.unexpected, QStringList());
}

void TestOutputDialog::classicWideValueToldOnce() {
    // Two cells of a value wider than a byte: the classic file is written as always, and
    // the user is told once that unsigned char cannot hold it.
    QTemporaryDir dir;
    FakePlatform platform;
    platform.folder = dir.path();
    // A 15-entry palette where colour 4 holds 0x1F40 and every other colour 0x0F, written as
    // cColors.ini because the window is switched to C mode below.
    QVERIFY(writeFile(dir.filePath("cColors.ini"),
                      palette(15, [](int i) { return QString(i == 4 ? "0x1F40" : "0x0F"); })));
    MainWindow f(platform);
    setMode(f, OutputMode::C);
    setSize(f, 2, 1);
    // The helper's column is counted from 0 while the note counts from 1: the cell painted at row
    // 1, column 0 is reported as "(row 1, column 1)".
    paint(f, 1, 0, 4);
    paint(f, 1, 1, 4);
    const QString target = dir.filePath("wide.spr");
    platform.savePaths.enqueue(target);
    f.save();
    // The default name Csprite and unsigned char stay as they are despite the wide value. The
    // message list has one entry although two cells hold 0x1F40.
    QCOMPARE(readFile(target), crlf({"/*C Sprite (Do Not Erase Line)*/",
                                     "unsigned char Csprite[]= {", "0x1F40, 0x1F40}"}));
    const QStringList texts = platform.messageTexts();
    QCOMPARE(texts.size(), 1);
    QVERIFY2(texts[0].startsWith("unsigned char cannot hold values above 0xFF, such as 0x1F40 "
                                 "(row 1, column 1)"),
             qPrintable(texts[0]));
    // The note comes with the Information icon, since the file was still written.
    QCOMPARE(platform.messages.constFirst().icon, Platform::Icon::Information);
}

// Each row pairs a mode with non-default flags; the last uses the default .db directive with only
// a label.
void TestOutputDialog::opensWhatItSaved_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("flags");
    QTest::newRow("C modern") << int(OutputMode::C) << "--c-style modern --c-stdint --name ball";
    QTest::newRow("x86 dollar, label") << int(OutputMode::X86) << "--x86-hex dollar --label";
    QTest::newRow("Z80 defb, label") << int(OutputMode::Z80) << "--z80-directive defb --label";
    QTest::newRow("Z80 .db, label") << int(OutputMode::Z80) << "--label";
}

void TestOutputDialog::opensWhatItSaved() {
    QFETCH(int, mode);
    QFETCH(QString, flags);
    QTemporaryDir dir;
    FakePlatform platform;
    platform.folder = dir.path();
    QVERIFY(writeFile(dir.filePath("colors.ini"), defaultPalette()));
    QVERIFY(writeFile(dir.filePath("cColors.ini"), defaultPalette()));
    MainWindow f(platform);
    f.outputChoice.settings = parseOutputFlags(flags.split(' ')).value();
    setMode(f, OutputMode(mode));
    // A 13-wide sprite with one black cell per row at columns 0, 12 and 6, so the painted cells
    // reach both ends of the width and, in Z80 mode, a second byte. describe() captures the sprite
    // to compare after reopening.
    setSize(f, 13, 3);
    paint(f, 1, 0, kBlack);
    paint(f, 2, 12, kBlack);
    paint(f, 3, 6, kBlack);
    const QString saved = describe(f);
    const QString target = dir.filePath("ship.spr");
    platform.savePaths.enqueue(target);
    f.save();
    QCOMPARE(platform.messageTexts(), QStringList());

    // Opened in a fresh window in another mode: the marker line finds the mode, and the
    // sprite comes back as saved.
    MainWindow g(platform);
    // The second window starts in a different mode (C opens in X86, the others in C), so a
    // matching result shows the mode came from the file's marker line.
    setMode(g, OutputMode(mode) == OutputMode::C ? OutputMode::X86 : OutputMode::C);
    platform.openPaths.enqueue(target);
    g.openInEditor();
    QCOMPARE(platform.messageTexts(), QStringList());
    QCOMPARE(describe(g), saved);
    QCOMPARE(platform.unexpected, QStringList());
}

QTEST_MAIN(TestOutputDialog)
#include "tst_outputdialog.moc"
