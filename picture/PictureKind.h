#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace vellomark::picture {

// The picture formats Vellomark reads. Qt reads more (TGA, XPM, ICO, ...), but each reader
// is more code that an untrusted file can reach, for formats nobody brings as a photo or
// drawing.
enum class PictureKind
{
    Unknown,
    Jpeg,
    Png,
    Bmp,
    Gif,
    WebP,
    Tiff,
    Heif,
};

// What a format is called and how files and drops of it are recognised.
struct PictureKindInfo
{
    PictureKind kind;
    QString name;         // "JPEG", as a person knows it
    QByteArray qtFormat;  // Qt's image format plugin key; empty for HEIF (libheif)
    QStringList suffixes; // lower case, without the dot
    QStringList mimeTypes;
};

// Every format Vellomark reads, in the order a person would list them.
const QList<PictureKindInfo>& pictureKinds();

const PictureKindInfo& pictureKindInfo(PictureKind kind);

// The format of a file that starts with `head` (its first 32 bytes suffice), from its
// signature: the file's name does not count.
PictureKind pictureKindOf(const QByteArray& head);

} // namespace vellomark::picture
