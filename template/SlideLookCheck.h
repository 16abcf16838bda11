#pragma once

// What every presenter asks of a look before it changes anything: a look that cannot be
// applied whole is refused before the first change, so that the presentation stays as it
// was. Free of Qt, as the object model is.

#include "template/ObjectModel.h"

#include <cmath>
#include <string>

namespace vellomark::presentation {

// Empty when the look can be applied, else what is wrong with it ("panel 2 reaches beyond
// the slide").
inline std::string lookProblem(const SlideLook& look)
{
    const auto isColour = [](AutomationColour colour) {
        return colour.isValid();
    };
    const auto isLayout = [](std::int32_t layout) {
        return layout == ppLayoutTitle || layout == ppLayoutText;
    };
    const auto colour = [](AutomationColour value) {
        return std::to_string(std::int32_t(value)) + " is not a colour";
    };

    const SlideLook::Scheme& scheme = look.scheme;
    for (AutomationColour value : {scheme.dark1, scheme.light1, scheme.dark2, scheme.light2,
                                   scheme.hyperlink, scheme.followedHyperlink}) {
        if (!isColour(value))
            return "the colour scheme's " + colour(value);
    }
    for (AutomationColour value : scheme.accents) {
        if (!isColour(value))
            return "the colour scheme's " + colour(value);
    }
    if (!isColour(look.titleColour))
        return "the title's " + colour(look.titleColour);
    if (!isColour(look.bodyColour))
        return "the body's " + colour(look.bodyColour);

    for (const SlideLook::TextColour& text : look.textColours) {
        if (!isLayout(text.layout))
            return "layout " + std::to_string(text.layout) + " has no text colour of its own";
        if (!isColour(text.colour))
            return "a layout's text " + colour(text.colour);
    }

    // A little slack for shares that were rounded on their way here.
    constexpr float slack = 1e-4f;
    const auto onSlide = [](const SlideLook::Frame& frame) {
        return std::isfinite(frame.left) && std::isfinite(frame.top) &&
               std::isfinite(frame.width) && std::isfinite(frame.height) && frame.left >= 0.0f &&
               frame.top >= 0.0f && frame.left + frame.width <= 1.0f + slack &&
               frame.top + frame.height <= 1.0f + slack;
    };
    for (const SlideLook::Frame* frame : {&look.titleFrame, &look.subtitleFrame}) {
        if (!frame->isEmpty() && !onSlide(*frame))
            return "the title slide's frames reach beyond the slide";
    }
    const SlideLook::Type& type = look.type;
    for (const float points : {type.titlePoints, type.titleSlidePoints, type.subtitlePoints,
                               type.bodyPoints[0], type.bodyPoints[1], type.bodyPoints[2]}) {
        if (!(points == 0.0f || (points >= 1.0f && points <= 400.0f)))
            return std::to_string(points) + " points is not a size for text";
    }
    for (std::size_t i = 0; i < look.panels.size(); ++i) {
        const SlideLook::Panel& panel = look.panels[i];
        const std::string which = "panel " + std::to_string(i + 1);
        if (!isLayout(panel.layout))
            return which + " is for layout " + std::to_string(panel.layout) +
                   ", which has no panels";
        if (!std::isfinite(panel.left) || !std::isfinite(panel.top) ||
            !std::isfinite(panel.width) || !std::isfinite(panel.height) || panel.left < 0.0f ||
            panel.top < 0.0f || !(panel.width > 0.0f) || !(panel.height > 0.0f) ||
            panel.left + panel.width > 1.0f + slack || panel.top + panel.height > 1.0f + slack)
            return which + " reaches beyond the slide";
        if (!isColour(panel.colour))
            return which + "'s " + colour(panel.colour);
        if (!(panel.transparency >= 0.0f && panel.transparency <= 1.0f))
            return which + "'s transparency is not between 0 and 1";
        if (!(panel.cornerRadius >= 0.0f) || !std::isfinite(panel.cornerRadius))
            return which + "'s corner radius is not a length";
    }
    return {};
}

} // namespace vellomark::presentation
