#include "picture/PictureFormats.h"

#include "picture/HeifLibrary.h"
#include "picture/PictureKind.h"

#include <QFileInfo>
#include <QImageReader>

using namespace Qt::StringLiterals;

namespace vellomark::picture {

namespace {

bool readableHere(const PictureKindInfo& info)
{
    if (info.kind == PictureKind::Heif)
        return heifLibrary().functions != nullptr;
    return QImageReader::supportedImageFormats().contains(info.qtFormat);
}

QList<PictureKindInfo> readableKinds()
{
    QList<PictureKindInfo> readable;
    for (const PictureKindInfo& info : pictureKinds()) {
        if (readableHere(info))
            readable << info;
    }
    return readable;
}

} // namespace

QString pictureNameFilter()
{
    QStringList patterns;
    for (const QString& suffix : pictureSuffixes())
        patterns << u"*."_s + suffix;
    return u"Pictures (%1)"_s.arg(patterns.join(u' '));
}

QStringList pictureSuffixes()
{
    QStringList suffixes;
    for (const PictureKindInfo& info : readableKinds())
        suffixes << info.suffixes;
    return suffixes;
}

bool isPictureFileName(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    return !suffix.isEmpty() && pictureSuffixes().contains(suffix);
}

bool isPictureMimeType(const QString& mimeType)
{
    // Parameters ("; charset=...") and case do not change the type.
    const QString type = mimeType.section(u';', 0, 0).trimmed().toLower();
    for (const PictureKindInfo& info : readableKinds()) {
        if (info.mimeTypes.contains(type))
            return true;
    }
    return false;
}

} // namespace vellomark::picture
