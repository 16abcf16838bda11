// The preview's speed as a person meets it: from a click on a row to the picture shown
// in the viewport with the bars set up, the first time each picture is shown and again;
// what start-up costs; and, with --memory, the peak memory after viewing all 39.
//
//   bench_preview [benchmark options]
//   bench_preview --memory

#include "app/Form1.h"
#include "catalogue/BackgroundCatalogue.h"
#include "core/ProcedureError.h"
#include "tests/support/Form1Controls.h"
#include "tests/support/StubPresenter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

using namespace vellomark;
using vellomark::testing::controls;

namespace {

class SilentReporter final : public ProcedureErrorReporter
{
public:
    void report(const ProcedureError& error) override
    {
        std::fprintf(stderr, "report: %s\n", qPrintable(error.text()));
    }
};

// The window as the program opens it: start-up done, shown, and the slow pictures
// decoded ahead while the person looks at the first one.
struct OpenWindow
{
    explicit OpenWindow(SlideShape shape = SlideShape::Standard)
    {
        settings.overrideSlideShape(shape);
        Form1Environment environment;
        environment.reporter = &reporter;
        environment.presenter = &presenter;
        environment.settings = &settings;
        environment.presenceActions = {[](const QString&) {},
                                       [] {
                                       }};
        environment.endProgram = [] {
        };
        form = std::make_unique<Form1>(std::move(environment));
        form->Form_Load();
        form->show();
        form->stores().library.prefetch({4, 15});
        QApplication::processEvents();
        // A person needs far longer than this to reach a row.
        form->stores().library.picture(4);
        form->stores().library.picture(15);
    }

    // A mouse click on the row, then the viewport painted.
    void clickRow(int number)
    {
        QTreeWidget* list = controls(*form).ListView1;
        QTreeWidgetItem* item = list->topLevelItem(number - 1);
        list->scrollToItem(item);
        const QPoint at = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        controls(*form).Picture2->repaint();
    }

    SilentReporter reporter;
    testing::StubPresenter presenter;
    Settings settings;
    std::unique_ptr<Form1> form;
};

// The argument of the row benchmarks: the background's number, and 100 more for its
// widescreen rendition (16:9 slides).
SlideShape shapeOf(std::int64_t argument)
{
    return argument > 100 ? SlideShape::Widescreen : SlideShape::Standard;
}

int numberOf(std::int64_t argument)
{
    return int(argument % 100);
}

void rowClickFirstTime(benchmark::State& state)
{
    const int number = numberOf(state.range(0));
    const SlideShape shape = shapeOf(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<OpenWindow>(shape);
        state.ResumeTiming();
        window->clickRow(number);
        state.PauseTiming();
        if (controls(*window->form).Picture1->picture().cacheKey() !=
            window->form->stores().library.picture(number, shape).cacheKey())
            state.SkipWithError("the row's picture is not shown");
        window.reset();
        state.ResumeTiming();
    }
}

void rowClickAgain(benchmark::State& state)
{
    const int number = numberOf(state.range(0));
    OpenWindow window(shapeOf(state.range(0)));
    window.clickRow(number);
    const int other = number == 1 ? 2 : 1;
    for (auto _ : state) {
        state.PauseTiming();
        window.clickRow(other);
        state.ResumeTiming();
        window.clickRow(number);
    }
}

// Start-up decodes background 1 only: the counter shows the bytes of decoded pictures
// held after it (720 x 540 x 4 for one picture).
void startUp(benchmark::State& state)
{
    std::size_t decoded = 0;
    for (auto _ : state) {
        SilentReporter reporter;
        testing::StubPresenter presenter;
        Form1Environment environment;
        environment.reporter = &reporter;
        environment.presenter = &presenter;
        environment.presenceActions = {[](const QString&) {},
                                       [] {
                                       }};
        environment.endProgram = [] {
        };
        Form1 form(std::move(environment));
        form.Form_Load();
        decoded = form.stores().library.cachedBytes();
    }
    state.counters["decoded_bytes"] = double(decoded);
}

// Every row, with 4:3 slides (1 to 39) and with 16:9 slides (101 to 139).
void allRows(benchmark::internal::Benchmark* benchmark)
{
    for (int wide : {0, 100}) {
        for (int number = 1; number <= kBackgroundCount; ++number)
            benchmark->Arg(wide + number);
    }
}

BENCHMARK(startUp)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(rowClickFirstTime)
    ->Apply(allRows)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(rowClickAgain)
    ->Apply(allRows)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

long peakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int viewAllAndReportMemory()
{
    OpenWindow window;
    std::printf("peak resident after start-up: %.1f MB\n", peakResidentKiB() / 1024.0);
    QElapsedTimer timer;
    timer.start();
    for (int number = 1; number <= kBackgroundCount; ++number)
        window.clickRow(number);
    for (int number = kBackgroundCount; number >= 1; --number)
        window.clickRow(number);
    std::printf("viewed all 39 twice in %lld ms\n", timer.elapsed());
    std::printf("peak resident after viewing all 39: %.1f MB\n", peakResidentKiB() / 1024.0);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--memory") == 0)
        return viewAllAndReportMemory();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
