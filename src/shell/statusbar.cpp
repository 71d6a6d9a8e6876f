#include "shell/statusbar.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace tilemint {

namespace {

constexpr int kSwatchSide = 12;
constexpr int kEdgeMargin = 4;
constexpr int kPartSpacing = 6;  // QStatusBar's, between its widgets
constexpr int kMessageRoom = 20; // QStatusBar's room left and right of a message
constexpr int kColorSpacing = 4; // between a swatch, its name and "on"

const QRgb kSwatchEdge = qRgb(0x40, 0x40, 0x40);

// A side x side square of the colour inside a dark edge.
QImage swatchImage(Rgb color, int side) {
    QImage image(side, side, QImage::Format_RGB32);
    const int edge = std::max(1, side / 12);
    const QRgb fill = color | 0xFF000000u;
    for (int y = 0; y < side; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const bool border = x < edge || y < edge || x >= side - edge || y >= side - edge;
            line[x] = border ? kSwatchEdge : fill;
        }
    }
    return image;
}

// The swatch at the label's pixel density, so it stays sharp on any screen.
QPixmap swatchPixmap(Rgb color, qreal ratio) {
    QPixmap pixmap = QPixmap::fromImage(swatchImage(color, int(std::ceil(kSwatchSide * ratio))));
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

// Under a right-to-left layout the bar mirrors the labels' order, and each label still
// reads its words in their own direction ("8 wide, 8 high").
QLabel *newLabel(const char *name, const QString &toolTip, QWidget *parent) {
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setToolTip(toolTip);
    return label;
}

// A label's words, which are its name for a screen reader too.
void setWords(QLabel *label, const QString &text) {
    if (label->text() == text)
        return;
    label->setText(text);
    label->setAccessibleName(text);
}

} // namespace

QIcon colorSwatch(Rgb color) {
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(swatchImage(color, kSwatchSide)));
    icon.addPixmap(QPixmap::fromImage(swatchImage(color, 2 * kSwatchSide)));
    return icon;
}

StatusBar::StatusBar(QWidget *parent) : QStatusBar(parent) {
    setSizeGripEnabled(false);
    // The labels stand off the window's edge, as the messages do on the other side.
    setContentsMargins(kEdgeMargin, 0, kEdgeMargin, 0);
    mode_ = newLabel("statusMode", QStringLiteral("The output mode (Mode menu)"), this);
    tool_ = newLabel("statusTool", QStringLiteral("The drawing tool (Tools menu)"), this);
    // "Light Blue on White", each name after its swatch, closer together than the
    // bar's other parts.
    colors_ = new QWidget(this);
    colors_->setObjectName(QStringLiteral("statusColors"));
    auto *row = new QHBoxLayout(colors_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kColorSpacing);
    const QString drawTip = QStringLiteral("The drawing colour");
    const QString backgroundTip = QStringLiteral("The background colour");
    drawSwatch_ = newLabel("statusDrawSwatch", drawTip, colors_);
    draw_ = newLabel("statusDrawColor", drawTip, colors_);
    QLabel *on = newLabel("statusOn", QString(), colors_);
    setWords(on, QStringLiteral("on"));
    backgroundSwatch_ = newLabel("statusBackgroundSwatch", backgroundTip, colors_);
    background_ = newLabel("statusBackground", backgroundTip, colors_);
    for (QLabel *label : {drawSwatch_, draw_, on, backgroundSwatch_, background_})
        row->addWidget(label);
    size_ = newLabel("statusSize", QStringLiteral("The sprite's size"), this);
    addPermanentWidget(mode_);
    addPermanentWidget(tool_);
    addPermanentWidget(colors_);
    addPermanentWidget(size_);
    connect(this, &QStatusBar::messageChanged, this, &StatusBar::makeRoomFor);
}

void StatusBar::makeRoomFor(const QString &message) {
    const QList<QWidget *> state{mode_, tool_, colors_, size_};
    bool room = true;
    if (!message.isEmpty()) {
        // The message's text with the bar's room around it, then each part with the
        // spacing before it, and the margin at the window's edge.
        int needed = fontMetrics().horizontalAdvance(message) + kMessageRoom + kEdgeMargin;
        for (QWidget *part : state)
            needed += kPartSpacing + part->sizeHint().width();
        room = needed <= width();
    }
    for (QWidget *part : state)
        part->setVisible(room);
}

void StatusBar::resizeEvent(QResizeEvent *event) {
    QStatusBar::resizeEvent(event);
    if (!currentMessage().isEmpty())
        makeRoomFor(currentMessage());
}

void StatusBar::showState(const Sprite &sprite, Tool tool) {
    setWords(mode_, sprite.mode == OutputMode::C     ? QStringLiteral("C mode")
                    : sprite.mode == OutputMode::X86 ? QStringLiteral("x86 mode")
                                                     : QStringLiteral("Z80 mode"));
    setWords(tool_, tool == Tool::Pen ? QStringLiteral("Pen") : QStringLiteral("Eraser"));
    setWords(size_, QStringLiteral("%1 wide, %2 high").arg(sprite.width).arg(sprite.height));
    const qreal ratio = devicePixelRatioF();
    if (sprite.drawColor != drawShown_) {
        drawShown_ = sprite.drawColor;
        const QString name = QLatin1String(standardColorName(drawShown_));
        setWords(draw_, name);
        drawSwatch_->setPixmap(swatchPixmap(standardColor(drawShown_), ratio));
        drawSwatch_->setAccessibleName(name);
    }
    if (sprite.background != backgroundShown_) {
        backgroundShown_ = sprite.background;
        const QString name = QLatin1String(standardColorName(backgroundShown_));
        setWords(background_, name);
        backgroundSwatch_->setPixmap(swatchPixmap(standardColor(backgroundShown_), ratio));
        backgroundSwatch_->setAccessibleName(name);
    }
}

QSize StatusBar::sizeHint() const {
    return QSize(0, QStatusBar::sizeHint().height());
}

QSize StatusBar::minimumSizeHint() const {
    return QSize(0, QStatusBar::minimumSizeHint().height());
}

} // namespace tilemint
