// A picture file a person brings as their own background, in whatever format it claims
// to be: loadPicture gives a picture fitted to the slide, opaque and no larger than the
// slide shows, or a refusal naming the file and the cause. A crash, a hang, a leak or
// memory beyond the library's limits is a finding.

#include "fuzz/FuzzSupport.h"
#include "picture/PictureLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QCoreApplication* application;
QTemporaryDir* folder;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    vellomark::fuzz::prepareQt();
    // Qt finds its image format plugins through the application, as in the program.
    application = new QCoreApplication(*argc, *argv);
    folder = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace vellomark::picture;
    const QString path = folder->filePath(QStringLiteral("picture.jpg"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    // Both slides, so that both fits are taken.
    const QSize target = size % 2 ? kTarget4x3 : kTarget16x9;
    const FittedPicture picture = loadPicture(path, target);
    if (picture.ok()) {
        const QImage& image = picture.image;
        if (image.isNull() || image.format() != QImage::Format_RGB32 || image.hasAlphaChannel() ||
            image.width() > target.width() || image.height() > target.height())
            std::abort(); // not the picture loadPicture promises
    } else {
        const QString named =
            QStringLiteral("Cannot use the picture \"%1\": ").arg(QDir::toNativeSeparators(path));
        if (!picture.image.isNull() || !picture.error.startsWith(named) ||
            picture.error.size() <= named.size())
            std::abort(); // a refusal that does not name the file and the cause
    }
    return 0;
}
