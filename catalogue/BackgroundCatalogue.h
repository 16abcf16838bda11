#pragma once

#include "core/SlideShape.h"

#include <QString>
#include <array>

namespace vellomark {

// One built-in background: its number (also its 1-based row in the list), its name,
// the picture store that holds its picture and the picture's 1-based place there.
struct BackgroundEntry
{
    qint16 number;
    const char16_t* name;
    int store;      // 1 = ImageList1, 2 = ImageList2, 3 = ImageList3
    int storeIndex; // 1-based position inside the store
};

inline constexpr int kBackgroundCount = 39;

// The 39 backgrounds in number order.
const std::array<BackgroundEntry, kBackgroundCount>& backgroundCatalogue();

// "Background 25 - Lime Flower Burst".
QString backgroundRowText(int number, const QString& name);

// The embedded file of a background in the slide shape: ":/backgrounds/25-lime-flower-burst.jpg"
// (4:3, the picture the program has always shown) or its widescreen rendition
// ":/backgrounds-wide/25-lime-flower-burst.jpg" (16:9).
QString backgroundResourcePath(const BackgroundEntry& entry,
                               SlideShape shape = SlideShape::Standard);

} // namespace vellomark
