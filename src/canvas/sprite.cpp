/*
 * Implements the sprite value edits, the comparisons and the mouse stroke. Each edit takes a
 * Sprite by value, changes its cells and returns it, so the caller's copy stays as it was.
 * sameContent and changedCells compare two values for saving and for redrawing. Stroke changes a
 * sprite in place and remembers in a bitset each cell it has already set, so a later press or move
 * in the same stroke skips that cell.
 */
#include "canvas/sprite.h"

#include <algorithm>

namespace tilemint {

Sprite emptySprite() {
    return Sprite{};
}

Sprite clearedSprite(Sprite s) {
    // All 400 cells are reset, including those outside the active area.
    for (CellState &c : s.cells)
        c = CellState{quint8(kDiagonalCross), quint8(s.background)};
    return s;
}

Sprite resizedSprite(Sprite s, int width, int height) {
    // Out-of-range sizes are clamped, not refused: a width of 0 becomes 1, and 25 becomes 20.
    s.width = std::clamp(width, 1, Sprite::kMaxSize);
    s.height = std::clamp(height, 1, Sprite::kMaxSize);
    // The whole 20 x 20 grid is walked, so cells that drop out of a smaller area are blanked.
    // Cells still inside keep their state, and cells that a larger area brings in were already
    // blank.
    for (int r = 0; r < Sprite::kMaxSize; ++r) {
        for (int c = 0; c < Sprite::kMaxSize; ++c) {
            if (!s.inside(r, c))
                s.at(r, c) = CellState{quint8(kDiagonalCross), quint8(s.background)};
        }
    }
    return s;
}

Sprite reducedToBlack(Sprite s) {
    for (CellState &c : s.cells) {
        // Only style 0 is reduced; cells with the side-file styles 1..6 count as painted but keep
        // their colour.
        if (c.style == kSolid)
            c.color = kBlack;
    }
    return s;
}

Sprite withBlankCellsFilled(Sprite s, int color) {
    for (CellState &c : s.cells) {
        // Cells outside the active area are blank too, so they take the colour as well.
        if (c.style == kDiagonalCross)
            c.color = quint8(color);
    }
    return s;
}

Sprite invertedSprite(Sprite s) {
    // Z80 mode is the monochrome case; only the active area is visited.
    const bool monochrome = s.mode == OutputMode::Z80;
    for (int r = 0; r < s.height; ++r) {
        for (int col = 0; col < s.width; ++col) {
            CellState &c = s.at(r, col);
            if (monochrome) {
                // Blank becomes solid black, and any other style, including 1..6, becomes blank in
                // the background colour.
                c = c.style == kDiagonalCross
                        ? CellState{quint8(kSolid), quint8(kBlack)}
                        : CellState{quint8(kDiagonalCross), quint8(s.background)};
            } else {
                // A negative partner leaves the colour index unchanged.
                const int partner = invertPartner(c.color);
                if (partner >= 0)
                    c.color = quint8(partner);
            }
        }
    }
    return s;
}

bool sameContent(const Sprite &a, const Sprite &b) {
    // Unlike operator==, drawColor is left out.
    return a.width == b.width && a.height == b.height && a.cells == b.cells &&
           a.background == b.background && a.mode == b.mode;
}

CellSet changedCells(const Sprite &a, const Sprite &b) {
    CellSet set;
    for (int i = 0; i < Sprite::kCells; ++i) {
        // Index i is row i / 20, column i % 20; for example, 47 is row 2, column 7.
        const bool wasInside = a.inside(i / Sprite::kMaxSize, i % Sprite::kMaxSize);
        const bool isInside = b.inside(i / Sprite::kMaxSize, i % Sprite::kMaxSize);
        // A cell also counts as changed when only its inside or outside status differs, for
        // example a blank cell that a resize moves into the active area.
        if (a.cells[size_t(i)] != b.cells[size_t(i)] || wasInside != isInside)
            set.set(size_t(i));
    }
    return set;
}

QString spriteSizeText(int width, int height) {
    // For example, (12, 5) gives "5 x 12".
    return QString::number(height) + QStringLiteral(" x ") + QString::number(width);
}

namespace {
bool insideAt(const Sprite &s, int i) {
    return s.inside(i / Sprite::kMaxSize, i % Sprite::kMaxSize);
}
} // namespace

// Indexes out of range, and cells already set in this stroke, are passed over.
bool Stroke::press(Sprite &s, const int *cells, int count) {
    bool changed = false;
    for (int k = 0; k < count; ++k) {
        const int i = cells[k];
        if (i < 0 || i >= Sprite::kCells || touched_.test(size_t(i)))
            continue;
        CellState &c = s.cells[size_t(i)];
        // painted() is also true for styles 1..6, so any non-blank cell in the drawing colour is
        // blanked.
        if (c.painted() && c.color == s.drawColor) {
            c = CellState{quint8(kDiagonalCross), quint8(s.background)};
        } else {
            // The press stops at the first outside cell it would paint, and the cells after it are
            // not visited, but earlier changes stay.
            if (!insideAt(s, i))
                return changed;
            c = CellState{quint8(kSolid), quint8(s.drawColor)};
        }
        // Marking the cell keeps a move over the same point from undoing the toggle.
        touched_.set(size_t(i));
        changed = true;
    }
    return changed;
}

bool Stroke::move(Sprite &s, Tool tool, const int *cells, int count) {
    bool changed = false;
    for (int k = 0; k < count; ++k) {
        const int i = cells[k];
        // Unlike press, an outside cell is skipped and the loop goes on.
        if (i < 0 || i >= Sprite::kCells || touched_.test(size_t(i)) || !insideAt(s, i))
            continue;
        CellState &c = s.cells[size_t(i)];
        CellState next = c;
        if (tool == Tool::Pen) {
            // A skipped cell is not marked, so a later point in the stroke may still change it.
            if (c.painted() && c.color == s.drawColor)
                continue;
            next = CellState{quint8(kSolid), quint8(s.drawColor)};
        } else {
            if (!c.painted())
                continue;
            next = CellState{quint8(kDiagonalCross), quint8(s.background)};
        }
        // The cell is marked before the comparison, and changed is reported only when the state
        // actually differs.
        touched_.set(size_t(i));
        if (next != c) {
            c = next;
            changed = true;
        }
    }
    return changed;
}

} // namespace tilemint
