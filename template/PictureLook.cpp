#include "template/PictureLook.h"

#include "template/AutomationColourQt.h"

namespace vellomark {

using presentation::automationColour;
using presentation::SlideLook;

namespace {

SlideLook::Frame frameOf(const QRectF& share)
{
    return {float(share.x()), float(share.y()), float(share.width()), float(share.height())};
}

} // namespace

SlideLook::Type designedType()
{
    SlideLook::Type type;
    type.majorFont = "Cambria";
    type.minorFont = "Calibri";
    type.titlePoints = 40.0f;
    type.titleSlidePoints = 44.0f;
    type.subtitlePoints = 24.0f;
    type.bodyPoints = {28.0f, 24.0f, 20.0f};
    type.boldTitles = true;
    type.leftAlignedTitles = true;
    return type;
}

SlideLook lookOf(const theme::TemplateTheme& theme)
{
    SlideLook look;
    const theme::ColourScheme& scheme = theme.scheme;
    look.scheme.dark1 = automationColour(scheme.dark1);
    look.scheme.light1 = automationColour(scheme.light1);
    look.scheme.dark2 = automationColour(scheme.dark2);
    look.scheme.light2 = automationColour(scheme.light2);
    for (std::size_t i = 0; i < scheme.accents.size(); ++i)
        look.scheme.accents[i] = automationColour(scheme.accents[i]);
    look.scheme.hyperlink = automationColour(scheme.hyperlink);
    look.scheme.followedHyperlink = automationColour(scheme.followedHyperlink);
    look.type = designedType();
    look.titleFrame = frameOf(theme.titleBlock.title);
    look.subtitleFrame = frameOf(theme.titleBlock.subtitle);
    look.titleColour = automationColour(theme.titleText);
    look.bodyColour = automationColour(theme.bodyText);
    look.lightText = theme.side == theme::TextSide::Light;
    if (const std::optional<theme::TitlePanel>& panel = theme.titlePanel) {
        const SlideLook::Frame rect = frameOf(panel->rect);
        look.panels.push_back({presentation::ppLayoutTitle, SlideLook::Role::Title, rect.left,
                               rect.top, rect.width, rect.height, automationColour(panel->colour),
                               float(1.0 - panel->opacity), float(panel->cornerRadius)});
    }
    return look;
}

SlideLook pictureLook(const QImage& slidePicture, SlideShape shape)
{
    return lookOf(theme::deriveTemplateTheme(slidePicture, shape));
}

} // namespace vellomark
