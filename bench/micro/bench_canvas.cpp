// The grid's per-event paths: the hit test, a press and a move at a cell's centre, on
// an edge two cells share and on a corner four cells share; and MarkActiveArea.
#include "canvas/colors.h"
#include "canvas/grid.h"
#include "canvas/tools.h"

#include <benchmark/benchmark.h>

using namespace tilemint;

namespace {

const Rgb kBlank = standardColor(kWhite);
const Rgb kInk = standardColor(kLightBlue);

Grid freshGrid(int sw = 20, int sh = 20) {
    Grid g;
    g.layOut(kTemplateTop, kTemplateLeft, kCellSize, kCellSize, kBlank);
    MarkActiveArea(g, sw, sh, kBlank);
    g.clearChanged();
    return g;
}

// Points in the frame's coordinates: row 5, column 6 (cells start at x 8, y 25).
enum Where { kCentre, kEdge, kCorner };
float pointX(int where) {
    return where == kCentre ? 8 + 6 * 17 + 8.5f : 8 + 6 * 17;
}
float pointY(int where) {
    return where == kCorner ? 25 + 4 * 17 : 25 + 4 * 17 + 8.5f;
}
const char *whereName(int where) {
    return where == kCentre ? "centre" : where == kEdge ? "edge" : "corner";
}

void BM_CellsUnder(benchmark::State &state) {
    const Grid g = freshGrid();
    const float x = pointX(static_cast<int>(state.range(0)));
    const float y = pointY(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CellsUnder hit = cellsUnder(g, x, y);
        benchmark::DoNotOptimize(hit);
    }
    state.SetLabel(whereName(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_CellsUnder)->DenseRange(kCentre, kCorner);

// A press toggles: two presses leave the grid as it was.
void BM_Press(benchmark::State &state) {
    Grid g = freshGrid();
    const float x = pointX(static_cast<int>(state.range(0)));
    const float y = pointY(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        pressAt(g, x, y, kInk, kBlank);
        g.clearChanged();
        benchmark::ClobberMemory();
    }
    state.SetLabel(whereName(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_Press)->DenseRange(kCentre, kCorner);

// A pen move over a painted cell changes nothing: the common case of a drag.
void BM_MoveOverPainted(benchmark::State &state) {
    Grid g = freshGrid();
    const float x = pointX(kCentre);
    const float y = pointY(kCentre);
    pressAt(g, x, y, kInk, kBlank);
    g.clearChanged();
    for (auto _ : state) {
        moveAt(g, Tool::Pen, kLeftButton, x, y, kInk, kBlank);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MoveOverPainted);

// A pen move that paints, then an eraser move that blanks again.
void BM_MovePaintAndErase(benchmark::State &state) {
    Grid g = freshGrid();
    const float x = pointX(static_cast<int>(state.range(0)));
    const float y = pointY(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        moveAt(g, Tool::Pen, kLeftButton, x, y, kInk, kBlank);
        moveAt(g, Tool::Eraser, kLeftButton, x, y, kInk, kBlank);
        g.clearChanged();
        benchmark::ClobberMemory();
    }
    state.SetLabel(whereName(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_MovePaintAndErase)->DenseRange(kCentre, kCorner);

// MarkActiveArea on a grid already marked (nothing changes) and after a size change.
void BM_MarkActiveAreaUnchanged(benchmark::State &state) {
    Grid g = freshGrid(8, 8);
    for (auto _ : state) {
        MarkActiveArea(g, 8, 8, kBlank);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MarkActiveAreaUnchanged);

void BM_MarkActiveAreaResize(benchmark::State &state) {
    Grid g = freshGrid(8, 8);
    int size = 8;
    for (auto _ : state) {
        size = size == 8 ? 20 : 8;
        MarkActiveArea(g, size, size, kBlank);
        g.clearChanged();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MarkActiveAreaResize);

} // namespace
