#pragma once

#include "template/ObjectModel.h"

#include <QImage>

namespace vellomark {

// The look of a template whose slides show the picture (already in the slides'
// proportions): its theme derived from the picture (theme/), in the object model's terms.
// Panels cover the placeholder frames whose text needs them.
presentation::SlideLook pictureLook(const QImage& slidePicture);

} // namespace vellomark
