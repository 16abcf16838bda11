#include "picture/Exif.h"

#include <QRect>
#include <QTransform>

namespace vellomark::picture {

namespace {

constexpr quint16 kOrientationTag = 0x0112;
constexpr quint16 kThumbnailOffsetTag = 0x0201; // JPEGInterchangeFormat
constexpr quint16 kThumbnailLengthTag = 0x0202; // JPEGInterchangeFormatLength
constexpr quint16 kShort = 3;
constexpr quint16 kLong = 4;
constexpr qsizetype kEntryBytes = 12;

class TiffReader
{
public:
    explicit TiffReader(QByteArrayView data)
        : m_data(data)
        , m_bigEndian(data.startsWith("MM"))
    {}

    bool valid() const
    {
        return m_data.size() >= 8 && (m_data.startsWith(QByteArrayView("II*\0", 4)) ||
                                      m_data.startsWith(QByteArrayView("MM\0*", 4)));
    }
    // A number of `bytes` bytes at `at`, or -1 where the data ends first.
    qint64 number(qint64 at, int bytes) const
    {
        if (at < 0 || at + bytes > m_data.size())
            return -1;
        qint64 value = 0;
        for (int i = 0; i < bytes; ++i) {
            const int shift = m_bigEndian ? 8 * (bytes - 1 - i) : 8 * i;
            value |= qint64(quint8(m_data[at + i])) << shift;
        }
        return value;
    }
    qint64 size() const { return m_data.size(); }
    QByteArrayView data() const { return m_data; }

private:
    QByteArrayView m_data;
    bool m_bigEndian;
};

// A directory's entry's single SHORT or LONG value; -1 where it has none.
qint64 entryValue(const TiffReader& tiff, qint64 entry)
{
    const qint64 type = tiff.number(entry + 2, 2);
    const qint64 count = tiff.number(entry + 4, 4);
    if (count != 1)
        return -1;
    if (type == kShort)
        return tiff.number(entry + 8, 2);
    if (type == kLong)
        return tiff.number(entry + 8, 4);
    return -1;
}

} // namespace

ExifFacts readExif(QByteArrayView exif)
{
    ExifFacts facts;
    if (exif.startsWith(QByteArrayView("Exif\0\0", 6)))
        exif = exif.sliced(6);
    const TiffReader tiff(exif);
    if (!tiff.valid())
        return facts;

    // The first directory says how the picture stands; the second, where there is one,
    // describes the thumbnail.
    const qint64 first = tiff.number(4, 4);
    const qint64 firstCount = tiff.number(first, 2);
    if (firstCount < 0)
        return facts;
    for (qint64 i = 0; i < firstCount; ++i) {
        const qint64 entry = first + 2 + i * kEntryBytes;
        if (tiff.number(entry, 2) == kOrientationTag) {
            const qint64 value = entryValue(tiff, entry);
            if (value >= 1 && value <= 8)
                facts.orientation = int(value);
        }
    }
    const qint64 second = tiff.number(first + 2 + firstCount * kEntryBytes, 4);
    const qint64 secondCount = second > first ? tiff.number(second, 2) : -1;
    qint64 offset = -1;
    qint64 length = -1;
    for (qint64 i = 0; i < secondCount; ++i) {
        const qint64 entry = second + 2 + i * kEntryBytes;
        const qint64 tag = tiff.number(entry, 2);
        if (tag == kThumbnailOffsetTag)
            offset = entryValue(tiff, entry);
        else if (tag == kThumbnailLengthTag)
            length = entryValue(tiff, entry);
    }
    if (offset > 0 && length > 0 && offset + length <= tiff.size())
        facts.thumbnail = tiff.data().sliced(offset, length);
    return facts;
}

QImage turnedUpright(const QImage& picture, int orientation)
{
    // A quarter turn clockwise, then a mirror where the orientation has one.
    const auto quarter = [&picture] {
        return picture.transformed(QTransform().rotate(90));
    };
    switch (orientation) {
    case 2:
        return picture.mirrored(true, false);
    case 3:
        return picture.mirrored(true, true);
    case 4:
        return picture.mirrored(false, true);
    case 5:
        return quarter().mirrored(true, false);
    case 6:
        return quarter();
    case 7:
        return quarter().mirrored(false, true);
    case 8:
        return picture.transformed(QTransform().rotate(270));
    default:
        return picture;
    }
}

QRect storedRect(QRect upright, QSize stored, int orientation)
{
    const int w = stored.width();
    const int h = stored.height();
    const int x = upright.x();
    const int y = upright.y();
    const int uw = upright.width();
    const int uh = upright.height();
    switch (orientation) {
    case 2:
        return {w - x - uw, y, uw, uh};
    case 3:
        return {w - x - uw, h - y - uh, uw, uh};
    case 4:
        return {x, h - y - uh, uw, uh};
    case 5:
        return {y, x, uh, uw};
    case 6:
        return {y, h - x - uw, uh, uw};
    case 7:
        return {w - y - uh, h - x - uw, uh, uw};
    case 8:
        return {w - y - uh, x, uh, uw};
    default:
        return upright;
    }
}

} // namespace vellomark::picture
