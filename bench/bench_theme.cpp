// Designing a template from its picture (the colour scheme, the text colours, the title
// slide's block and panel, the treatment of the layouts with body text) and rendering the
// layouts' calm rendering of it: for the largest picture the program uses (2933 x 1650, a
// busy photo that needs a scrim and a panel) in both shapes, and for built-in backgrounds;
// with the costly steps on their own. A click on a background must stay within 100 ms to
// the written template, and a photograph's treatment within 60 ms.

#include "tests/theme/ThemePictures.h"
#include "theme/Palette.h"
#include "theme/PixelMeasures.h"
#include "theme/TemplateTheme.h"

#include <QDir>
#include <QImage>
#include <benchmark/benchmark.h>

using namespace vellomark;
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

void designOf(benchmark::State& state, const QImage& picture, SlideShape shape)
{
    if (picture.isNull()) {
        state.SkipWithError("no picture");
        return;
    }
    TemplateTheme theme;
    for (auto _ : state) {
        theme = deriveTemplateTheme(picture, shape);
        benchmark::DoNotOptimize(theme.scheme);
    }
    state.counters["panel"] = theme.titlePanel ? 1 : 0;
    state.counters["treatment"] = int(theme.treatment);
    state.counters["megapixels"] = picture.width() * double(picture.height()) / 1e6;
}

void largestBusyPhoto(benchmark::State& state)
{
    designOf(state, largestPicture(), SlideShape::Widescreen);
}

void largestBusyPhotoStandard(benchmark::State& state)
{
    designOf(state, largestPicture().copy(366, 0, 2200, 1650), SlideShape::Standard);
}

void builtIn15ShadeOfRainbow(benchmark::State& state)
{
    // The largest built-in background, 1280 x 1024.
    static const QImage picture = background("15-shade-of-rainbow.jpg");
    designOf(state, picture, SlideShape::Standard);
}

void builtIn01AzureBurst(benchmark::State& state)
{
    // The one the program shows first, 720 x 540.
    static const QImage picture = background("01-azure-burst.jpg");
    designOf(state, picture, SlideShape::Standard);
}

void largestTreatment(benchmark::State& state)
{
    const TemplateTheme theme = deriveTemplateTheme(largestPicture(), SlideShape::Widescreen);
    for (auto _ : state)
        benchmark::DoNotOptimize(contentBackdrop(largestPicture(), theme));
}

void largestMeasuredSlide(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(measuredSlide(largestPicture()));
}

void largestPalette(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(extractPalette(largestPicture()));
}

void largestBusyness(benchmark::State& state)
{
    const QImage measured = measuredSlide(largestPicture());
    for (auto _ : state)
        benchmark::DoNotOptimize(busyness(measured, {0.07, 0.235, 0.86, 0.64}));
}

void median(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Unit(benchmark::kMillisecond)->Repetitions(15)->ReportAggregatesOnly(true);
}

BENCHMARK(largestBusyPhoto)->Apply(median);
BENCHMARK(largestBusyPhotoStandard)->Apply(median);
BENCHMARK(builtIn15ShadeOfRainbow)->Apply(median);
BENCHMARK(builtIn01AzureBurst)->Apply(median);
BENCHMARK(largestTreatment)->Apply(median);
BENCHMARK(largestMeasuredSlide)->Apply(median);
BENCHMARK(largestPalette)->Apply(median);
BENCHMARK(largestBusyness)->Apply(median);

} // namespace

BENCHMARK_MAIN();
