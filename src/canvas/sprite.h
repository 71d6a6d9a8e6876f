#pragma once

// The sprite as a value: its size, its 400 cells, its colours and its output mode. It
// knows nothing of pixels or widgets; the grid widget lays the cells out and an undo
// step keeps a whole copy (a few hundred bytes).

#include "canvas/colors.h"
#include "canvas/modes.h"
#include "canvas/tools.h"

#include <QString>

#include <array>
#include <bitset>

namespace tilemint {

// Fill styles of a cell. The program writes only Solid (a painted cell) and
// DiagonalCross (a blank cell); a hand-edited style side file can bring in 1..6.
enum FillStyle : int {
    kSolid = 0,
    kTransparent = 1,
    kHorizontalLine = 2,
    kVerticalLine = 3,
    kUpwardDiagonal = 4,
    kDownwardDiagonal = 5,
    kCross = 6,
    kDiagonalCross = 7,
};

// One cell: its fill style (kSolid painted, kDiagonalCross blank, 1..6 only from a
// hand-edited style side file) and its colour index 0..15.
struct CellState {
    quint8 style = kDiagonalCross;
    quint8 color = kWhite;

    bool painted() const { return style != kDiagonalCross; }
    friend bool operator==(CellState a, CellState b) {
        return a.style == b.style && a.color == b.color;
    }
    friend bool operator!=(CellState a, CellState b) { return !(a == b); }
};

struct Sprite {
    static constexpr int kMaxSize = 20;
    static constexpr int kCells = kMaxSize * kMaxSize;

    int width = 8;  // the active area's columns, 1..20
    int height = 8; // the active area's rows, 1..20
    // Row-major, 20 x 20; row 0 is the top row. Cells outside the active area are
    // always blank in the background colour.
    std::array<CellState, kCells> cells{};
    int background = kWhite;    // colour index of blank cells
    int drawColor = kLightBlue; // colour index the pen paints with
    OutputMode mode = OutputMode::X86;

    static constexpr int indexOf(int row, int column) { return row * kMaxSize + column; }
    CellState at(int row, int column) const { return cells[size_t(indexOf(row, column))]; }
    CellState &at(int row, int column) { return cells[size_t(indexOf(row, column))]; }
    bool inside(int row, int column) const {
        return row >= 0 && column >= 0 && row < height && column < width;
    }

    friend bool operator==(const Sprite &a, const Sprite &b) {
        return a.width == b.width && a.height == b.height && a.cells == b.cells &&
               a.background == b.background && a.drawColor == b.drawColor && a.mode == b.mode;
    }
    friend bool operator!=(const Sprite &a, const Sprite &b) { return !(a == b); }
};

// A new sprite as the editor starts: 8 x 8, every cell blank in light grey, drawing in
// light blue, x86 mode.
Sprite emptySprite();

// Every cell blank in the background colour; size, colours and mode stay.
Sprite clearedSprite(Sprite s);

// The active area becomes width x height (each clamped to 1..20); every cell outside it
// becomes blank in the background colour.
Sprite resizedSprite(Sprite s, int width, int height);

// Painted cells (fill style 0) become black.
Sprite reducedToBlack(Sprite s);

// Every blank cell takes colour index c.
Sprite withBlankCellsFilled(Sprite s, int c);

// Invert over the active area. Monochrome (Z80 mode): blank cells become painted black,
// every other cell blank in the background colour. Colour: each colour index 0..14
// becomes its partner; Bright White keeps its colour.
Sprite invertedSprite(Sprite s);

// Whether two sprites would be saved alike: everything but the drawing colour.
bool sameContent(const Sprite &a, const Sprite &b);

// The cells whose state differs between two sprites.
using CellSet = std::bitset<Sprite::kCells>;
CellSet changedCells(const Sprite &a, const Sprite &b);

// The size label's text: the height first, "5 x 12" for 12 wide and 5 high.
QString spriteSizeText(int width, int height);

// One stroke of the mouse, press to release, over the sprite's cells (cell index
// row * 20 + column). A cell changes at most once per stroke, the press's cells
// included. Each returns whether the sprite changed.
class Stroke {
public:
    // The click toggle over the cells under the press point, in visiting order: a cell
    // painted in the drawing colour becomes blank, any other becomes painted in it; the
    // press ends at the first cell outside the sprite that it would paint.
    bool press(Sprite &s, const int *cells, int count);
    // A move over the cells under one point of the path: the pen paints each cell not
    // already painted in the drawing colour, the eraser blanks each painted cell; cells
    // outside the sprite are skipped.
    bool move(Sprite &s, Tool tool, const int *cells, int count);

private:
    CellSet touched_;
};

} // namespace tilemint
