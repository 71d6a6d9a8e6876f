#include "shell/spriteframe.h"

#include "document/spritedocument.h"

#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

#include <algorithm>
#include <cmath>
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

int floorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

int ceilDiv(int a, int b) {
    return -floorDiv(-a, b);
}

QColor cellColour(CellState c) {
    return toQColor(standardColor(c.color & 15));
}

// The cells of rows r0..r1 and columns c0..c1 at one device pixel per pixel. Neighbours
// share their border lines, and every line of the block is painted after the insides,
// so the insides of a run of neighbours with the same fill take one fill across the
// lines between them. The borders go in two passes, the inactive ones first and the
// active ones on top, so the sprite's outline stays whole on shared edges and corners:
// when the block holds a cell outside the sprite, the first pass draws the block's whole
// lattice of lines in the inactive colour; the second draws the lattice of the block's
// cells inside the sprite (a rectangle) over it. Every fill is cut to the clip.
void paintUnscaled(QPainter &painter, const Sprite &s, const GridGeometry &g, const QRect &clip,
                   int r0, int r1, int c0, int c1) {
    const int w = g.cellWidth;
    const int h = g.cellHeight;
    const auto fill = [&](const QRect &rect, const auto &paint) {
        const QRect part = rect & clip;
        if (!part.isEmpty())
            painter.fillRect(part, paint);
    };
    const auto leftOf = [&](int col) { return g.left + col * w; };
    const auto topOf = [&](int r) { return g.top + r * h; };

    for (int r = r0; r <= r1; ++r) {
        for (int col = c0; col <= c1;) {
            const CellState a = s.at(r, col);
            int last = col;
            while (last < c1 && s.at(r, last + 1) == a)
                ++last;
            const QRect inside(leftOf(col) + 1, topOf(r) + 1, (last - col + 1) * w - 1, h - 1);
            if (a.style == kSolid)
                fill(inside, cellColour(a));
            else
                fill(inside, blankBrush(a.style, standardColor(a.color & 15)));
            col = last + 1;
        }
    }

    // A lattice of the cells of rows ra..rb, columns ca..cb in one colour.
    const auto lattice = [&](int ra, int rb, int ca, int cb, const QColor &colour) {
        const int right = leftOf(cb + 1);
        const int bottom = topOf(rb + 1);
        for (int y = topOf(ra); y <= bottom; y += h)
            fill(QRect(leftOf(ca), y, right - leftOf(ca) + 1, 1), colour);
        for (int x = leftOf(ca); x <= right; x += w)
            fill(QRect(x, topOf(ra), 1, bottom - topOf(ra) + 1), colour);
    };
    if (r1 >= s.height || c1 >= s.width)
        lattice(r0, r1, c0, c1, toQColor(kInactiveBorder));
    const int ra1 = std::min(r1, s.height - 1);
    const int ca1 = std::min(c1, s.width - 1);
    if (r0 <= ra1 && c0 <= ca1)
        lattice(r0, ra1, c0, ca1, toQColor(kActiveBorder));
}

