#pragma once

#include "canvas/grid.h"

namespace tilemint {

enum class Tool { Pen, Eraser };

// Mouse button bits as the frame reports them.
enum MouseButtonBits : int { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };

// The cells under a point, in visiting order (rows from the top, then columns from the
// left). A point on a shared edge lies under both cells, a corner under all four.
struct CellsUnder {
    int count = 0;
    int cells[4] = {};
};

// Hit test: cells whose left <= x <= left + w and top <= y <= top + h.
CellsUnder cellsUnder(const Grid &grid, float x, float y);

// The click toggle at (x, y): a cell painted in the drawing colour becomes blank, any
// other becomes painted in it; the press ends at the first cell with an inactive border.
void pressAt(Grid &grid, float x, float y, Rgb color, Rgb transparent);

// Whether a move with the tool would toggle this cell.
bool qualifiesForMove(const Cell &cell, Tool tool, Rgb color, Rgb transparent);

// A move with the left button alone held runs the click toggle at (x, y) once for every
// qualifying cell under the point, each tested in its state at that moment.
void moveAt(Grid &grid, Tool tool, int buttons, float x, float y, Rgb color, Rgb transparent);

} // namespace tilemint
