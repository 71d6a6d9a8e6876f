// The grid's per-event paths: the frame's hit test, a stroke's press and move at a cell's
// centre, on an edge two cells share and on a corner four cells share; and a size change
// with the cells it reports.
#include "canvas/sprite.h"
#include "shell/spriteframe.h"

#include <benchmark/benchmark.h>

using namespace tilemint;

namespace {

const GridGeometry kGeometry;

Sprite freshSprite(int width = 20, int height = 20) {
    return resizedSprite(emptySprite(), width, height);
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
    const float x = pointX(static_cast<int>(state.range(0)));
    const float y = pointY(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CellsUnder hit = kGeometry.cellsUnder(x, y);
        benchmark::DoNotOptimize(hit);
    }
    state.SetLabel(whereName(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_CellsUnder)->DenseRange(kCentre, kCorner);

// A press toggles: each is a stroke of its own, and two leave the sprite as it was.
void BM_Press(benchmark::State &state) {
    Sprite s = freshSprite();
    const CellsUnder hit = kGeometry.cellsUnder(pointX(static_cast<int>(state.range(0))),
                                                pointY(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        Stroke stroke;
        benchmark::DoNotOptimize(stroke.press(s, hit.cells, hit.count));
        benchmark::ClobberMemory();
    }
    state.SetLabel(whereName(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_Press)->DenseRange(kCentre, kCorner);

// A pen move over a painted cell changes nothing: the common case of a drag.
void BM_MoveOverPainted(benchmark::State &state) {
    Sprite s = freshSprite();
    const CellsUnder hit = kGeometry.cellsUnder(pointX(kCentre), pointY(kCentre));
    Stroke press;
    press.press(s, hit.cells, hit.count);
    Stroke stroke;
    for (auto _ : state) {
        benchmark::DoNotOptimize(stroke.move(s, Tool::Pen, hit.cells, hit.count));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MoveOverPainted);

// A pen move that paints, then an eraser move (of the next stroke) that blanks again.
void BM_MovePaintAndErase(benchmark::State &state) {
    Sprite s = freshSprite();
    const CellsUnder hit = kGeometry.cellsUnder(pointX(static_cast<int>(state.range(0))),
                                                pointY(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        Stroke pen;
        pen.move(s, Tool::Pen, hit.cells, hit.count);
        Stroke eraser;
        eraser.move(s, Tool::Eraser, hit.cells, hit.count);
        benchmark::ClobberMemory();
    }
    state.SetLabel(whereName(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_MovePaintAndErase)->DenseRange(kCentre, kCorner);

// A size change to the size the sprite has (nothing changes) and to another one, each
// with the cells the document would report for the frame to repaint.
void BM_ResizeUnchanged(benchmark::State &state) {
    const Sprite s = freshSprite(8, 8);
    for (auto _ : state) {
        const Sprite next = resizedSprite(s, 8, 8);
        benchmark::DoNotOptimize(changedCells(s, next));
    }
}
BENCHMARK(BM_ResizeUnchanged);

void BM_Resize(benchmark::State &state) {
    Sprite s = freshSprite(8, 8);
    int size = 8;
    for (auto _ : state) {
        size = size == 8 ? 20 : 8;
        const Sprite next = resizedSprite(s, size, size);
        benchmark::DoNotOptimize(changedCells(s, next));
        s = next;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Resize);

} // namespace
