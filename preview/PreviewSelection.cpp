#include "preview/PreviewSelection.h"

#include "catalogue/BackgroundCatalogue.h"
#include "catalogue/PictureStore.h"
#include "core/Failure.h"
#include "preview/PreviewControls.h"
#include "preview/PreviewViewport.h"

#include <algorithm>

namespace vellomark {

StorePick pickPicture(qint32 position)
{
    // Where a background lives is the catalogue's to say. A position beyond the list shows
    // the last background's picture; one before it asks the first store for a picture at
    // that position, which it does not have.
    const auto& catalogue = backgroundCatalogue();
    if (position < 1)
        return {catalogue.front().store, position};
    const BackgroundEntry& entry = catalogue[std::min<qint32>(position, kBackgroundCount) - 1];
    return {entry.store, entry.storeIndex};
}

int ListView1_ItemClick(const BackgroundListControl& list, const PictureStores& stores,
                        PictureBoxControl& picture1, PreviewViewport& viewport, SlideShape shape)
{
    if (list.rowCount() <= 0)
        return 0;

    const qint32 position = list.selectedPosition();
    if (position < 1)
        throw Failure(QStringLiteral("No row of the background list is selected"));

    const StorePick pick = pickPicture(position);
    const PictureStore& store = stores.store(pick.store);
    picture1.setPicture(store.picture(pick.index, shape));

    viewport.SetUpPreviewScroll();
    return store.numberAt(pick.index);
}

} // namespace vellomark
