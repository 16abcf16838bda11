#pragma once

#include "core/SlideShape.h"

#include <QtGlobal>

namespace vellomark {

class BackgroundListControl;
class PictureBoxControl;
class PreviewViewport;
struct PictureStores;

// Which store and which 1-based picture in it a list position shows.
struct StorePick
{
    int store;
    int index;
};

// The store and place of the background at a list position, as the catalogue gives them:
// positions below 20 pick ImageList1, 20 to 38 ImageList2, 39 and beyond ImageList3's only
// picture.
StorePick pickPicture(qint32 position);

// A row of the list was clicked: the preview shows that row's background (its rendition
// for the slide shape) at the viewport's top-left corner, with the bars set up anew.
// Returns the background's number; 0 when the list is empty and nothing changed. Failures
// go to the caller.
int ListView1_ItemClick(const BackgroundListControl& list, const PictureStores& stores,
                        PictureBoxControl& picture1, PreviewViewport& viewport,
                        SlideShape shape = SlideShape::Standard);

} // namespace vellomark
