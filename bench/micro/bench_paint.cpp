// Painting the grid into an image: the whole grid, and one cell's rectangle as a drag
// repaints it.
#include "shell/spriteframe.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

using namespace tilemint;

namespace {

const Rgb kBlank = standardColor(kWhite);
const Rgb kInk = standardColor(kLightBlue);

Grid paintedGrid() {
    Grid g;
    g.layOut(kTemplateTop, kTemplateLeft, kCellSize, kCellSize, kBlank);
    MarkActiveArea(g, 12, 12, kBlank);
    // A chequer of painted and blank cells in the active area.
    for (int r = 1; r <= 12; ++r)
        for (int c = 0; c < 12; ++c)
            if ((r + c) % 2 == 0)
                pressAt(g, 8 + c * 17 + 8.5f, 8 + r * 17 + 8.5f, kInk, kBlank);
    g.clearChanged();
    return g;
}

void BM_PaintWholeGrid(benchmark::State &state) {
    const Grid g = paintedGrid();
    QImage image(361, 377, QImage::Format_RGB32);
    const QRect all = image.rect();
    for (auto _ : state) {
        QPainter p(&image);
        paintCells(p, g, all);
    }
}
BENCHMARK(BM_PaintWholeGrid);

void BM_PaintOneCell(benchmark::State &state) {
    const Grid g = paintedGrid();
    QImage image(361, 377, QImage::Format_RGB32);
    const QRect cell = QRect(g[Grid::index(5, 6)].left, g[Grid::index(5, 6)].top, 18, 18);
    for (auto _ : state) {
        QPainter p(&image);
        p.setClipRect(cell);
        paintCells(p, g, cell);
    }
}
BENCHMARK(BM_PaintOneCell);

} // namespace
