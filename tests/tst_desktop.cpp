// The desktop side of the main window: the menu shortcuts, and the grid on a screen
// with two device pixels to one.
#include "canvas/grid.h"
#include "canvas/tools.h"
#include "shell/form1.h"
#include "shell/spriteframe.h"
#include "support/fakeplatform.h"

#include <QAction>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

using namespace tilemint;

class TestDesktop : public QObject {
    Q_OBJECT

    static QAction *actionNamed(Form1 &form, const QString &name) {
        if (name == QLatin1String("new_"))
            return form.new_;
        if (name == QLatin1String("open"))
            return form.open;
        if (name == QLatin1String("save"))
            return form.save;
        if (name == QLatin1String("xit"))
            return form.xit;
        if (name == QLatin1String("helpme"))
            return form.helpme;
        return nullptr;
    }

    static QImage paintGrid(const Grid &grid, int ratio) {
        QImage image(361 * ratio, 377 * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        QPainter painter(&image);
        paintCells(painter, grid, QRect(0, 0, 361, 377));
        return image;
    }

private slots:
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
        Form1 form(platform);
        QAction *a = actionNamed(form, action);
        QVERIFY(a);
        QCOMPARE(a->text(), text);
        QCOMPARE(a->shortcut(), QKeySequence::fromString(keys, QKeySequence::PortableText));
        QCOMPARE(a->shortcuts().size(), 1);
    }

    // Every other item keeps only its access key, and no two items share a shortcut.
    void noOtherItemHasAShortcut() {
        FakePlatform platform;
        Form1 form(platform);
        const QList<QAction *> withKeys = {form.new_,
                                           form.open,
                                           form.save,
                                           form.xit,
                                           form.helpme,
                                           form.undo,
                                           form.redo,
                                           form.importImage,
                                           form.exportImage,
                                           form.pasteImage,
                                           form.copyCode,
                                           form.flipHorizontal,
                                           form.flipVertical,
                                           form.rotateClockwise,
                                           form.rotateCounterClockwise,
                                           form.shiftLeft,
                                           form.shiftRight,
                                           form.shiftUp,
                                           form.shiftDown};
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
        Form1 form(platform);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.HScroll1->setValue(12);
        form.VScroll1->setValue(3);
        QCOMPARE(form.sw(), 12);
        QCOMPARE(int(form.sh()), 3);
        QSignalSpy fired(form.new_, &QAction::triggered);
        platform.saveChoices.enqueue(Platform::SaveChoice::Discard); // the new size is unsaved
        QTest::keyClick(&form, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(fired.size(), 1);
        QCOMPARE(form.sw(), 8);
        QCOMPARE(int(form.sh()), 8);
        QVERIFY(platform.unexpected.isEmpty());
    }

    // At a device pixel ratio of 2 every logical pixel of the grid becomes a 2 x 2
    // block: borders stay one logical pixel wide, the hatch keeps its pitch, and the
    // outline's corners stay square.
    void gridAtRatioTwoIsTheGridDoubled() {
        const Rgb white = standardColor(kWhite);
        Grid grid;
        grid.layOut(kTemplateTop, kTemplateLeft, kCellSize, kCellSize, white);
        MarkActiveArea(grid, 5, 7, white);
        pressAt(grid, 8 + 2 * 17 + 8.5f, 25 + 3 * 17 + 8.5f, standardColor(kLightBlue), white);
        pressAt(grid, 8 + 4 * 17 + 8.5f, 25 + 6 * 17 + 8.5f, standardColor(12), white);

        const QImage single = paintGrid(grid, 1);
        const QImage doubled = paintGrid(grid, 2);
        QCOMPARE(doubled.size(), single.size() * 2);
        for (int y = 0; y < doubled.height(); ++y) {
            for (int x = 0; x < doubled.width(); ++x) {
                if (doubled.pixel(x, y) != single.pixel(x / 2, y / 2))
                    QFAIL(qPrintable(QStringLiteral("device pixel %1,%2 differs").arg(x).arg(y)));
            }
        }
    }
};

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
