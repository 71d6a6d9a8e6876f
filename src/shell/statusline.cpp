#include "shell/statusline.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <algorithm>

namespace tilemint {

namespace {

// A side x side square of the colour inside a dark edge, set pixel by pixel (cheaper at
// start-up than a painter).
QPixmap swatch(Rgb color, int side) {
    QImage image(side, side, QImage::Format_RGB32);
    const int edge = std::max(1, side / 12);
    const QRgb dark = qRgb(0x40, 0x40, 0x40);
    const QRgb fill = color | 0xFF000000u;
    for (int y = 0; y < side; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const bool border = x < edge || y < edge || x >= side - edge || y >= side - edge;
            line[x] = border ? dark : fill;
        }
    }
    return QPixmap::fromImage(image);
}

} // namespace

QIcon colorSwatch(Rgb color) {
    QIcon icon;
    icon.addPixmap(swatch(color, 12));
    icon.addPixmap(swatch(color, 24));
    return icon;
}

StatusLine::StatusLine(QWidget *parent) : QWidget(parent) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(4);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto label = [this, row](const QString &tip) {
        auto *l = new QLabel(this);
        l->setToolTip(tip);
        row->addWidget(l);
        return l;
    };
    // "x86 mode   Pen [] Light Blue on [] White   8 wide, 8 high": short enough for the
    // designed block's width in most states; with the code view hidden a longer line is
    // cut at the right rather than widen the window.
    mode = label(QStringLiteral("The output mode (Mode menu)"));
    row->addSpacing(10);
    tool = label(QStringLiteral("The drawing tool (Tools menu)"));
    row->addSpacing(4);
    drawSwatch = label(QStringLiteral("The drawing colour"));
    draw = label(QStringLiteral("The drawing colour"));
    row->addWidget(new QLabel(QStringLiteral("on"), this));
    backgroundSwatch = label(QStringLiteral("The background colour"));
    background = label(QStringLiteral("The background colour"));
    row->addSpacing(10);
    size = label(QStringLiteral("The sprite's size"));
    row->addStretch(1);
}

void StatusLine::showState(const Sprite &sprite, Tool t) {
    mode->setText(sprite.mode == OutputMode::C     ? QStringLiteral("C mode")
                  : sprite.mode == OutputMode::X86 ? QStringLiteral("x86 mode")
                                                   : QStringLiteral("Z80 mode"));
    tool->setText(t == Tool::Pen ? QStringLiteral("Pen") : QStringLiteral("Eraser"));
    auto swatchOf = [this](int index) {
        const qreal ratio = devicePixelRatioF();
        QPixmap p = swatch(standardColor(index), qRound(12 * ratio));
        p.setDevicePixelRatio(ratio);
        return p;
    };
    if (drawShown_ != sprite.drawColor) {
        drawShown_ = sprite.drawColor;
        drawSwatch->setPixmap(swatchOf(drawShown_));
        draw->setText(QLatin1String(standardColorName(drawShown_)));
    }
    if (backgroundShown_ != sprite.background) {
        backgroundShown_ = sprite.background;
        backgroundSwatch->setPixmap(swatchOf(backgroundShown_));
        background->setText(QLatin1String(standardColorName(backgroundShown_)));
    }
    size->setText(QStringLiteral("%1 wide, %2 high").arg(sprite.width).arg(sprite.height));
}

} // namespace tilemint
