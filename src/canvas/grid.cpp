/*
 * Places the 400 grid cells and resets or recolours them in bulk. Every change goes through the
 * four setters, which write a field only when the new value differs and then record the cell once
 * in the grid's changed list, so a view repaints only cells that really changed. The bulk helpers
 * take fill style 7, the diagonal cross, as the mark of a blank cell.
 */
#include "canvas/grid.h"

namespace tilemint {

void Grid::setPosition(int i, int left, int top) {
    Cell &c = cells_[static_cast<size_t>(i)];
    if (c.left != left || c.top != top) {
        c.left = static_cast<qint16>(left);
        c.top = static_cast<qint16>(top);
        markChanged(i);
    }
}

void Grid::setFillStyle(int i, int style) {
    Cell &c = cells_[static_cast<size_t>(i)];
    if (c.fillStyle != style) {
        c.fillStyle = style;
        markChanged(i);
    }
}

void Grid::setFillColor(int i, Rgb color) {
    Cell &c = cells_[static_cast<size_t>(i)];
    if (c.fillColor != color) {
        c.fillColor = color;
        markChanged(i);
    }
}

void Grid::setBorderColor(int i, Rgb color) {
    Cell &c = cells_[static_cast<size_t>(i)];
    if (c.borderColor != color) {
        c.borderColor = color;
        markChanged(i);
    }
}

void Grid::layOut(int t0, int l0, int w, int h, Rgb transparent) {
    w_ = w;
    h_ = h;
    int top = t0;
    // Rows are numbered from 1 and h is added before a row is placed, so with t0 = 8 and h = 17,
    // row 1 lies at top 25 and row 2 at top 42.
    for (int r = 1; r <= kRows; ++r) {
        top += h;
        int left = l0;
        for (int c = 0; c < kColumns; ++c) {
            const int i = index(r, c);
            setPosition(i, left, top);
            left += w;
            setBorderColor(i, kActiveBorder);
            setFillStyle(i, kDiagonalCross);
            setFillColor(i, transparent);
        }
    }
}

void ClearGrid(Grid &grid, Rgb transparent) {
    for (int i = 0; i < Grid::kCells; ++i) {
        grid.setFillColor(i, transparent);
        grid.setFillStyle(i, kDiagonalCross);
        grid.setBorderColor(i, kActiveBorder);
    }
}

void OutlineBlankCells(Grid &grid, Rgb transparent) {
    for (int i = 0; i < Grid::kCells; ++i) {
        const Cell &c = grid[i];
        // Painted cells, and blank cells of another colour, keep their border.
        if (c.fillStyle == kDiagonalCross && c.fillColor == transparent)
            grid.setBorderColor(i, kActiveBorder);
    }
}

void MarkActiveArea(Grid &grid, int sw, int sh, Rgb transparent) {
    // Outlining first gives blank cells inside the sprite the active border; the loop then gives
    // every cell outside it the inactive one.
    OutlineBlankCells(grid, transparent);
    for (int r = 1; r <= Grid::kRows; ++r) {
        for (int c = 0; c < Grid::kColumns; ++c) {
            if (r <= sh && c < sw)
                continue;
            const int i = Grid::index(r, c);
            grid.setFillStyle(i, kDiagonalCross);
            grid.setFillColor(i, transparent);
            grid.setBorderColor(i, kInactiveBorder);
        }
    }
}

void FillBlankCells(Grid &grid, Rgb c) {
    for (int i = 0; i < Grid::kCells; ++i) {
        if (grid[i].fillStyle == kDiagonalCross)
            grid.setFillColor(i, c);
    }
}

QString spriteSizeText(int sw, int sh) {
    return QString::number(sh) + QStringLiteral(" x ") + QString::number(sw);
}

} // namespace tilemint
