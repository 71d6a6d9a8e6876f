#include "shell/spriteframe.h"

#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

#include <algorithm>
#include <vector>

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

// The brush of a blank or hatched cell's inside: white with the fill style's hatch in the
// fill colour. Qt colours a pattern brush's 8 x 8 bitmap anew for every fill, which
// makes the hatched cells the costliest part of a whole-grid paint; this keeps the
// coloured tile (white and hatch in one opaque image) for the styles and colours in
// use. A texture repeats from the brush origin exactly as a pattern does, so the pixels
// are the same.
QBrush blankBrush(int fillStyle, Rgb color) {
    struct Tile {
        int style;
        Rgb color;
        QBrush brush;
    };
    static std::vector<Tile> tiles;
    for (const Tile &t : tiles) {
        if (t.style == fillStyle && t.color == color)
            return t.brush;
    }
    if (tiles.size() >= 16)
        tiles.clear();
    QImage tile(8, 8, QImage::Format_RGB32);
    tile.fill(Qt::white);
    const Qt::BrushStyle pattern = patternOf(fillStyle);
    if (pattern != Qt::NoBrush) {
        QPainter p(&tile);
        p.fillRect(tile.rect(), QBrush(toQColor(color), pattern));
    }
    tiles.push_back({fillStyle, color, QBrush(tile)});
    return tiles.back().brush;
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

// The area the cells cover, their outer border lines included.
QRect gridRect(const Grid &grid) {
    const Cell &first = grid[0];
    return QRect(first.left, first.top, Grid::kColumns * grid.cellWidth() + 1,
                 Grid::kRows * grid.cellHeight() + 1);
}

int floorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

int ceilDiv(int a, int b) {
    return -floorDiv(-a, b);
}

// The cells of rows r0..r1 and columns c0..c1 (0-based) at one device pixel per pixel.
// Neighbours share their border lines, and every line of the block is painted after the
// insides, so the insides of a run of neighbours with the same fill take one fill
// across the lines between them. The borders go in two passes, the inactive ones first
// and the active ones on top, so the sprite's outline stays whole on shared edges and
// corners: when the inactive borders have one colour, the first pass draws the block's
// whole lattice of lines (the second repaints the active outlines over it); otherwise it
// outlines each inactive cell. Every fill is cut to the clip.
void paintUnscaled(QPainter &painter, const Grid &grid, const QRect &clip, int r0, int r1, int c0,
                   int c1) {
    const int w = grid.cellWidth();
    const int h = grid.cellHeight();
    const auto fill = [&](const QRect &rect, const auto &paint) {
        const QRect part = rect & clip;
        if (!part.isEmpty())
            painter.fillRect(part, paint);
    };
    const auto cellAt = [&](int r, int col) -> const Cell & {
        return grid[Grid::index(r + 1, col)];
    };

    for (int r = r0; r <= r1; ++r) {
        for (int col = c0; col <= c1;) {
            const Cell &a = cellAt(r, col);
            int last = col;
            while (last < c1 && cellAt(r, last + 1).fillStyle == a.fillStyle &&
                   cellAt(r, last + 1).fillColor == a.fillColor)
                ++last;
            const QRect inside(a.left + 1, a.top + 1, cellAt(r, last).left + w - 1 - a.left, h - 1);
            if (a.fillStyle == kSolid)
                fill(inside, toQColor(a.fillColor));
            else
                fill(inside, blankBrush(a.fillStyle, a.fillColor));
            col = last + 1;
        }
    }

    bool anyInactive = false;
    bool oneInactiveColour = true;
    Rgb inactive = 0;
    for (int r = r0; r <= r1; ++r) {
        for (int col = c0; col <= c1; ++col) {
            const Rgb border = cellAt(r, col).borderColor;
            if (border == kActiveBorder)
                continue;
            if (anyInactive && border != inactive)
                oneInactiveColour = false;
            anyInactive = true;
            inactive = border;
        }
    }
    const auto outline = [&](const Cell &c, const QColor &colour) {
        fill(QRect(c.left, c.top, w + 1, 1), colour);
        fill(QRect(c.left, c.top + h, w + 1, 1), colour);
        fill(QRect(c.left, c.top + 1, 1, h - 1), colour);
        fill(QRect(c.left + w, c.top + 1, 1, h - 1), colour);
    };
    if (anyInactive && oneInactiveColour) {
        const QColor colour = toQColor(inactive);
        const Cell &first = cellAt(r0, c0);
        const int right = first.left + (c1 - c0 + 1) * w;
        const int bottom = first.top + (r1 - r0 + 1) * h;
        for (int y = first.top; y <= bottom; y += h)
            fill(QRect(first.left, y, right - first.left + 1, 1), colour);
        for (int x = first.left; x <= right; x += w)
            fill(QRect(x, first.top, 1, bottom - first.top + 1), colour);
    } else if (anyInactive) {
        for (int r = r0; r <= r1; ++r) {
            for (int col = c0; col <= c1; ++col) {
                const Cell &c = cellAt(r, col);
                if (c.borderColor != kActiveBorder)
                    outline(c, toQColor(c.borderColor));
            }
        }
    }

    // The active outlines, a run of active neighbours in a row at a time.
    const QColor active = toQColor(kActiveBorder);
    for (int r = r0; r <= r1; ++r) {
        for (int col = c0; col <= c1;) {
            if (cellAt(r, col).borderColor != kActiveBorder) {
                ++col;
                continue;
            }
            const Cell &a = cellAt(r, col);
            int last = col;
            while (last < c1 && cellAt(r, last + 1).borderColor == kActiveBorder)
                ++last;
            const int right = cellAt(r, last).left + w;
            fill(QRect(a.left, a.top, right - a.left + 1, 1), active);
            fill(QRect(a.left, a.top + h, right - a.left + 1, 1), active);
            for (int x = a.left; x <= right; x += w)
                fill(QRect(x, a.top + 1, 1, h - 1), active);
            col = last + 1;
        }
    }
}

// The cells of rows r0..r1 and columns c0..c1 on a scaled painter, with Qt's own
// patterns and pen, whose hatch and borders are measured in the frame's own pixels: on
// a screen with two device pixels to one the grid looks the same, only sharper.
void paintScaled(QPainter &painter, const Grid &grid, const QRect &clip, int r0, int r1, int c0,
                 int c1) {
    const int w = grid.cellWidth();
    const int h = grid.cellHeight();
    painter.setRenderHint(QPainter::NonCosmeticBrushPatterns);
    for (int r = r0; r <= r1; ++r) {
        for (int col = c0; col <= c1; ++col) {
            const Cell &c = grid[Grid::index(r + 1, col)];
            const QRect inside(c.left + 1, c.top + 1, w - 1, h - 1);
            if (!inside.intersects(clip))
                continue; // a neighbour visited for its border only
            if (c.fillStyle == kSolid) {
                painter.fillRect(inside, toQColor(c.fillColor));
            } else {
                painter.fillRect(inside, Qt::white);
                const Qt::BrushStyle pattern = patternOf(c.fillStyle);
                if (pattern != Qt::NoBrush)
                    painter.fillRect(inside, QBrush(toQColor(c.fillColor), pattern));
            }
        }
    }
    // Inactive borders first, the active ones on top.
    painter.setBrush(Qt::NoBrush);
    for (int pass = 0; pass < 2; ++pass) {
        for (int r = r0; r <= r1; ++r) {
            for (int col = c0; col <= c1; ++col) {
                const Cell &c = grid[Grid::index(r + 1, col)];
                if ((c.borderColor == kActiveBorder) != (pass == 1))
                    continue;
                painter.setPen(
                    QPen(toQColor(c.borderColor), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
                painter.drawRect(QRectF(c.left + 0.5, c.top + 0.5, w, h));
            }
        }
    }
}

// The frame around the cells: lines a little darker than the window, with their corner
// pixels left out so that the corners read as rounded, around an inside a shade darker
// than the window, where the style's frame would be. The title is the style's. (The
// style's own frame is an image stretched smoothly along every side and over the
// inside, which cost more at start-up than all the cells.)
void paintFrameOutline(QPainter &p, const QRect &frame, const QPalette &palette) {
    if (frame.width() < 3 || frame.height() < 3)
        return;
    const QColor window = palette.color(QPalette::Window);
    p.fillRect(frame.adjusted(1, 1, -1, -1), window.darker(101));
    // Lit from the top left: the top and left lines lighter than the bottom and right.
    const QColor lit = window.darker(112);
    const QColor shaded = window.darker(135);
    p.fillRect(QRect(frame.left() + 1, frame.top(), frame.width() - 2, 1), lit);
    p.fillRect(QRect(frame.left(), frame.top() + 1, 1, frame.height() - 2), lit);
    p.fillRect(QRect(frame.left() + 1, frame.bottom(), frame.width() - 2, 1), shaded);
    p.fillRect(QRect(frame.right(), frame.top() + 1, 1, frame.height() - 2), shaded);
}

} // namespace

SpriteFrame::SpriteFrame(const Grid &grid, QWidget *parent)
    : QGroupBox(QStringLiteral("Sprite"), parent), grid_(grid) {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setObjectName(QStringLiteral("Frame1"));
    // A click on the grid takes the keys back from the code text, so that Shift with a
    // letter or an arrow edits the sprite again.
    setFocusPolicy(Qt::ClickFocus);
}

QRect SpriteFrame::cellRect(int index) const {
    return rectOf(grid_, index);
}

QRect SpriteFrame::cellArea() const {
    return gridRect(grid_);
}

void SpriteFrame::setMarkedCell(int index) {
    if (index < -1 || index >= Grid::kCells || index == marked_)
        return;
    if (marked_ >= 0)
        update(rectOf(grid_, marked_));
    marked_ = index;
    if (marked_ >= 0)
        update(rectOf(grid_, marked_));
}

void SpriteFrame::refreshChangedCells(Grid &grid) {
    const int n = grid.changedCount();
    if (n == 0)
        return;
    if (n == Grid::kCells) {
        update();
    } else {
        for (int k = 0; k < n; ++k)
            update(rectOf(grid, grid.changedCell(k)));
    }
    grid.clearChanged();
}

void paintCells(QPainter &painter, const Grid &grid, const QRect &clip) {
    const int w = grid.cellWidth();
    const int h = grid.cellHeight();
    if (w <= 0 || h <= 0)
        return;
    // The grid is regular: the rows and columns whose rectangles (border lines included)
    // meet the clip follow from the top-left cell, so only those cells are visited.
    const Cell &first = grid[0];
    const int c0 = std::max(0, ceilDiv(clip.left() - first.left - w, w));
    const int c1 = std::min(Grid::kColumns - 1, floorDiv(clip.right() - first.left, w));
    const int r0 = std::max(0, ceilDiv(clip.top() - first.top - h, h));
    const int r1 = std::min(Grid::kRows - 1, floorDiv(clip.bottom() - first.top, h));
    if (c0 > c1 || r0 > r1)
        return;

    // The cached tiles and the 1-pixel fills below give the pixels of Qt's patterns and
    // cosmetic pen only at one device pixel per pixel; scaled painting (a high-density
    // screen) keeps Qt's own patterns and pen, cell by cell.
    const bool unscaled = painter.device()->devicePixelRatio() == 1.0 &&
                          painter.deviceTransform().type() <= QTransform::TxTranslate;
    if (unscaled)
        paintUnscaled(painter, grid, clip, r0, r1, c0, c1);
    else
        paintScaled(painter, grid, clip, r0, r1, c0, c1);
}

void SpriteFrame::paintEvent(QPaintEvent *event) {
    // The cells cover their rectangles completely, so the frame and its title need
    // painting only where the update reaches beyond the cells (a drag repaints just the
    // cells it changed), and only around the cells: the style stretches its frame image
    // smoothly over the frame's whole inside, most of which the cells paint over.
    const QRect cells = gridRect(grid_);
    if (!cells.contains(event->rect())) {
        QStylePainter frame(this);
        frame.setClipRegion(event->region() - cells);
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        // The style's frame line: below the title, and a pixel inside the left and top.
        const int titleRoom =
            std::max(style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, &option, this),
                     fontMetrics().height()) +
            3;
        paintFrameOutline(frame, rect().adjusted(1, titleRoom + 1, 0, 0), palette());
        option.subControls &= ~QStyle::SC_GroupBoxFrame;
        frame.drawComplexControl(QStyle::CC_GroupBox, option);
    }
    QPainter painter(this);
    for (const QRect &r : event->region()) {
        painter.setClipRect(r);
        paintCells(painter, grid_, r);
    }
    if (marked_ >= 0) {
        // Two rings inside the cell's border, dark and light, so the mark shows on every
        // colour.
        const QRect inside = rectOf(grid_, marked_).adjusted(1, 1, -2, -2);
        if (event->rect().intersects(inside)) {
            painter.setClipRect(event->rect());
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(Qt::black, 0));
            painter.drawRect(inside.adjusted(1, 1, -1, -1));
            painter.setPen(QPen(QColor(0xFF, 0xD8, 0x4D), 0));
            painter.drawRect(inside);
        }
    }
}

void SpriteFrame::mousePressEvent(QMouseEvent *event) {
    if (onDown_) {
        const QPointF p = event->position();
        onDown_(buttonBits(event->button()), shiftBits(event->modifiers()),
                static_cast<float>(p.x()), static_cast<float>(p.y()));
    }
    event->accept();
}

void SpriteFrame::mouseReleaseEvent(QMouseEvent *event) {
    if (onUp_) {
        const QPointF p = event->position();
        onUp_(buttonBits(event->button()), shiftBits(event->modifiers()), static_cast<float>(p.x()),
              static_cast<float>(p.y()));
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
