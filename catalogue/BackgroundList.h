#pragma once

class QTreeWidget;

namespace vellomark {

class Trap;
struct PictureStores;

// The header of the list's only column and its width in twips.
inline constexpr char16_t kBackgroundListHeader[] = u"Background Template";
inline constexpr int kBackgroundColumnWidthTwips = 7000;

// Fills the empty list with one row per picture of the three stores, numbered across
// them: "Background 1 - Azure Burst" to "Background 39 - Green Seal". Runs under the
// start-up trap, each step with its own line number.
void FillBackgroundList(Trap& trap, QTreeWidget& list, const PictureStores& stores);

} // namespace vellomark
