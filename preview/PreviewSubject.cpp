#include "preview/PreviewSubject.h"

#include "catalogue/PictureStore.h"
#include "core/RegularFile.h"
#include "picture/PictureFit.h"
#include "picture/PictureKind.h"
#include "picture/PictureLoader.h"
#include "picture/PictureThumbnail.h"

#include <QBuffer>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <algorithm>

namespace vellomark {

PreviewSubject PreviewSubject::ofFile(const QString& file)
{
    const QFileInfo info(file);
    return {0, info.absoluteFilePath(), {}, {}, info.fileName()};
}

picture::FittedPicture subjectPicture(const PreviewSubject& subject, SlideShape shape,
                                      PictureLibrary& library,
                                      const std::function<bool()>& cancelled)
{
    if (subject.isBackground()) {
        picture::FittedPicture background;
        background.image = library.picture(subject.background, shape);
        background.whole = background.image;
        background.crop = background.image.rect();
        return background;
    }
    if (!subject.file.isEmpty()) {
        OpenedFile opened = openRegularFile(subject.file, QStringLiteral("picture file"));
        if (!opened.file)
            return picture::refusedPicture(subject.file, opened.problem);
        return picture::loadPicture(*opened.file, subject.file, slidePixels(shape), cancelled);
    }
    if (!subject.encoded.isNull()) {
        QByteArray bytes = subject.encoded;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        return picture::loadPicture(buffer, subject.name, slidePixels(shape), cancelled);
    }
    return picture::fitPicture(subject.pasted, slidePixels(shape), subject.name);
}

QImage subjectThumbnail(const PreviewSubject& subject, SlideShape shape)
{
    if (!subject.file.isEmpty()) {
        OpenedFile opened = openRegularFile(subject.file, QStringLiteral("picture file"));
        return opened.file ? picture::pictureThumbnail(*opened.file, slidePixels(shape)) : QImage();
    }
    if (!subject.encoded.isNull()) {
        QByteArray bytes = subject.encoded;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        return picture::pictureThumbnail(buffer, slidePixels(shape));
    }
    return {};
}

std::optional<CarriedPicture> carriedPicture(const QMimeData* mime)
{
    if (!mime)
        return std::nullopt;
    if (mime->hasUrls() && !mime->urls().isEmpty() && mime->urls().first().isLocalFile())
        return CarriedPicture{mime->urls().first().toLocalFile(), {}, {}};
    // The picture as its application encoded it, read as a file is, under the same limits:
    // decoding it here would leave the limits to Qt's clipboard, which refuses pictures
    // over 128 MB decoded without saying why. PNG first, the lossless form that
    // browsers and image editors offer; then the other formats Vellomark reads.
    QList<picture::PictureKindInfo> kinds = picture::pictureKinds();
    std::stable_partition(kinds.begin(), kinds.end(), [](const picture::PictureKindInfo& info) {
        return info.kind == picture::PictureKind::Png;
    });
    for (const picture::PictureKindInfo& info : kinds) {
        for (const QString& type : info.mimeTypes) {
            if (!mime->hasFormat(type))
                continue;
            const QByteArray bytes = mime->data(type);
            if (!bytes.isEmpty())
                return CarriedPicture{{}, bytes, {}};
        }
    }
    if (mime->hasImage())
        return CarriedPicture{{}, {}, qvariant_cast<QImage>(mime->imageData())};
    return std::nullopt;
}

} // namespace vellomark
