#pragma once

// A grid of cells read back as a Sprite value. The window keeps its sprite in the
// document and only shows it in a grid; the tests and fuzz targets that build grids by
// hand turn them into sprites here.

#include "canvas/colors.h"
#include "canvas/grid.h"
#include "canvas/sprite.h"
#include "spritefiles/result.h"

namespace tilemint {

// The active area of sw x sh cells of the grid (rows 1..sh, columns 0..sw-1) as a
// sprite in the given mode. Fails, naming the cell, when a cell's colour is none of the
// 16 standard colours.
inline Result<Sprite> spriteFromGrid(const Grid &grid, int sw, int sh, OutputMode mode,
                                     Rgb transparent) {
    Sprite s = emptySprite();
    const int background = colorIndexOf(transparent, kBrightWhite);
    if (background >= 0)
        s.background = background;
    s.mode = mode;
    s = resizedSprite(s, sw, sh);
    for (int r = 0; r < sh; ++r) {
        for (int c = 0; c < sw; ++c) {
            const Cell &cell = grid[Grid::index(r + 1, c)];
            const int n = colorIndexOf(cell.fillColor, kBrightWhite);
            if (n < 0)
                return Result<Sprite>::failure(
                    QStringLiteral("row %1, column %2: colour #%3 is no standard colour")
                        .arg(r + 1)
                        .arg(c + 1)
                        .arg(cell.fillColor, 6, 16, QLatin1Char('0')));
            s.at(r, c) = CellState{static_cast<quint8>(cell.fillStyle), static_cast<quint8>(n)};
        }
    }
    return s;
}

} // namespace tilemint
