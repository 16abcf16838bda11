#include "app/BackgroundList.h"

#include "catalogue/BackgroundCatalogue.h"
#include "catalogue/PictureStore.h"
#include "core/Trap.h"
#include "core/Twips.h"

#include <QTreeWidget>

namespace vellomark {

namespace {

// Line numbers of the walk through one store: reading its count, appending a row,
// counting on and going to the next picture. The store's entries are named on the lines
// between its count and its append, one a picture: 136 to 172, 182 to 218 and 228.
struct StoreLines
{
    qint32 count;
    qint32 append;
    qint32 increment;
    qint32 next;

    qint32 naming(int storeIndex) const { return count + 2 * storeIndex; }
};

constexpr StoreLines kStoreLines[] = {
    {134, 174, 176, 178},
    {180, 220, 222, 224},
    {226, 230, 232, 234},
};

} // namespace

void FillBackgroundList(Trap& trap, QTreeWidget& list, const PictureStores& stores)
{
    int number = 0;
    trap.step(128, [&] { number = 1; });
    trap.step(130, [&] {
        list.setColumnCount(1);
        list.setHeaderLabels({QString::fromUtf16(kBackgroundListHeader)});
    });
    trap.step(132, [&] { list.setColumnWidth(0, twipsToPixels(kBackgroundColumnWidthTwips)); });

    QString name;
    for (int storeIndex = 1; storeIndex <= 3; ++storeIndex) {
        const StoreLines& lines = kStoreLines[storeIndex - 1];
        int count = 1; // a count that cannot be read still enters the loop once
        trap.step(lines.count, [&] { count = stores.store(storeIndex).count(); });

        for (int position = 1; position <= count; ++position) {
            // Naming: each store names only the numbers that belong to it.
            if (number >= 1 && number <= kBackgroundCount) {
                const BackgroundEntry& entry = backgroundCatalogue()[number - 1];
                if (entry.store == storeIndex)
                    trap.step(lines.naming(entry.storeIndex),
                              [&] { name = QString::fromUtf16(entry.name); });
            }
            trap.step(lines.append, [&] {
                auto* row = new QTreeWidgetItem(&list);
                row->setText(0, backgroundRowText(number, name));
            });
            trap.step(lines.increment, [&] { ++number; });
            trap.step(lines.next, [] {});
        }
    }
}

qint32 BackgroundListView::rowCount() const
{
    return m_list.topLevelItemCount();
}

qint32 BackgroundListView::selectedPosition() const
{
    QTreeWidgetItem* current = m_list.currentItem();
    if (!current || !current->isSelected())
        return 0;
    return m_list.indexOfTopLevelItem(current) + 1;
}

} // namespace vellomark
