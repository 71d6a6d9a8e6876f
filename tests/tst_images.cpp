// Sprites to and from images, without a QGuiApplication (as the command-line converter
// runs them).
#include "images/spriteimage.h"
#include "support/sprites.h"
#include "support/testfiles.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace tilemint;
using tilemint::testing::spriteOf;

// Registers Sprite with Qt's meta-type system. Without it, roundTrip_data could not use Sprite as
// a column type or pass Sprite values through QFETCH.
Q_DECLARE_METATYPE(tilemint::Sprite)

namespace {

// An image of straight-alpha pixels, one string of colours per row.
QImage imageOf(const QList<QList<QRgb>> &rows) {
    // The width comes from the first row, so rows must not be empty and every row must be as long
    // as the first. The pixels are written unchanged into a straight (non-premultiplied) ARGB32
    // image.
    QImage image(int(rows.first().size()), int(rows.size()), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, rows[y][x]);
    }
    return image;
}

// Sets the alpha byte to 0xFF whatever standardColor returns. The result then compares equal to
// pixel() read from an ARGB32 image of an opaque cell. For example, opaque(1) is the value
// exportPixels expects for a cell painted in colour 1.
QRgb opaque(int colorIndex) {
    return 0xFF000000u | standardColor(colorIndex);
}

// A base whose settings differ from the start-up ones: cyan background, light red pen,
// C mode, and a painted 20 x 20 area that an import must clear.
Sprite busyBase(OutputMode mode = OutputMode::C) {
    // Starts from a one-cell blank sprite and resizes it to the 20 x 20 maximum. The import must
    // then shrink the sprite as well as replace its cells.
    Sprite s = resizedSprite(spriteOf({"."}, 3, mode), 20, 20);
    s.drawColor = 12;
    // Every cell, not only the visible area, is made solid colour 5. Any cell the import fails to
    // clear shows up in the QCOMPARE.
    for (CellState &c : s.cells)
        c = CellState{kSolid, 5};
    return s;
}

// Builds the expected result of an import into base. The import keeps base's pen colour and output
// mode, so these two are copied onto the sprite that spriteOf built.
Sprite withBase(Sprite s, const Sprite &base) {
    s.drawColor = base.drawColor;
    s.mode = base.mode;
    return s;
}

} // namespace

// Each slot runs spriteFromImage, readSpriteImage, imageFromSprite or writeSpriteImage and
// compares the outcome. Data-driven slots get their rows from the matching _data slot.
class TestImages : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void nearestColor_data();
    void nearestColor();
    void importExactColors();
    void importAlpha();
    void importKeepsBaseSettings();
    void importZ80PaintsBlack();
    void sizes_data();
    void sizes();
    void unreadableFiles_data();
    void unreadableFiles();
    void imageMagickFiles_data();
    void imageMagickFiles();
    void exportPixels_data();
    void exportPixels();
    void exportRefusesScale_data();
    void exportRefusesScale();
    void roundTrip_data();
    void roundTrip();
    void failedWriteLeavesFile();

private:
    // One temporary folder serves every test and is removed when the object is destroyed. Names
    // such as round.png are reused by each data row and simply overwritten.
    QTemporaryDir dir_;
    QString path(const QString &name) const { return dir_.filePath(name); }
};

void TestImages::initTestCase() {
    QVERIFY(dir_.isValid());
    // QTEST_GUILESS_MAIN below creates only a QCoreApplication. These checks make sure the image
    // code really runs without a GUI application, as the converter does.
    QVERIFY(QCoreApplication::instance());
    QVERIFY(!qobject_cast<QGuiApplication *>(QCoreApplication::instance()));
}

