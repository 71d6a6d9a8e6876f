// The document (what it tells its views), opening and saving sprites as whole files.
#include "document/settingsstore.h"
#include "document/spritedocument.h"
#include "document/spritefile.h"
#include "support/sprites.h"
#include "support/testfiles.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace tilemint;
using namespace tilemint::testing;

namespace {

const QStringList kValues{"0x00", "0x69", "0x70", "0x0F", "0x27", "0x0F", "0x0F", "0x0F",
                          "0x0F", "0x0F", "0x0F", "0x0F", "0x0F", "0x0F", "0x0F"};

// A small sprite with blank cells between painted ones: 3 x 2; row 0 Light Blue, blank,
// Black; row 1 Red, Light Blue, blank.
Sprite ball(OutputMode mode) {
    Sprite s = resizedSprite(emptySprite(), 3, 2);
    s.mode = mode;
    s.at(0, 0) = {quint8(kSolid), quint8(kLightBlue)};
    s.at(0, 2) = {quint8(kSolid), quint8(kBlack)};
    s.at(1, 0) = {quint8(kSolid), 4};
    s.at(1, 1) = {quint8(kSolid), quint8(kLightBlue)};
    return s;
}

} // namespace

class TestDocument : public QObject {
    Q_OBJECT
private slots:
    void tellsWhatChanged() {
        SpriteDocument doc;
        QSignalSpy cells(&doc, &SpriteDocument::cellsChanged);
        QSignalSpy size(&doc, &SpriteDocument::sizeChanged);
        QSignalSpy modified(&doc, &SpriteDocument::modifiedChanged);
        Sprite s = doc.sprite();
        s.at(2, 3) = {quint8(kSolid), quint8(kLightBlue)};
        doc.setSprite(s);
        QCOMPARE(cells.size(), 1);
        const CellSet changed = cells.takeFirst().at(0).value<CellSet>();
        QCOMPARE(int(changed.count()), 1);
        QVERIFY(changed.test(size_t(Sprite::indexOf(2, 3))));
        QCOMPARE(size.size(), 0);
        QCOMPARE(modified.size(), 1);
        QVERIFY(doc.isModified());
        // A new size changes the cells that enter or leave the sprite.
        doc.setSprite(resizedSprite(doc.sprite(), 9, 8));
        QCOMPARE(size.size(), 1);
        QCOMPARE(int(cells.takeFirst().at(0).value<CellSet>().count()), 8);
        // The drawing colour alone is not a change to save.
        doc.markSaved(QStringLiteral("/x/a.spr"));
        QVERIFY(!doc.isModified());
        doc.setDrawColor(kBlack);
        QVERIFY(!doc.isModified());
    }

    void strokeChangesEachCellOnce() {
        Sprite s = emptySprite();
        Stroke stroke;
        const int cell = Sprite::indexOf(0, 0);
        QVERIFY(stroke.press(s, &cell, 1));
        QVERIFY(s.at(0, 0).painted());
        // The same cell again, by press or move, stays as the press left it.
        QVERIFY(!stroke.press(s, &cell, 1));
        QVERIFY(!stroke.move(s, Tool::Eraser, &cell, 1));
        QVERIFY(s.at(0, 0).painted());
        // A press's cells on a shared edge: the outside one ends the press.
        Sprite small = resizedSprite(emptySprite(), 1, 1);
        Stroke edge;
        const int cells[2] = {Sprite::indexOf(0, 1), Sprite::indexOf(0, 0)};
        QVERIFY(!edge.press(small, cells, 2));
        QVERIFY(!small.at(0, 0).painted());
        // A move skips it and goes on.
        QVERIFY(edge.move(small, Tool::Pen, cells, 2));
        QVERIFY(small.at(0, 0).painted());
        QVERIFY(!small.at(0, 1).painted());
    }

