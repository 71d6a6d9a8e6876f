// Undo of a whole 20 x 20 stroke, beside one whole-grid repaint (bench_paint.cpp's
// BM_PaintWholeGrid): taking a step back must cost less than showing its result.
#include "document/spritedocument.h"
#include "shell/spriteframe.h"
#include "shell/undocommands.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QUndoStack>

using namespace tilemint;

namespace {

// A document whose changes reach a listener as they reach the grid frame (the cells to
// repaint), with one stroke step that painted all 400 cells of a 20 x 20 sprite.
struct StrokeFixture {
    SpriteDocument document;
    CellSet changed;
    QUndoStack stack;

    StrokeFixture() {
        QObject::connect(&document, &SpriteDocument::cellsChanged,
                         [this](const CellSet &cells) { changed |= cells; });
        document.setSprite(resizedSprite(document.sprite(), 20, 20));
        SpriteDocument::State after = document.state();
        for (CellState &c : after.sprite.cells)
            c = CellState{quint8(kSolid), quint8(kLightBlue)};
        stack.push(new DocumentStep(document, document.state(), after, QStringLiteral("Stroke"),
                                    DocumentStep::Stroke));
        changed.reset();
    }
};

void BM_UndoFullStroke(benchmark::State &state) {
    StrokeFixture f;
    for (auto _ : state) {
        f.stack.undo();
        state.PauseTiming();
        f.changed.reset();
        f.stack.redo();
        f.changed.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoFullStroke);

// Undo and redo back to back, without the timer's pauses.
void BM_UndoRedoFullStroke(benchmark::State &state) {
    StrokeFixture f;
    for (auto _ : state) {
        f.stack.undo();
        f.changed.reset();
        f.stack.redo();
        f.changed.reset();
    }
}
BENCHMARK(BM_UndoRedoFullStroke);

// The repaint the undo leads to: the whole 20 x 20 grid.
void BM_RepaintAfterFullStroke(benchmark::State &state) {
    StrokeFixture f;
    QImage image(361, 377, QImage::Format_RGB32);
    const QRect all = image.rect();
    for (auto _ : state) {
        QPainter p(&image);
        paintCells(p, f.document.sprite(), GridGeometry(), all);
    }
}
BENCHMARK(BM_RepaintAfterFullStroke);

} // namespace