void TestImages::nearestColor_data() {
    QTest::addColumn<QRgb>("rgb");
    QTest::addColumn<int>("index");
    // Each of the fifteen standard colours 0 to 14 must map back to its own index.
    for (int i = 0; i <= 14; ++i)
        QTest::addRow("exact %s", standardColorName(i)) << opaque(i) << i;
    QTest::newRow("bright white is white") << QRgb(0xFFFFFFFF) << int(kWhite);
    QTest::newRow("off-white is white") << QRgb(0xFFFFFFF0) << int(kWhite);
    QTest::newRow("dark red") << QRgb(0xFF7F0101) << 4;
    QTest::newRow("bright red") << QRgb(0xFFF80808) << 12;
    QTest::newRow("near black") << QRgb(0xFF101010) << 0;
    QTest::newRow("light grey") << QRgb(0xFFB0B0B0) << 7;
    QTest::newRow("mid grey") << QRgb(0xFF909090) << 8;
    QTest::newRow("deep blue") << QRgb(0xFF0000E0) << 9;
    QTest::newRow("teal") << QRgb(0xFF00A0A0) << 3;
    // The weighted distance sees yellow-green as light green; the plain RGB distance
    // would make it olive.
    QTest::newRow("yellow-green") << QRgb(0xFF6EE61D) << 10;
    // A colour between three entries, where the red and blue weights' sliding with the mean
    // red decides: fixed weights would make it light yellow or white.
    QTest::newRow("sliding weights") << QRgb(0xFFB9C441) << 8;
    // The alpha is 0x20, far below half, yet the colour still maps to bright red 12.
    // nearestStandardColor looks only at RGB; transparency is decided by the import, as in
    // importAlpha.
    QTest::newRow("alpha ignored") << QRgb(0x20FF0000) << 12;
}

void TestImages::nearestColor() {
    QFETCH(QRgb, rgb);
    QFETCH(int, index);
    QCOMPARE(nearestStandardColor(rgb), index);
}

void TestImages::importExactColors() {
    QList<QRgb> row;
    for (int i = 0; i <= 14; ++i)
        row << opaque(i);
    // A single row of fifteen opaque pixels becomes a 15 x 1 sprite with one cell per colour
    // index, written 0 to E.
    const Result<Sprite> s = spriteFromImage(imageOf({row}), emptySprite(), "colours.png");
    QVERIFY2(s.ok(), qPrintable(s.error()));
    QCOMPARE(*s, spriteOf({"0123456789ABCDE"}, kWhite));
}

void TestImages::importAlpha() {
    // Alpha 127 is below half, 128 is not; a premultiplied image is read by its straight
    // colour, so a half-transparent red stays red.
    QImage image = imageOf({{0x00FF0000, 0x7FFF0000, 0x80FF0000, 0xFF0000FF, 0x80808080}});
    // Traced left to right: alpha 0x00 and 0x7F give blank cells. Opaque-enough red, blue and
    // 0x808080 give C, 9 and 8.
    const Sprite expected = spriteOf({"..C98"});
    const Result<Sprite> s = spriteFromImage(image, emptySprite(), "alpha.png");
    QVERIFY2(s.ok(), qPrintable(s.error()));
    QCOMPARE(*s, expected);
    // Premultiplying scales red 0xFF at alpha 0x80 down to about 0x80. Taken raw, that would read
    // as a darker red. The import must give the same "..C98", so it reads the straight colour.
    const Result<Sprite> p = spriteFromImage(
        image.convertToFormat(QImage::Format_ARGB32_Premultiplied), emptySprite(), "alpha.png");
    QVERIFY2(p.ok(), qPrintable(p.error()));
    QCOMPARE(*p, expected);
}

void TestImages::importKeepsBaseSettings() {
    const Sprite base = busyBase();
    const Result<Sprite> s =
        spriteFromImage(imageOf({{0xFF000000, 0}, {0, 0xFFFFFF00}}), base, "two.png");
    QVERIFY2(s.ok(), qPrintable(s.error()));
    QCOMPARE(*s, withBase(spriteOf({"0.", ".E"}, 3), base));
}

