#pragma once

#include <QtGlobal>

namespace vellomark {

// The window is laid out in twips (1/1440 inch); at 96 dots per inch 15 twips make one
// logical pixel, and Qt's high-DPI scaling does the rest.
inline constexpr int kTwipsPerPixel = 15;

constexpr int twipsToPixels(int twips)
{
    return (twips * 2 + kTwipsPerPixel) / (2 * kTwipsPerPixel); // rounded to nearest
}

} // namespace vellomark
