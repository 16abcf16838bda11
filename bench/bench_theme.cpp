// Deriving a background picture's theme (colour scheme, text colours, panels) for the
// program's two layouts: for the largest picture the program uses (2933 x 1650, a busy
// photo, where every text area needs a panel) and for built-in backgrounds; with the
// largest picture's two costly steps, its palette and the blocks under its text areas,
// on their own. The target is a median of at most 10 ms for the whole theme.

#include "tests/theme/ThemePictures.h"
#include "theme/Palette.h"
#include "theme/PictureTheme.h"
#include "theme/Readability.h"

#include <QDir>
#include <QImage>
#include <benchmark/benchmark.h>

using namespace vellomark::theme;

namespace {

const QImage& largestPicture()
{
    static const QImage picture = test::busyPhoto(2933, 1650);
    return picture;
}

QImage background(const char* file)
{
    QImage picture(QStringLiteral(VELLOMARK_BACKGROUNDS_DIR "/") + QLatin1String(file));
    // As the program holds a decoded picture.
    return picture.convertToFormat(QImage::Format_RGB32);
}

void themeOf(benchmark::State& state, const QImage& picture)
{
    if (picture.isNull()) {
        state.SkipWithError("no picture");
        return;
    }
    const std::vector<TextArea> areas = slideTextAreas();
    int panels = 0;
    for (auto _ : state) {
        const PictureTheme theme = deriveTheme(picture, areas);
        benchmark::DoNotOptimize(theme.scheme);
        panels = int(std::count_if(theme.areas.begin(), theme.areas.end(),
                                   [](const AreaStyle& style) { return style.panel.has_value(); }));
    }
    state.counters["panels"] = panels;
    state.counters["megapixels"] = picture.width() * double(picture.height()) / 1e6;
}

void largestBusyPhoto(benchmark::State& state)
{
    themeOf(state, largestPicture());
}

void builtIn15ShadeOfRainbow(benchmark::State& state)
{
    // The largest built-in background, 1280 x 1024.
    static const QImage picture = background("15-shade-of-rainbow.jpg");
    themeOf(state, picture);
}

void builtIn01AzureBurst(benchmark::State& state)
{
    // The one the program shows first, 720 x 540.
    static const QImage picture = background("01-azure-burst.jpg");
    themeOf(state, picture);
}

void largestPalette(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(extractPalette(largestPicture()));
}

void largestBlocks(benchmark::State& state)
{
    std::vector<QRectF> frames;
    for (const TextArea& area : slideTextAreas())
        frames.push_back(area.frame);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            measureBlocks(largestPicture(), frames, blockSideFor(largestPicture().height())));
}

void median(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);
}

BENCHMARK(largestBusyPhoto)->Apply(median);
BENCHMARK(builtIn15ShadeOfRainbow)->Apply(median);
BENCHMARK(builtIn01AzureBurst)->Apply(median);
BENCHMARK(largestPalette)->Apply(median);
BENCHMARK(largestBlocks)->Apply(median);

} // namespace

BENCHMARK_MAIN();
