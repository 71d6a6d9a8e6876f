// Painting the grid into an image: the whole grid, and one cell's rectangle as a drag
// repaints it.
#include "shell/spriteframe.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

using namespace tilemint;

namespace {

const GridGeometry kGeometry;

Sprite paintedSprite() {
    Sprite s = resizedSprite(emptySprite(), 12, 12);
    // A chequer of painted and blank cells in the active area.
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 12; ++c)
            if ((r + c) % 2 == 1)
                s.at(r, c) = CellState{quint8(kSolid), quint8(kLightBlue)};
    return s;
}

// For comparison: the plain way, white and a Qt pattern brush per blank cell and a
// cosmetic-pen outline per cell (the frame's first implementation).
void plainPaint(QPainter &p, const Sprite &s) {
    const auto colour = [](Rgb c) { return QColor::fromRgb(QRgb(c | 0xFF000000u)); };
    for (int i = 0; i < Sprite::kCells; ++i) {
        const CellState c = s.cells[size_t(i)];
        const QRect inside = kGeometry.cellRect(i).adjusted(1, 1, -1, -1);
        if (c.style == kSolid) {
            p.fillRect(inside, colour(standardColor(c.color)));
        } else {
            p.fillRect(inside, Qt::white);
            p.fillRect(inside, QBrush(colour(standardColor(c.color)), Qt::DiagCrossPattern));
        }
    }
    p.setBrush(Qt::NoBrush);
    for (const bool active : {false, true}) {
        for (int i = 0; i < Sprite::kCells; ++i) {
            const Rgb border = cellBorder(s, i);
            if ((border == kActiveBorder) != active)
                continue;
            p.setPen(QPen(colour(border), 0));
            p.drawRect(kGeometry.cellRect(i).adjusted(0, 0, -1, -1));
        }
    }
}

void BM_PaintWholeGridPlain(benchmark::State &state) {
    const Sprite s = paintedSprite();
    QImage image(361, 377, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&image);
        plainPaint(p, s);
    }
}
BENCHMARK(BM_PaintWholeGridPlain);

void BM_PaintWholeGrid(benchmark::State &state) {
    const Sprite s = paintedSprite();
    QImage image(361, 377, QImage::Format_RGB32);
    const QRect all = image.rect();
    for (auto _ : state) {
        QPainter p(&image);
        paintCells(p, s, kGeometry, all);
    }
}
BENCHMARK(BM_PaintWholeGrid);

void BM_PaintOneCell(benchmark::State &state) {
    const Sprite s = paintedSprite();
    QImage image(361, 377, QImage::Format_RGB32);
    const QRect cell = kGeometry.cellRect(Sprite::indexOf(4, 6));
    for (auto _ : state) {
        QPainter p(&image);
        p.setClipRect(cell);
        paintCells(p, s, kGeometry, cell);
    }
}
BENCHMARK(BM_PaintOneCell);

} // namespace
