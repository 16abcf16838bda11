#include "app/TitleSlideSample.h"

#include "core/SlideShape.h"
#include "template/AutomationColourQt.h"

#include <algorithm>
#include <cmath>

namespace vellomark {

namespace {

using presentation::SlideLook;

// A title slide's placeholder: its role, where its text sits, its prompt and its size (the
// templates' title style and subtitle).
struct Placeholder
{
    SlideLook::Role role;
    SlideFrame text;
    const char16_t* prompt;
    int points;
    bool centredVertically;
};

constexpr Placeholder kTitle{SlideLook::Role::Title, kCentredTitleText, u"Click to add title", 44,
                             true};
constexpr Placeholder kSubtitle{SlideLook::Role::Body, kSubtitleText, u"Click to add subtitle", 24,
                                false};

} // namespace

std::vector<SampleText> titleSlideSample(const SlideLook* look)
{
    std::vector<SampleText> samples;
    for (const Placeholder& placeholder : {kTitle, kSubtitle}) {
        SampleText sample;
        sample.area = placeholder.text.share();
        sample.text = QString::fromUtf16(placeholder.prompt);
        sample.points = placeholder.points;
        sample.centredVertically = placeholder.centredVertically;
        sample.colour = Qt::black;
        if (look) {
            sample.colour = presentation::toQColor(
                look->textColour(presentation::ppLayoutTitle, placeholder.role));
            for (const SlideLook::Panel& panel : look->panels) {
                if (panel.layout != presentation::ppLayoutTitle || panel.role != placeholder.role)
                    continue;
                sample.panel = QRectF(panel.left, panel.top, panel.width, panel.height);
                sample.panelColour = presentation::toQColor(panel.colour);
                sample.panelColour.setAlpha(
                    int(std::lround(255 * std::clamp(1.0f - panel.transparency, 0.0f, 1.0f))));
                sample.panelCornerRadius = panel.cornerRadius;
            }
        }
        samples.push_back(sample);
    }
    return samples;
}

} // namespace vellomark
