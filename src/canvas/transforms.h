#pragma once

// Everyday edits on the sprite's active area: mirror, rotate a quarter turn and shift by
// one cell with wrap. Each is a pure function of the sprite value; whatever the edit, the
// cells outside the resulting active area are blank in the background colour, and the
// colours, drawing colour and mode stay.

#include "canvas/sprite.h"

namespace tilemint {

enum class Transform {
    FlipHorizontal,
    FlipVertical,
    RotateClockwise,
    RotateCounterClockwise,
    ShiftLeft,
    ShiftRight,
    ShiftUp,
    ShiftDown,
};

// Left and right swap: column c takes column width - 1 - c.
Sprite flippedHorizontally(Sprite s);

// Top and bottom swap: row r takes row height - 1 - r.
Sprite flippedVertically(Sprite s);

// A quarter turn; width and height swap. Clockwise, the top row becomes the right-hand
// column; counter-clockwise, it becomes the left-hand column.
Sprite rotatedClockwise(const Sprite &s);
Sprite rotatedCounterClockwise(const Sprite &s);

// Every cell moves one step; the column or row pushed out over one edge comes back on the
// other side, so width (or height) steps in one direction restore the sprite.
Sprite shiftedLeft(const Sprite &s);
Sprite shiftedRight(const Sprite &s);
Sprite shiftedUp(const Sprite &s);
Sprite shiftedDown(const Sprite &s);

// The transform t applied to s, for callers that keep the edit as a value.
Sprite transformedSprite(const Sprite &s, Transform t);

} // namespace tilemint
