/*
 * Implements the mirror, quarter-turn and wrapping-shift edits. Flips swap cells in place inside
 * the active area. Rotations and shifts go through remapped, which starts from a cleared copy and
 * fills each cell of the new area from a source cell that a lambda picks, so any cell outside the
 * new area is blank. transformedSprite dispatches on a Transform value.
 */
#include "canvas/transforms.h"

#include <utility>

namespace tilemint {

namespace {

// A sprite of the given size whose active cell (r, c) is s's cell source(r, c); every
// cell outside the new active area is blank in the background colour.
template <typename Source> Sprite remapped(const Sprite &s, int width, int height, Source source) {
    // The cleared copy keeps the colours, drawing colour and mode; rotating 3 x 5 to 5 x 3 leaves
    // the cells the old area no longer covers blank.
    Sprite out = clearedSprite(s);
    out.width = width;
    out.height = height;
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            // The source lambda must return a cell inside s's own active area; every lambda below
            // maps into it.
            const auto [fromRow, fromColumn] = source(r, c);
            out.at(r, c) = s.at(fromRow, fromColumn);
        }
    }
    return out;
}

} // namespace

Sprite flippedHorizontally(Sprite s) {
    for (int r = 0; r < s.height; ++r) {
        // The indexes meet in the middle, so an odd width leaves its centre column alone; width 5
        // swaps columns 0 and 4, then 1 and 3.
        for (int c = 0, d = s.width - 1; c < d; ++c, --d)
            std::swap(s.at(r, c), s.at(r, d));
    }
    return s;
}

Sprite flippedVertically(Sprite s) {
    // As for columns: height 4 swaps rows 0 and 3, then 1 and 2.
    for (int r = 0, q = s.height - 1; r < q; ++r, --q) {
        for (int c = 0; c < s.width; ++c)
            std::swap(s.at(r, c), s.at(q, c));
    }
    return s;
}

Sprite rotatedClockwise(const Sprite &s) {
    // out(r, c) = s(height - 1 - c, r); the new top-left cell is the old bottom-left one.
    return remapped(s, s.height, s.width,
                    [&](int r, int c) { return std::pair(s.height - 1 - c, r); });
}

Sprite rotatedCounterClockwise(const Sprite &s) {
    // out(r, c) = s(c, width - 1 - r); the new top-left cell is the old top-right one.
    return remapped(s, s.height, s.width,
                    [&](int r, int c) { return std::pair(c, s.width - 1 - r); });
}

Sprite shiftedLeft(const Sprite &s) {
    // With width 4, output column 3 takes column 0, so the left column wraps to the right.
    return remapped(s, s.width, s.height,
                    [&](int r, int c) { return std::pair(r, (c + 1) % s.width); });
}

Sprite shiftedRight(const Sprite &s) {
    // Width is added before subtracting 1 to keep the operand non-negative: c = 0 takes column
    // width - 1.
    return remapped(s, s.width, s.height,
                    [&](int r, int c) { return std::pair(r, (c + s.width - 1) % s.width); });
}

Sprite shiftedUp(const Sprite &s) {
    // With height 3, output row 2 takes row 0.
    return remapped(s, s.width, s.height,
                    [&](int r, int c) { return std::pair((r + 1) % s.height, c); });
}

Sprite shiftedDown(const Sprite &s) {
    // Output row 0 takes row height - 1.
    return remapped(s, s.width, s.height,
                    [&](int r, int c) { return std::pair((r + s.height - 1) % s.height, c); });
}

Sprite transformedSprite(const Sprite &s, Transform t) {
    switch (t) {
    case Transform::FlipHorizontal:
        return flippedHorizontally(s);
    case Transform::FlipVertical:
        return flippedVertically(s);
    case Transform::RotateClockwise:
        return rotatedClockwise(s);
    case Transform::RotateCounterClockwise:
        return rotatedCounterClockwise(s);
    case Transform::ShiftLeft:
        return shiftedLeft(s);
    case Transform::ShiftRight:
        return shiftedRight(s);
    case Transform::ShiftUp:
        return shiftedUp(s);
    case Transform::ShiftDown:
        return shiftedDown(s);
    }
    // Only a value outside the enumerators reaches this, and it returns the sprite unchanged.
    return s;
}

} // namespace tilemint
