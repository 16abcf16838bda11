#include "picture/PictureLimits.h"

#include <QImageReader>
#include <mutex>

using namespace Qt::StringLiterals;

namespace vellomark::picture {

namespace {

constexpr qint64 kMebibyte = 1024 * 1024;

// In the megabytes of a file manager, rounded up.
QString megabytes(qint64 bytes)
{
    return QString::number((bytes + 999'999) / 1'000'000);
}

} // namespace

QString sizeProblem(QSize size)
{
    if (size.width() <= 0 || size.height() <= 0)
        return u"it is damaged or cut short: no picture size can be read from it"_s;
    if (size.width() > kMaxSide || size.height() > kMaxSide ||
        qint64(size.width()) * size.height() > kMaxPixels)
        return u"the picture is %1 x %2 pixels; Vellomark takes pictures of up to %3 pixels on "
               u"a side and %4 megapixels"_s.arg(size.width())
                   .arg(size.height())
                   .arg(kMaxSide)
                   .arg(kMaxPixels / 1'000'000);
    return {};
}

QString memoryProblem(QSize size, qint64 bytes)
{
    if (bytes <= kMaxDecodeBytes)
        return {};
    return u"reading its %1 x %2 pixels would take %3 MB of memory, more than the %4 MB "
           u"Vellomark allows a picture"_s.arg(size.width())
               .arg(size.height())
               .arg(megabytes(bytes), megabytes(kMaxDecodeBytes));
}

void applyQtAllocationLimit()
{
    // Qt 6.4 refuses a decoded picture over 128 MB (a 32-megapixel PNG): the largest
    // picture Vellomark takes needs more, and every size beyond it is refused before Qt
    // decodes anything.
    static std::once_flag once;
    std::call_once(once, [] {
        QImageReader::setAllocationLimit(int((kMaxDecodeBytes + kMebibyte - 1) / kMebibyte));
    });
}

} // namespace vellomark::picture