    void opensEveryFormat_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("mode");
        QTest::newRow("C") << "ball/c/ball.spr" << int(OutputMode::C);
        QTest::newRow("x86") << "ball/x86/ball.spr" << int(OutputMode::X86);
    }
    void opensEveryFormat() {
        QFETCH(QString, file);
        QFETCH(int, mode);
        Sprite base = emptySprite();
        base.drawColor = 12;
        const LoadedSprite loaded = loadSprite(QStringLiteral(TILEMINT_TEST_DATA "/") + file, base);
        QVERIFY2(loaded.ok(), qPrintable(loaded.error));
        Sprite expected = ball(OutputMode(mode));
        expected.drawColor = 12; // the file does not decide it
        QVERIFY(loaded.sprite == expected);
    }

    void opensZ80AndRefuses() {
        const LoadedSprite z80 = loadSprite(QStringLiteral(TILEMINT_TEST_DATA "/z80/width9.spr"));
        QVERIFY(z80.ok());
        QCOMPARE(z80.sprite.mode, OutputMode::Z80);
        QCOMPARE(z80.sprite.width, 9);
        QCOMPARE(z80.sprite.drawColor, int(kBlack));
        QCOMPARE(loadSprite(QStringLiteral("/no/such/file.spr")).failure, LoadFailure::NotASprite);
        QTemporaryDir dir;
        const QString bad = dir.filePath(QStringLiteral("bad.spr"));
        writeBytes(bad, crlf({";z80 Sprite (Do Not Erase Line)", " .db %"}));
        QCOMPARE(loadSprite(bad).failure, LoadFailure::BadZ80);
        const QString noSides = dir.filePath(QStringLiteral("sides.spr"));
        writeBytes(noSides, crlf({";x86 Sprite (Do Not Erase Line)", " db 0x0F"}));
        QCOMPARE(loadSprite(noSides).failure, LoadFailure::BadColor);
    }

    // Every size in every mode, saved as Save builds the files and read back as Open reads
    // them, whatever mode the editor is in: the sprite comes back whole (its size, its
    // mode, all 400 cells, its background). Painted cells cycle through the 15 colours
    // (black in Z80 mode); every fourth cell stays blank. The texts are written plainly:
    // how a save puts its files in place is tested below.
    void roundTripEverySize_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("other"); // the editor's mode when the file is opened
        QTest::newRow("C") << int(OutputMode::C) << int(OutputMode::X86);
        QTest::newRow("x86") << int(OutputMode::X86) << int(OutputMode::C);
        QTest::newRow("Z80") << int(OutputMode::Z80) << int(OutputMode::C);
    }
    void roundTripEverySize() {
        QFETCH(int, mode);
        QFETCH(int, other);
        const bool z80 = OutputMode(mode) == OutputMode::Z80;
        QTemporaryDir dir;
        Sprite editor = emptySprite();
        editor.mode = OutputMode(other);
        editor.drawColor = 12;
        for (int sw = 1; sw <= 20; ++sw) {
            for (int sh = 1; sh <= 20; ++sh) {
                Sprite s = emptySprite();
                s.mode = OutputMode(mode);
                s.background = z80 ? int(kWhite) : 3; // a Z80 sprite is always on light grey
                s = resizedSprite(clearedSprite(s), sw, sh);
                for (int k = 0; k < sw * sh; ++k)
                    if (k % 4 != 3)
                        s.at(k / sw, k % sw) = {quint8(kSolid), quint8(z80 ? kBlack : k % 15)};
                // A new file per size: writing over a file waits for the disk.
                const QString target = dir.filePath(QStringLiteral("%1x%2.spr").arg(sw).arg(sh));
                const SpriteFiles files = buildSpriteFiles(s, target, kValues);
                QVERIFY2(files.ok(), qPrintable(files.error));
                QCOMPARE(int(files.files.size()), z80 ? 1 : 3);
                for (const SpriteFiles::File &file : files.files)
                    QVERIFY(writeFile(file.path, file.text));
                const LoadedSprite loaded = loadSprite(target, editor);
                QVERIFY2(loaded.ok(), qPrintable(loaded.error));

                // The files do not hold the drawing colour: a colour sprite keeps the
                // editor's, a Z80 sprite draws black. A colour sprite without a blank cell
                // keeps the editor's background too.
                Sprite expected = s;
                expected.drawColor = z80 ? int(kBlack) : editor.drawColor;
                if (sw * sh < 4) {
                    expected.background = editor.background;
                    expected = resizedSprite(expected, sw, sh); // blank outside in it
                }
                QCOMPARE(loaded.sprite, expected);
            }
        }
    }

    void savesTheGoldenFiles() {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("ball.spr"));
        QCOMPARE(saveSprite(ball(OutputMode::C), target, kValues), QString());
        for (const char *suffix : {"", "c", "d"})
            QCOMPARE(readFile(target + suffix),
                     testData(QStringLiteral("ball/c/ball.spr") + suffix));
    }

    // A failure at any file of the set leaves every file of the earlier set as it was
    // and leaves no temporary file.
    void saveIsWholeOrNothing_data() {
        QTest::addColumn<int>("blocked");
        QTest::newRow("main") << 0;
        QTest::newRow("style") << 1;
        QTest::newRow("colour") << 2;
    }
    void saveIsWholeOrNothing() {
        QFETCH(int, blocked);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("set.spr"));
        const QStringList files{target, target + "x", target + "y"};
        for (int k = 0; k < 3; ++k) {
            if (k == blocked)
                QVERIFY(QDir().mkdir(files[k]));
            else
                writeBytes(files[k], "earlier\r\n");
        }
        const QString error = saveSprite(ball(OutputMode::X86), target, kValues);
        QCOMPARE(error, files[blocked] + QStringLiteral(": is a folder"));
        for (int k = 0; k < 3; ++k) {
            if (k != blocked)
                QCOMPARE(readFile(files[k]), QByteArray("earlier\r\n"));
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    // A file that fails as it is put in place, after the files before it went in: those
    // get their old bytes back, a file that was not there before is gone again, and no
    // temporary file stays. The failure is real: just before the failing file's turn a
    // folder appears at its path (as another program might make one), so the move of
    // the written text over it is refused.
    void saveThatFailsLateLeavesTheEarlierFiles_data() {
        QTest::addColumn<int>("failing");
        QTest::addColumn<QString>("before"); // per file: 'o' an old file, '-' none
        QTest::newRow("style file, main there") << 1 << "o-o";
        QTest::newRow("colour file, main there, style new") << 2 << "o--";
        QTest::newRow("colour file, both there") << 2 << "oo-";
        QTest::newRow("colour file, nothing there") << 2 << "---";
    }
    void saveThatFailsLateLeavesTheEarlierFiles() {
        QFETCH(int, failing);
        QFETCH(QString, before);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("ball.spr"));
        const SpriteFiles set = buildSpriteFiles(ball(OutputMode::C), target, kValues);
        QCOMPARE(int(set.files.size()), 3);
        QStringList paths;
        QStringList names;
        for (int k = 0; k < 3; ++k) {
            paths << set.files[k].path;
            if (before[k] == QLatin1Char('o')) {
                writeBytes(paths[k], "old file " + QByteArray::number(k) + "\r\n");
                names << QFileInfo(paths[k]).fileName();
            }
        }
        QCOMPARE(paths, (QStringList{target, target + "c", target + "d"}));
        names << QFileInfo(paths[failing]).fileName();
        names.sort();

        QList<int> turns;
        QStringList inPlace; // the files holding their new text at the failing file's turn
        const QString error = writeSpriteFiles(set, SpecialTarget::Refuse, [&](int k) {
            turns << k;
            if (k != failing)
                return;
            for (int j = 0; j < 3; ++j) {
                if (readFile(paths[j]) == set.files[j].text)
                    inPlace << QFileInfo(paths[j]).fileName();
            }
            QDir().mkdir(paths[k]);
        });
        QCOMPARE(turns.size(), failing + 1);
        QCOMPARE(inPlace, (QStringList{"ball.spr", "ball.sprc"}.mid(0, failing)));
        QVERIFY2(error.startsWith(paths[failing] + QStringLiteral(": ")), qPrintable(error));
        QVERIFY(QFileInfo(paths[failing]).isDir());
        for (int k = 0; k < 3; ++k) {
            if (k == failing)
                continue;
            if (before[k] == QLatin1Char('o'))
                QCOMPARE(readFile(paths[k]), "old file " + QByteArray::number(k) + "\r\n");
            else
                QVERIFY2(!QFileInfo::exists(paths[k]), qPrintable(paths[k]));
        }
        QCOMPARE(
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDir::Name),
            names);
    }

    void saveThroughALinkKeepsTheLink() {
        QTemporaryDir dir;
        const QString real = dir.filePath(QStringLiteral("real.spr"));
        const QString link = dir.filePath(QStringLiteral("link.spr"));
        writeBytes(real, "earlier\r\n");
        QVERIFY(QFile::link(real, link));
        Sprite s = ball(OutputMode::Z80);
        QCOMPARE(saveSprite(s, link), QString());
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readFile(real), buildSpriteFiles(s, link).files.front().text);
    }

    // Where no new file can be made, an existing file is written in place; a file that
    // would have to be new fails before anything is written.
    void writesInPlaceWhereNoNewFileCanBeMade() {
        if (::geteuid() == 0)
            QSKIP("Permission bits do not stop the superuser from making files.");
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkdir(folder));
        const QString target = folder + QStringLiteral("/a.spr");
        writeBytes(target, "earlier\r\n");
        writeBytes(target + "x", "earlier\r\n");
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        // The colour side file would be new: nothing is written.
        QVERIFY(!saveSprite(ball(OutputMode::X86), target, kValues).isEmpty());
        QCOMPARE(readFile(target), QByteArray("earlier\r\n"));
        // A Z80 sprite is one file, which exists: written in place.
        const Sprite z80 = ball(OutputMode::Z80);
        QCOMPARE(saveSprite(z80, target), QString());
        QCOMPARE(readFile(target), buildSpriteFiles(z80, target).files.front().text);
        QVERIFY(
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // Every key read from a settings file is written so that it reads back the same, so a
    // save keeps a hand-edited line that the editor does not use.
    void settingsKeysReadBackAsWritten_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("key");
        QTest::newRow("grouped") << QByteArray("[output]\nname=v\n") << "output/name";
        QTest::newRow("slash in a key") << QByteArray("[a]\nb/c=v\n") << "a/b/c";
        QTest::newRow("key ends in a slash") << QByteArray("label/=v\n") << "label/";
        QTest::newRow("blank before the slash") << QByteArray("a /b=v\n") << "a /b";
        QTest::newRow("blank after the slash") << QByteArray("a/ b=v\n") << "a/ b";
        QTest::newRow("General as a key's group") << QByteArray("General/x=v\n") << "General/x";
        QTest::newRow("name like a comment") << QByteArray("x/;y=v\n") << "x/;y";
        QTest::newRow("name like a group") << QByteArray("x/[y=v\n") << "x/[y";
        QTest::newRow("bracket before the slash") << QByteArray("x]/y=v\n") << "x]/y";
        QTest::newRow("group like a comment") << QByteArray("[;g]\na /b=v\n") << ";g/a /b";
    }
    void settingsKeysReadBackAsWritten() {
        QFETCH(QByteArray, text);
        QFETCH(QString, key);
        const SettingsStore::Values expected = {{key, QStringLiteral("v")}};
        QCOMPARE(SettingsStore::parse(text), expected);
        QCOMPARE(SettingsStore::parse(SettingsStore::serialize(expected)), expected);
    }
};

QTEST_GUILESS_MAIN(TestDocument)
#include "tst_document.moc"
