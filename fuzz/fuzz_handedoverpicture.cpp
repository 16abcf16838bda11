// The picture file that the built-in engine reads at FillFormat.UserPicture: the
// builder hands it a BMP, but the engine takes any file it is given. Whatever is in the
// file, readHandedOverPicture gives a picture or throws AutomationError, and a picture it gives
// can be encoded as the PNG that goes into the template.

#include "fuzz/FuzzSupport.h"
#include "template/ObjectModel.h"
#include "template/builtin/HandedOverPicture.h"
#include "template/builtin/PngEncoder.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>

namespace {

QGuiApplication* application;
QTemporaryDir* folder;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    vellomark::fuzz::prepareQt();
    // The image format plugins are found through the application, as in the program.
    application = new QGuiApplication(*argc, *argv);
    folder = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = folder->filePath(QStringLiteral("vellomark-fuzz.bmp"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            std::abort();
    }

    QImage picture;
    try {
        picture = vellomark::builtin::readHandedOverPicture(path);
    } catch (const vellomark::presentation::AutomationError&) {
        return 0; // not a picture, described
    }
    if (picture.isNull())
        std::abort(); // the reader promises a picture or a failure
    try {
        const QByteArray png = vellomark::builtin::encodePng(picture);
        if (png.size() < 8 + 25 + 12 + 12)
            std::abort();
    } catch (const std::bad_alloc&) {
        // A picture Qt could hold but not copy once more: the engine reports that too.
    } catch (const std::runtime_error&) {
    }
    return 0;
}
