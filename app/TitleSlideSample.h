#pragma once

#include "preview/WholeSlideView.h"
#include "template/ObjectModel.h"

#include <QImage>
#include <vector>

namespace vellomark {

// The title slide's sample text as the template shows it: the title and the subtitle in the
// colours of `look`, over its panels; without a look, in the presentation applications' own
// black, bare.
std::vector<SampleText> titleSlideSample(const presentation::SlideLook* look);

} // namespace vellomark
