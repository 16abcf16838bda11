#pragma once

#include <QImage>

class QIODevice;

namespace vellomark {

// Writes the picture as a standard Windows bitmap: a file header, a 40-byte info header
// and 24-bit rows, bottom-up, each padded to four bytes. Writes straight to the device in
// blocks of rows, never holding the whole file in memory, and goes on after a short
// write. Returns false when the device refuses a write; its errorString() says why.
bool writeBitmap(QIODevice& device, const QImage& picture);

} // namespace vellomark
