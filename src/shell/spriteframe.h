#pragma once

#include "canvas/sprite.h"

#include <QGroupBox>
#include <QRect>

#include <functional>

namespace tilemint {

class SpriteDocument;

// Cell borders: the active border marks a cell of the sprite, the inactive one a cell
// outside it.
constexpr Rgb kActiveBorder = standardColor(kLightBlue);
constexpr Rgb kInactiveBorder = standardColor(kWhite);

// The border colour of cell i (row * 20 + column) of the sprite.
inline Rgb cellBorder(const Sprite &s, int i) {
    return s.inside(i / Sprite::kMaxSize, i % Sprite::kMaxSize) ? kActiveBorder : kInactiveBorder;
}

// The cells under a point, in visiting order (rows from the top, then columns from the
// left). A point on a shared edge lies under both cells, a corner under all four.
struct CellsUnder {
    int count = 0;
    int cells[4] = {};
};

// Where the 20 x 20 cells lie in the frame: a regular lattice whose top-left cell has its
// border corner at (left, top); cells are cellWidth x cellHeight pixels apart and share
// their border lines with their neighbours.
struct GridGeometry {
    int left = 8;
    int top = 25;
    int cellWidth = 17;
    int cellHeight = 17;

    // The rectangle cell i paints, its border lines included.
    QRect cellRect(int i) const {
        return QRect(left + (i % Sprite::kMaxSize) * cellWidth,
                     top + (i / Sprite::kMaxSize) * cellHeight, cellWidth + 1, cellHeight + 1);
    }
    // The area all the cells cover, their outer border lines included.
    QRect area() const {
        return QRect(left, top, Sprite::kMaxSize * cellWidth + 1,
                     Sprite::kMaxSize * cellHeight + 1);
    }
    // Hit test: the cells whose left <= x <= left + w and top <= y <= top + h.
    CellsUnder cellsUnder(float x, float y) const;
};

// The frame "Sprite" that shows the document's 400 cells on a white background and
// reports the mouse in its own pixel coordinates. The frame and its title are the
// style's group box; the frame paints the cells itself from the document's sprite (the
// cells are not widgets) and repaints the cells the document says changed.
class SpriteFrame : public QGroupBox {
    Q_OBJECT
    // The area the cells cover, their outer border lines included, in the frame's own
    // coordinates (measuring tools find the cells through it).
    Q_PROPERTY(QRect cellArea READ cellArea)
public:
    // button: bits 1 left, 2 right, 4 middle; shift: bits 1 shift, 2 ctrl, 4 alt.
    using MouseHandler = std::function<void(int button, int shift, float x, float y)>;

    explicit SpriteFrame(const SpriteDocument &document, QWidget *parent = nullptr);

    void setMouseDownHandler(MouseHandler handler) { onDown_ = std::move(handler); }
    void setMouseMoveHandler(MouseHandler handler) { onMove_ = std::move(handler); }
    void setMouseUpHandler(MouseHandler handler) { onUp_ = std::move(handler); }

    const GridGeometry &cellGeometry() const { return geometry_; }
    CellsUnder cellsUnder(float x, float y) const { return geometry_.cellsUnder(x, y); }
    // The rectangle a cell paints, its border lines included.
    QRect cellRect(int index) const { return geometry_.cellRect(index); }
    QRect cellArea() const { return geometry_.area(); }

    // Marks one cell (row * 20 + column) with an outline drawn inside it; -1 marks none.
    void setMarkedCell(int index);
    int markedCell() const { return marked_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void cellsChanged(const CellSet &cells);

    const SpriteDocument &document_;
    GridGeometry geometry_;
    MouseHandler onDown_;
    MouseHandler onMove_;
    MouseHandler onUp_;
    int marked_ = -1;
};

// Paints the sprite's cells that intersect the clip rectangle, laid out by geometry:
// fills first, then the inactive borders, then the active ones, so the sprite's outline
// stays whole on shared edges.
void paintCells(QPainter &painter, const Sprite &sprite, const GridGeometry &geometry,
                const QRect &clip);

} // namespace tilemint
