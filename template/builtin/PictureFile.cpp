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
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    // Readers that can fill a picture made beforehand (BMP can) get one with large pages.
    QImage picture;
    if (reader.size().isValid() && reader.imageFormat() != QImage::Format_Invalid) {
        picture = QImage(reader.size(), reader.imageFormat());
        if (!picture.isNull())
            preferLargePages(picture.bits(), size_t(picture.sizeInBytes()));
    }
    if (!reader.read(&picture))
        cannotRead(path, reader.errorString());
    return picture;
}

} // namespace vellomark::builtin
