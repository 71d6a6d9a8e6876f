#pragma once

#include <QPoint>
#include <QPointF>

namespace tilemint::testing {

// Centre of the cell in row 1..20, column 0..19, in the grid frame's coordinates
// (the cells start at x 8, y 25 and are 17 pixels apart).
inline QPointF cellCentre(int row, int column) {
    return QPointF(8 + 17 * column + 8.5, 8 + 17 * row + 8.5);
}

// Index of the cell in row 1..20, column 0..19 (row-major from the top-left cell).
constexpr int cellIndex(int row, int column) {
    return (row - 1) * 20 + column;
}

// The same as a whole pixel, for synthetic mouse events.
inline QPoint cellCentrePixel(int row, int column) {
    return cellCentre(row, column).toPoint();
}

} // namespace tilemint::testing
