#include "BackgroundList.h"

#include "BackgroundCatalogue.h"
#include "PictureStore.h"
#include "Trap.h"
#include "Twips.h"

#include <QTreeWidget>

namespace vellomark {

namespace {

// Line numbers of the walk through one store: reading its count, appending a row,
// counting on and going to the next picture.
struct StoreLines
{
    qint32 count;
    qint32 append;
    qint32 increment;
    qint32 next;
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
                    trap.step(entry.line, [&] { name = QString::fromUtf16(entry.name); });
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

} // namespace vellomark
