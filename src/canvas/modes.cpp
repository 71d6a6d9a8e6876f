/*
 * Applies two whole-grid colour edits directly to a Grid through its setters. One turns every
 * solid cell that is not already black into black. The other inverts an sw by sh area, either by
 * toggling blank and black cells or by swapping each colour for its invert partner.
 */
#include "canvas/modes.h"

namespace tilemint {

void ReduceToBlack(Grid &grid) {
    const Rgb black = standardColor(kBlack);
    for (int i = 0; i < Grid::kCells; ++i) {
        // Only solid cells change, and a cell already black gets no setter call.
        if (grid[i].fillStyle == kSolid && grid[i].fillColor != black)
            grid.setFillColor(i, black);
    }
}

void InvertActiveArea(Grid &grid, int sw, int sh, bool monochrome, Rgb transparent) {
    // Rows run from 1 to sh inclusive, so row 0 is never touched; both loops also stop at the
    // grid's own size.
    for (int r = 1; r <= sh && r <= Grid::kRows; ++r) {
        for (int c = 0; c < sw && c < Grid::kColumns; ++c) {
            const int i = Grid::index(r, c);
            if (monochrome) {
                // A blank cell becomes solid black, and every other style becomes blank in the
                // transparent colour; here the colour is set before the style.
                if (grid[i].fillStyle == kDiagonalCross) {
                    grid.setFillStyle(i, kSolid);
                    grid.setFillColor(i, standardColor(kBlack));
                } else {
                    grid.setFillColor(i, transparent);
                    grid.setFillStyle(i, kDiagonalCross);
                }
            } else {
                // The colour is turned into an index and back; when invertPartner gives a negative
                // value, the cell keeps its colour.
                const int partner = invertPartner(colorIndexOf(grid[i].fillColor));
                if (partner >= 0)
                    grid.setFillColor(i, standardColor(partner));
            }
        }
    }
}

} // namespace tilemint
