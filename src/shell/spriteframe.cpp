#include "shell/spriteframe.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace tilemint {

namespace {

QColor toQColor(Rgb c) {
    return QColor::fromRgb(static_cast<QRgb>(c | 0xFF000000u));
}

Qt::BrushStyle patternOf(int fillStyle) {
    switch (fillStyle) {
    case kHorizontalLine:
        return Qt::HorPattern;
    case kVerticalLine:
        return Qt::VerPattern;
    case kUpwardDiagonal:
        return Qt::BDiagPattern;
    case kDownwardDiagonal:
        return Qt::FDiagPattern;
    case kCross:
        return Qt::CrossPattern;
    case kDiagonalCross:
        return Qt::DiagCrossPattern;
    default:
        return Qt::NoBrush;
    }
}

int buttonBits(Qt::MouseButtons buttons) {
    int bits = 0;
    if (buttons & Qt::LeftButton)
        bits |= kLeftButton;
    if (buttons & Qt::RightButton)
        bits |= kRightButton;
    if (buttons & Qt::MiddleButton)
        bits |= kMiddleButton;
    return bits;
}

int shiftBits(Qt::KeyboardModifiers modifiers) {
    int bits = 0;
    if (modifiers & Qt::ShiftModifier)
        bits |= 1;
    if (modifiers & Qt::ControlModifier)
        bits |= 2;
    if (modifiers & Qt::AltModifier)
        bits |= 4;
    return bits;
}

QRect rectOf(const Grid &grid, int i) {
    const Cell &c = grid[i];
    return QRect(c.left, c.top, grid.cellWidth() + 1, grid.cellHeight() + 1);
}

} // namespace

SpriteFrame::SpriteFrame(const Grid &grid, QWidget *parent)
    : QGroupBox(QStringLiteral("Sprite"), parent), grid_(grid) {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

QRect SpriteFrame::cellRect(int index) const {
    return rectOf(grid_, index);
}

void SpriteFrame::refreshChangedCells(Grid &grid) {
    const auto &changed = grid.changed();
    if (changed.none())
        return;
    if (changed.all()) {
        update();
    } else {
        for (int i = 0; i < Grid::kCells; ++i) {
            if (changed.test(static_cast<size_t>(i)))
                update(rectOf(grid, i));
        }
    }
    grid.clearChanged();
}

void paintCells(QPainter &painter, const Grid &grid, const QRect &clip) {
    const int w = grid.cellWidth();
    const int h = grid.cellHeight();
    bool visible[Grid::kCells];
    for (int i = 0; i < Grid::kCells; ++i)
        visible[i] = rectOf(grid, i).intersects(clip);

    // The hatch and the borders are measured in the frame's own pixels, so on a screen
    // with two device pixels to one the grid looks the same, only sharper.
    painter.setRenderHint(QPainter::NonCosmeticBrushPatterns);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < Grid::kCells; ++i) {
        if (!visible[i])
            continue;
        const Cell &c = grid[i];
        const QRect inside(c.left + 1, c.top + 1, w - 1, h - 1);
        if (c.fillStyle == kSolid) {
            painter.fillRect(inside, toQColor(c.fillColor));
        } else {
            painter.fillRect(inside, Qt::white);
            const Qt::BrushStyle pattern = patternOf(c.fillStyle);
            if (pattern != Qt::NoBrush)
                painter.fillRect(inside, QBrush(toQColor(c.fillColor), pattern));
        }
    }
    // Borders: 1 pixel lines on the cell's outline; neighbours share their edges.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < Grid::kCells; ++i) {
            if (!visible[i])
                continue;
            const Cell &c = grid[i];
            const bool active = c.borderColor == kActiveBorder;
            if (active != (pass == 1))
                continue;
            painter.setPen(
                QPen(toQColor(c.borderColor), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(c.left + 0.5, c.top + 0.5, w, h));
        }
    }
}

void SpriteFrame::paintEvent(QPaintEvent *event) {
    QGroupBox::paintEvent(event);
    QPainter painter(this);
    painter.setClipRect(event->rect());
    paintCells(painter, grid_, event->rect());
}

void SpriteFrame::mousePressEvent(QMouseEvent *event) {
    if (onDown_) {
        const QPointF p = event->position();
        onDown_(buttonBits(event->button()), shiftBits(event->modifiers()),
                static_cast<float>(p.x()), static_cast<float>(p.y()));
    }
    event->accept();
}

void SpriteFrame::mouseMoveEvent(QMouseEvent *event) {
    if (onMove_) {
        const QPointF p = event->position();
        onMove_(buttonBits(event->buttons()), shiftBits(event->modifiers()),
                static_cast<float>(p.x()), static_cast<float>(p.y()));
    }
    event->accept();
}

} // namespace tilemint
