#pragma once

#include "canvas/grid.h"

namespace tilemint {

// The output mode: the target a sprite is saved for.
enum class OutputMode { C, X86, Z80 };

// Every painted cell (fill style 0) not already black becomes black.
void ReduceToBlack(Grid &grid);

// Invert over the active area (rows 1..sh, columns 0..sw-1); borders never change.
// Monochrome: blank cells become painted black, every other cell blank in the
// background colour. Colour: each fill colour of index 0..14 becomes its partner's; a
// colour without a partner (Bright White, or none of the table) keeps its colour.
void InvertActiveArea(Grid &grid, int sw, int sh, bool monochrome, Rgb transparent);

} // namespace tilemint
