// Speed of the built-in engine: PNG and JPEG encoding and the choice between them, the
// whole package, and one click from the picture file to the template on disk, for a busy
// picture, the 39 backgrounds and a person's photograph fitted to a 16:9 slide.
//
//   bench_builtin [benchmark options]
//   bench_builtin --make-photo FILE.jpg      a 24-megapixel made-up photograph, as a camera
//                                            makes it at a high ISO (6000 x 4000, JPEG
//                                            quality 90, fine colour noise in every pixel,
//                                            taken upright: EXIF orientation 6)
//   bench_builtin --export-photo FILE.jpg OUT.potx
//                                            the photograph fitted to a 16:9 slide and made
//                                            a template as --export does, once, in a process
//                                            of its own: prints the time and peak memory
//   bench_builtin --photo-path FILE.jpg [ROUNDS] [FITTED.ppm]
//                                            the photo path alone, in this process: the
//                                            photograph read and fitted to a 16:9 slide, then
//                                            encoded as the engine stores it; prints the
//                                            median processor time of each, the DCT scale the
//                                            decoder took, and writes the fitted picture as
//                                            PPM (for the floor: cjpeg of the same pixels)

#include "bench/BuildModules.h"
#include "catalogue/BackgroundCatalogue.h"
#include "catalogue/PictureStore.h"
#include "picture/JpegPicture.h"
#include "picture/PictureLoader.h"
#include "template/builtin/BuiltinPresenter.h"
#include "template/builtin/Document.h"
#include "template/builtin/JpegEncoder.h"
#include "template/builtin/Packager.h"
#include "template/builtin/PictureEncoder.h"
#include "template/builtin/PngEncoder.h"
#include "tests/picture/PictureSamples.h"
#include "tests/template/builtin/TestPictures.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/resource.h>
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

// A person's photograph as the engine gets it on a 16:9 slide: 2933 x 1650. Its PNG takes
// about 7.5 MB.
const QImage& fittedPhoto()
{
    static const QImage photo = builtin::test::photoLikePicture(2933, 1650);
    return photo;
}

// The choice between PNG and JPEG for the photograph: the sample's PNG and JPEG tries, the
// whole JPEG and its check.
void choosePhotoFormat(benchmark::State& state)
{
    const QImage& photo = fittedPhoto();
    builtin::EncodedPicture encoded;
    for (auto _ : state) {
        encoded = builtin::encodePicture(photo);
        benchmark::DoNotOptimize(encoded.data.constData());
    }
    state.counters["jpeg"] = encoded.format == builtin::PictureFormat::Jpeg ? 1 : 0;
    state.counters["bytes"] = double(encoded.data.size());
    state.counters["quality"] = encoded.jpegQuality;
}

// The same choice for every background, which all stay PNG: what the choice adds to the
// PNG alone (encodeBackgrounds at level 2).
void chooseBackgroundFormats(benchmark::State& state)
{
    std::vector<QImage> pictures;
    PictureLibrary library(0);
    for (int number = 1; number <= kBackgroundCount; ++number) {
        const QImage picture = library.picture(number, SlideShape::Widescreen);
        pictures.push_back(picture.format() == QImage::Format_Grayscale8
                               ? picture
                               : picture.convertToFormat(QImage::Format_RGB32));
    }
    int jpegs = 0;
    for (auto _ : state) {
        jpegs = 0;
        for (const QImage& picture : pictures)
            jpegs += builtin::encodePicture(picture).format == builtin::PictureFormat::Jpeg;
    }
    state.counters["jpegs"] = jpegs;
}

// The photograph encoded whole one way: as PNG, or as one JPEG of the quality.
void encodePhotoPng(benchmark::State& state)
{
    qint64 size = 0;
    for (auto _ : state) {
        const QByteArray png = builtin::encodePng(fittedPhoto());
        size = png.size();
    }
    state.counters["bytes"] = double(size);
}

