// A person's own picture from its file to the picture fitted to the slide: a 24-megapixel
// photograph as a JPEG (6000 x 4000, as a camera makes it) and a 12-megapixel one as a
// HEIC (4000 x 3000, as a phone makes it), each fitted to a 16:9 and a 4:3 slide. The
// pictures are made once, when the benchmark starts; the HEIC only where libheif can
// write one. Times are wall-clock; CPU is the whole process's (libheif decodes on
// threads of its own).
//
// Also the thumbnail each file carries (a camera's EXIF thumbnail in the JPEG, a phone's in
// the HEIC), which the window shows while the picture decodes.
//
//   bench_picture [benchmark options]
//   bench_picture --make-heic FILE.heic     the 12-megapixel HEIC, tiled and with its
//                                           thumbnail as a phone writes it, for measuring
//                                           libheif's own heif-convert on the same file
//   bench_picture --faces FILE...           for each picture: the faces found in it as it is
//                                           fitted to a 16:9 slide, and the search's
//                                           processor time (median of 5)

#include "bench/BuildModules.h"
#include "picture/PictureLoader.h"
#include "picture/PictureThumbnail.h"
#include "tests/picture/HeifSamples.h"
#include "tests/picture/PictureSamples.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

using namespace vellomark;
using namespace vellomark::picture;

namespace {

QTemporaryDir* folder;

QString writtenPicture(const char* name, const QByteArray& bytes)
{
    const QString path = folder->filePath(QString::fromLatin1(name));
    QFile file(path);
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

void fitted(benchmark::State& state, const QString& path, QSize target)
{
    if (path.isEmpty()) {
        state.SkipWithError("the picture could not be made");
        return;
    }
    for (auto _ : state) {
        const FittedPicture picture = loadPicture(path, target);
        if (!picture.ok() || picture.image.width() < target.width()) {
            state.SkipWithError(picture.error.toUtf8().constData());
            return;
        }
        benchmark::DoNotOptimize(picture.image.constBits());
    }
}

void thumbnail(benchmark::State& state, const QString& path, QSize target)
{
    if (path.isEmpty()) {
        state.SkipWithError("the picture could not be made");
        return;
    }
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const QImage shown = pictureThumbnail(file, target);
        if (shown.isNull()) {
            state.SkipWithError("no thumbnail");
            return;
        }
        benchmark::DoNotOptimize(shown.constBits());
    }
}

void registerThumbnail(const char* name, const QString& path)
{
    benchmark::RegisterBenchmark((std::string(name) + ", its thumbnail, 16:9").c_str(), thumbnail,
                                 path, kTarget16x9)
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime()
        ->UseRealTime()
        ->Iterations(1)
        ->Repetitions(15)
        ->ReportAggregatesOnly(true);
}

// A phone's 12-megapixel HEIC: tiles of 512 x 512, which libheif decodes on several threads.
// Quality 50 makes the 2.3 MB such a file takes.
QByteArray phoneHeic()
{
    testing::HeicOptions options;
    options.quality = 50;
    return testing::heicGrid(testing::photoLike({4000, 3000}), {512, 512}, {}, options);
}

void registerPicture(const char* name, const QString& path)
{
    for (const auto& [slide, target] :
         {std::pair{"16:9", kTarget16x9}, std::pair{"4:3", kTarget4x3}}) {
        benchmark::RegisterBenchmark((std::string(name) + ", " + slide).c_str(), fitted, path,
                                     target)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime()
            ->UseRealTime()
            ->Iterations(1)
            ->Repetitions(15)
            ->ReportAggregatesOnly(true);
    }
}

// The faces found in each picture and what the search costs, for judging a change to the
// face finder on real photographs.
int reportFaces(int count, char** files)
{
    for (int i = 0; i < count; ++i) {
        const QString path = QString::fromLocal8Bit(files[i]);
        const FittedPicture fitted = loadPicture(path, kTarget16x9);
        if (!fitted.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(fitted.error));
            return 1;
        }
        std::vector<double> times;
        std::vector<QRectF> faces;
        for (int round = 0; round < 5; ++round) {
            const std::clock_t start = std::clock();
            faces = findFaces(fitted.whole);
            times.push_back(double(std::clock() - start) / CLOCKS_PER_SEC * 1000);
        }
        std::sort(times.begin(), times.end());
        std::printf("%s: %d x %d, %zu faces in %.1f ms of processor time:", files[i],
                    fitted.whole.width(), fitted.whole.height(), faces.size(), times[2]);
        for (const QRectF& face : faces)
            std::printf(" (%.2f %.2f %.2f %.2f)", face.x(), face.y(), face.width(), face.height());
        std::printf("\n");
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    bench::useBuildModules();
    QTemporaryDir temporary;
    folder = &temporary;

    if (argc >= 3 && std::strcmp(argv[1], "--faces") == 0)
        return reportFaces(argc - 2, argv + 2);
    if (argc == 3 && std::strcmp(argv[1], "--make-heic") == 0) {
        QFile out(QString::fromLocal8Bit(argv[2]));
        const QByteArray heic = phoneHeic();
        return !heic.isEmpty() && out.open(QIODevice::WriteOnly) && out.write(heic) == heic.size()
                   ? 0
                   : 1;
    }

    std::fprintf(stderr, "making the pictures...\n");
    const QImage photo24 = testing::photoLike({6000, 4000});
    const QByteArray jpeg24 = testing::encoded(photo24, "jpeg", 90);
    registerPicture("JPEG 6000 x 4000", writtenPicture("photo.jpg", jpeg24));
    // As cameras write it: a 160 x 120 thumbnail in its EXIF data, taken upright.
    registerThumbnail(
        "JPEG 6000 x 4000",
        writtenPicture("camera.jpg",
                       testing::withExifOrientation(
                           jpeg24, 6,
                           testing::encoded(photo24.scaled(160, 120, Qt::IgnoreAspectRatio,
                                                           Qt::SmoothTransformation),
                                            "jpeg", 80))));
    if (testing::heicEncoderAvailable()) {
        const QImage photo12 = testing::photoLike({4000, 3000});
        // Quality 50 makes the 2.3 MB a phone's 12-megapixel HEIC takes.
        testing::HeicOptions options;
        options.quality = 50;
        registerPicture("HEIC 4000 x 3000",
                        writtenPicture("photo.heic", testing::heicBytes(photo12, options)));
        // As phones write it: a grid of 512 x 512 tiles, which libheif decodes on several
        // threads.
        registerPicture("HEIC 4000 x 3000 in tiles", writtenPicture("tiles.heic", phoneHeic()));
        // With the thumbnail of 320 pixels a phone writes.
        registerThumbnail("HEIC 4000 x 3000",
                          writtenPicture("thumbnail.heic",
                                         testing::heicBytes(photo12, options.withThumbnail(320))));
    } else {
        std::fprintf(stderr, "libheif cannot write HEIC here: no HEIC benchmark\n");
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
