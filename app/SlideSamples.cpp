#include "app/SlideSamples.h"

#include "core/SlideShape.h"
#include "template/AutomationColourQt.h"
#include "theme/DesignedLayouts.h"

#include <algorithm>
#include <cmath>

namespace vellomark {

namespace {

using presentation::SlideLook;

QRectF shareOf(const SlideLook::Frame& frame)
{
    return {frame.left, frame.top, frame.width, frame.height};
}

bool designed(const SlideLook* look)
{
    return look && !look->titleFrame.isEmpty() && !look->subtitleFrame.isEmpty();
}

QString face(const std::string& family)
{
    return family.empty() ? QStringLiteral("Arial") : QString::fromStdString(family);
}

int pointsOr(float points, int fallback)
{
    return points > 0.0f ? int(std::lround(points)) : fallback;
}

QColor textColour(const SlideLook* look, std::int32_t layout, SlideLook::Role role)
{
    return look ? presentation::toQColor(look->textColour(layout, role)) : QColor(Qt::black);
}

// The look's panels behind the layout's placeholder of the role, on its sample.
void panelOf(SampleText& sample, const SlideLook* look, std::int32_t layout, SlideLook::Role role)
{
    if (!look)
        return;
    for (const SlideLook::Panel& panel : look->panels) {
        if (panel.layout != layout || panel.role != role)
            continue;
        sample.panel = QRectF(panel.left, panel.top, panel.width, panel.height);
        sample.panelColour = presentation::toQColor(panel.colour);
        sample.panelColour.setAlpha(
            int(std::lround(255 * std::clamp(1.0f - panel.transparency, 0.0f, 1.0f))));
        sample.panelCornerRadius = panel.cornerRadius;
    }
}

} // namespace

std::vector<SampleText> titleSlideSample(const SlideLook* look)
{
    const bool ownType = designed(look);
    SampleText title;
    title.text = QStringLiteral("Click to add title");
    title.colour = textColour(look, presentation::ppLayoutTitle, SlideLook::Role::Title);
    SampleText subtitle;
    subtitle.text = QStringLiteral("Click to add subtitle");
    subtitle.colour = textColour(look, presentation::ppLayoutTitle, SlideLook::Role::Body);
    if (ownType) {
        const SlideLook::Type& type = look->type;
        title.area = shareOf(look->titleFrame);
        title.points = pointsOr(type.titleSlidePoints, pointsOr(type.titlePoints, 44));
        title.fromBottom = true;
        title.family = face(type.majorFont);
        title.bold = type.boldTitles;
        title.leftAligned = type.leftAlignedTitles;
        subtitle.area = shareOf(look->subtitleFrame);
        subtitle.points = pointsOr(type.subtitlePoints, 24);
        subtitle.family = face(type.minorFont);
        subtitle.leftAligned = type.leftAlignedTitles;
    } else {
        title.area = kCentredTitleText.share();
        title.points = 44;
        title.centredVertically = true;
        subtitle.area = kSubtitleText.share();
        subtitle.points = 24;
    }
    panelOf(title, look, presentation::ppLayoutTitle, SlideLook::Role::Title);
    panelOf(subtitle, look, presentation::ppLayoutTitle, SlideLook::Role::Body);
    return {title, subtitle};
}

SlideSample titleSlideOf(const TemplateDesign& design)
{
    const SlideLook* look = design.look ? &*design.look : nullptr;
    SlideSample slide{design.picture, {}, titleSlideSample(look)};
    if (designed(look)) {
        slide.frames = {shareOf(look->titleFrame), shareOf(look->subtitleFrame)};
    } else {
        slide.frames = {kCentredTitleFrame.share(), kSubtitleFrame.share()};
    }
    return slide;
}

SlideSample contentSlideOf(const TemplateDesign& design)
{
    const SlideLook* look = design.look ? &*design.look : nullptr;
    SlideSample slide;
    slide.picture = design.contentPicture.isNull() ? design.picture : design.contentPicture;
    SampleText title;
    title.text = QStringLiteral("Click to add title");
    title.colour = textColour(look, presentation::ppLayoutText, SlideLook::Role::Title);
    SampleText body;
    body.text = QStringLiteral("Click to add text\nA second point\nA third point");
    body.colour = textColour(look, presentation::ppLayoutText, SlideLook::Role::Body);
    body.bullets = true;
    body.leftAligned = true;
    if (designed(look) && design.theme) {
        for (const theme::DesignedPlaceholder& placeholder :
             theme::designedPlaceholders(theme::DesignedLayout::TitleAndContent,
                                         design.theme->column, design.theme->titleBlock)) {
            if (placeholder.role == theme::PlaceholderRole::Title)
                title.area = placeholder.frame;
            else if (placeholder.role == theme::PlaceholderRole::Content)
                body.area = placeholder.frame;
        }
        const SlideLook::Type& type = look->type;
        title.points = pointsOr(type.titlePoints, 44);
        title.fromBottom = true;
        title.family = face(type.majorFont);
        title.bold = type.boldTitles;
        title.leftAligned = type.leftAlignedTitles;
        body.points = pointsOr(type.bodyPoints[0], 32);
        body.family = face(type.minorFont);
    } else {
        title.area = kTitleText.share();
        title.points = 44;
        title.centredVertically = true;
        body.area = kBodyText.share();
        body.points = 32;
    }
    slide.frames = {title.area, body.area};
    slide.texts = {title, body};
    return slide;
}

} // namespace vellomark
