// tilemint-convert's outputs when a write fails or the target is not a plain file, run as
// a real process: a size limit in the child (RLIMIT_FSIZE, SIGXFSZ ignored) stands in for
// a full disk; devices and FIFOs as -o; and converters writing the same sprite at once.
#include "support/fiforeader.h"
#include "support/process.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tilemint::testing;

namespace {

const QString kConvert = QStringLiteral(TILEMINT_CONVERT);
const QString kData = QStringLiteral(TILEMINT_TEST_DATA);
const QString kBall = kData + QStringLiteral("/ball/c/ball.spr");
const QString kPalette = kData + QStringLiteral("/palette/default.ini");

#if defined(__SANITIZE_ADDRESS__)
constexpr int kRounds = 50; // each start under the sanitizers takes several times as long
#else
constexpr int kRounds = 200;
#endif

// Runs the converter; sizeLimit >= 0 limits the size of every file it writes.
Run convert(const QStringList &arguments, const QString &folder, long sizeLimit = -1) {
    std::function<void()> limited;
    if (sizeLimit >= 0) {
        limited = [sizeLimit] {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = rlim_t(sizeLimit);
            setrlimit(RLIMIT_FSIZE, &limit);
        };
    }
    return runProgram(kConvert, arguments, folder, QProcessEnvironment::systemEnvironment(),
                      limited);
}

QStringList listing(const QString &folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// The three files of a colour sprite at main, as one value.
QByteArray setOf(const QString &main) {
    return readFile(main) + '|' + readFile(main + QLatin1Char('c')) + '|' +
           readFile(main + QLatin1Char('d'));
}

} // namespace

class TestConvertWrites : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(QFileInfo(kConvert).isExecutable()); }

    // A full disk (no byte fits, or the limit falls part way) while the converter
    // replaces a sprite's files or an image: status 1, one line naming the file and the
    // reason, and every earlier file byte for byte.
    void sizeLimitKeepsEarlierFiles_data() {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QStringList>("files"); // the files the output replaces
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<int>("limit");
        const QStringList set{"ball.spr", "ball.sprc", "ball.sprd"};
        for (int limit : {0, 40}) {
            QTest::addRow("C sprite files, limit %d", limit)
                << "ball.spr" << set << QStringList{"--mode", "c"} << limit;
            QTest::addRow("x86 sprite files, limit %d", limit)
                << "ball.spr" << QStringList{"ball.spr", "ball.sprx", "ball.spry"}
                << QStringList{"--mode", "x86"} << limit;
            QTest::addRow("Z80 file, limit %d", limit)
                << "ball.spr" << QStringList{"ball.spr"} << QStringList{"--mode", "z80"} << limit;
            QTest::addRow("main text alone, limit %d", limit)
                << "ball.inc" << QStringList{"ball.inc"} << QStringList{"--mode", "c"} << limit;
            QTest::addRow("PNG, limit %d", limit)
                << "ball.png" << QStringList{"ball.png"} << QStringList{"--scale", "4"} << limit;
        }
    }
    void sizeLimitKeepsEarlierFiles() {
        QFETCH(QString, output);
        QFETCH(QStringList, files);
        QFETCH(QStringList, flags);
        QFETCH(int, limit);
        QTemporaryDir dir;
        for (const QString &f : files)
            writeBytes(dir.filePath(f), "the earlier " + f.toUtf8() +
                                            ", long enough to pass "
                                            "the limit\r\n");
        const QStringList before = listing(dir.path());
        const Run r = convert(QStringList{kBall, "-o", output, "--palette", kPalette} + flags,
                              dir.path(), limit);
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("File too large"), r.err.constData());
        QCOMPARE(r.err.count('\n'), 1);
        for (const QString &f : files)
            QCOMPARE(readFile(dir.filePath(f)),
                     "the earlier " + f.toUtf8() + ", long enough to pass the limit\r\n");
        QCOMPARE(listing(dir.path()), before);
        // Without the limit the same command works.
        QCOMPARE(
            convert(QStringList{kBall, "-o", output, "--palette", kPalette} + flags, dir.path())
                .status,
            0);
    }

    // -o into a device or a FIFO: written into as it stands, never replaced; a sprite's
    // set of files is never written beside one.
    void devicesAndPipesAsOutput() {
        QTemporaryDir dir;
        Run r = convert({kBall, "-o", "/dev/null", "--palette", kPalette}, dir.path());
        QCOMPARE(r.status, 0);
        QVERIFY(QFileInfo(QStringLiteral("/dev/null")).exists());
        QVERIFY(!QFileInfo(QStringLiteral("/dev/null")).isFile());

        r = convert({kBall, "-o", "/dev/full", "--palette", kPalette}, dir.path());
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("/dev/full: No space left on device"), r.err.constData());
        QVERIFY(!QFileInfo(QStringLiteral("/dev/full")).isFile());

        r = convert({kBall, "-o", "/dev/stdout", "--palette", kPalette}, dir.path());
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, readFile(kBall));

        const QString pipe = dir.filePath(QStringLiteral("pipe.inc"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        FifoReader reader(pipe);
        r = convert({kBall, "-o", pipe, "--palette", kPalette}, dir.path());
        QCOMPARE(r.status, 0);
        QCOMPARE(reader.bytes(), readFile(kBall));

        // A C sprite's three files into a FIFO named .spr: refused, nothing made beside it.
        const QString setPipe = dir.filePath(QStringLiteral("set.spr"));
        QCOMPARE(::mkfifo(QFile::encodeName(setPipe).constData(), 0600), 0);
        r = convert({kBall, "-o", setPipe, "--palette", kPalette}, dir.path());
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("set.spr: not a regular file"), r.err.constData());
        QCOMPARE(listing(dir.path()), (QStringList{"pipe.inc", "set.spr"}));
    }

    // Converters writing the same sprite at once leave one whole set after every round,
    // never the main file of one input beside the side files of another.
    void concurrentWritersLeaveWholeSets_data() {
        QTest::addColumn<int>("writers");
        QTest::newRow("two converters") << 2;
        QTest::newRow("three converters") << 3;
    }
    void concurrentWritersLeaveWholeSets() {
        QFETCH(int, writers);
        QTemporaryDir dir;
        // The inputs: the ball in C, in x86 (given C), and as Z80 (given C): three
        // different sets of three files at the same output.
        const QStringList inputs{kBall, kData + QStringLiteral("/ball/x86/ball.spr"),
                                 kData + QStringLiteral("/convert/ball-z80.inc")};
        QStringList expected;
        for (int k = 0; k < writers; ++k) {
            const QString ref = dir.filePath(QStringLiteral("ref%1/ball.spr").arg(k));
            QDir().mkpath(QFileInfo(ref).path());
            const Run r = convert({inputs[k], "-o", ref, "--mode", "c", "--palette", kPalette,
                                   "--name", QStringLiteral("in%1").arg(k)},
                                  dir.path());
            QCOMPARE(r.status, 0);
            expected << QString::fromLatin1(setOf(ref).toHex());
        }
        QCOMPARE(QSet<QString>(expected.begin(), expected.end()).size(), writers);
        const QString target = dir.filePath(QStringLiteral("out/ball.spr"));
        QDir().mkpath(QFileInfo(target).path());
        int mixed = 0;
        for (int round = 0; round < kRounds; ++round) {
            std::vector<std::unique_ptr<QProcess>> running;
            for (int k = 0; k < writers; ++k) {
                auto p = std::make_unique<QProcess>();
                p->start(kConvert, {inputs[k], "-o", target, "--mode", "c", "--palette", kPalette,
                                    "--name", QStringLiteral("in%1").arg(k)});
                running.push_back(std::move(p));
            }
            for (auto &p : running) {
                QVERIFY(p->waitForFinished(30000));
                QCOMPARE(p->exitCode(), 0);
            }
            if (!expected.contains(QString::fromLatin1(setOf(target).toHex())))
                ++mixed;
        }
        QCOMPARE(mixed, 0);
        QCOMPARE(listing(QFileInfo(target).path()),
                 (QStringList{"ball.spr", "ball.sprc", "ball.sprd"}));
    }
};

QTEST_GUILESS_MAIN(TestConvertWrites)
#include "tst_convertwrites.moc"
