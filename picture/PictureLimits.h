#pragma once

#include <QSize>
#include <QString>
#include <QtGlobal>

namespace vellomark::picture {

// The largest picture Vellomark takes: well beyond any camera's, far below what would
// exhaust an ordinary computer's memory.
inline constexpr qint64 kMaxPixels = 200'000'000;
inline constexpr int kMaxSide = 30'000;
// What decoding the largest picture takes at 32 bits a pixel; nothing read may need more.
inline constexpr qint64 kMaxDecodeBytes = kMaxPixels * 4;

// Empty when a picture of `size` is within the limits, else why it is not.
QString sizeProblem(QSize size);

// Empty when decoding may take `bytes` of memory, else why it may not.
QString memoryProblem(QSize size, qint64 bytes);

// Sets Qt's limit on a decoded picture (a process-wide setting) to the memory a picture
// may take, once; call before reading a picture with Qt.
void applyQtAllocationLimit();

} // namespace vellomark::picture