// The cells of rows r0..r1 and columns c0..c1 on a scaled painter, with Qt's own
// patterns and pen, whose hatch and borders are measured in the frame's own pixels: on
// a screen with two device pixels to one the grid looks the same, only sharper.
void paintScaled(QPainter &painter, const Sprite &s, const GridGeometry &g, const QRect &clip,
                 int r0, int r1, int c0, int c1) {
    painter.setRenderHint(QPainter::NonCosmeticBrushPatterns);
    for (int r = r0; r <= r1; ++r) {
        for (int col = c0; col <= c1; ++col) {
            const CellState c = s.at(r, col);
            const QRect inside = g.cellRect(Sprite::indexOf(r, col)).adjusted(1, 1, -1, -1);
            if (!inside.intersects(clip))
                continue; // a neighbour visited for its border only
            if (c.style == kSolid) {
                painter.fillRect(inside, cellColour(c));
            } else {
                painter.fillRect(inside, Qt::white);
                const Qt::BrushStyle pattern = patternOf(c.style);
                if (pattern != Qt::NoBrush)
                    painter.fillRect(inside, QBrush(cellColour(c), pattern));
            }
        }
    }
    // Inactive borders first, the active ones on top.
    painter.setBrush(Qt::NoBrush);
    for (int pass = 0; pass < 2; ++pass) {
        for (int r = r0; r <= r1; ++r) {
            for (int col = c0; col <= c1; ++col) {
                if (s.inside(r, col) != (pass == 1))
                    continue;
                const Rgb border = pass == 1 ? kActiveBorder : kInactiveBorder;
                painter.setPen(
                    QPen(toQColor(border), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
                painter.drawRect(QRectF(g.left + col * g.cellWidth + 0.5,
                                        g.top + r * g.cellHeight + 0.5, g.cellWidth, g.cellHeight));
            }
        }
    }
}

// Whether the point lies under the cell of row r, column c, its border lines included.
bool pointUnder(const GridGeometry &g, int r, int c, float x, float y) {
    const float left = float(g.left + c * g.cellWidth);
    const float top = float(g.top + r * g.cellHeight);
    return x >= left && y >= top && left + float(g.cellWidth) >= x &&
           top + float(g.cellHeight) >= y;
}

} // namespace

CellsUnder GridGeometry::cellsUnder(float x, float y) const {
    CellsUnder result;
    if (cellWidth <= 0 || cellHeight <= 0 || !std::isfinite(x) || !std::isfinite(y))
        return result;
    // The candidates: the cell whose span holds the point and its left (upper)
    // neighbour, which shares the edge. The exact test follows.
    const float fc = std::floor((x - float(left)) / float(cellWidth));
    const float fr = std::floor((y - float(top)) / float(cellHeight));
    if (fc < -1.0f || fc > Sprite::kMaxSize || fr < -1.0f || fr > Sprite::kMaxSize)
        return result;
    const int c0 = int(fc);
    const int r0 = int(fr);
    for (int r = r0 - 1; r <= r0; ++r) {
        if (r < 0 || r >= Sprite::kMaxSize)
            continue;
        for (int c = c0 - 1; c <= c0; ++c) {
            if (c < 0 || c >= Sprite::kMaxSize)
                continue;
            if (pointUnder(*this, r, c, x, y) && result.count < 4)
                result.cells[result.count++] = Sprite::indexOf(r, c);
        }
    }
    return result;
}

SpriteFrame::SpriteFrame(const SpriteDocument &document, QWidget *parent)
    : QGroupBox(QStringLiteral("Sprite"), parent), document_(document) {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setObjectName(QStringLiteral("spriteGrid"));
    // A click on the grid takes the keys back from the code text, so that Shift with a
    // letter or an arrow edits the sprite again.
    setFocusPolicy(Qt::ClickFocus);
    connect(&document, &SpriteDocument::cellsChanged, this, &SpriteFrame::cellsChanged);
}

void SpriteFrame::setMarkedCell(int index) {
    if (index < -1 || index >= Sprite::kCells || index == marked_)
        return;
    if (marked_ >= 0)
        update(cellRect(marked_));
    marked_ = index;
    if (marked_ >= 0)
        update(cellRect(marked_));
}

void SpriteFrame::cellsChanged(const CellSet &cells) {
    if (cells.all()) {
        update();
        return;
    }
    for (int i = 0; i < Sprite::kCells; ++i) {
        if (cells.test(size_t(i)))
            update(cellRect(i));
    }
}

void paintCells(QPainter &painter, const Sprite &sprite, const GridGeometry &g, const QRect &clip) {
    const int w = g.cellWidth;
    const int h = g.cellHeight;
    if (w <= 0 || h <= 0)
        return;
    // The rows and columns whose rectangles (border lines included) meet the clip; only
    // those cells are visited.
    const int c0 = std::max(0, ceilDiv(clip.left() - g.left - w, w));
    const int c1 = std::min(Sprite::kMaxSize - 1, floorDiv(clip.right() - g.left, w));
    const int r0 = std::max(0, ceilDiv(clip.top() - g.top - h, h));
    const int r1 = std::min(Sprite::kMaxSize - 1, floorDiv(clip.bottom() - g.top, h));
    if (c0 > c1 || r0 > r1)
        return;

    // The cached tiles and the 1-pixel fills below give the pixels of Qt's patterns and
    // cosmetic pen only at one device pixel per pixel; scaled painting (a high-density
    // screen) keeps Qt's own patterns and pen, cell by cell.
    const bool unscaled = painter.device()->devicePixelRatio() == 1.0 &&
                          painter.deviceTransform().type() <= QTransform::TxTranslate;
    if (unscaled)
        paintUnscaled(painter, sprite, g, clip, r0, r1, c0, c1);
    else
        paintScaled(painter, sprite, g, clip, r0, r1, c0, c1);
}

void SpriteFrame::paintEvent(QPaintEvent *event) {
    // The style's group box (its frame and the title) is painted where the update
    // reaches beyond the cells (a drag repaints just the cells it changed), and only
    // around them: the cells cover their rectangles completely.
    const QRect cells = cellArea();
    if (!cells.contains(event->rect())) {
        QStylePainter frame(this);
        frame.setClipRegion(event->region() - cells);
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        frame.drawComplexControl(QStyle::CC_GroupBox, option);
    }
    QPainter painter(this);
    const Sprite &sprite = document_.sprite();
    for (const QRect &r : event->region()) {
        painter.setClipRect(r);
        paintCells(painter, sprite, geometry_, r);
    }
    if (marked_ >= 0) {
        // Two rings inside the cell's border, dark and light, so the mark shows on every
        // colour.
        const QRect inside = cellRect(marked_).adjusted(1, 1, -2, -2);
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
