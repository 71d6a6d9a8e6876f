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

// For comparison: the plain way, white and a Qt pattern brush per blank cell and a
// cosmetic-pen outline per cell (the frame's first implementation).
void plainPaint(QPainter &p, const Grid &g) {
    const auto colour = [](Rgb c) { return QColor::fromRgb(QRgb(c | 0xFF000000u)); };
    for (int i = 0; i < Grid::kCells; ++i) {
        const Cell &c = g[i];
        const QRect inside(c.left + 1, c.top + 1, g.cellWidth() - 1, g.cellHeight() - 1);
        if (c.fillStyle == kSolid) {
            p.fillRect(inside, colour(c.fillColor));
        } else {
            p.fillRect(inside, Qt::white);
            p.fillRect(inside, QBrush(colour(c.fillColor), Qt::DiagCrossPattern));
        }
    }
    p.setBrush(Qt::NoBrush);
    for (const bool active : {false, true}) {
        for (int i = 0; i < Grid::kCells; ++i) {
            const Cell &c = g[i];
            if ((c.borderColor == kActiveBorder) != active)
                continue;
            p.setPen(QPen(colour(c.borderColor), 0));
            p.drawRect(QRect(c.left, c.top, g.cellWidth(), g.cellHeight()));
        }
    }
}

void BM_PaintWholeGridPlain(benchmark::State &state) {
    const Grid g = paintedGrid();
    QImage image(361, 377, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&image);
        plainPaint(p, g);
    }
}
BENCHMARK(BM_PaintWholeGridPlain);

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
