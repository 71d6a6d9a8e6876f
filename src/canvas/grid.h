#pragma once

#include "canvas/colors.h"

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

struct Cell {
    qint16 left = 0;
    qint16 top = 0;
    int fillStyle = kDiagonalCross;
    Rgb fillColor = 0;
    Rgb borderColor = kActiveBorder;
};

// The 400 cells of the sprite grid, 20 rows of 20. The cells are the sprite's only
// storage. Every change through the setters is remembered in changed() so that a view
// can repaint just those cells.
class Grid {
public:
    static constexpr int kRows = 20;
    static constexpr int kColumns = 20;
    static constexpr int kCells = kRows * kColumns;

    // Cell index of row 1..20 (top to bottom) and column 0..19 (left to right).
    static constexpr int index(int row, int column) { return (row - 1) * kColumns + column; }

    const Cell &cell(int i) const { return cells_[static_cast<size_t>(i)]; }
    const Cell &operator[](int i) const { return cell(i); }

    void setPosition(int i, int left, int top);
    void setFillStyle(int i, int style);
    void setFillColor(int i, Rgb color);
    void setBorderColor(int i, Rgb color);

    // Cell size in pixels, taken from the template cell by layOut().
    int cellWidth() const { return w_; }
    int cellHeight() const { return h_; }

    const std::bitset<kCells> &changed() const { return changed_; }
    // The changed cells, each once, in the order they first changed: a view repaints
    // them without scanning all 400.
    int changedCount() const { return changedCount_; }
    int changedCell(int k) const { return changedList_[static_cast<size_t>(k)]; }
    void clearChanged() {
        changed_.reset();
        changedCount_ = 0;
    }

    // Grid layout: row r lies at top t0 + r * h, column c at left l0 + c * w; every cell
    // gets the active border and becomes blank in the background colour.
    void layOut(int t0, int l0, int w, int h, Rgb transparent);

private:
    void markChanged(int i) {
        if (!changed_.test(static_cast<size_t>(i))) {
            changed_.set(static_cast<size_t>(i));
            changedList_[static_cast<size_t>(changedCount_++)] = static_cast<qint16>(i);
        }
    }

    std::array<Cell, kCells> cells_{};
    std::bitset<kCells> changed_;
    std::array<qint16, kCells> changedList_{};
    int changedCount_ = 0;
    int w_ = 17;
    int h_ = 17;
};

// Position and size of the template cell Shape1(0), from which every cell is placed.
constexpr int kTemplateTop = 8;
constexpr int kTemplateLeft = 8;
constexpr int kCellSize = 17;

// Every cell blank in the background colour with the active border.
void ClearGrid(Grid &grid, Rgb transparent);

// Blank cells of the background colour get the active border; others stay.
void OutlineBlankCells(Grid &grid, Rgb transparent);

// Outlines the blank cells, then resets every cell outside rows 1..sh, columns
// 0..sw-1 to blank in the background colour with the inactive border.
void MarkActiveArea(Grid &grid, int sw, int sh, Rgb transparent);

// Every blank cell (fill style 7) gets the fill colour c; painted cells and borders stay.
void FillBlankCells(Grid &grid, Rgb c);

// The size label's text: the height first, "5 x 12" for 12 wide and 5 high.
QString spriteSizeText(int sw, int sh);

} // namespace tilemint