void TestImages::importZ80PaintsBlack() {
    const Sprite base = busyBase(OutputMode::Z80);
    const Result<Sprite> s =
        spriteFromImage(imageOf({{0xFFFF0000, 0, 0xFFFFFFFF}}), base, "mono.png");
    QVERIFY2(s.ok(), qPrintable(s.error()));
    QCOMPARE(*s, withBase(spriteOf({"0.0"}, 3, OutputMode::Z80), base));
}

void TestImages::sizes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("error"); // empty: accepted
    QTest::newRow("1 x 1") << "dot.png" << QSize(1, 1) << QString();
    QTest::newRow("20 x 20") << "full.png" << QSize(20, 20) << QString();
    // A 20-wide image is accepted from a BMP file too. The limit applies to each side separately.
    QTest::newRow("20 x 3") << "wide.bmp" << QSize(20, 3) << QString();
    // The error names the file as passed. readSpriteImage gets the full path yet must report only
    // the file name, because both results are compared to the same text.
    QTest::newRow("21 x 1") << "wide.png" << QSize(21, 1)
                            << "wide.png is 21 × 1; a sprite holds at most 20 × 20";
    QTest::newRow("1 x 21") << "tall.png" << QSize(1, 21)
                            << "tall.png is 1 × 21; a sprite holds at most 20 × 20";
    QTest::newRow("32 x 24") << "ship.png" << QSize(32, 24)
                             << "ship.png is 32 × 24; a sprite holds at most 20 × 20";
}

// The same rule in memory and from a file; a refused import gives no sprite.
void TestImages::sizes() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QString, error);
    // A blue image must import with its last cell, bottom right, solid in colour 9. This shows the
    // whole image was mapped, not just a corner.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QVERIFY(image.save(path(name)));

    const Result<Sprite> fromImage = spriteFromImage(image, emptySprite(), name);
    const Result<Sprite> fromFile = readSpriteImage(path(name), emptySprite());
    // Pointers let one loop apply the same checks to the in-memory and the file result without
    // copying either Result.
    for (const Result<Sprite> *s : {&fromImage, &fromFile}) {
        QCOMPARE(s->ok(), error.isEmpty());
        QCOMPARE(s->error(), error);
        if (s->ok()) {
            QCOMPARE((*s)->width, size.width());
            QCOMPARE((*s)->height, size.height());
            QCOMPARE((*s)->at(size.height() - 1, size.width() - 1), (CellState{kSolid, 9}));
        }
    }
}

void TestImages::unreadableFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // null: no file at all
    static const char kBroken[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x04garbage";
    // Builds the QByteArray with an explicit length so that embedded zero bytes are kept. The - 1
    // drops the string's terminating zero.
    QTest::newRow("corrupt PNG") << "broken.png" << QByteArray(kBroken, sizeof kBroken - 1);
    QTest::newRow("text file") << "notes.bmp" << QByteArray("just some text\r\n");
    // QByteArray("") is empty but not null, so an empty file is written. QByteArray() in the next
    // row is null, and no file is created.
    QTest::newRow("empty file") << "empty.gif" << QByteArray("");
    QTest::newRow("missing file") << "missing.png" << QByteArray();
}

void TestImages::unreadableFiles() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    if (!content.isNull())
        tilemint::testing::writeBytes(path(name), content);
    const Result<Sprite> s = readSpriteImage(path(name), emptySprite());
    QVERIFY(!s.ok());
    // Only the prefix is fixed. The text after it comes from the image reader and may vary.
    QVERIFY2(s.error().startsWith(name + " cannot be read as an image: "), qPrintable(s.error()));
}

void TestImages::imageMagickFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("expected");
    // Red and blue corners and an off-white middle on a transparent 4 x 3 canvas.
    QTest::newRow("PNG") << "magick.png" << QStringList{"C...", ".77.", "...9"};
    QTest::newRow("GIF") << "magick.gif" << QStringList{"C...", ".77.", "...9"};
    // BMP keeps no transparency here: the canvas is black.
    QTest::newRow("BMP") << "magick.bmp" << QStringList{"C000", "0770", "0009"};
}

