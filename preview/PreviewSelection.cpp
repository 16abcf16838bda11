#include "PreviewSelection.h"

#include "Failure.h"
#include "PictureStore.h"
#include "PreviewViewport.h"

#include <QTreeWidget>

namespace vellomark {

StorePick pickPicture(qint32 position)
{
    if (position < 20)
        return {1, position};
    if (position <= 38)
        return {2, position - 19};
    return {3, 1};
}

void ListView1_ItemClick(const QTreeWidget& list, const PictureStores& stores,
                         PictureBoxControl& picture1, PreviewViewport& viewport)
{
    if (list.topLevelItemCount() <= 0)
        return;

    QTreeWidgetItem* selected = list.currentItem();
    if (!selected || !selected->isSelected())
        throw Failure(QStringLiteral("No row of the background list is selected"));
    const qint32 position = list.indexOfTopLevelItem(selected) + 1;

    const StorePick pick = pickPicture(position);
    picture1.setPicture(stores.store(pick.store).picture(pick.index));

    viewport.SetUpPreviewScroll();
}

} // namespace vellomark
