// The code view's text for a 20 x 20 sprite, beside one whole-grid repaint: bringing the
// text up to date after an edit must cost less than the repaint the edit causes anyway.
#include "palette/palette.h"
#include "shell/codeview.h"
#include "shell/mainwindow.h"
#include "shell/spriteframe.h"
#include "spritefiles/spritecode.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

using namespace tilemint;

namespace {

// A 20 x 20 sprite in many colours, blank cells among them.
Sprite colourful(OutputMode mode) {
    Sprite s = resizedSprite(emptySprite(), 20, 20);
    s.mode = mode;
    for (int r = 0; r < 20; ++r) {
        for (int c = 0; c < 20; ++c) {
            if ((r + 2 * c) % 5 != 0)
                s.at(r, c) =
                    CellState{quint8(kSolid),
                              quint8(mode == OutputMode::Z80 ? kBlack : (r * 7 + c * 3) % 15)};
        }
    }
    return s;
}

QStringList defaultValues() {
    return *paletteValueTable(defaultPaletteText());
}

// The text alone: C, x86, Z80.
void BM_CodeText20x20(benchmark::State &state) {
    const auto mode = OutputMode(state.range(0));
    const Sprite s = colourful(mode);
    const QStringList values = defaultValues();
    for (auto _ : state)
        benchmark::DoNotOptimize(buildSpriteCode(s, mode, values));
}
BENCHMARK(BM_CodeText20x20)
    ->Arg(int(OutputMode::C))
    ->Arg(int(OutputMode::X86))
    ->Arg(int(OutputMode::Z80));

// Answers nothing; the palettes lie in a folder of their own.
class QuietPlatform : public Platform {
public:
    explicit QuietPlatform(const QString &folder) : folder_(folder) {}
    Answer message(const QString &, const QString &, Icon, bool) override { return Answer::Cancel; }
    SaveChoice askToSave(const QString &, const QString &) override { return SaveChoice::Cancel; }
    QString openFileName(const QString &, bool, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString openImageName(const QString &, const QString &) override { return {}; }
    int imageScale(int, int, int) override { return 0; }
    QString saveImageName(const QString &) override { return {}; }
    bool startTextEditor(const QString &) override { return false; }
    QString programFolder() const override { return folder_; }
    QString configFolder() const override { return folder_; }

private:
    QString folder_;
};

// The pane's whole update after a one-cell edit of a 20 x 20 sprite: the text made anew
// and the changed row put into the shown text (the pane's own repaint not counted).
void BM_CodeViewUpdate20x20(benchmark::State &state) {
    const auto mode = OutputMode(state.range(0));
    QTemporaryDir dir;
    for (const char *name : {"colors.ini", "cColors.ini"}) {
        QFile f(dir.filePath(QLatin1String(name)));
        if (!f.open(QIODevice::WriteOnly) || f.write(defaultPaletteText()) < 0) {
            state.SkipWithError("no palette");
            return;
        }
    }
    QuietPlatform platform(dir.path());
    MainWindow form(platform);
    form.setCodeShown(true);
    form.codeView->ensureReady();
    Sprite s = colourful(mode);
    form.document().setSprite(s);
    form.codeView->updateNow();
    int k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CellState &c = s.at(k / 20 % 20, k % 20);
        c.color = quint8(mode == OutputMode::Z80 ? kBlack : (c.color + 1) % 15);
        c.style = mode == OutputMode::Z80 && c.painted() ? quint8(kDiagonalCross) : quint8(kSolid);
        ++k;
        form.document().setSprite(s);
        state.ResumeTiming();
        QCoreApplication::sendPostedEvents(form.codeView, QEvent::MetaCall);
    }
    if (form.codeView->shownText().isEmpty())
        state.SkipWithError("no text shown");
}
BENCHMARK(BM_CodeViewUpdate20x20)
    ->Arg(int(OutputMode::C))
    ->Arg(int(OutputMode::X86))
    ->Arg(int(OutputMode::Z80));

// One repaint of the whole 20 x 20 grid with that sprite, for comparison.
void BM_RepaintWholeGrid20x20(benchmark::State &state) {
    const Sprite sprite = colourful(OutputMode::X86);
    QImage image(361, 377, QImage::Format_RGB32);
    const QRect all = image.rect();
    for (auto _ : state) {
        QPainter p(&image);
        paintCells(p, sprite, GridGeometry(), all);
    }
}
BENCHMARK(BM_RepaintWholeGrid20x20);

} // namespace