void TestImages::imageMagickFiles() {
    QFETCH(QString, name);
    QFETCH(QStringList, expected);
    const QString convert = QStandardPaths::findExecutable("convert");
    // ImageMagick is optional, so the test is skipped rather than failed where convert is missing.
    if (convert.isEmpty())
        QSKIP("ImageMagick's convert is not installed");
    const bool noAlpha = name.endsWith(".bmp");
    // xc:none gives convert a transparent canvas and xc:black an opaque black one. BMP gets black
    // because it keeps no alpha here.
    QStringList args{"-size", "4x3", noAlpha ? "xc:black" : "xc:none"};
    args << "-fill"
         << "#FF0000"
         << "-draw"
         << "point 0,0"
         << "-fill"
         << "#F4F4F0"
         << "-draw"
         << "rectangle 1,1 2,1"
         << "-fill"
         << "#0000FF"
         << "-draw"
         << "point 3,2";
    // -type TrueColor with the BMP3: prefix asks convert for a plain BMP without an alpha channel.
    if (noAlpha)
        args << "-type"
             << "TrueColor" << ("BMP3:" + path(name));
    else
        args << path(name);
    QProcess p;
    p.start(convert, args);
    // Waits at most 30 seconds. A failing external tool skips the row so that it is not blamed on
    // the reader.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        QSKIP(qPrintable("convert failed: " + QString::fromLocal8Bit(p.readAllStandardError())));

    const Result<Sprite> s = readSpriteImage(path(name), emptySprite());
    QVERIFY2(s.ok(), qPrintable(s.error()));
    QCOMPARE(*s, spriteOf(expected));
}

void TestImages::exportPixels_data() {
    QTest::addColumn<int>("scale");
    QTest::newRow("1:1") << 1;
    QTest::newRow("x8") << 8;
    QTest::newRow("x16") << 16;
}

void TestImages::exportPixels() {
    QFETCH(int, scale);
    Sprite s = spriteOf({"12.F", "4.C.", "..E5"}, 3);
    // Although the style is not kSolid, the cell exports as transparent 0, as the blank entry at
    // cells[1][1] shows.
    s.at(1, 1) = CellState{kDiagonalCross, 10}; // blank in another colour: still clear
    // Style 4 is neither solid nor the blank hatch, yet the cell is exported painted with its
    // colour 2.
    s.at(2, 0) = CellState{4, 2};               // a hand-edited style: painted
    const QImage image = imageFromSprite(s, scale);
    QCOMPARE(image.size(), QSize(4 * scale, 3 * scale));
    QCOMPARE(image.format(), QImage::Format_ARGB32);
    const QList<QList<QRgb>> cells = {
        {opaque(1), opaque(2), 0, opaque(15)},
        {opaque(4), 0, opaque(12), 0},
        {opaque(2), 0, opaque(14), opaque(5)},
    };
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Each pixel belongs to cell (y / scale, x / scale). At scale 8, pixel (17, 9) falls
            // in cell row 1, column 2 and must be opaque(12).
            if (image.pixel(x, y) != cells[y / scale][x / scale]) {
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3, expected %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(image.pixel(x, y), 8, 16)
                                     .arg(cells[y / scale][x / scale], 8, 16)));
            }
        }
    }
}

void TestImages::exportRefusesScale_data() {
    QTest::addColumn<int>("scale");
    QTest::newRow("0") << 0;
    QTest::newRow("17") << 17;
    QTest::newRow("-2") << -2;
}

void TestImages::exportRefusesScale() {
    QFETCH(int, scale);
    // The scale 1 to 16 rule applies in memory too, where a refused scale gives a null image.
    QVERIFY(imageFromSprite(emptySprite(), scale).isNull());
    const QString error = writeSpriteImage(path("scaled.png"), emptySprite(), scale);
    QCOMPARE(error, QStringLiteral("scaled.png was not written: the scale must be 1 to 16"));
    // A refused scale must not create the file at all.
    QVERIFY(!QFileInfo::exists(path("scaled.png")));
}

