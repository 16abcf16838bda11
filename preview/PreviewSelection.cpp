#include "preview/PreviewSelection.h"

#include "catalogue/PictureStore.h"
#include "core/Failure.h"
#include "preview/PreviewControls.h"
#include "preview/PreviewViewport.h"

namespace vellomark {

StorePick pickPicture(qint32 position)
{
    if (position < 20)
        return {1, position};
    if (position <= 38)
        return {2, position - 19};
    return {3, 1};
}

void ListView1_ItemClick(const BackgroundListControl& list, const PictureStores& stores,
                         PictureBoxControl& picture1, PreviewViewport& viewport, SlideShape shape)
{
    if (list.rowCount() <= 0)
        return;

    const qint32 position = list.selectedPosition();
    if (position < 1)
        throw Failure(QStringLiteral("No row of the background list is selected"));

    const StorePick pick = pickPicture(position);
    picture1.setPicture(stores.store(pick.store).picture(pick.index, shape));

    viewport.SetUpPreviewScroll();
}

} // namespace vellomark
