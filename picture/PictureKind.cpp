#include "picture/PictureKind.h"

#include <QtEndian>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace vellomark::picture {

namespace {

bool isHeifBrand(const QByteArray& brand)
{
    // Still pictures (heic, heix, mif1, ...) and sequences (hevc, msf1, ...) of HEVC, as
    // phones write them, and the general image brand that other codecs' files carry too:
    // libheif says which of those it cannot decode.
    static const QList<QByteArray> brands{"heic", "heix", "heim", "heis", "hevc",
                                          "hevx", "hevm", "hevs", "mif1", "msf1"};
    return brands.contains(brand);
}

// An ISO base media file starts with its file type box: size, "ftyp", the major brand, a
// minor version, then compatible brands; a HEIF file names a HEIF brand among them.
bool isHeif(const QByteArray& head)
{
    if (head.size() < 16 || head.mid(4, 4) != "ftyp")
        return false;
    const quint32 boxSize = qFromBigEndian<quint32>(head.constData());
    if (boxSize < 16)
        return false;
    const qsizetype end = std::min<qsizetype>(head.size(), boxSize);
    if (isHeifBrand(head.mid(8, 4)))
        return true;
    for (qsizetype at = 16; at + 4 <= end; at += 4) {
        if (isHeifBrand(head.mid(at, 4)))
            return true;
    }
    return false;
}

} // namespace

const QList<PictureKindInfo>& pictureKinds()
{
    static const QList<PictureKindInfo> kinds{
        {PictureKind::Jpeg,
         u"JPEG"_s,
         "jpeg",
         {u"jpg"_s, u"jpeg"_s, u"jpe"_s, u"jfif"_s},
         {u"image/jpeg"_s, u"image/pjpeg"_s}},
        {PictureKind::Png, u"PNG"_s, "png", {u"png"_s}, {u"image/png"_s}},
        {PictureKind::Bmp,
         u"BMP"_s,
         "bmp",
         {u"bmp"_s, u"dib"_s},
         {u"image/bmp"_s, u"image/x-bmp"_s, u"image/x-ms-bmp"_s}},
        {PictureKind::Gif, u"GIF"_s, "gif", {u"gif"_s}, {u"image/gif"_s}},
        {PictureKind::WebP, u"WebP"_s, "webp", {u"webp"_s}, {u"image/webp"_s}},
        {PictureKind::Tiff, u"TIFF"_s, "tiff", {u"tif"_s, u"tiff"_s}, {u"image/tiff"_s}},
        {PictureKind::Heif,
         u"HEIC"_s,
         {},
         {u"heic"_s, u"heif"_s, u"hif"_s},
         {u"image/heic"_s, u"image/heif"_s, u"image/heic-sequence"_s, u"image/heif-sequence"_s}},
    };
    return kinds;
}

const PictureKindInfo& pictureKindInfo(PictureKind kind)
{
    const QList<PictureKindInfo>& kinds = pictureKinds();
    const auto found =
        std::find_if(kinds.cbegin(), kinds.cend(),
                     [kind](const PictureKindInfo& info) { return info.kind == kind; });
    Q_ASSERT(found != kinds.cend());
    return *found;
}

PictureKind pictureKindOf(const QByteArray& head)
{
    if (head.startsWith("\xff\xd8\xff"))
        return PictureKind::Jpeg;
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return PictureKind::Png;
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return PictureKind::Gif;
    // The file header is followed by an information header of a known size.
    if (head.startsWith("BM") && head.size() >= 18) {
        const quint32 infoSize = qFromLittleEndian<quint32>(head.constData() + 14);
        if (infoSize == 12 || infoSize == 16 || infoSize == 40 || infoSize == 52 ||
            infoSize == 56 || infoSize == 64 || infoSize == 108 || infoSize == 124)
            return PictureKind::Bmp;
    }
    if (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP")
        return PictureKind::WebP;
    // Classic and big TIFF, either byte order.
    if (head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4)) ||
        head.startsWith(QByteArray("II+\0", 4)) || head.startsWith(QByteArray("MM\0+", 4)))
        return PictureKind::Tiff;
    if (isHeif(head))
        return PictureKind::Heif;
    return PictureKind::Unknown;
}

} // namespace vellomark::picture