void TestImages::roundTrip_data() {
    QTest::addColumn<Sprite>("sprite");
    QTest::newRow("every colour") << spriteOf({"01234", "56789", "ABCDE", "....."}, 4);
    QTest::newRow("one blank cell") << spriteOf({"."});
    QTest::newRow("z80") << spriteOf({"0.0.", ".00."}, kWhite, OutputMode::Z80);
    Sprite full = resizedSprite(spriteOf({"."}, 8, OutputMode::C), 20, 20);
    // Every cell whose index leaves 3 after division by 17 stays blank. The others cycle through
    // colours 0 to 14, so a full-size sprite mixes blanks with every colour.
    for (int i = 0; i < Sprite::kCells; ++i) {
        if (i % 17 != 3)
            full.cells[size_t(i)] = CellState{kSolid, quint8(i % 15)};
    }
    QTest::newRow("20 x 20") << full;
}

// Through memory and through a PNG file.
void TestImages::roundTrip() {
    QFETCH(Sprite, sprite);
    // Passing the sprite itself as base carries over its background, pen and mode. Only the cells
    // have to survive the image.
    const Result<Sprite> back = spriteFromImage(imageFromSprite(sprite), sprite, "round.png");
    QVERIFY2(back.ok(), qPrintable(back.error()));
    QCOMPARE(*back, sprite);

    QCOMPARE(writeSpriteImage(path("round.png"), sprite), QString());
    const Result<Sprite> read = readSpriteImage(path("round.png"), sprite);
    QVERIFY2(read.ok(), qPrintable(read.error()));
    QCOMPARE(*read, sprite);

    QCOMPARE(writeSpriteImage(path("round8.png"), sprite, 8), QString());
    // Loads the 8x export written just above. Its size must be exactly 8 times the sprite's.
    QImage big(path("round8.png"));
    QCOMPARE(big.size(), QSize(sprite.width * 8, sprite.height * 8));
    // QImage::scaled defaults to fast, unsmoothed sampling. Each 8 x 8 block therefore shrinks
    // back to one pixel of its own colour, with no blended edge colours.
    const QImage small = big.scaled(sprite.width, sprite.height);
    const Result<Sprite> shrunk = spriteFromImage(small, sprite, "round8.png");
    QVERIFY2(shrunk.ok(), qPrintable(shrunk.error()));
    QCOMPARE(*shrunk, sprite);
}

void TestImages::failedWriteLeavesFile() {
    // The folder does not exist and writeSpriteImage must not create it.
    const QString missingFolder = path("no-such-folder/ball.png");
    const QString error = writeSpriteImage(missingFolder, spriteOf({"1"}));
    // As in reading, the error names only the file, not its folder.
    QVERIFY2(error.startsWith("ball.png cannot be written: "), qPrintable(error));
    QVERIFY(!QFileInfo::exists(missingFolder));

    const QString earlier = path("earlier.png");
    tilemint::testing::writeBytes(earlier, "an earlier file");
    // Scale 99 is out of range. The write fails and must leave the earlier file's bytes unchanged.
    QVERIFY(!writeSpriteImage(earlier, spriteOf({"1"}), 99).isEmpty());
    QCOMPARE(tilemint::testing::readFile(earlier), QByteArray("an earlier file"));
    // A valid write to the same path replaces the earlier file with a real image.
    QCOMPARE(writeSpriteImage(earlier, spriteOf({"1"})), QString());
    QCOMPARE(QImage(earlier).pixel(0, 0), opaque(1));
}

// Runs the tests under a QCoreApplication, which initTestCase checks for.
QTEST_GUILESS_MAIN(TestImages)
#include "tst_images.moc"
