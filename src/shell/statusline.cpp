#include "shell/statusline.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace tilemint {

QIcon colorSwatch(Rgb color) {
    QIcon icon;
    for (int side : {12, 24}) {
        QPixmap pixmap(side, side);
        pixmap.fill(QColor::fromRgb(static_cast<QRgb>(color | 0xFF000000u)));
        QPainter p(&pixmap);
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), side / 12));
        p.setBrush(Qt::NoBrush);
        const int half = side / 24;
        p.drawRect(QRect(half, half, side - side / 12, side - side / 12));
        icon.addPixmap(pixmap);
    }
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
    const QSize swatch(12, 12);
    if (drawShown_ != sprite.drawColor) {
        drawShown_ = sprite.drawColor;
        drawSwatch->setPixmap(
            colorSwatch(standardColor(drawShown_)).pixmap(swatch, devicePixelRatioF()));
        draw->setText(QLatin1String(standardColorName(drawShown_)));
    }
    if (backgroundShown_ != sprite.background) {
        backgroundShown_ = sprite.background;
        backgroundSwatch->setPixmap(
            colorSwatch(standardColor(backgroundShown_)).pixmap(swatch, devicePixelRatioF()));
        background->setText(QLatin1String(standardColorName(backgroundShown_)));
    }
    size->setText(QStringLiteral("%1 wide, %2 high").arg(sprite.width).arg(sprite.height));
}

} // namespace tilemint
