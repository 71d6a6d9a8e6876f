// The sprite writers and readers on a full 20 x 20 sprite of all 15 colours.
#include "canvas/sprite.h"
#include "palette/palette.h"
#include "spritefiles/colorsprite.h"
#include "spritefiles/z80sprite.h"

#include <benchmark/benchmark.h>

using namespace tilemint;

namespace {

// Builds a 20 x 20 sprite in the given mode where each cell whose index is not a multiple of 3 is
// solid, its colour the index mod 15 (index 16 gets colour 1). Cells at multiples of 3 keep what
// resizedSprite gave them.
Sprite fullSprite(OutputMode mode) {
    Sprite s = resizedSprite(emptySprite(), 20, 20);
    s.mode = mode;
    for (int i = 0; i < Sprite::kCells; ++i) {
        if (i % 3 != 0)
            s.cells[size_t(i)] = CellState{kSolid, quint8(i % 15)};
    }
    return s;
}

void BM_WriteZ80(benchmark::State &state) {
    const Sprite s = fullSprite(OutputMode::Z80);
    for (auto _ : state)
        benchmark::DoNotOptimize(writeZ80(s));
}
BENCHMARK(BM_WriteZ80);

void BM_ParseZ80(benchmark::State &state) {
    // The text is written once, before the loop, so only the parse is timed.
    const QByteArray text = writeZ80(fullSprite(OutputMode::Z80));
    for (auto _ : state)
        benchmark::DoNotOptimize(parseZ80(text));
}
BENCHMARK(BM_ParseZ80);

void BM_WriteColorSprite(benchmark::State &state) {
    const QStringList values = *paletteValueTable(defaultPaletteText());
    // Argument 0 writes an X86-mode sprite and argument 1 a C-mode one; ArgName labels the runs
    // "C".
    const Sprite s = fullSprite(state.range(0) ? OutputMode::C : OutputMode::X86);
    for (auto _ : state)
        benchmark::DoNotOptimize(writeColorSprite(s, values));
}
BENCHMARK(BM_WriteColorSprite)->ArgName("C")->Arg(0)->Arg(1);

void BM_ParseColorSprite(benchmark::State &state) {
    const QStringList values = *paletteValueTable(defaultPaletteText());
    // The style and colour texts come from a C-mode sprite and the default palette's value table.
    const ColorSpriteText files = writeColorSprite(fullSprite(OutputMode::C), values);
    for (auto _ : state)
        benchmark::DoNotOptimize(parseColorSprite(files.style, files.colors));
}
BENCHMARK(BM_ParseColorSprite);

} // namespace
