#include "images/spriteimage.h"

#include "spritefiles/textchannel.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSize>

namespace tilemint {

namespace {

// The colours an image pixel may become: 0..14, for the palette files hold no value for
// Bright White.
constexpr int kLastMatchedColor = 14;

// The "redmean" distance: squared RGB differences weighted by how the eye weighs them,
// the red and blue weights sliding with the mean red of the two colours. Cheap, and much
// closer to what a viewer calls near than the plain RGB distance, especially around the
// greys and the dark colours of the table. The value is 256 times the squared distance.
qint64 redmeanDistance(QRgb a, Rgb b) {
    const int red = int((b >> 16) & 0xFF), green = int((b >> 8) & 0xFF), blue = int(b & 0xFF);
    const qint64 meanRed = (qRed(a) + red) / 2;
    const qint64 dr = qRed(a) - red, dg = qGreen(a) - green, db = qBlue(a) - blue;
    return (512 + meanRed) * dr * dr + 1024 * dg * dg + (767 - meanRed) * db * db;
}

QString sizeRefusal(const QString &name, QSize size) {
    return QStringLiteral("%1 is %2 × %3; a sprite holds at most %4 × %4")
        .arg(name)
        .arg(size.width())
        .arg(size.height())
        .arg(Sprite::kMaxSize);
}

bool fits(QSize size) {
    return size.width() <= Sprite::kMaxSize && size.height() <= Sprite::kMaxSize;
}

} // namespace

int nearestStandardColor(QRgb rgb) {
    const Rgb exact = rgb & 0xFFFFFF;
    const int match = colorIndexOf(exact, kLastMatchedColor);
    if (match >= 0)
        return match;
    int best = 0;
    qint64 bestDistance = redmeanDistance(rgb, standardColor(0));
    for (int i = 1; i <= kLastMatchedColor; ++i) {
        const qint64 d = redmeanDistance(rgb, standardColor(i));
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

Result<Sprite> spriteFromImage(const QImage &image, const Sprite &base, const QString &name) {
    if (image.isNull())
        return Result<Sprite>::failure(QStringLiteral("%1 holds no picture").arg(name));
    if (!fits(image.size()))
        return Result<Sprite>::failure(sizeRefusal(name, image.size()));

    // Straight (not premultiplied) alpha, so a half-transparent pixel keeps its colour.
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    Sprite s = resizedSprite(clearedSprite(base), pixels.width(), pixels.height());
    const bool monochrome = s.mode == OutputMode::Z80;
    for (int r = 0; r < s.height; ++r) {
        const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(r));
        for (int c = 0; c < s.width; ++c) {
            const QRgb p = line[c];
            if (qAlpha(p) < 128)
                continue; // stays blank in the background colour
            const int color = monochrome ? kBlack : nearestStandardColor(p);
            s.at(r, c) = CellState{quint8(kSolid), quint8(color)};
        }
    }
    return s;
}

QImage imageFromSprite(const Sprite &s, int scale) {
    if (scale < kMinImageScale || scale > kMaxImageScale)
        return QImage();
    QImage image(s.width * scale, s.height * scale, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const CellState cell = s.at(y / scale, x / scale);
            line[x] = cell.painted() ? (0xFF000000u | standardColor(cell.color & 0xF)) : 0u;
        }
    }
    return image;
}

Result<Sprite> readSpriteImage(const QString &path, const Sprite &base) {
    const QString name = QFileInfo(path).fileName();
    // A FIFO or a device would make the reader wait, or read forever: only a regular
    // file is read, and the reason for any other is the system's.
    QFile file;
    if (const QString why = openRegularFile(path, file); !why.isEmpty())
        return Result<Sprite>::failure(
            QStringLiteral("%1 cannot be read as an image: %2").arg(name, why));
    // The suffix is a hint only: the content decides.
    QImageReader reader(&file, QFileInfo(path).suffix().toLower().toLatin1());
    // Most formats tell their size from the header: a large image is refused unread.
    const QSize declared = reader.size();
    if (declared.isValid() && !fits(declared))
        return Result<Sprite>::failure(sizeRefusal(name, declared));
    QImage image;
    if (!reader.read(&image)) {
        return Result<Sprite>::failure(
            QStringLiteral("%1 cannot be read as an image: %2").arg(name, reader.errorString()));
    }
    return spriteFromImage(image, base, name);
}

QString writeSpriteImage(const QString &path, const Sprite &s, int scale, SpecialTarget special) {
    const QString name = QFileInfo(path).fileName();
    const QImage image = imageFromSprite(s, scale);
    if (image.isNull()) {
        return QStringLiteral("%1 was not written: the scale must be %2 to %3")
            .arg(name)
            .arg(kMinImageScale)
            .arg(kMaxImageScale);
    }
    // The whole image is made in memory first: the file is written whole or not at all.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return QStringLiteral("%1 cannot be written: %2").arg(name, writer.errorString());
    const QString error = writeFileWhole(path, bytes, special);
    if (!error.isEmpty()) {
        const QString prefix = path + QStringLiteral(": ");
        return QStringLiteral("%1 cannot be written: %2")
            .arg(name, error.startsWith(prefix) ? error.mid(prefix.size()) : error);
    }
    return QString();
}

} // namespace tilemint
