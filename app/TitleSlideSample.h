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

// The sample text for a slide showing `slidePicture` (in the slide's proportions), with the
// look the builder derives from it when colours come from the picture. The last picture's
// sample is kept: asking again for the same picture costs nothing.
class TitleSlideSampler
{
public:
    std::vector<SampleText> sample(const QImage& slidePicture, bool coloursFromPicture);

private:
    qint64 m_pictureKey = 0;
    std::vector<SampleText> m_pictureSample;
};

} // namespace vellomark
