/*
 * Paints every part of the status line (mode, tool, a swatch and name for each colour with "on"
 * between, and size) from one widget, keeping each part's text in texts_ and its place in rects_.
 * showState refills the texts and marks the layout stale only when something shown has changed.
 * layOut computes the rectangles lazily, and partRect, sizeHint, the tool-tip handler and
 * paintEvent each call it before reading rects_, so they always see a current layout. A font
 * change or a resize clears laidOut_, and the next reader lays the line out again.
 */
#include "shell/statusline.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace tilemint {

namespace {

constexpr int kMargin = 4;   // left and right of the line
constexpr int kSpacing = 4;  // between neighbouring parts
constexpr int kWideGap = 10; // more between the mode, the tool, the colours and the size
// Swatches are squares of this side, and the line's height is the larger of this and the text
// height.
constexpr int kSwatchSide = 12;

const QRgb kSwatchEdge = qRgb(0x40, 0x40, 0x40);

// A side x side square of the colour inside a dark edge, set pixel by pixel (cheaper at
// start-up than a painter).
QPixmap swatch(Rgb color, int side) {
    QImage image(side, side, QImage::Format_RGB32);
    // The edge grows one pixel for every 12 pixels of side, never below one: side 12 gives 1 and
    // side 24 gives 2.
    const int edge = std::max(1, side / 12);
    // Setting the top byte makes the pixel opaque, which Format_RGB32 expects.
    const QRgb fill = color | 0xFF000000u;
    for (int y = 0; y < side; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            // With side 12 and edge 1, only columns and rows 0 and 11 take the edge colour.
            const bool border = x < edge || y < edge || x >= side - edge || y >= side - edge;
            line[x] = border ? kSwatchEdge : fill;
        }
    }
    return QPixmap::fromImage(image);
}

// "On" has no tip; the empty string it gets makes event() hide any tip instead of showing one.
QString toolTipOf(StatusLine::Part part) {
    switch (part) {
    case StatusLine::Mode:
        return QStringLiteral("The output mode (Mode menu)");
    case StatusLine::ToolName:
        return QStringLiteral("The drawing tool (Tools menu)");
    case StatusLine::DrawSwatch:
    case StatusLine::Draw:
        return QStringLiteral("The drawing colour");
    case StatusLine::BackgroundSwatch:
    case StatusLine::Background:
        return QStringLiteral("The background colour");
    case StatusLine::Size:
        return QStringLiteral("The sprite's size");
    case StatusLine::On:
        break;
    }
    return QString();
}

bool isSwatch(int part) {
    return part == StatusLine::DrawSwatch || part == StatusLine::BackgroundSwatch;
}

} // namespace

QIcon colorSwatch(Rgb color) {
    QIcon icon;
    // Two sizes let the icon pick a sharp pixmap for small and for doubled views, with a 1- and a
    // 2-pixel edge.
    icon.addPixmap(swatch(color, 12));
    icon.addPixmap(swatch(color, 24));
    return icon;
}

StatusLine::StatusLine(QWidget *parent) : QWidget(parent) {
    // "x86 mode   Pen [] Light Blue on [] White   8 wide, 8 high": short enough for the
    // designed block's width in most states; with the code view hidden a longer line is
    // cut at the right rather than widen the window.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // "on" is set once here; showState never rewrites it.
    texts_[On] = QStringLiteral("on");
}

void StatusLine::showState(const Sprite &sprite, Tool t) {
    // The texts and both indices are copied so an unchanged state can return before any relayout
    // or repaint.
    const auto before = texts_;
    const int drawBefore = drawShown_;
    const int backgroundBefore = backgroundShown_;
    texts_[Mode] = sprite.mode == OutputMode::C     ? QStringLiteral("C mode")
                   : sprite.mode == OutputMode::X86 ? QStringLiteral("x86 mode")
                                                    : QStringLiteral("Z80 mode");
    texts_[ToolName] = t == Tool::Pen ? QStringLiteral("Pen") : QStringLiteral("Eraser");
    drawShown_ = sprite.drawColor;
    backgroundShown_ = sprite.background;
    texts_[Draw] = QLatin1String(standardColorName(drawShown_));
    texts_[Background] = QLatin1String(standardColorName(backgroundShown_));
    texts_[Size] = QStringLiteral("%1 wide, %2 high").arg(sprite.width).arg(sprite.height);
    if (before == texts_ && drawBefore == drawShown_ && backgroundBefore == backgroundShown_)
        return;
    // New texts can have new widths, so the rectangles must be computed again.
    laidOut_ = false;
    // The swatches have no text and are left out, so the accessible name reads as one sentence.
    setAccessibleName(QStringList{texts_[Mode], texts_[ToolName], texts_[Draw], texts_[On],
                                  texts_[Background], texts_[Size]}
                          .join(QLatin1Char(' ')));
    update();
}

