#pragma once

#include "canvas/grid.h"
#include "canvas/tools.h"

#include <QGroupBox>

#include <functional>

namespace tilemint {

// The frame "Sprite" that shows the 400 cells of the grid on a white background and
// reports the mouse in its own pixel coordinates. It paints the grid itself; the
// cells are not widgets.
class SpriteFrame : public QGroupBox {
    Q_OBJECT
    // The area the cells cover, their outer border lines included, in the frame's own
    // coordinates (measuring tools find the cells through it).
    Q_PROPERTY(QRect cellArea READ cellArea)
public:
    // button: bits 1 left, 2 right, 4 middle; shift: bits 1 shift, 2 ctrl, 4 alt.
    using MouseHandler = std::function<void(int button, int shift, float x, float y)>;

    SpriteFrame(const Grid &grid, QWidget *parent = nullptr);

    void setMouseDownHandler(MouseHandler handler) { onDown_ = std::move(handler); }
    void setMouseMoveHandler(MouseHandler handler) { onMove_ = std::move(handler); }
    void setMouseUpHandler(MouseHandler handler) { onUp_ = std::move(handler); }

    // Schedules a repaint of the cells the grid reports as changed, and forgets them.
    void refreshChangedCells(Grid &grid);

    // The rectangle a cell paints, its border lines included.
    QRect cellRect(int index) const;
    QRect cellArea() const;

    // Marks one cell (grid index) with an outline drawn inside it; -1 marks none.
    void setMarkedCell(int index);
    int markedCell() const { return marked_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    const Grid &grid_;
    MouseHandler onDown_;
    MouseHandler onMove_;
    MouseHandler onUp_;
    int marked_ = -1;
};

// Paints the cells that intersect the clip rectangle: fills first, then the inactive
// borders, then the active ones, so the sprite's outline stays whole on shared edges.
void paintCells(QPainter &painter, const Grid &grid, const QRect &clip);

} // namespace tilemint
