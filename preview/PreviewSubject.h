#pragma once

#include "core/SlideShape.h"
#include "picture/FittedPicture.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>
#include <optional>

class QMimeData;

namespace vellomark {

class PictureLibrary;

// What the preview shows: one of the backgrounds, or a picture of the person's, from a file
// or pasted (then kept, to be fitted anew to another shape).
struct PreviewSubject
{
    int background = 0; // 1 to 39; 0 for a picture of the person's
    QString file;       // absolute
    // A pasted or dropped picture as the application it came from encoded it (PNG, JPEG,
    // ...): read as a file is. Only a picture handed over within the program comes as
    // pixels.
    QByteArray encoded;
    QImage pasted;
    QString name; // as the window names the person's picture

    static PreviewSubject ofBackground(int number) { return {number, {}, {}, {}, {}}; }
    static PreviewSubject ofFile(const QString& file);
    static PreviewSubject ofEncoded(const QByteArray& bytes, const QString& name)
    {
        return {0, {}, bytes, {}, name};
    }
    static PreviewSubject ofPasted(const QImage& picture, const QString& name)
    {
        return {0, {}, {}, picture, name};
    }

    bool isBackground() const { return background > 0; }
};

// The subject's picture for slides of the shape: a background's picture (its widescreen
// rendition for 16:9; throws Failure when it cannot be decoded), or the person's picture
// fitted to the slide, or why it is refused, naming it. The library keeps the backgrounds
// it decodes. `cancelled` is asked while a large picture decodes; a cancelled one comes
// null, without a refusal.
picture::FittedPicture subjectPicture(const PreviewSubject& subject, SlideShape shape,
                                      PictureLibrary& library,
                                      const std::function<bool()>& cancelled = {});

// The thumbnail that the file of the person's picture carries, as pictureThumbnail makes
// it for the shape; null for a background, or where there is none.
QImage subjectThumbnail(const PreviewSubject& subject, SlideShape shape);

// The picture a drop or the clipboard carries: a file on this computer (the first it
// carries), else a picture itself: its bytes in a format Vellomark reads, or, from within
// the program, its pixels.
struct CarriedPicture
{
    QString file;
    QByteArray encoded;
    QImage image;
};
std::optional<CarriedPicture> carriedPicture(const QMimeData* mime);

} // namespace vellomark
