// A person's own picture from its file to the picture fitted to the slide: a 24-megapixel
// photograph as a JPEG (6000 x 4000, as a camera makes it) and a 12-megapixel one as a
// HEIC (4000 x 3000, as a phone makes it), each fitted to a 16:9 and a 4:3 slide. The
// pictures are made once, when the benchmark starts; the HEIC only where libheif can
// write one. Times are wall-clock; CPU is the whole process's (libheif decodes on
// threads of its own).
//
//   bench_picture [benchmark options]

#include "picture/PictureLoader.h"
#include "tests/picture/HeifSamples.h"
#include "tests/picture/PictureSamples.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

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
        if (!picture.ok() || picture.image.size() != target) {
            state.SkipWithError(picture.error.toUtf8().constData());
            return;
        }
        benchmark::DoNotOptimize(picture.image.constBits());
    }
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir temporary;
    folder = &temporary;

    std::fprintf(stderr, "making the pictures...\n");
    const QImage photo24 = testing::photoLike({6000, 4000});
    registerPicture("JPEG 6000 x 4000",
                    writtenPicture("photo.jpg", testing::encoded(photo24, "jpeg", 90)));
    if (testing::heicEncoderAvailable()) {
        const QImage photo12 = testing::photoLike({4000, 3000});
        // Quality 50 makes the 2.3 MB a phone's 12-megapixel HEIC takes.
        testing::HeicOptions options;
        options.quality = 50;
        registerPicture("HEIC 4000 x 3000",
                        writtenPicture("photo.heic", testing::heicBytes(photo12, options)));
        // As phones write it: a grid of 512 x 512 tiles, which libheif decodes on several
        // threads.
        registerPicture(
            "HEIC 4000 x 3000 in tiles",
            writtenPicture("tiles.heic", testing::heicGrid(photo12, {512, 512}, {}, options)));
    } else {
        std::fprintf(stderr, "libheif cannot write HEIC here: no HEIC benchmark\n");
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
