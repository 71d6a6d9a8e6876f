// The desktop side of the main window: the program's icon, the menu shortcuts, and the grid
// on a screen with two device pixels to one.
#include "canvas/sprite.h"
#include "canvas/tools.h"
#include "document/spritefile.h"
#include "shell/mainwindow.h"
#include "shell/programicon.h"
#include "shell/spriteframe.h"
#include "support/fakeplatform.h"

#include <QAction>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QMenuBar>
#include <QMimeDatabase>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstdlib>

using namespace tilemint;

namespace {
// Whether main() built the MIME database the test reads.
bool mimeDatabaseBuilt = false;
} // namespace

class TestDesktop : public QObject {
    Q_OBJECT

    static QAction *actionNamed(MainWindow &form, const QString &name) {
        if (name == QLatin1String("new_"))
            return form.newAction;
        if (name == QLatin1String("open"))
            return form.openInEditorAction;
        if (name == QLatin1String("save"))
            return form.saveAction;
        if (name == QLatin1String("xit"))
            return form.exitAction;
        if (name == QLatin1String("helpme"))
            return form.helpContentsAction;
        return nullptr;
    }

    static QImage paintGrid(const Sprite &sprite, int ratio) {
        QImage image(361 * ratio, 377 * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        QPainter painter(&image);
        paintCells(painter, sprite, GridGeometry(), QRect(0, 0, 361, 377));
        return image;
    }

private slots:
    // The program's icon holds every size of the icon theme's PNGs up to 64 px (the
    // larger ones are the launchers'), each with the PNG's own pixels, so the desktop can
    // take the size it wants.
    void programIconHasEverySize() {
        const QString themed = QStringLiteral(TILEMINT_TEST_DATA "/../../data/icons/hicolor");
        const QStringList folders =
            QDir(themed).entryList({QStringLiteral("*x*")}, QDir::Dirs, QDir::Name);
        QMap<int, QImage> expected;
        for (const QString &folder : folders) {
            const QImage png(themed + QLatin1Char('/') + folder +
                             QStringLiteral("/apps/internal.tilemint.Tilemint.png"));
            QVERIFY2(!png.isNull(), qPrintable(folder));
            QCOMPARE(QStringLiteral("%1x%2").arg(png.width()).arg(png.height()), folder);
            if (png.width() > 64)
                continue;
            // As a pixmap holds it.
            expected.insert(png.width(), png.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
        QVERIFY(expected.size() >= 4);
        const QIcon icon = programIcon();
        QList<int> sides;
        for (const QSize &size : icon.availableSizes()) {
            QCOMPARE(size.width(), size.height());
            sides << size.width();
        }
        std::sort(sides.begin(), sides.end());
        QCOMPARE(sides, expected.keys());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const QImage shown = icon.pixmap(QSize(it.key(), it.key()), 1.0)
                                     .toImage()
                                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QCOMPARE(shown, it.value());
        }
    }

    // The desktop's MIME database, given the package's type description, knows the files
    // the editor writes by their first line, whatever their name; and where another
    // program claims .spr too (the test installs one that does), the first line tells the
    // editor's files from the other program's.
    void mimeTypeKnowsWrittenSprites_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("name");
        QTest::newRow("C, no suffix") << int(OutputMode::C) << "ball";
        QTest::newRow("x86, no suffix") << int(OutputMode::X86) << "ball";
        QTest::newRow("Z80, no suffix") << int(OutputMode::Z80) << "ball";
        QTest::newRow("C, .spr") << int(OutputMode::C) << "ball.spr";
        QTest::newRow("x86, .spr") << int(OutputMode::X86) << "ball.spr";
        QTest::newRow("Z80, .spr") << int(OutputMode::Z80) << "ball.spr";
    }
    void mimeTypeKnowsWrittenSprites() {
        QFETCH(int, mode);
        QFETCH(QString, name);
        QVERIFY2(mimeDatabaseBuilt, "update-mime-database could not build the test's database");
        QTemporaryDir files;
        QVERIFY(files.isValid());
        Sprite s = emptySprite();
        s.mode = OutputMode(mode);
        const QStringList values(16, QStringLiteral("0x0F"));
        const QString path = files.filePath(name);
        QCOMPARE(saveSprite(s, path, values), QString());
        QMimeDatabase db;
        QCOMPARE(db.mimeTypeForFile(path).name(), QStringLiteral("text/x-tilemint-sprite"));
        // The other program's .spr file stays the other program's.
        const QString other = files.filePath(QStringLiteral("other.spr"));
        QFile f(other);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("SPR1 another program's sprite\n");
        f.close();
        QCOMPARE(db.mimeTypeForFile(other).name(), QStringLiteral("application/x-other-sprite"));
    }

    void shortcutsSitBesideAccessKeys_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("keys");
        QTest::newRow("New") << "new_"
                             << "&New"
                             << "Ctrl+N";
        QTest::newRow("Open In Editor") << "open"
                                        << "In &Editor"
                                        << "Ctrl+O";
        QTest::newRow("Save") << "save"
                              << "&Save"
                              << "Ctrl+S";
        QTest::newRow("Exit") << "xit"
                              << "E&xit"
                              << "Ctrl+Q";
        QTest::newRow("Help") << "helpme"
                              << "&Help"
                              << "F1";
    }

