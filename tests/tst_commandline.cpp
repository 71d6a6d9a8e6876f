// The command line: tilemint-convert run as a real process (golden outputs, refusals,
// several inputs, standard output, the palette it reads, the editor's settings it does
// not read, no display), and tilemint FILE.
#include "canvas/modes.h"
#include "palette/palette.h"
#include "shell/mainwindow.h"
#include "shell/outputsettingsdialog.h"
#include "support/fakeplatform.h"
#include "support/process.h"
#include "support/specialfiles.h"
#include "tilemint_version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_LINUX
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>
#endif

using namespace tilemint;
using tilemint::testing::Run;
using tilemint::testing::runProgram;

namespace {

const QString kData = QStringLiteral(TILEMINT_TEST_DATA);
const QString kBall = kData + QStringLiteral("/ball/c/ball.spr");
const QString kPaletteFile = kData + QStringLiteral("/palette/default.ini");

QByteArray readFile(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

QStringList listing(const QString &folder) {
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(folder).relativeFilePath(it.next());
    out.sort();
    return out;
}

Run run(const QString &program, const QStringList &arguments, const QString &folder,
        const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
        bool unprivileged = false) {
    // Root reads every file whatever its permissions: the program runs as "nobody".
    std::function<void()> asNobody;
    if (unprivileged && ::geteuid() == 0) {
        asNobody = [] {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(125);
        };
    }
    return runProgram(program, arguments, folder, env, asNobody);
}

// A 2 x 1 PNG (a red pixel, a black one) whose gAMA chunk holds 0: it reads, and libpng
// warns that the gamma value is out of range.
const QByteArray kGammaWarningPng = QByteArray::fromHex(
    "89504e470d0a1a0a0000000d49484452000000020000000108020000007b40e8dd0000000467414d41000000"
    "008b25604d0000000c49444154789c63f8cf000200060101007ff55c5d0000000049454e44ae426082");

// A run whose standard output is the file (or device) at stdoutPath.
Run runToFile(const QString &program, const QStringList &arguments, const QString &folder,
              const QString &stdoutPath,
              const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setWorkingDirectory(folder);
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(stdoutPath);
    p.start(program, arguments);
    Run r;
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.status = p.exitCode();
    r.err = p.readAllStandardError();
    return r;
}

// The environment of an editor run with no display to be had: Qt's xcb platform, which
// aborts when it is needed and there is none.
QProcessEnvironment noDisplay() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.insert("QT_QPA_PLATFORM", "xcb");
    return env;
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

    QTemporaryDir *dir_ = nullptr;
    QString path(const QString &name) const { return dir_->filePath(name); }
    Run convert(const QStringList &arguments, bool unprivileged = false) {
        return run(QStringLiteral(TILEMINT_CONVERT), arguments, dir_->path(),
                   QProcessEnvironment::systemEnvironment(), unprivileged);
    }
    // The C ball (with its .sprc and .sprd) or the x86 ball (.sprx, .spry) at name, a
    // path in the test's folder.
    void placeCBall(const QString &name) {
        for (const char *suffix : {"", "c", "d"})
            writeFile(path(name) + suffix, readFile(kBall + suffix));
    }
    void placeX86Ball(const QString &name) {
        for (const char *suffix : {"", "x", "y"})
            writeFile(path(name) + suffix, readFile(kData + "/ball/x86/ball.spr" + suffix));
    }

private slots:
    void init() {
        dir_ = new QTemporaryDir;
        QVERIFY(dir_->isValid());
    }
    void cleanup() {
        delete dir_;
        dir_ = nullptr;
    }

    // The ball to each mode, and each output setting once: the main text alone.
    void golden_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("golden");
        auto row = [](const char *name, const QStringList &args, const QString &golden) {
            QTest::newRow(name) << args << kData + QLatin1Char('/') + golden;
        };
        row("ball to C", {"--mode", "c"}, "ball/c/ball.spr");
        row("ball to x86", {"--mode", "x86"}, "ball/x86/ball.spr");
        row("ball to Z80", {"--mode", "z80"}, "convert/ball-z80.inc");
        row("own mode", {}, "ball/c/ball.spr");
        row("--name", {"--mode", "c", "--name", "ball"}, "convert/name.inc");
        row("--c-style modern", {"--mode", "c", "--c-style", "modern"}, "convert/c-modern.inc");
        row("--c-stdint", {"--mode=c", "--c-style=modern", "--c-stdint"}, "convert/c-stdint.inc");
        row("--x86-hex h", {"--mode", "x86", "--x86-hex", "h"}, "convert/x86-hex-h.inc");
        row("--x86-hex dollar", {"--mode", "x86", "--x86-hex", "dollar"},
            "convert/x86-hex-dollar.inc");
        row("--label x86", {"--mode", "x86", "--label"}, "convert/x86-label.inc");
        row("--label z80", {"--mode", "z80", "--label"}, "convert/z80-label.inc");
        row("--z80-directive", {"--mode", "z80", "--z80-directive", "defb"},
            "convert/z80-defb.inc");
        row("--z80-bytes", {"--mode", "z80", "--z80-bytes"}, "convert/z80-bytes.inc");
        // Option values in any case.
        row("--mode Z80", {"--mode", "Z80"}, "convert/ball-z80.inc");
        row("--c-style Modern", {"--mode", "C", "--c-style", "Modern"}, "convert/c-modern.inc");
        row("--x86-hex H", {"--mode", "X86", "--x86-hex=H"}, "convert/x86-hex-h.inc");
        row("--z80-directive DEFB", {"--mode", "z80", "--z80-directive", "DEFB"},
            "convert/z80-defb.inc");
        // The flags of the other modes, as the Output Settings dialog's line gives them all.
        row("other modes' flags", {"--mode", "c", "--x86-hex", "h", "--label", "--z80-bytes"},
            "ball/c/ball.spr");
    }
    void golden() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, golden);
        const Run r =
            convert(QStringList{kBall, "-o", "ball.inc", "--palette", kPaletteFile} + arguments);
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.status, 0);
        QCOMPARE(readFile(path("ball.inc")), readFile(golden));
        QCOMPARE(listing(dir_->path()), QStringList{"ball.inc"}); // a Makefile rule's one file
    }

    // An output named .spr is a whole sprite: the main file and its side files.
    void spriteOutput() {
        const Run r = convert({kData + "/ball/x86/ball.spr", "-o", "out.spr", "--mode", "c",
                               "--palette", kPaletteFile});
        QCOMPARE(r.status, 0);
        for (const char *suffix : {"", "c", "d"})
            QCOMPARE(readFile(path("out.spr") + suffix), readFile(kBall + suffix));
    }

    void standardOutput() {
        const Run r = convert({kBall, "-o", "-", "--mode", "x86", "--palette", kPaletteFile});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.out, readFile(kData + "/ball/x86/ball.spr"));
        QCOMPARE(listing(dir_->path()), QStringList());
    }

    // The editor's saved output choice is the editor's: the converter writes the classic
    // output unless its own flags say otherwise, whatever the editor was last set to.
    void editorSettingsNotRead_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("golden");
        QTest::newRow("C") << "c" << kBall;
        QTest::newRow("x86") << "x86" << kData + "/ball/x86/ball.spr";
        QTest::newRow("Z80") << "z80" << kData + "/convert/ball-z80.inc";
    }
    void editorSettingsNotRead() {
        QFETCH(QString, mode);
        QFETCH(QString, golden);
        OutputChoice choice;
        choice.settings =
            *parseOutputFlags({"--name", "ship", "--c-style", "modern", "--c-stdint", "--x86-hex",
                               "h", "--label", "--z80-directive", "defb"});
        // Where the editor keeps it, and where a program of the converter's name would.
        for (const char *program : {"tilemint", "tilemint-convert"}) {
            const QString file = path("config/tilemint/") + program + ".conf";
            QDir().mkpath(QFileInfo(file).absolutePath());
            SettingsStore store(file);
            saveOutputChoice(store, choice);
            QCOMPARE(store.save(), QString());
        }
        QVERIFY(readFile(path("config/tilemint/tilemint.conf")).contains("name=ship"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", path("config"));
        Run r = run(QStringLiteral(TILEMINT_CONVERT),
                    {kBall, "-o", "ball.inc", "--mode", mode, "--palette", kPaletteFile},
                    dir_->path(), env);
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.status, 0);
        QCOMPARE(readFile(path("ball.inc")), readFile(golden));
        // And with no palette named, where the editor's palettes are looked for too: the
        // text is the one made with no saved settings at all (the palette found depends on
        // the build folder, so the two runs are compared with each other).
        r = run(QStringLiteral(TILEMINT_CONVERT), {kBall, "-o", "-", "--mode", mode}, dir_->path(),
                env);
        QCOMPARE(r.status, 0);
        QProcessEnvironment bare = env;
        bare.insert("XDG_CONFIG_HOME", path("bare"));
        const Run plain = run(QStringLiteral(TILEMINT_CONVERT), {kBall, "-o", "-", "--mode", mode},
                              dir_->path(), bare);
        QCOMPARE(plain.status, 0);
        QCOMPARE(r.out, plain.out);
        QVERIFY(!r.out.contains("ship"));
    }

    // No display, no platform named: sprites and images convert all the same.
    void converterNeedsNoDisplay() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        Run r = run(QStringLiteral(TILEMINT_CONVERT),
                    {kData + "/ball/x86/ball.spr", "-o", "out.spr", "--mode", "c", "--palette",
                     kPaletteFile},
                    dir_->path(), env);
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.status, 0);
        for (const char *suffix : {"", "c", "d"})
            QCOMPARE(readFile(path("out.spr") + suffix), readFile(kBall + suffix));

        r = run(QStringLiteral(TILEMINT_CONVERT), {kBall, "-o", "ball.png"}, dir_->path(), env);
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.status, 0);
        const QImage image(path("ball.png"));
        QCOMPARE(image.size(), QSize(3, 2));
        QCOMPARE(qAlpha(image.pixel(1, 0)), 0); // the blank cell
        r = run(QStringLiteral(TILEMINT_CONVERT),
                {"ball.png", "-o", "-", "--mode", "c", "--palette", kPaletteFile}, dir_->path(),
                env);
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, readFile(kBall));
    }

    // Two inputs whose outputs in the folder would have one name: the first is written,
    // the second refused with a line naming both, and the status tells of it.
    void sameOutputNameRefused_data() {
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QString>("message");
        QTest::newRow("same name, two folders")
            << QStringList{"a/ball.spr", "b/ball.spr"}
            << "b/ball.spr: out/ball.spr is already the output of a/ball.spr\n";
        QTest::newRow("one input twice")
            << QStringList{"a/ball.spr", "a/ball.spr"}
            << "a/ball.spr: out/ball.spr is already the output of a/ball.spr\n";
        QTest::newRow("same base name, another suffix")
            << QStringList{"a/ball.spr", "b/ball.txt"}
            << "b/ball.txt: out/ball.spr is already the output of a/ball.spr\n";
    }
    void sameOutputNameRefused() {
        QFETCH(QStringList, inputs);
        QFETCH(QString, message);
        placeCBall("a/ball.spr");
        placeX86Ball("b/ball.spr");
        writeFile(path("b/ball.txt"), readFile(kData + "/convert/ball-z80.inc"));
        QDir().mkpath(path("out"));
        const Run r = convert(inputs + QStringList{"-o", "out", "--palette", kPaletteFile});
        QCOMPARE(r.status, 1);
        QCOMPARE(QString::fromLocal8Bit(r.err), message);
        // The first input's sprite, in its own mode, and nothing of the second.
        QCOMPARE(listing(path("out")), (QStringList{"ball.spr", "ball.sprc", "ball.sprd"}));
        for (const char *suffix : {"", "c", "d"})
            QCOMPARE(readFile(path("out/ball.spr") + suffix), readFile(kBall + suffix));
    }

    // An output that would be written over its own input is refused; the input and its
    // side files stay as they were, and the other inputs still convert.
    void outputOverItsInputRefused_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("inA");
        QTest::newRow("one input, -o the input")
            << QStringList{"b/ship.spr", "-o", "b/ship.spr", "--mode", "z80"}
            << "b/ship.spr: the output b/ship.spr is this input; name another output\n"
            << QStringList{"ball.spr", "ball.sprc", "ball.sprd"};
        QTest::newRow("-o the folder that holds an input")
            << QStringList{"a/ball.spr", "b/ship.spr", "-o", "a", "--mode", "z80"}
            << "a/ball.spr: the output a/ball.spr is this input; name another output\n"
            << QStringList{"ball.spr", "ball.sprc", "ball.sprd", "ship.spr"};
    }
    void outputOverItsInputRefused() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QFETCH(QStringList, inA);
        placeCBall("a/ball.spr");
        placeX86Ball("b/ship.spr");
        const Run r = convert(arguments + QStringList{"--palette", kPaletteFile});
        QCOMPARE(r.status, 1);
        QCOMPARE(QString::fromLocal8Bit(r.err), message);
        for (const char *suffix : {"", "c", "d"})
            QCOMPARE(readFile(path("a/ball.spr") + suffix), readFile(kBall + suffix));
        for (const char *suffix : {"", "x", "y"})
            QCOMPARE(readFile(path("b/ship.spr") + suffix),
                     readFile(kData + "/ball/x86/ball.spr" + suffix));
        QCOMPARE(listing(path("a")), inA);
    }

    // Several inputs to standard output: each main text in turn, as cat would give them.
    void severalToStandardOutput() {
        const QString x86 = kData + "/ball/x86/ball.spr";
        const Run r = convert({kBall, x86, kBall, "-o", "-", "--palette", kPaletteFile});
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, readFile(kBall) + readFile(x86) + readFile(kBall));
        QCOMPARE(listing(dir_->path()), QStringList());
        // One refused among them: the others are written, and the status tells.
        const Run bad = convert({kBall, "gone.spr", x86, "-o", "-", "--palette", kPaletteFile});
        QCOMPARE(bad.status, 1);
        QCOMPARE(bad.err, QByteArray("gone.spr: no such file\n"));
        QCOMPARE(bad.out, readFile(kBall) + readFile(x86));
    }

    // Each refusal: status 1, one line naming the input and the reason, and the output
    // that was there before is left as it was, with nothing beside it.
    void refusals_data() {
        QTest::addColumn<QStringList>("files"); // name, text, name, text...
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        const QString ballMain = QString::fromLatin1(readFile(kBall));
        QTest::newRow("missing file")
            << QStringList{} << QStringList{"gone.spr"} << "gone.spr: no such file\n";
        QTest::newRow("too wide") << QStringList{"w.spr",  ballMain,
                                                 "w.sprc", "777777777777777777777\r\n",
                                                 "w.sprd", "000000000000000000000\r\n"}
                                  << QStringList{"w.spr"}
                                  << "w.spr: style side file, line 1: width 21 is outside 1..20\n";
        QTest::newRow("bad digit")
            << QStringList{"b.spr",          ballMain, "b.sprc",
                           "070\r\n007\r\n", "b.sprd", "970\r\n4x7\r\n"}
            << QStringList{"b.spr"}
            << "b.spr: colour side file, row 2, column 2: 'x' is no colour digit\n";
        QTest::newRow("bad Z80 width")
            << QStringList{"z.spr",
                           ";z80 Sprite (Do Not Erase Line)\r\n .db %101010101010101010101\r\n"}
            << QStringList{"z.spr"} << "z.spr: line 2: width 21 is outside 1..20\n";
        QTest::newRow("missing side file")
            << QStringList{"s.spr", ballMain, "s.sprc", "070\r\n007\r\n"} << QStringList{"s.spr"}
            << "s.spr: s.sprd: no such file\n";
        QTest::newRow("missing palette value")
            << QStringList{"two.ini", "Black\r\n0x00\r\nBlue\r\n0x69\r\n"}
            << QStringList{kBall, "--palette", "two.ini"}
            << kBall + ": Light Blue (colour 9, row 1, column 1) has no value in the palette, so "
                       "nothing was saved.\n";
        QTest::newRow("faulty palette")
            << QStringList{"bad.ini", "Black\r\n0x00\r\nBlue\r\n69\r\n"}
            << QStringList{kBall, "--palette", "bad.ini"}
            << kBall + ": bad.ini, line 4: the value \"69\" must look like 0x27 (\"0x\" and 1 to 8 "
                       "hex digits)\n";
        QTest::newRow("output folder missing")
            << QStringList{} << QStringList{kBall, "--palette", kPaletteFile, "-o", "no/x.inc"}
            << kBall + ": no/x.inc: the folder does not exist\n";
        // Inputs that are no regular file ("<fifo>" and the like make one), refused at once
        // with the system's reason; the kind of a file comes from its content, not its
        // name.
        QTest::newRow("FIFO named .png") << QStringList{"f.png", "<fifo>"} << QStringList{"f.png"}
                                         << "f.png: a FIFO, not a regular file\n";
        QTest::newRow("FIFO named .spr") << QStringList{"f.spr", "<fifo>"} << QStringList{"f.spr"}
                                         << "f.spr: a FIFO, not a regular file\n";
        QTest::newRow("folder") << QStringList{"d.spr", "<folder>"} << QStringList{"d.spr"}
                                << "d.spr: a folder, not a regular file\n";
        QTest::newRow("symbolic-link loop")
            << QStringList{"loop.png", "<loop>"} << QStringList{"loop.png"}
            << "loop.png: Too many levels of symbolic links\n";
        QTest::newRow("no permission to read")
            << QStringList{"p.png", "<unreadable>"} << QStringList{"p.png"}
            << "p.png: Permission denied\n";
        QTest::newRow("name not UTF-8")
            << QStringList{"s\uFFFD.spr", ballMain} << QStringList{"s\uFFFD.spr"}
            << "s\uFFFD.spr: not a valid UTF-8 name\n";
        QTest::newRow("empty file")
            << QStringList{"e.spr", ""} << QStringList{"e.spr"} << "e.spr: empty file\n";
        QTest::newRow("TIFF") << QStringList{"t.tif",
                                             QString::fromLatin1("II*\0\x08\0\0\0,\n\n", 12)}
                              << QStringList{"t.tif"} << "t.tif: not a sprite file\n";
        QTest::newRow("binary with two fields")
            << QStringList{"r.bin", QString::fromLatin1("\x01\x02\xff,\xfe\n\x03", 7)}
            << QStringList{"r.bin"} << "r.bin: not a sprite file\n";
        QTest::newRow("whole-byte Z80 without its width line")
            << QStringList{"w.spr", ";z80 Sprite (Do Not Erase Line)\r\n"
                                    " .db %10101010, %10000000\r\n .db %01010101, %00000000\r\n"}
            << QStringList{"w.spr"}
            << "w.spr: line 2: several values in one row need a \"; width N\" line on line 2\n";
        QTest::newRow("Z80 padding bit set")
            << QStringList{"w.spr", ";z80 Sprite (Do Not Erase Line)\r\n; width 3\r\n"
                                    " .db %10100001\r\n"}
            << QStringList{"w.spr"} << "w.spr: line 3: a bit past the width of 3 is set\n";
    }
    void refusals() {
        QFETCH(QStringList, files);
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        using testing::Special;
        const QMap<QString, Special> special = {{"<fifo>", Special::Fifo},
                                                {"<folder>", Special::Folder},
                                                {"<loop>", Special::LinkLoop},
                                                {"<unreadable>", Special::Unreadable}};
        for (int i = 0; i + 1 < files.size(); i += 2) {
            QVERIFY(testing::makeInput(path(files[i]), special.value(files[i + 1], Special::Plain),
                                       files[i + 1].toLatin1()));
        }
        writeFile(path("out.inc"), "earlier\r\n");
        // The folder open to all, for a converter run as "nobody".
        QVERIFY(QFile::setPermissions(dir_->path(), QFile::permissions(dir_->path()) |
                                                        QFileDevice::ExeOther |
                                                        QFileDevice::ReadOther));
        const QStringList before = listing(dir_->path());
        if (!arguments.contains("-o"))
            arguments << "-o"
                      << "out.inc";
        const testing::FifoWatch watch(path(files.value(0)));
        const Run r = convert(arguments, files.contains("<unreadable>"));
        QVERIFY2(!watch.readerWaited(), "the converter waited on the FIFO");
        QCOMPARE(r.status, 1);
        QCOMPARE(QString::fromLocal8Bit(r.err), message);
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(readFile(path("out.inc")), QByteArray("earlier\r\n"));
        QCOMPARE(listing(dir_->path()), before);
    }

    void usageErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("reason");
        QTest::newRow("nothing") << QStringList{} << "no INPUT given";
        QTest::newRow("no output") << QStringList{kBall} << "no output given (-o OUTPUT)";
        QTest::newRow("unknown option")
            << QStringList{kBall, "-o", "x.inc", "--colour"} << "unknown option --colour";
        QTest::newRow("bad mode") << QStringList{kBall, "-o", "x.inc", "--mode", "ti"}
                                  << "--mode: \"ti\" is none of c, x86, z80";
        QTest::newRow("bad setting") << QStringList{kBall, "-o", "x.inc", "--x86-hex", "0h"}
                                     << "--x86-hex: \"0h\" is none of 0x, h, dollar";
        QTest::newRow("--c-stdint, classic C") << QStringList{kBall, "-o", "x.inc", "--c-stdint"}
                                               << "--c-stdint needs --c-style modern";
        QTest::newRow("--c-stdint, --c-style classic")
            << QStringList{kBall, "-o",        "x.inc",   "--mode",
                           "c",   "--c-style", "classic", "--c-stdint"}
            << "--c-stdint needs --c-style modern";
        QTest::newRow("--z80-bytes, defb")
            << QStringList{kBall,  "-o",         "x.inc", "--mode", "z80", "--z80-directive",
                           "defb", "--z80-bytes"}
            << "--z80-bytes goes with --z80-directive .db only (defb writes whole bytes anyway)";
        QTest::newRow("--z80-bytes, .byte, C input")
            << QStringList{kBall, "-o", "x.inc", "--z80-bytes", "--z80-directive=.BYTE"}
            << "--z80-bytes goes with --z80-directive .db only (.byte writes whole bytes anyway)";
        QTest::newRow("several into a file")
            << QStringList{kBall, kBall, "-o", "x.inc"}
            << "with several inputs, -o names a folder that exists (or -): x.inc";
        QTest::newRow("scale without image") << QStringList{kBall, "-o", "x.inc", "--scale", "2"}
                                             << "--scale applies to PNG output only";
        QTest::newRow("image not PNG")
            << QStringList{kBall, "-o", "x.bmp"} << "images are written as PNG only: x.bmp";
    }
    void usageErrors() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, reason);
        const Run r = convert(arguments);
        QCOMPARE(r.status, 2);
        QCOMPARE(QString::fromLocal8Bit(r.err),
                 "tilemint-convert: " + reason + " (see tilemint-convert --help)\n");
        QCOMPARE(listing(dir_->path()), QStringList());
    }

    // What the converter says on standard error beside a conversion: its notes in the
    // command line's words, and its own lines only (Qt's warnings, such as libpng's on
    // an image it reads all the same, are not passed on).
    void messages_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("classic C, a wide value")
            << QStringList{kBall, "--palette", "wide.ini"} << 0
            << kBall + ": unsigned char cannot hold values above 0xFF, such as 0x1F40 (row 1, "
                       "column 1): the classic C array cuts them short. The modern C style "
                       "(--c-style modern) picks a type wide enough.\n";
        QTest::newRow("modern C, a wide value")
            << QStringList{kBall, "--palette", "wide.ini", "--c-style", "modern"} << 0 << "";
        QTest::newRow("Z80 label, a pasmo word")
            << QStringList{kBall, "--mode", "z80", "--label", "--name", "org"} << 0
            << kBall + ": The label \"org\" is a reserved word of pasmo, which will refuse it: "
                       "choose another name.\n";
        QTest::newRow("Z80 label, a register")
            << QStringList{kBall, "--mode", "z80", "--label", "--name", "HL"} << 0
            << kBall + ": The label \"HL\" is also the name of a register, so GNU as and pasmo "
                       "will refuse it: choose another name.\n";
        QTest::newRow("x86 label, a nasm word")
            << QStringList{kBall,    "--mode", "x86",       "--label",
                           "--name", "byte",   "--palette", kPaletteFile}
            << 0
            << kBall + ": The label \"byte\" is a reserved word of nasm, which will refuse it: "
                       "choose another name.\n";
        QTest::newRow("libpng warning") << QStringList{"gamma.png", "--mode", "z80"} << 0 << "";
        QTest::newRow("libpng warning, then a refused input")
            << QStringList{"gamma.png", "gone.spr", "--mode", "z80"} << 1
            << "gone.spr: no such file\n";
    }
    void messages() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        QByteArray wide = readFile(kPaletteFile);
        wide.replace("Light Blue\r\n0x0F", "Light Blue\r\n0x1F40");
        writeFile(path("wide.ini"), wide);
        writeFile(path("gamma.png"), kGammaWarningPng);
        const Run r = convert(arguments + QStringList{"-o", "-"});
        QCOMPARE(QString::fromLocal8Bit(r.err), message);
        QCOMPARE(r.status, status);
        QVERIFY(!r.out.isEmpty());
    }

    // A write to standard output that fails is said, with the system's reason, and the
    // status tells of it: a full device, and a standard output the program was started
    // without. Help and version texts too, of both programs.
    void standardOutputWriteErrors_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("closed"); // else /dev/full
        const QString convert = QStringLiteral(TILEMINT_CONVERT);
        const QString editor = QStringLiteral(TILEMINT_EDITOR);
        const QStringList toStdout = {kBall, "-o", "-", "--palette", kPaletteFile};
        for (bool closed : {false, true}) {
            const char *how = closed ? "closed" : "/dev/full";
            QTest::addRow("main text, %s", how) << convert << toStdout << closed;
            QTest::addRow("three main texts, %s", how)
                << convert << QStringList{kBall, kBall, kBall, "-o", "-", "--palette", kPaletteFile}
                << closed;
            QTest::addRow("converter --help, %s", how)
                << convert << QStringList{"--help"} << closed;
            QTest::addRow("converter --version, %s", how)
                << convert << QStringList{"--version"} << closed;
            QTest::addRow("editor --help, %s", how) << editor << QStringList{"--help"} << closed;
            QTest::addRow("editor --version, %s", how) << editor << QStringList{"-v"} << closed;
        }
    }
    void standardOutputWriteErrors() {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(bool, closed);
        if (!QFileInfo(QStringLiteral("/dev/full")).exists())
            QSKIP("no /dev/full here");
        const QString name = QFileInfo(program).fileName();
        QProcessEnvironment env = noDisplay();
        env.insert("XDG_CONFIG_HOME", path("config"));
        const Run r = closed ? run("/bin/sh",
                                   QStringList{"-c", "exec \"$0\" \"$@\" >&-", program} + arguments,
                                   dir_->path(), env)
                             : runToFile(program, arguments, dir_->path(), "/dev/full", env);
        QCOMPARE(QString::fromLocal8Bit(r.err),
                 name + (closed ? ": write error: Bad file descriptor\n"
                                : ": write error: No space left on device\n"));
        QCOMPARE(r.status, 1);
        QCOMPARE(listing(dir_->path()), QStringList());
    }

    // Started without its standard streams, the converter still writes its files as
    // asked, and no file it opens takes the place of standard output or error (where
    // the line for gone.spr would have gone into it).
    void closedStandardStreams() {
        placeCBall("ball.spr");
        QDir().mkpath(path("out"));
        const Run r = run("/bin/sh",
                          {"-c", "exec \"$0\" \"$@\" <&- >&- 2>&-", TILEMINT_CONVERT, "ball.spr",
                           "gone.spr", "-o", "out", "--mode", "x86", "--palette", kPaletteFile},
                          dir_->path());
        QCOMPARE(r.status, 1); // gone.spr, said to no one
        QCOMPARE(listing(path("out")), (QStringList{"ball.spr", "ball.sprx", "ball.spry"}));
        for (const char *suffix : {"", "x", "y"})
            QCOMPARE(readFile(path("out/ball.spr") + suffix),
                     readFile(kData + "/ball/x86/ball.spr" + suffix));
    }

    void helpAndVersion() {
        Run r = convert({"--version"});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QByteArray("tilemint-convert " TILEMINT_VERSION "\n"));
        r = convert({"--help"});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.startsWith("Usage: tilemint-convert INPUT... -o OUTPUT"));
    }

    // The others still convert; the status tells of the one that did not.
    void severalInputsOneBad() {
        writeFile(path("in/other.spr"), readFile(kData + "/ball/x86/ball.spr"));
        writeFile(path("in/other.sprx"), readFile(kData + "/ball/x86/ball.sprx"));
        writeFile(path("in/other.spry"), readFile(kData + "/ball/x86/ball.spry"));
        QDir().mkpath(path("out"));
        const Run r = convert({kBall, "in/missing.spr", "in/other.spr", "-o", "out", "--suffix",
                               "inc", "--palette", kPaletteFile});
        QCOMPARE(r.status, 1);
        QCOMPARE(r.err, QByteArray("in/missing.spr: no such file\n"));
        QCOMPARE(listing(path("out")), (QStringList{"ball.inc", "other.inc"}));
        QCOMPARE(readFile(path("out/ball.inc")), readFile(kBall));
        QCOMPARE(readFile(path("out/other.inc")), readFile(kData + "/ball/x86/ball.spr"));
    }

    // Images by their suffix: a PNG in, a scaled PNG out; the pixels are the cells.
    void images() {
        Run r = convert({kBall, "-o", "ball.png", "--scale", "3"});
        QCOMPARE(r.status, 0);
        const QImage image(path("ball.png"));
        QCOMPARE(image.size(), QSize(9, 6));
        QCOMPARE(qAlpha(image.pixel(4, 1)), 0); // the blank cell
        QCOMPARE(QColor(image.pixel(0, 5)), QColor(image.pixel(2, 3)));
        r = convert({kBall, "-o", "one.png"});
        QCOMPARE(r.status, 0);
        r = convert({"one.png", "-o", "-", "--mode", "c", "--palette", kPaletteFile});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, readFile(kBall));
    }

    // What an input is comes from its content, never its name: every image format the
    // converter lists under a name that says nothing, and a sprite under an image's name.
    void inputsByContent_data() {
        QTest::addColumn<QString>("format"); // the image format written, or "sprite"
        QTest::addColumn<QString>("name");
        for (const char *format : {"png", "gif", "bmp", "jpg", "pbm", "pgm", "ppm", "xbm", "xpm"})
            QTest::newRow(format) << QString::fromLatin1(format) << "image.dat";
        QTest::newRow("PNG named .tif") << "png"
                                        << "image.tif";
        QTest::newRow("PNG named .webp") << "png"
                                         << "image.webp";
        QTest::newRow("Z80 sprite named .png") << "sprite"
                                               << "z.png";
        QTest::newRow("Z80 sprite named .gif") << "sprite"
                                               << "z.gif";
    }
    void inputsByContent() {
        QFETCH(QString, format);
        QFETCH(QString, name);
        const QByteArray z80 = ";z80 Sprite (Do Not Erase Line)\r\n .db %101\r\n .db %110\r\n";
        QByteArray rows = " .db %111\r\n .db %111\r\n";
        if (format == "sprite") {
            writeFile(path(name), z80);
        } else if (format == "gif") {
            // Qt writes no GIF: one black pixel, made by hand.
            writeFile(path(name), QByteArray("GIF89a\x01\0\x01\0\x80\0\0\0\0\0\xff\xff\xff"
                                             ",\0\0\0\0\x01\0\x01\0\0\x02\x02\x44\x01\0;",
                                             35));
            rows = " .db %1\r\n";
        } else {
            QImage image(3, 2, QImage::Format_RGB32);
            image.fill(Qt::black);
            QVERIFY(image.save(path(name), format.toLatin1()));
        }
        const Run r = convert({name, "-o", "-", "--mode", "z80"});
        QCOMPARE(QString::fromLocal8Bit(r.err), QString());
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, format == "sprite" ? z80 : ";z80 Sprite (Do Not Erase Line)\r\n" + rows);
    }

    // Without --palette: the palette the editor reads for that mode, or the defaults
    // with one line on standard error. No palette file is ever made or changed.
    void paletteRule() {
        const QString bin = path("bin");
        QDir().mkpath(bin);
        const QString program = bin + "/tilemint-convert";
        QVERIFY(QFile::copy(QStringLiteral(TILEMINT_CONVERT), program));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", path("config"));
        const QStringList args{kBall, "-o", "-", "--mode", "x86"};

        Run r = run(program, args, dir_->path(), env);
        QCOMPARE(r.status, 0);
        QCOMPARE(r.err,
                 QByteArray("tilemint-convert: no colors.ini found; using the default palette\n"));
        QCOMPARE(r.out, readFile(kData + "/ball/x86/ball.spr"));
        QCOMPARE(listing(dir_->path()), QStringList{"bin/tilemint-convert"});
        // Z80 needs no palette and says nothing.
        r = run(program, {kBall, "-o", "-", "--mode", "z80"}, dir_->path(), env);
        QCOMPARE(r.err, QByteArray());

        // The configuration folder has none: the palette beside the program.
        const QByteArray beside =
            "Black\r\n0x00\r\nBlue\r\n0x69\r\nGreen\r\n0x70\r\nCyan\r\n0x0F\r\n"
            "Red\r\n0xAA\r\nMagenta\r\n0x0F\r\nYellow\r\n0x0F\r\nWhite\r\n"
            "0x0F\r\nGray\r\n0x0F\r\nLight Blue\r\n0xBB\r\n";
        writeFile(bin + "/colors.ini", beside);
        r = run(program, args, dir_->path(), env);
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.out, QByteArray(";x86 Sprite (Do Not Erase Line)\r\n db 0xBB, 0x0F, 0x00\r\n"
                                   " db 0xAA, 0xBB, 0x0F\r\n"));

        // The configuration folder's palette comes first, for every copy of the program.
        QByteArray config = beside;
        config.replace("0xBB", "0xCC");
        writeFile(path("config/tilemint/colors.ini"), config);
        r = run(program, args, dir_->path(), env);
        QCOMPARE(r.err, QByteArray());
        QVERIFY(r.out.contains(" db 0xCC, 0x0F, 0x00"));
        QCOMPARE(readFile(bin + "/colors.ini"), beside);
        QCOMPARE(readFile(path("config/tilemint/colors.ini")), config);
        QVERIFY(!QFileInfo::exists(path("config/tilemint/cColors.ini")));

        // Without its image plugin the program still converts sprites, and refuses an
        // image with a line that says why.
        r = run(program, {kBall, "-o", "ball.png"}, dir_->path(), env);
        QCOMPARE(r.status, 1);
        QVERIFY2(
            r.err.startsWith((kBall + ": images cannot be read or written here: ").toLocal8Bit()),
            r.err.constData());
        QCOMPARE(r.err.count('\n'), 1);
        QVERIFY(!QFileInfo::exists(path("ball.png")));
    }

    // The converter and the window's Save go through the same functions: the same sprite
    // in the same mode with the same palette gives the same files.
    void sameAsWindowSave_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("C") << int(OutputMode::C);
        QTest::newRow("x86") << int(OutputMode::X86);
        QTest::newRow("Z80") << int(OutputMode::Z80);
    }
    void sameAsWindowSave() {
        QFETCH(int, mode);
        const OutputMode m = OutputMode(mode);
        const QString sixteen = kData + "/palette/sixteen.ini";
        QVERIFY(QFile::copy(sixteen, path("colors.ini")));
        QVERIFY(QFile::copy(sixteen, path("cColors.ini")));
        FakePlatform platform;
        platform.folder = dir_->path();
        platform.config = path("config");
        MainWindow form(platform);
        QVERIFY(form.openFile(kData + "/ball/x86/ball.spr"));
        if (m == OutputMode::C)
            form.chooseCMode();
        else if (m == OutputMode::Z80)
            form.switchToZ80Mode();
        platform.savePaths.enqueue(path("window.spr"));
        form.save();
        QCOMPARE(platform.messageTexts(), QStringList());

        const Run r = convert({kData + "/ball/x86/ball.spr", "-o", "convert.spr", "--mode",
                               m == OutputMode::C     ? "c"
                               : m == OutputMode::X86 ? "x86"
                                                      : "z80",
                               "--palette", path(paletteFileName(m))});
        QCOMPARE(r.status, 0);
        const QStringList suffixes = m == OutputMode::Z80 ? QStringList{""}
                                     : m == OutputMode::C ? QStringList{"", "c", "d"}
                                                          : QStringList{"", "x", "y"};
        for (const QString &suffix : suffixes)
            QCOMPARE(readFile(path("convert.spr" + suffix)), readFile(path("window.spr" + suffix)));
        QVERIFY(!QFileInfo::exists(path("convert.spr") + (m == OutputMode::C ? "x" : "c")));
    }

    // tilemint FILE: the window's entry point. A refused file leaves the empty editor
    // with the usual message; a file that is no sprite at all is named too.
    void openFromCommandLine_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("sprite") << kBall << QString();
        QTest::newRow("missing") << "gone.spr"
                                 << "Could Not Open gone.spr\n\nno such file";
        QTest::newRow("bad Z80") << "z.spr"
                                 << "Error Accessing z.spr\n\nmore than 20 rows";
        QTest::newRow("no side file") << "s.spr"
                                      << "Could Not Open s.spr\n\ns.sprc: no such file";
    }
    void openFromCommandLine() {
        QFETCH(QString, file);
        QFETCH(QString, message);
        writeFile(path("z.spr"), ";z80 Sprite (Do Not Erase Line)\r\n .db %1\r\n"
                                 " .db %1\r\n .db %1\r\n .db %1\r\n .db %1\r\n .db %1\r\n"
                                 " .db %1\r\n .db %1\r\n .db %1\r\n .db %1\r\n .db %1\r\n"
                                 " .db %1\r\n .db %1\r\n .db %1\r\n .db %1\r\n .db %1\r\n"
                                 " .db %1\r\n .db %1\r\n .db %1\r\n .db %1\r\n .db %1\r\n");
        writeFile(path("s.spr"), readFile(kBall));
        FakePlatform platform;
        platform.folder = dir_->path();
        platform.config = path("config");
        MainWindow form(platform);
        const QString target = file.startsWith('/') ? file : path(file);
        const bool opened = form.openFile(target, true);
        QCOMPARE(opened, message.isEmpty());
        if (opened) {
            QCOMPARE(form.document().filePath(), kBall);
            QCOMPARE(form.spriteWidth(), 3);
            QCOMPARE(platform.messageTexts(), QStringList());
        } else {
            QCOMPARE(platform.messageTexts(), QStringList{message.replace(file, target)});
            QCOMPARE(form.spriteWidth(), 8); // the empty editor
            QVERIFY(form.document().filePath().isEmpty());
        }
    }

    // tilemint as a process. Started with a sprite named relative to its folder, it reads
    // that file and the side files beside it once its window is up. (What the window then
    // shows is openFromCommandLine's part; from outside, the reads are what can be seen.)
    // Qt's own options before or after the FILE are Qt's: the FILE is read all the same.
    void editorReadsFileNamed_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("FILE alone") << QStringList() << QStringList();
        QTest::newRow("Qt's options")
            << QStringList{"-reverse", "-style", "fusion"} << QStringList{"-platform", "offscreen"};
        QTest::newRow("Qt's options, two dashes and =")
            << QStringList{"--style=fusion", "--qwindowtitle", "Sprites"} << QStringList();
    }
    void editorReadsFileNamed() {
#ifdef Q_OS_LINUX
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        placeCBall("sprites/ball.spr");
        const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watch >= 0);
        const QByteArray folder = QFile::encodeName(path("sprites"));
        QVERIFY(inotify_add_watch(watch, folder.constData(), IN_OPEN) >= 0);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", path("config"));
        QProcess editor;
        editor.setWorkingDirectory(dir_->path());
        editor.setProcessEnvironment(env);
        editor.start(QStringLiteral(TILEMINT_EDITOR),
                     before + QStringList{"sprites/ball.spr"} + after);
        QSet<QString> opened;
        QDeadlineTimer deadline(20000);
        while (opened.size() < 3 && !deadline.hasExpired()) {
            pollfd ready{watch, POLLIN, 0};
            if (poll(&ready, 1, 100) <= 0)
                continue;
            alignas(inotify_event) char buffer[4096];
            const ssize_t got = read(watch, buffer, sizeof buffer);
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                if (event->len > 0)
                    opened.insert(QFile::decodeName(event->name));
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        editor.kill();
        editor.waitForFinished();
        close(watch);
        QCOMPARE(opened, (QSet<QString>{"ball.spr", "ball.sprc", "ball.sprd"}));
#else
        QSKIP("file reads are watched with inotify");
#endif
    }

    // tilemint takes one FILE at most: more is a usage error, before any window.
    void editorTakesOneFile() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", path("config"));
        const Run r = run(QStringLiteral(TILEMINT_EDITOR), {kBall, kBall}, dir_->path(), env);
        QCOMPARE(r.status, 2);
        QCOMPARE(r.err, QByteArray("tilemint: give at most one FILE\n"));
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(listing(dir_->path()), QStringList());
    }

    // The editor's own options are read before any display is needed: an unknown one is
    // a usage error (status 2, one line) as two FILEs are, with no display to be had;
    // Qt's own options are passed over, their values too.
    void editorUsageErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("--bogus") << QStringList{"--bogus"} << "unknown option --bogus";
        QTest::newRow("-x") << QStringList{"-x", kBall} << "unknown option -x";
        QTest::newRow("before --help")
            << QStringList{"--bogus", "--help"} << "unknown option --bogus";
        QTest::newRow("after Qt's options")
            << QStringList{"-platform", "xcb", "-reverse", "-style", "fusion", "--bogus"}
            << "unknown option --bogus";
        QTest::newRow("Qt's option=value")
            << QStringList{"--style=fusion", "-stylesheet=a.qss", "--colour"}
            << "unknown option --colour";
        QTest::newRow("two FILEs after Qt's options")
            << QStringList{"-style", "fusion", kBall, kBall} << "give at most one FILE";
        QTest::newRow("a FILE after --")
            << QStringList{kBall, "--", "--bogus"} << "give at most one FILE";
    }
    void editorUsageErrors() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QProcessEnvironment env = noDisplay();
        env.insert("XDG_CONFIG_HOME", path("config"));
        const Run r = run(QStringLiteral(TILEMINT_EDITOR), arguments, dir_->path(), env);
        QCOMPARE(QString::fromLocal8Bit(r.err), "tilemint: " + message + "\n");
        QCOMPARE(r.status, 2);
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(listing(dir_->path()), QStringList());
    }

    // --help and --version need no display.
    void editorAnswersWithoutDisplay() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.insert("QT_QPA_PLATFORM", "xcb");
        Run r = run(QStringLiteral(TILEMINT_EDITOR), {"--version"}, dir_->path(), env);
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QByteArray("tilemint " TILEMINT_VERSION "\n"));
        r = run(QStringLiteral(TILEMINT_EDITOR), {"-platform", "xcb", "-reverse", "--version"},
                dir_->path(), env);
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QByteArray("tilemint " TILEMINT_VERSION "\n"));
        r = run(QStringLiteral(TILEMINT_EDITOR), {"--help"}, dir_->path(), env);
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.contains("[FILE]"));
    }
};

QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