void StatusLine::layOut() const {
    if (laidOut_)
        return;
    laidOut_ = true;
    const QFontMetricsF fm(font());
    const int textHeight = int(std::ceil(fm.height()));
    const int lineHeight = std::max(textHeight, kSwatchSide);
    // Centres the line vertically, which is why a resize has to lay it out again.
    const int top = (height() - lineHeight) / 2;
    int x = kMargin;
    for (int part = 0; part < kPartCount; ++part) {
        // Each part starts kSpacing after the one before; the tool and the size get kWideGap more.
        // For example, with a 50-pixel mode text the mode spans 4..53 and the tool starts at 54 +
        // 4 + 10 = 68.
        if (part == ToolName || part == Size)
            x += kWideGap;
        else if (part == DrawSwatch)
            x += kSpacing;
        if (isSwatch(part)) {
            rects_[part] = QRect(x, top + (lineHeight - kSwatchSide) / 2, kSwatchSide, kSwatchSide);
        } else {
            const int width = int(std::ceil(fm.horizontalAdvance(texts_[part])));
            rects_[part] = QRect(x, top + (lineHeight - textHeight) / 2, width, textHeight);
        }
        // right() is the last pixel inside the rectangle, so +1 steps past it.
        x = rects_[part].right() + 1 + kSpacing;
    }
}

QRect StatusLine::partRect(Part part) const {
    layOut();
    return rects_[part];
}

QSize StatusLine::sizeHint() const {
    const int textHeight = int(std::ceil(QFontMetricsF(font()).height()));
    layOut();
    // Width runs to the end of the size text plus the right margin.
    return QSize(rects_[Size].right() + 1 + kMargin, std::max(textHeight, kSwatchSide));
}

QSize StatusLine::minimumSizeHint() const {
    // A zero minimum width lets the layout narrow the line and cut it at the right.
    return QSize(0, sizeHint().height());
}

bool StatusLine::event(QEvent *event) {
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        layOut();
        QString tip;
        // Every part is tested; if rectangles overlapped, the later part's tip would win.
        for (int part = 0; part < kPartCount; ++part)
            if (rects_[part].contains(help->pos()))
                tip = toolTipOf(Part(part));
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tip, this);
        }
        // The tool-tip event is consumed in both branches, so QWidget never shows a tip of its
        // own.
        return true;
    }
    return QWidget::event(event);
}

void StatusLine::paintEvent(QPaintEvent *) {
    layOut();
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const qreal ascent = QFontMetricsF(font()).ascent();
    for (int part = 0; part < kPartCount; ++part) {
        const QRect &r = rects_[part];
        if (isSwatch(part)) {
            p.fillRect(r, QColor(kSwatchEdge));
            // The whole rectangle is filled with the edge colour, then a one-pixel inset is filled
            // with the colour, which leaves a one-pixel frame.
            const Rgb color = standardColor(part == DrawSwatch ? drawShown_ : backgroundShown_);
            p.fillRect(r.adjusted(1, 1, -1, -1), QColor(QRgb(color | 0xFF000000u)));
        } else if (!texts_[part].isEmpty()) {
            // drawText takes a baseline point, so the ascent is added to the top of the text
            // rectangle.
            p.drawText(QPointF(r.left(), r.top() + ascent), texts_[part]);
        }
    }
}

void StatusLine::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        laidOut_ = false;
        // sizeHint depends on the font, so the parent layout is told to ask for it again.
        updateGeometry();
    }
}

void StatusLine::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    laidOut_ = false;
}

} // namespace tilemint
