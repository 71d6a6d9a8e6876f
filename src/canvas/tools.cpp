/*
 * Maps a mouse point to the grid cells under it and applies the click and drag rules directly to a
 * Grid's cells. cellsUnder finds up to four cells whose spans, edges included, hold the point.
 * pressAt toggles each of them in order. moveAt, for a held left button, calls pressAt again for
 * each cell under the point that the tool would change.
 */
#include "canvas/tools.h"

#include <cmath>

namespace tilemint {

namespace {

// The candidate columns (or rows) for a coordinate: the cell whose span holds it and
// its left (upper) neighbour, which shares the edge. The exact test follows.
bool under(const Cell &c, float x, float y, int w, int h) {
    // Both edges are inclusive, so a point on a shared border is under both cells: with left 0 and
    // width 10, x = 10 is under this cell and under the next.
    return x >= static_cast<float>(c.left) && y >= static_cast<float>(c.top) &&
           static_cast<float>(c.left + w) >= x && static_cast<float>(c.top + h) >= y;
}

} // namespace

CellsUnder cellsUnder(const Grid &grid, float x, float y) {
    CellsUnder result;
    const int w = grid.cellWidth();
    const int h = grid.cellHeight();
    // Zero-sized cells, or a NaN or infinite coordinate, give an empty result.
    if (w <= 0 || h <= 0 || !std::isfinite(x) || !std::isfinite(y))
        return result;
    // The grid is regular: the top-left cell gives its origin.
    const Cell &first = grid[0];
    // For example, first.left 5, w 10 and x 27 give floor(2.2) = 2.
    const float fc = std::floor((x - static_cast<float>(first.left)) / static_cast<float>(w));
    const float fr = std::floor((y - static_cast<float>(first.top)) / static_cast<float>(h));
    // Points far outside are rejected while still floats, which keeps the int casts in range.
    if (fc < -1.0f || fc > Grid::kColumns || fr < -1.0f || fr > Grid::kRows)
        return result;
    const int c0 = static_cast<int>(fc);
    const int r0 = static_cast<int>(fr);
    // Candidates are rows r0 - 1 and r0 and columns c0 - 1 and c0. A point on the left edge of
    // column c0 also lies on the right edge of c0 - 1: with first.left 5 and w 10, x = 25 gives c0
    // = 2, and column 1 spans 15..25.
    for (int r = r0 - 1; r <= r0; ++r) {
        if (r < 0 || r >= Grid::kRows)
            continue;
        for (int c = c0 - 1; c <= c0; ++c) {
            if (c < 0 || c >= Grid::kColumns)
                continue;
            // Rows are looked up as r + 1 in Grid::index; whether the point lies in that cell is
            // decided by the cell's own left and top through under().
            const int i = Grid::index(r + 1, c);
            // At most four cells are kept, two rows by two columns.
            if (under(grid[i], x, y, w, h) && result.count < 4)
                result.cells[result.count++] = i;
        }
    }
    return result;
}

void pressAt(Grid &grid, float x, float y, Rgb color, Rgb transparent) {
    const CellsUnder hit = cellsUnder(grid, x, y);
    for (int k = 0; k < hit.count; ++k) {
        const int i = hit.cells[k];
        const Cell &c = grid[i];
        // A non-blank cell already in the colour is toggled to blank in the transparent colour.
        if (c.fillStyle != kDiagonalCross && c.fillColor == color) {
            grid.setFillStyle(i, kDiagonalCross);
            grid.setFillColor(i, transparent);
        } else {
            // At the first cell without the active border, the press stops, and the remaining hit
            // cells stay as they are.
            if (c.borderColor != kActiveBorder)
                return;
            grid.setFillStyle(i, kSolid);
            grid.setFillColor(i, color);
        }
    }
}

bool qualifiesForMove(const Cell &cell, Tool tool, Rgb color, Rgb transparent) {
    // The pen qualifies a cell unless it is non-blank in the drawing colour.
    if (tool == Tool::Pen)
        return !(cell.fillColor == color && cell.fillStyle != kDiagonalCross);
    // The eraser qualifies a cell unless it already has the transparent colour and is not solid.
    return !(cell.fillColor == transparent && cell.fillStyle != kSolid);
}

void moveAt(Grid &grid, Tool tool, int buttons, float x, float y, Rgb color, Rgb transparent) {
    // Only the left button alone counts: left plus right (3) does nothing.
    if (buttons != kLeftButton)
        return;
    const CellsUnder hit = cellsUnder(grid, x, y);
    for (int k = 0; k < hit.count; ++k) {
        // Each qualifying cell triggers a whole pressAt over every cell under the point, so two
        // qualifying cells make two full toggles.
        if (qualifiesForMove(grid[hit.cells[k]], tool, color, transparent))
            pressAt(grid, x, y, color, transparent);
    }
}

} // namespace tilemint
