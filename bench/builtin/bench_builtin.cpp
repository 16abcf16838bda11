#include "catalogue/BackgroundCatalogue.h"
#include "catalogue/PictureStore.h"
#include "template/builtin/BuiltinEngine.h"
#include "template/builtin/Document.h"
#include "template/builtin/Packager.h"
#include "template/builtin/PngEncoder.h"
#include "tests/template/builtin/TestPictures.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <vector>

using namespace vellomark;

namespace {

// Noise over gradients, the worst case for the encoder; the backgrounds are gentler.
using builtin::test::busyPicture;

builtin::Document clickDocument(const QImage& picture)
{
    builtin::Document document;
    document.slides = {builtin::Slide{builtin::SlideLayout::Title, true, true, {}, 1},
                       builtin::Slide{builtin::SlideLayout::TitleAndContent, true, true, {}, 2}};
    document.masterBackground.own = true;
    document.masterBackground.picture = std::make_shared<const QImage>(picture);
    return document;
}

class SilentNotifier : public builtin::EngineNotifier
{
public:
    void templateWritten(const QString&) override {}
    void engineFailed(const QString& text) override { qFatal("%s", qPrintable(text)); }
};

void encodePng(benchmark::State& state)
{
    const QImage picture = busyPicture(int(state.range(0)), int(state.range(1)));
    const int level = int(state.range(2));
    qint64 size = 0;
    for (auto _ : state) {
        const QByteArray png = builtin::encodePng(picture, level);
        size = png.size();
        benchmark::DoNotOptimize(png.constData());
    }
    state.counters["png_bytes"] = double(size);
}

// All 39 backgrounds as the engine gets them (32-bit pixels; one greyscale), encoded one
// after the other: what chose the default level.
void encodeBackgrounds(benchmark::State& state)
{
    std::vector<QImage> pictures;
    PictureLibrary library(0);
    for (int number = 1; number <= kBackgroundCount; ++number) {
        const QImage picture = library.picture(number);
        pictures.push_back(picture.format() == QImage::Format_Grayscale8
                               ? picture
                               : picture.convertToFormat(QImage::Format_RGB32));
    }
    const int level = int(state.range(0));
    qint64 size = 0;
    for (auto _ : state) {
        size = 0;
        for (const QImage& picture : pictures) {
            const QByteArray png = builtin::encodePng(picture, level);
            size += png.size();
            benchmark::DoNotOptimize(png.constData());
        }
    }
    state.counters["png_bytes"] = double(size);
}

// The package as the engine writes it: the parts (with the PNG) zipped into a file.
void writePackage(benchmark::State& state)
{
    QTemporaryDir dir;
    const builtin::Document document =
        clickDocument(busyPicture(int(state.range(0)), int(state.range(1))));
    const builtin::DocumentProperties properties{
        QStringLiteral("Vellomark Template"), QStringLiteral("Vellomark"),
        QDateTime::currentDateTimeUtc(), QDateTime::currentDateTimeUtc()};
    QFile file(dir.filePath(QStringLiteral("package.potx")));
    for (auto _ : state) {
        file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
        builtin::zipPackage(
            builtin::packageParts(document, properties, builtin::PackageKind::Template), file);
        file.close();
    }
}

// The builder's sequence on the object model, from the picture file to the template in
// the documents folder (fsync included); writing the BMP first when asked, as the builder
// does on each click.
void runClick(benchmark::State& state, bool writeBmp)
{
    QTemporaryDir dir;
    const QImage picture = busyPicture(int(state.range(0)), int(state.range(1)));
    const QString bmp = dir.filePath(QStringLiteral("picture.bmp"));
    picture.save(bmp, "BMP");
    const QString folder = dir.filePath(QStringLiteral("Vellomark"));
    const auto presenter = builtin::makeBuiltinPresenter(
        builtin::EngineSettings{folder, {}, false, std::make_shared<SilentNotifier>()});
    for (auto _ : state) {
        if (writeBmp)
            picture.save(bmp, "BMP");
        auto app = presenter->createApplication();
        auto created = app->presentations()->add(presentation::msoTrue);
        created->slides()->add(1, presentation::ppLayoutTitle);
        created->slides()->add(2, presentation::ppLayoutText);
        app->setVisible(presentation::msoTrue);
        auto fill = app->activePresentation()->slideMaster()->background()->fill();
        fill->userPicture(bmp.toStdString());
        auto range = created->slides()->range();
        range->setFollowMasterBackground(presentation::msoTrue);
        range->setDisplayMasterShapes(presentation::msoTrue);
        range.reset();
        fill.reset();
        created.reset();
        app.reset(); // the template is written here

        state.PauseTiming();
        QDir(folder).removeRecursively();
        state.ResumeTiming();
    }
}

void pictureFileToTemplate(benchmark::State& state)
{
    runClick(state, false);
}

void clickToTemplate(benchmark::State& state)
{
    runClick(state, true);
}

void sizes(benchmark::internal::Benchmark* b)
{
    b->Args({1280, 1024})->Args({800, 600})->Unit(benchmark::kMillisecond);
}

void sizesAndLevels(benchmark::internal::Benchmark* b)
{
    for (int level : {1, 2, 6})
        b->Args({1280, 1024, level})->Args({800, 600, level});
    b->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(encodePng)->Apply(sizesAndLevels);
BENCHMARK(encodeBackgrounds)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(writePackage)->Apply(sizes);
BENCHMARK(pictureFileToTemplate)->Apply(sizes);
BENCHMARK(clickToTemplate)->Apply(sizes);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