void encodePhotoJpeg(benchmark::State& state)
{
    qint64 size = 0;
    double psnr = 0;
    for (auto _ : state) {
        const QByteArray jpeg = builtin::encodeJpeg(fittedPhoto(), int(state.range(0)));
        size = jpeg.size();
        state.PauseTiming();
        psnr = builtin::jpegPsnr(jpeg, fittedPhoto());
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(size);
    state.counters["psnr_db"] = psnr;
}

// Reading a JPEG back and holding it against the picture: the check of each try.
void checkPhotoJpeg(benchmark::State& state)
{
    const QByteArray jpeg = builtin::encodeJpeg(fittedPhoto(), 85);
    for (auto _ : state)
        benchmark::DoNotOptimize(builtin::jpegPsnr(jpeg, fittedPhoto()));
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
void runSequence(const builtin::EngineSettings& settings, const QString& bmp)
{
    const auto presenter = builtin::makeBuiltinPresenter(settings);
    auto app = presenter->createApplication();
    auto created = app->presentations()->add(presentation::msoTrue);
    created->setSlideSize(960.0f, 540.0f);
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
}

void runClick(benchmark::State& state, const QImage& picture, bool writeBmp)
{
    QTemporaryDir dir;
    const QString bmp = dir.filePath(QStringLiteral("picture.bmp"));
    picture.save(bmp, "BMP");
    const QString folder = dir.filePath(QStringLiteral("Vellomark"));
    const builtin::EngineSettings settings{folder, {}, false, std::make_shared<SilentNotifier>()};
    qint64 size = 0;
    for (auto _ : state) {
        if (writeBmp)
            picture.save(bmp, "BMP");
        runSequence(settings, bmp);

        state.PauseTiming();
        const QFileInfoList written = QDir(folder).entryInfoList(QDir::Files);
        size = written.isEmpty() ? 0 : written.front().size();
        QDir(folder).removeRecursively();
        state.ResumeTiming();
    }
    state.counters["template_bytes"] = double(size);
}

void runClick(benchmark::State& state, bool writeBmp)
{
    runClick(state, busyPicture(int(state.range(0)), int(state.range(1))), writeBmp);
}

void pictureFileToTemplate(benchmark::State& state)
{
    runClick(state, false);
}

void clickToTemplate(benchmark::State& state)
{
    runClick(state, true);
}

// The photograph fitted to a 16:9 slide, from the builder's bitmap to the template.
void photoToTemplate(benchmark::State& state)
{
    runClick(state, fittedPhoto(), false);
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
BENCHMARK(choosePhotoFormat)->Unit(benchmark::kMillisecond);
BENCHMARK(chooseBackgroundFormats)->Unit(benchmark::kMillisecond);
BENCHMARK(encodePhotoPng)->Unit(benchmark::kMillisecond);
BENCHMARK(encodePhotoJpeg)->Arg(80)->Arg(90)->Unit(benchmark::kMillisecond);
BENCHMARK(checkPhotoJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(photoToTemplate)->Unit(benchmark::kMillisecond);

namespace {

int makePhoto(const QString& file)
{
    const QImage photo =
        builtin::test::withColourNoise(builtin::test::photoLikePicture(6000, 4000, 1.0, 24), 10);
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        photo.save(&buffer, "JPEG", 90);
    }
    QFile out(file);
    jpeg = testing::withExifOrientation(jpeg, 6);
    if (jpeg.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(jpeg) != jpeg.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return 1;
    }
    std::printf("%s: 6000 x 4000 (upright 4000 x 6000), %lld bytes\n", qPrintable(file),
                qint64(jpeg.size()));
    return 0;
}

double processorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The photo path: what a photograph's template costs beyond the template itself.
int photoPath(const QString& photo, int rounds, const QString& fittedOut)
{
    std::vector<double> reading;
    std::vector<double> encoding;
    builtin::EncodedPicture encoded;
    QImage fitted;
    for (int round = 0; round < rounds; ++round) {
        const double start = processorSeconds();
        const picture::FittedPicture picture = picture::loadPicture(photo, picture::kTarget16x9);
        const double read = processorSeconds();
        if (!picture.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(picture.error));
            return 1;
        }
        encoded = builtin::encodePicture(picture.image);
        const double done = processorSeconds();
        reading.push_back(read - start);
        encoding.push_back(done - read);
        fitted = picture.image;
    }
    const double read = median(reading) * 1000;
    const double encode = median(encoding) * 1000;
    // The scale libjpeg decodes at, as the loader chooses it for this photograph.
    QImageReader header(photo);
    header.setAutoTransform(true);
    const bool turned = header.transformation() & QImageIOHandler::TransformationRotate90;
    const int eighths = picture::jpegScaleEighths(
        turned ? header.size().transposed() : header.size(), picture::kTarget16x9);
    std::printf("photo path: read and fitted %.1f ms, encoded %.1f ms, together %.1f ms of "
                "processor time (median of %d); decoded at %d/8; %s of %lld bytes%s\n",
                read, encode, read + encode, rounds, eighths,
                encoded.format == builtin::PictureFormat::Jpeg ? "JPEG" : "PNG",
                qint64(encoded.data.size()),
                encoded.jpegQuality
                    ? qPrintable(QStringLiteral(", quality %1").arg(encoded.jpegQuality))
                    : "");
    std::printf("eighths=%d\n", eighths);
    if (!fittedOut.isEmpty() &&
        !fitted.convertToFormat(QImage::Format_RGB888).save(fittedOut, "PPM"))
        return 1;
    return 0;
}

// What --export does with a person's photograph: read and fitted to the slide, written as
// the builder's bitmap, and the engine's template made of it.
int exportPhoto(const QString& photo, const QString& out)
{
    QElapsedTimer timer;
    timer.start();
    const picture::FittedPicture fitted = picture::loadPicture(photo, picture::kTarget16x9);
    if (!fitted.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(fitted.error));
        return 1;
    }
    const qint64 loaded = timer.elapsed();
    QTemporaryDir dir;
    const QString bmp = dir.filePath(QStringLiteral("picture.bmp"));
    fitted.image.save(bmp, "BMP");
    const qint64 bitmap = timer.elapsed();
    runSequence(builtin::EngineSettings::forFile(out, std::make_shared<SilentNotifier>()), bmp);
    const qint64 done = timer.elapsed();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("photo read and fitted: %lld ms; bitmap written: %lld ms; engine to the "
                "template: %lld ms; all: %lld ms\n",
                loaded, bitmap - loaded, done - bitmap, done);
    std::printf("template %lld bytes; peak memory %.1f MB\n", QFileInfo(out).size(),
                double(usage.ru_maxrss) / 1024.0);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::useBuildModules();
    if (argc == 3 && std::strcmp(argv[1], "--make-photo") == 0)
        return makePhoto(QString::fromLocal8Bit(argv[2]));
    if (argc == 4 && std::strcmp(argv[1], "--export-photo") == 0)
        return exportPhoto(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc >= 3 && argc <= 5 && std::strcmp(argv[1], "--photo-path") == 0)
        return photoPath(QString::fromLocal8Bit(argv[2]), argc >= 4 ? std::atoi(argv[3]) : 11,
                         argc >= 5 ? QString::fromLocal8Bit(argv[4]) : QString());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