    void shortcutsSitBesideAccessKeys() {
        QFETCH(QString, action);
        QFETCH(QString, text);
        QFETCH(QString, keys);
        FakePlatform platform;
        MainWindow form(platform);
        QAction *a = actionNamed(form, action);
        QVERIFY(a);
        QCOMPARE(a->text(), text);
        QCOMPARE(a->shortcut(), QKeySequence::fromString(keys, QKeySequence::PortableText));
        QCOMPARE(a->shortcuts().size(), 1);
    }

    // Every other item keeps only its access key, and no two items share a shortcut.
    void noOtherItemHasAShortcut() {
        FakePlatform platform;
        MainWindow form(platform);
        const QList<QAction *> withKeys = {
            form.newAction,          form.openInEditorAction,    form.saveAction,
            form.exitAction,         form.helpContentsAction,    form.undoAction,
            form.redoAction,         form.importImageAction,     form.exportImageAction,
            form.pasteImageAction,   form.copyCodeAction,        form.flipHorizontalAction,
            form.flipVerticalAction, form.rotateClockwiseAction, form.rotateCounterClockwiseAction,
            form.shiftLeftAction,    form.shiftRightAction,      form.shiftUpAction,
            form.shiftDownAction};
        QSet<QString> seen;
        for (QAction *a : form.findChildren<QAction *>()) {
            if (a->shortcut().isEmpty())
                continue;
            QVERIFY2(withKeys.contains(a), qPrintable(a->text()));
            const QString keys = a->shortcut().toString(QKeySequence::PortableText);
            QVERIFY2(!seen.contains(keys), qPrintable(keys));
            seen.insert(keys);
        }
        QCOMPARE(seen.size(), withKeys.size());
    }

    // The shortcut runs the item's handler: Ctrl+N brings a resized sprite back to 8 x 8.
    void ctrlNRunsNew() {
        FakePlatform platform;
        MainWindow form(platform);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.widthBar->setValue(12);
        form.heightBar->setValue(3);
        QCOMPARE(form.spriteWidth(), 12);
        QCOMPARE(int(form.spriteHeight()), 3);
        QSignalSpy fired(form.newAction, &QAction::triggered);
        platform.saveChoices.enqueue(Platform::SaveChoice::Discard); // the new size is unsaved
        QTest::keyClick(&form, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(fired.size(), 1);
        QCOMPARE(form.spriteWidth(), 8);
        QCOMPARE(int(form.spriteHeight()), 8);
        QVERIFY(platform.unexpected.isEmpty());
    }

    // At a device pixel ratio of 2 every logical pixel of the grid becomes a 2 x 2
    // block: borders stay one logical pixel wide, the hatch keeps its pitch, and the
    // outline's corners stay square.
    void gridAtRatioTwoIsTheGridDoubled() {
        Sprite sprite = resizedSprite(emptySprite(), 5, 7);
        sprite.at(3, 2) = CellState{quint8(kSolid), quint8(kLightBlue)};
        sprite.at(6, 4) = CellState{quint8(kSolid), quint8(12)};

        const QImage single = paintGrid(sprite, 1);
        const QImage doubled = paintGrid(sprite, 2);
        QCOMPARE(doubled.size(), single.size() * 2);
        for (int y = 0; y < doubled.height(); ++y) {
            for (int x = 0; x < doubled.width(); ++x) {
                if (doubled.pixel(x, y) != single.pixel(x / 2, y / 2))
                    QFAIL(qPrintable(QStringLiteral("device pixel %1,%2 differs").arg(x).arg(y)));
            }
        }
    }
};

int main(int argc, char **argv) {
    // A MIME database made as a package installation makes one: the system's types, the
    // package's sprite type and another program's type that claims .spr too, compiled by
    // update-mime-database. The test process sees that database alone.
    static QTemporaryDir share;
    const QString packages = share.filePath(QStringLiteral("mime/packages"));
    QDir().mkpath(packages);
    QFile::copy(QStringLiteral("/usr/share/mime/packages/freedesktop.org.xml"),
                packages + QStringLiteral("/freedesktop.org.xml"));
    QFile::copy(QStringLiteral(TILEMINT_TEST_DATA "/../../data/internal.tilemint.Tilemint.xml"),
                packages + QStringLiteral("/internal.tilemint.Tilemint.xml"));
    QFile other(packages + QStringLiteral("/other.xml"));
    if (other.open(QIODevice::WriteOnly)) {
        other.write("<?xml version=\"1.0\"?>\n"
                    "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                    "  <mime-type type=\"application/x-other-sprite\">\n"
                    "    <glob pattern=\"*.spr\" weight=\"40\"/>\n"
                    "    <magic priority=\"80\"><match type=\"string\" offset=\"0\" "
                    "value=\"SPR1\"/></magic>\n"
                    "  </mime-type>\n"
                    "</mime-info>\n");
        other.close();
    }
    // The database is the test's alone and goes with it: no file of it needs to reach the
    // disk, and syncing each of its hundreds of files took seconds.
    const QByteArray update = "PKGSYSTEM_ENABLE_FSYNC=0 update-mime-database '" +
                              share.filePath(QStringLiteral("mime")).toUtf8() + "'";
    mimeDatabaseBuilt = std::system(update.constData()) == 0 &&
                        QFile::exists(share.filePath(QStringLiteral("mime/mime.cache")));
    qputenv("XDG_DATA_DIRS", share.path().toUtf8());
    QApplication app(argc, argv);
    TestDesktop test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_desktop.moc"
