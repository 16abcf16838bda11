#pragma once

#include "preview/PreviewControls.h"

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

// The list as a row click reads it: its rows and the chosen one's position.
class BackgroundListView final : public BackgroundListControl
{
public:
    explicit BackgroundListView(const QTreeWidget& list)
        : m_list(list)
    {}

    qint32 rowCount() const override;
    qint32 selectedPosition() const override;

private:
    const QTreeWidget& m_list;
};

} // namespace vellomark
