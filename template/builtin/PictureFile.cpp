#include "PictureFile.h"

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
    QImage picture = reader.read();
    if (picture.isNull())
        cannotRead(path, reader.errorString());
    return picture;
}

} // namespace vellomark::builtin
