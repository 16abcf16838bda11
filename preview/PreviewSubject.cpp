#include "preview/PreviewSubject.h"

#include "catalogue/PictureStore.h"
#include "picture/PictureFit.h"
#include "picture/PictureLoader.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace vellomark {

PreviewSubject PreviewSubject::ofFile(const QString& file)
{
    const QFileInfo info(file);
    return {0, info.absoluteFilePath(), {}, info.fileName()};
}

picture::FittedPicture subjectPicture(const PreviewSubject& subject, SlideShape shape,
                                      PictureLibrary& library)
{
    if (subject.isBackground())
        return {library.picture(subject.background, shape), {}};
    if (!subject.file.isEmpty())
        return picture::loadPicture(subject.file, slidePixels(shape));
    return picture::fitPicture(subject.pasted, slidePixels(shape), subject.name);
}

std::optional<CarriedPicture> carriedPicture(const QMimeData* mime)
{
    if (!mime)
        return std::nullopt;
    if (mime->hasUrls() && !mime->urls().isEmpty() && mime->urls().first().isLocalFile())
        return CarriedPicture{mime->urls().first().toLocalFile(), {}};
    if (mime->hasImage())
        return CarriedPicture{{}, qvariant_cast<QImage>(mime->imageData())};
    return std::nullopt;
}

} // namespace vellomark
