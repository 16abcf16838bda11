#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>

namespace vellomark {

// A pointer image read from a Windows cursor file (.cur), with the hotspot that the
// file's own directory entry gives.
struct CursorImage
{
    QImage image; // ARGB32
    QPoint hotspot;
};

// Reads the first image of a cursor file: a DIB (1, 4, 8, 24 or 32 bits a pixel, with
// its AND mask) or an embedded PNG, at most 256 x 256 pixels. Throws Failure with a
// description of what is wrong for anything else: empty, truncated, not a cursor,
// absurd sizes.
CursorImage readCursorFile(const QByteArray& bytes);

// Reads the cursor file at the path; throws Failure naming the file and the cause.
CursorImage loadCursorFile(const QString& path);

} // namespace vellomark
