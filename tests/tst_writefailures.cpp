// Every writer of the program when the disk fills up, a size limit falls, or the target
// is a device or a pipe: the failure is reported with the system's reason, every earlier
// file keeps every byte, and no temporary file stays. A size limit (RLIMIT_FSIZE with
// SIGXFSZ ignored) stands in for a full disk, without root.
#include "document/settingsstore.h"
#include "document/spritefile.h"
#include "images/spriteimage.h"
#include "palette/palette.h"
#include "spritefiles/filewrite.h"
#include "spritefiles/textchannel.h"
#include "support/fiforeader.h"
#include "support/filesizelimit.h"
#include "support/sprites.h"
#include "support/testfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tilemint;
using namespace tilemint::testing;

namespace {

// The value table of the default palette.
const QStringList kValues = *paletteValueTable(defaultPalette());

Sprite sampleSprite(OutputMode mode) {
    Sprite s = spriteOf({"1.0.4", "42..1", "0.0.0"}, kWhite, mode);
    s.mode = mode;
    return s;
}

// One writer: the files it replaces (relative to the folder), and the write itself,
// which returns an error text (empty on success).
struct Writer {
    QStringList files;
    std::function<QString(const QString &folder)> write;
};

Writer writerNamed(const QString &name) {
    auto spriteWriter = [](OutputMode mode, OutputSettings settings = {}) {
        const bool colour = mode != OutputMode::Z80;
        const QString c = mode == OutputMode::C ? QStringLiteral("c") : QStringLiteral("x");
        const QString d = mode == OutputMode::C ? QStringLiteral("d") : QStringLiteral("y");
        QStringList files{QStringLiteral("ball.spr")};
        if (colour)
            files << QStringLiteral("ball.spr") + c << QStringLiteral("ball.spr") + d;
        return Writer{files, [mode, settings](const QString &folder) {
                          return saveSprite(sampleSprite(mode),
                                            folder + QStringLiteral("/ball.spr"), kValues,
                                            settings);
                      }};
    };
    if (name == QLatin1String("C sprite"))
        return spriteWriter(OutputMode::C);
    if (name == QLatin1String("modern C sprite")) {
        OutputSettings modern;
        modern.cStyle = CStyle::Modern;
        return spriteWriter(OutputMode::C, modern);
    }
    if (name == QLatin1String("x86 sprite"))
        return spriteWriter(OutputMode::X86);
    if (name == QLatin1String("Z80 sprite"))
        return spriteWriter(OutputMode::Z80);
    if (name == QLatin1String("text file")) {
        return Writer{{QStringLiteral("notes.txt")}, [](const QString &folder) {
                          QString error;
                          writeTextFile(folder + QStringLiteral("/notes.txt"), QByteArray(300, 'n'),
                                        &error);
                          return error;
                      }};
    }
    if (name == QLatin1String("PNG")) {
        return Writer{{QStringLiteral("ball.png")}, [](const QString &folder) {
                          return writeSpriteImage(folder + QStringLiteral("/ball.png"),
                                                  sampleSprite(OutputMode::X86), 4);
                      }};
    }
    if (name == QLatin1String("palette re-definition")) {
        return Writer{{QStringLiteral("cColors.ini")}, [](const QString &folder) {
                          const RedefineResult r =
                              redefinePaletteValue(folder + QStringLiteral("/cColors.ini"),
                                                   QStringLiteral("Red"), QStringLiteral("FF"), 30);
                          return r.status == RedefineStatus::Done ? QString() : r.error;
                      }};
    }
    if (name == QLatin1String("settings")) {
        return Writer{{QStringLiteral("tilemint.conf")}, [](const QString &folder) {
                          SettingsStore store(folder + QStringLiteral("/tilemint.conf"));
                          store.setValue(QStringLiteral("files/lastFolder"), folder);
                          store.setBool(QStringLiteral("view/code"), false);
                          return store.save();
                      }};
    }
    qFatal("no writer %s", qPrintable(name));
}

const QStringList kWriters{
    "C sprite", "modern C sprite",       "x86 sprite", "Z80 sprite", "text file",
    "PNG",      "palette re-definition", "settings"};

// The earlier content of a file the writer replaces: what a user had before.
QByteArray earlierBytes(const QString &file) {
    if (file.endsWith(QLatin1String(".ini")))
        return defaultPalette();
    if (file.endsWith(QLatin1String(".conf")))
        return "[view]\ncode=true\n";
    return "the earlier " + file.toUtf8() + " with enough bytes to pass a small limit\r\n";
}

QStringList folderListing(const QString &folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// Makes a folder in which no new file can be made, even by the superuser (the immutable
// attribute); false where the file system or the user cannot set it.
bool lockFolder(const QString &folder, bool locked) {
    if (::geteuid() != 0) {
        return QFile::setPermissions(
            folder, locked ? (QFile::ReadOwner | QFile::ExeOwner)
                           : (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    return QProcess::execute(QStringLiteral("chattr"),
                             {locked ? QStringLiteral("+i") : QStringLiteral("-i"), folder}) == 0;
}

} // namespace

class TestWriteFailures : public QObject {
    Q_OBJECT

private slots:
    // Every writer x (no byte fits, the limit falls mid-file), each over earlier files
    // and, for the in-place rows, in a folder that allows no new file.
    void sizeLimitKeepsEarlierFiles_data() {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("inPlace");
        for (const QString &w : kWriters) {
            QTest::addRow("%s, no byte fits", qPrintable(w)) << w << 0 << false;
            QTest::addRow("%s, the limit falls mid-file", qPrintable(w)) << w << 60 << false;
        }
        for (const QString &w : {QStringLiteral("Z80 sprite"), QStringLiteral("text file"),
                                 QStringLiteral("settings")}) {
            QTest::addRow("%s in place, no byte fits", qPrintable(w)) << w << 0 << true;
            QTest::addRow("%s in place, the limit falls mid-file", qPrintable(w))
                << w << 60 << true;
        }
    }
    void sizeLimitKeepsEarlierFiles() {
        QFETCH(QString, writer);
        QFETCH(int, limit);
        QFETCH(bool, inPlace);
        const Writer w = writerNamed(writer);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkdir(folder));
        for (const QString &file : w.files)
            writeBytes(folder + QLatin1Char('/') + file, earlierBytes(file));
        const QStringList before = folderListing(folder);
        if (inPlace && !lockFolder(folder, true))
            QSKIP("No folder that refuses new files can be made here.");

        // Without the limit the writer works: the failure below is the limit's alone.
        QString error;
        {
            FileSizeLimit fsize{rlim_t(limit)};
            QVERIFY(fsize.ok());
            error = w.write(folder);
        }
        if (inPlace)
            QVERIFY(lockFolder(folder, false));
        QVERIFY2(error.contains(QLatin1String("File too large")), qPrintable(error));
        QVERIFY2(error.contains(w.files.constFirst()) || error.contains(QLatin1String(".spr")),
                 qPrintable(error));
        for (const QString &file : w.files)
            QCOMPARE(readFile(folder + QLatin1Char('/') + file), earlierBytes(file));
        QCOMPARE(folderListing(folder), before);

        QCOMPARE(w.write(folder), QString());
        QVERIFY(readFile(folder + QLatin1Char('/') + w.files.constFirst()) !=
                earlierBytes(w.files.constFirst()));
    }

    // A target that exists and is not a regular file is never renamed over: refused,
    // naming it, and left as it was.
    void specialTargetsRefused_data() {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("target"); // "fifo", or a device's path
        for (const QString &w :
             {QStringLiteral("text"), QStringLiteral("sprite set"), QStringLiteral("PNG")}) {
            QTest::addRow("%s into a FIFO", qPrintable(w)) << w << "fifo";
            QTest::addRow("%s into /dev/null", qPrintable(w)) << w << "/dev/null";
            QTest::addRow("%s into /dev/full", qPrintable(w)) << w << "/dev/full";
        }
    }
    void specialTargetsRefused() {
        QFETCH(QString, writer);
        QFETCH(QString, target);
        QTemporaryDir dir;
        QString path = target;
        if (target == QLatin1String("fifo")) {
            path = dir.filePath(QStringLiteral("pipe"));
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        struct stat was {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &was), 0);
        QString error;
        if (writer == QLatin1String("text"))
            writeTextFile(path, "text\r\n", &error);
        else if (writer == QLatin1String("PNG"))
            error = writeSpriteImage(path, sampleSprite(OutputMode::X86));
        else
            error = saveSprite(sampleSprite(OutputMode::C), path, kValues);
        QVERIFY2(error.contains(QLatin1String("not a regular file")), qPrintable(error));
        QVERIFY2(error.contains(QFileInfo(path).fileName()), qPrintable(error));
        struct stat now {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &now), 0);
        QCOMPARE(now.st_ino, was.st_ino);
        QCOMPARE(now.st_mode, was.st_mode);
        // Nothing was made beside it (a colour sprite's side files).
        if (target == QLatin1String("fifo"))
            QCOMPARE(folderListing(dir.path()), QStringList{QStringLiteral("pipe")});
        else
            QVERIFY(!QFileInfo::exists(path + QStringLiteral("c")));
    }

    // Where a stream is allowed (the converter's -o), a character device or a FIFO is
    // written into: /dev/null takes everything, /dev/full reports the full disk, a FIFO
    // hands the bytes to its reader.
    void streamsIntoDevicesAndPipes() {
        QCOMPARE(writeFileWhole(QStringLiteral("/dev/null"), "text\r\n", SpecialTarget::Stream),
                 QString());
        QCOMPARE(writeFileWhole(QStringLiteral("/dev/full"), "text\r\n", SpecialTarget::Stream),
                 QStringLiteral("/dev/full: ") + QString::fromLocal8Bit(std::strerror(ENOSPC)));
        QVERIFY(QFileInfo(QStringLiteral("/dev/full")).exists());

        QTemporaryDir dir;
        const QString pipe = dir.filePath(QStringLiteral("pipe"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        FifoReader reader(pipe);
        const QString error = writeFileWhole(pipe, "through the pipe\r\n", SpecialTarget::Stream);
        QCOMPARE(error, QString());
        QCOMPARE(reader.bytes(), QByteArray("through the pipe\r\n"));
        QCOMPARE(folderListing(dir.path()), QStringList{QStringLiteral("pipe")});
    }

    // A file replaced keeps its permission bits; a new file gets the usual ones.
    void keepsPermissions() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kept.txt"));
        writeBytes(path, "earlier\r\n");
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner |
                                                QFile::ReadGroup | QFile::ExeOwner));
        QCOMPARE(writeFileWhole(path, "new\r\n"), QString());
        struct stat kept {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &kept), 0);
        QCOMPARE(kept.st_mode & 07777, mode_t(0740));
        const QString fresh = dir.filePath(QStringLiteral("fresh.txt"));
        QCOMPARE(writeFileWhole(fresh, "new\r\n"), QString());
        const mode_t mask = ::umask(0);
        ::umask(mask);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(fresh).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0666 & ~mask);
    }

    // The kept choices: what the store writes, QSettings reads as written, and the other
    // way round.
    void settingsRoundTrip_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("word") << "ball";
        QTest::newRow("empty") << "";
        QTest::newRow("path with blanks") << "/home/a user/sprites (old)";
        QTest::newRow("quotes and backslashes") << "say \"hi\" \\ there";
        QTest::newRow("commas and semicolons") << "a,b;c=d";
        QTest::newRow("blanks at the ends") << "  padded  ";
        QTest::newRow("non-ASCII") << "Gr\u00fcn \u00e9t\u00e9";
        QTest::newRow("at sign first") << "@Variant(x)";
    }
    void settingsRoundTrip() {
        QFETCH(QString, value);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("tilemint.conf"));
        SettingsStore store(file);
        store.setValue(QStringLiteral("files/lastFolder"), value);
        store.setInt(QStringLiteral("images/exportScale"), 7);
        store.setBool(QStringLiteral("view/code"), false);
        store.setValue(QStringLiteral("top"), value);
        QCOMPARE(store.save(), QString());
        QCOMPARE(SettingsStore(file).values(), store.values());
        {
            QSettings qt(file, QSettings::IniFormat);
            QCOMPARE(qt.value(QStringLiteral("files/lastFolder")).toString(), value);
            QCOMPARE(qt.value(QStringLiteral("images/exportScale")).toInt(), 7);
            QCOMPARE(qt.value(QStringLiteral("view/code")).toBool(), false);
            QCOMPARE(qt.value(QStringLiteral("top")).toString(), value);
            qt.setValue(QStringLiteral("files/other"), value);
        }
        const SettingsStore back(file);
        QCOMPARE(back.value(QStringLiteral("files/other")), value);
        QCOMPARE(back.value(QStringLiteral("files/lastFolder")), value);
        QCOMPARE(back.intValue(QStringLiteral("images/exportScale"), 0), 7);
    }
};

QTEST_GUILESS_MAIN(TestWriteFailures)
#include "tst_writefailures.moc"
