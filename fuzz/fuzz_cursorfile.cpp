// The hand pointer's cursor file: readCursorFile takes the file's bytes as they are.
// Any input must give a picture within the documented bounds or a Failure, nothing else.

#include "app/CursorFile.h"
#include "core/Failure.h"
#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vellomark::fuzz::prepareQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const vellomark::CursorImage cursor = vellomark::readCursorFile(bytes);
        // What the reader promises of every picture it gives.
        if (cursor.image.isNull() || cursor.image.width() > 256 || cursor.image.height() > 256 ||
            cursor.image.format() != QImage::Format_ARGB32 ||
            !cursor.image.rect().contains(cursor.hotspot))
            std::abort();
        // Touch every pixel, as making the pointer from it does.
        quint32 sum = 0;
        for (int y = 0; y < cursor.image.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(cursor.image.constScanLine(y));
            for (int x = 0; x < cursor.image.width(); ++x)
                sum += row[x];
        }
        static volatile quint32 sink;
        sink = sink + sum;
    } catch (const vellomark::Failure&) {
        // A broken file, described: what the reader is for.
    }
    return 0;
}
