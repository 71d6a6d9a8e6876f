// The sprite writers and readers on a full 20 x 20 sprite of all 15 colours.
#include "canvas/grid.h"
#include "palette/palette.h"
#include "spritefiles/colorsprite.h"
#include "spritefiles/z80sprite.h"

#include <benchmark/benchmark.h>

using namespace tilemint;

namespace {

Grid fullSprite() {
    Grid g;
    g.layOut(kTemplateTop, kTemplateLeft, kCellSize, kCellSize, standardColor(kWhite));
    MarkActiveArea(g, 20, 20, standardColor(kWhite));
    for (int i = 0; i < Grid::kCells; ++i) {
        if (i % 3 != 0) {
            g.setFillStyle(i, kSolid);
            g.setFillColor(i, standardColor(i % 15));
        }
    }
    return g;
}

void BM_WriteZ80(benchmark::State &state) {
    const Grid g = fullSprite();
    for (auto _ : state)
        benchmark::DoNotOptimize(writeZ80(g, 20, 20));
}
BENCHMARK(BM_WriteZ80);

void BM_ParseZ80(benchmark::State &state) {
    const QByteArray text = writeZ80(fullSprite(), 20, 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(parseZ80(text));
}
BENCHMARK(BM_ParseZ80);

void BM_WriteColorSprite(benchmark::State &state) {
    const Grid g = fullSprite();
    const QStringList values = *paletteValueTable(defaultPaletteText());
    const OutputMode mode = state.range(0) ? OutputMode::C : OutputMode::X86;
    for (auto _ : state)
        benchmark::DoNotOptimize(writeColorSprite(g, 20, 20, mode, values));
}
BENCHMARK(BM_WriteColorSprite)->ArgName("C")->Arg(0)->Arg(1);

void BM_ParseColorSprite(benchmark::State &state) {
    const QStringList values = *paletteValueTable(defaultPaletteText());
    const ColorSpriteText files = writeColorSprite(fullSprite(), 20, 20, OutputMode::C, values);
    for (auto _ : state)
        benchmark::DoNotOptimize(parseColorSprite(files.style, files.colors));
}
BENCHMARK(BM_ParseColorSprite);

} // namespace
