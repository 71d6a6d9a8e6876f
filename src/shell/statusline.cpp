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
    auto label = [this, row](const QString &tip) {
        auto *l = new QLabel(this);
        l->setToolTip(tip);
        row->addWidget(l);
        return l;
    };
    mode = label(QStringLiteral("The output mode (Mode menu)"));
    row->addSpacing(12);
    tool = label(QStringLiteral("The drawing tool (Tools menu)"));
    row->addSpacing(12);
    drawSwatch = label(QStringLiteral("The drawing colour"));
    draw = label(QStringLiteral("The drawing colour"));
    row->addSpacing(12);
    backgroundSwatch = label(QStringLiteral("The background colour"));
    background = label(QStringLiteral("The background colour"));
    row->addSpacing(12);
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
        draw->setText(QStringLiteral("Draw: %1").arg(QLatin1String(standardColorName(drawShown_))));
    }
    if (backgroundShown_ != sprite.background) {
        backgroundShown_ = sprite.background;
        backgroundSwatch->setPixmap(
            colorSwatch(standardColor(backgroundShown_)).pixmap(swatch, devicePixelRatioF()));
        background->setText(QStringLiteral("Background: %1")
                                .arg(QLatin1String(standardColorName(backgroundShown_))));
    }
    size->setText(QStringLiteral("%1 wide, %2 high").arg(sprite.width).arg(sprite.height));
}

} // namespace tilemint
