#pragma once

#include "template/ObjectModel.h"
#include "template/builtin/HandedOverPicture.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtEndian>

namespace vellomark::testing {

inline QByteArray littleEndian16(quint16 value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

inline QByteArray littleEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// A Windows bitmap's file header, 40-byte info header (and palette) for the size and
// depth, then `gap` (bytes the pixel offset skips), then the pixel bytes, however few. A
// negative height makes the rows run top-down.
inline QByteArray bitmapBytes(qint32 width, qint32 height, quint16 bits, const QByteArray& pixels,
                              const QByteArray& gap = {})
{
    const QByteArray palette = bits <= 8 ? QByteArray(4 << bits, '\0') : QByteArray();
    const quint32 offset = 14 + 40 + quint32(palette.size() + gap.size());
    return "BM" + littleEndian32(offset + quint32(pixels.size())) + littleEndian32(0) +
           littleEndian32(offset) + littleEndian32(40) + littleEndian32(quint32(width)) +
           littleEndian32(quint32(height)) + littleEndian16(1) + littleEndian16(bits) +
           littleEndian32(0) + littleEndian32(0) + littleEndian32(2835) + littleEndian32(2835) +
           littleEndian32(0) + littleEndian32(0) + palette + gap + pixels;
}

// Writes the bytes to the file; its path, or an empty string when it cannot be written.
inline QString writtenFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

// What the engine says when it refuses to read the picture file; when it reads a picture,
// which size it read.
inline QString refusalOf(const QString& path)
{
    try {
        const QImage picture = builtin::readHandedOverPicture(path);
        return QStringLiteral("a %1 x %2 picture was read")
            .arg(picture.width())
            .arg(picture.height());
    } catch (const presentation::AutomationError& e) {
        return QString::fromUtf8(e.what());
    }
}

// True when the engine refuses the file with a text that names it (with native
// separators) and gives the cause; `refusal` gets what the engine said.
inline bool refusedNaming(const QString& path, const QString& cause, QString& refusal)
{
    refusal = refusalOf(path);
    return refusal.contains(QDir::toNativeSeparators(path)) && refusal.contains(cause);
}

} // namespace vellomark::testing
