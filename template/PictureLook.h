#pragma once

#include "core/SlideShape.h"
#include "template/ObjectModel.h"
#include "theme/TemplateTheme.h"

#include <QImage>

namespace vellomark {

// The type a designed template has: Cambria for titles, Calibri for the rest (Caladea and
// Carlito, their metric twins, where they are not installed), titles bold and left-aligned,
// 44 points on the title slide and 40 elsewhere, body text 28, 24 and 20.
presentation::SlideLook::Type designedType();

// The design in the object model's terms: its colour scheme and text colours, the type,
// the title slide's frames and its panel.
presentation::SlideLook lookOf(const theme::TemplateTheme& theme);

// The look of a template whose slides of the shape show the picture (already in the slides'
// proportions).
presentation::SlideLook pictureLook(const QImage& slidePicture,
                                    SlideShape shape = kDefaultSlideShape);

} // namespace vellomark
