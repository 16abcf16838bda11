#pragma once

#include "preview/WholeSlideView.h"
#include "template/ObjectModel.h"
#include "template/TemplateDesign.h"

#include <vector>

namespace vellomark {

// The title slide's sample text as the template shows it: the title and the subtitle where
// the look puts them, in its type and colours, over its panel; without a look, centred in the
// presentation applications' own black type, bare.
std::vector<SampleText> titleSlideSample(const presentation::SlideLook* look);

// The two slides the whole-slide view shows of a design: the title slide over the picture,
// and a content slide (a title and three bullets) over the picture or its calm rendering.
SlideSample titleSlideOf(const TemplateDesign& design);
SlideSample contentSlideOf(const TemplateDesign& design);

} // namespace vellomark
