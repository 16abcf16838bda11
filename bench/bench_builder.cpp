// One press of "Start Creating Template" with the built-in engine, from the click to the
// template file written in the documents folder: the builder's whole run, writing the
// temporary picture included, for a 1280 x 1024 and an 800 x 600 background and for the
// largest picture of a person's own (a busy 2933 x 1650 photograph on 16:9 slides), with
// the applications' own colours and with colours from the picture: the difference is what
// deriving the look adds to a click.

#include "catalogue/BackgroundCatalogue.h"
#include "catalogue/PictureStore.h"
#include "core/ProcedureError.h"
#include "core/Trap.h"
#include "preview/PreviewSelection.h"
#include "template/TemplateBuilder.h"
#include "template/builtin/BuiltinPresenter.h"
#include "tests/theme/ThemePictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace vellomark;

namespace {

class FailOnReport final : public ProcedureErrorReporter
{
public:
    void report(const ProcedureError& error) override { qFatal("%s", qPrintable(error.text())); }
};

class FailOnEngineError final : public builtin::EngineNotifier
{
public:
    void templateWritten(const QString& file) override { last = file; }
    void engineFailed(const QString& text) override { qFatal("%s", qPrintable(text)); }
    QString last;
};

// Arguments: the background's number (0: the largest own picture), its slides' shape
// (0: 4:3, 1: 16:9, with the widescreen rendition) and the colours (0: the applications'
// own, 1: from the picture).
void clickToTemplateFile(benchmark::State& state)
{
    const int number = int(state.range(0));
    const SlideShape shape = state.range(1) ? SlideShape::Widescreen : SlideShape::Standard;
    const bool coloursFromPicture = state.range(2) != 0;
    PictureStores stores;
    QImage picture;
    if (number == 0) {
        picture = theme::test::busyPhoto(2933, 1650);
    } else {
        const StorePick pick = pickPicture(number);
        picture = stores.store(pick.store).picture(pick.index, shape);
    }

    QTemporaryDir documents;
    auto notifier = std::make_shared<FailOnEngineError>();
    auto presenter = builtin::makeBuiltinPresenter(builtin::EngineSettings{
        documents.filePath(QStringLiteral("Vellomark")), {}, false, notifier});
    FailOnReport reporter;
    // The click designs the template of the picture, as the window does when the whole-slide
    // view has not done so before.
    TemplateBuilder builder(*presenter, {[] { return kBackgroundCount; },
                                         [&] {
                                             return designTemplate(picture, shape,
                                                                   coloursFromPicture);
                                         }});

    for (auto _ : state) {
        Trap trap(reporter, QStringLiteral("bench"));
        builder.PushButton1_Click(trap);
        state.PauseTiming();
        QFile::remove(notifier->last);
        state.ResumeTiming();
    }
    state.SetLabel(QStringLiteral("%1 x %2, %3, %4")
                       .arg(picture.width())
                       .arg(picture.height())
                       .arg(slideShapeName(shape), coloursFromPicture
                                                       ? QStringLiteral("colours from the picture")
                                                       : QStringLiteral("own colours"))
                       .toStdString());
}

BENCHMARK(clickToTemplateFile)
    ->Args({15, 0, 0})
    ->Args({39, 0, 0})
    ->Args({15, 1, 0})
    ->Args({39, 1, 0})
    ->Args({15, 0, 1})
    ->Args({39, 0, 1})
    ->Args({15, 1, 1})
    ->Args({39, 1, 1})
    ->Args({0, 1, 0})
    ->Args({0, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
