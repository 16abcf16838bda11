#include "template/PictureLook.h"

#include "core/SlideShape.h"
#include "template/AutomationColourQt.h"
#include "theme/PictureTheme.h"

namespace vellomark {

using presentation::automationColour;
using presentation::SlideLook;

namespace {

std::int32_t layoutOf(const theme::TextArea& area)
{
    return area.layout == 0 ? presentation::ppLayoutTitle : presentation::ppLayoutText;
}

SlideLook::Role roleOf(const theme::TextArea& area)
{
    return area.role == theme::TextRole::Title ? SlideLook::Role::Title : SlideLook::Role::Body;
}

// The frame of the placeholder whose text sits in the area.
SlideFrame placeholderFrame(const theme::TextArea& area)
{
    const bool title = area.role == theme::TextRole::Title;
    if (area.layout == 0)
        return title ? kCentredTitleFrame : kSubtitleFrame;
    return title ? kTitleFrame : kBodyFrame;
}

} // namespace

SlideLook pictureLook(const QImage& slidePicture)
{
    const theme::PictureTheme derived = theme::deriveTheme(slidePicture, theme::slideTextAreas());

    SlideLook look;
    const theme::ColourScheme& scheme = derived.scheme;
    look.scheme.dark1 = automationColour(scheme.dark1);
    look.scheme.light1 = automationColour(scheme.light1);
    look.scheme.dark2 = automationColour(scheme.dark2);
    look.scheme.light2 = automationColour(scheme.light2);
    for (std::size_t i = 0; i < scheme.accents.size(); ++i)
        look.scheme.accents[i] = automationColour(scheme.accents[i]);
    look.scheme.hyperlink = automationColour(scheme.hyperlink);
    look.scheme.followedHyperlink = automationColour(scheme.followedHyperlink);
    look.titleColour = automationColour(derived.titleText);
    look.bodyColour = automationColour(derived.bodyText);
    look.lightText = derived.lightText;

    for (const theme::AreaStyle& style : derived.areas) {
        const bool title = style.area.role == theme::TextRole::Title;
        if (style.text != (title ? derived.titleText : derived.bodyText))
            look.textColours.push_back(
                {layoutOf(style.area), roleOf(style.area), automationColour(style.text)});
        if (!style.panel)
            continue;
        const QRectF frame = placeholderFrame(style.area).share();
        // The panel's corners keep their size on a frame of another height.
        const double radius =
            style.panel->cornerRadius * style.area.frame.height() / frame.height();
        look.panels.push_back({layoutOf(style.area), roleOf(style.area), float(frame.x()),
                               float(frame.y()), float(frame.width()), float(frame.height()),
                               automationColour(style.panel->colour),
                               float(1.0 - style.panel->opacity), float(radius)});
    }
    return look;
}

} // namespace vellomark
