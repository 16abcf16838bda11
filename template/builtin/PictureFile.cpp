#include "PictureFile.h"

#include "LargeMemory.h"
#include "ObjectModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

using namespace Qt::StringLiterals;

namespace vellomark::builtin {

namespace {

[[noreturn]] void cannotRead(const QString& path, const QString& cause)
{
    const QString text = u"FillFormat.UserPicture: cannot read the picture \"%1\": %2"_s.arg(
        QDir::toNativeSeparators(path), cause);
    throw presentation::AutomationError(text.toStdString());
}

// Every picture is held as 32-bit pixels on its way into the template, so none may be
// larger than Qt's own limit on a decoded picture, counted in those pixels: a header of a
// few bytes that claims a huge picture must not make the engine allocate and convert
// gigabytes.
void checkSize(const QString& path, const QSize& size)
{
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    if (limit > 0 && qint64(size.width()) * size.height() * 4 > limit)
        cannotRead(path, u"the picture is %1 x %2 pixels, more than %3 MB as 32-bit pixels"_s
                             .arg(size.width())
                             .arg(size.height())
                             .arg(QImageReader::allocationLimit()));
}

} // namespace

QImage readPictureFile(const QString& path)
{
    if (path.isEmpty())
        cannotRead(path, u"no file name was given"_s);
    if (QFileInfo(path).isDir())
        cannotRead(path, u"it is a folder"_s);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        cannotRead(path, file.errorString());
    // A bitmap, the usual case, goes straight to Qt's built-in reader; anything else is
    // recognised by its content, which first asks every image plugin there is.
    QImageReader reader(&file);
    if (file.peek(2) == "BM") {
        reader.setFormat("bmp");
        reader.setAutoDetectImageFormat(false);
    } else {
        reader.setDecideFormatFromContent(true);
    }
    if (reader.size().isValid())
        checkSize(path, reader.size());
    // Readers that can fill a picture made beforehand (BMP can) get one with large pages.
    QImage picture;
    if (reader.size().isValid() && reader.imageFormat() != QImage::Format_Invalid) {
        picture = QImage(reader.size(), reader.imageFormat());
        if (!picture.isNull()) {
            preferLargePages(picture.bits(), size_t(picture.sizeInBytes()));
            // A file cut short is read as a whole picture whose missing rows the reader
            // never writes: they show black, never what the memory held before.
            picture.fill(0);
        }
    }
    if (!reader.read(&picture))
        cannotRead(path, reader.errorString());
    // Some readers (MNG) report success for a file that holds no picture.
    if (picture.isNull())
        cannotRead(path, u"the file holds no picture"_s);
    checkSize(path, picture.size()); // readers that cannot tell the size beforehand
    return picture;
}

} // namespace vellomark::builtin
