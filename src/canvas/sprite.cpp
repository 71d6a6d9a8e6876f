#include "canvas/sprite.h"

#include <algorithm>

namespace tilemint {

Sprite emptySprite() {
    return Sprite{};
}

Sprite clearedSprite(Sprite s) {
    for (CellState &c : s.cells)
        c = CellState{quint8(kDiagonalCross), quint8(s.background)};
    return s;
}

Sprite resizedSprite(Sprite s, int width, int height) {
    s.width = std::clamp(width, 1, Sprite::kMaxSize);
    s.height = std::clamp(height, 1, Sprite::kMaxSize);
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
        if (c.style == kSolid)
            c.color = kBlack;
    }
    return s;
}

Sprite withBlankCellsFilled(Sprite s, int color) {
    for (CellState &c : s.cells) {
        if (c.style == kDiagonalCross)
            c.color = quint8(color);
    }
    return s;
}

Sprite invertedSprite(Sprite s) {
    const bool monochrome = s.mode == OutputMode::Z80;
    for (int r = 0; r < s.height; ++r) {
        for (int col = 0; col < s.width; ++col) {
            CellState &c = s.at(r, col);
            if (monochrome) {
                c = c.style == kDiagonalCross
                        ? CellState{quint8(kSolid), quint8(kBlack)}
                        : CellState{quint8(kDiagonalCross), quint8(s.background)};
            } else {
                const int partner = invertPartner(c.color);
                if (partner >= 0)
                    c.color = quint8(partner);
            }
        }
    }
    return s;
}

} // namespace tilemint
