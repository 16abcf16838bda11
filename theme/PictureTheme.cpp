#include "theme/PictureTheme.h"

#include "core/SlideShape.h"
#include "theme/Palette.h"
#include "theme/Readability.h"

#include <algorithm>

namespace vellomark::theme {

namespace {

constexpr QRgb black = qRgb(0, 0, 0);
constexpr QRgb white = qRgb(255, 255, 255);

// Every panel's corners have the same radius on the slide, whatever the frame's height.
constexpr double panelCornerOfSlideHeight = 0.02;

enum class Side
{
    Dark,
    Light
};

Side opposite(Side side)
{
    return side == Side::Dark ? Side::Light : Side::Dark;
}

// The side whose extreme, black or white, stands out more from the picture's mean colour.
Side pictureSide(const Rgb& mean)
{
    const double luminance = relativeLuminance(mean);
    return contrastRatio(0.0, luminance) >= contrastRatio(1.0, luminance) ? Side::Dark
                                                                          : Side::Light;
}

QRgb extreme(Side side)
{
    return side == Side::Dark ? black : white;
}

// What an area needs, decided with black and white text, the best either side can do.
struct AreaPlan
{
    Side text = Side::Dark;
    bool panel = false;
};

// The role's text colour is the one that can be read bare on the most of its areas; then
// the one needing the least panel where it cannot; then the one reaching the higher worst
// ratio; then the one that suits the picture as a whole.
Side chooseRoleSide(const std::vector<std::size_t>& roleAreas, const std::vector<Blocks>& blocks,
                    Side fallback)
{
    const auto failures = [&](Side side) {
        return std::count_if(roleAreas.begin(), roleAreas.end(), [&](std::size_t i) {
            return !readableOver(extreme(side), blocks[i]);
        });
    };
    const auto panelOpacity = [&](Side side) {
        double sum = 0;
        for (const std::size_t i : roleAreas) {
            sum +=
                leastPanelOpacity(extreme(side), extreme(opposite(side)), blocks[i]).value_or(1.0);
        }
        return sum;
    };
    const auto worst = [&](Side side) {
        double ratio = 21.0;
        for (const std::size_t i : roleAreas)
            ratio = std::min(ratio, worstContrast(extreme(side), blocks[i]));
        return ratio;
    };
    const auto darkFailures = failures(Side::Dark), lightFailures = failures(Side::Light);
    if (darkFailures != lightFailures)
        return darkFailures < lightFailures ? Side::Dark : Side::Light;
    if (darkFailures > 0) {
        const double dark = panelOpacity(Side::Dark), light = panelOpacity(Side::Light);
        if (dark != light)
            return dark < light ? Side::Dark : Side::Light;
    }
    const double dark = worst(Side::Dark), light = worst(Side::Light);
    if (dark != light)
        return dark > light ? Side::Dark : Side::Light;
    return fallback;
}

} // namespace

std::vector<TextArea> slideTextAreas()
{
    return {{0, TextRole::Title, kCentredTitleText.share()},
            {0, TextRole::Body, kSubtitleText.share()},
            {1, TextRole::Title, kTitleText.share()},
            {1, TextRole::Body, kBodyText.share()}};
}

PictureTheme deriveTheme(const QImage& picture, const std::vector<TextArea>& areas)
{
    const std::vector<QRgb> samples = samplePixels(picture);
    const std::vector<PaletteColour> palette =
        refineInOklab(samples, wuQuantise(samples, defaultPaletteSize));
    // With no picture the slide is blank: take it as white.
    const Rgb mean = samples.empty() ? Rgb{255, 255, 255} : meanColour(samples);
    const std::optional<Tint> tint = pictureTint(palette);

    std::vector<QRectF> frames;
    for (const TextArea& area : areas)
        frames.push_back(area.frame);
    const std::vector<Blocks> blocks =
        measureBlocks(picture, frames, blockSideFor(picture.height()));

    // First plan each area with black and white text: whether it can be read bare at all
    // does not depend on the tint, which is chosen afterwards so as to keep every bare area
    // readable.
    Side roleSides[2] = {Side::Dark, Side::Dark};
    for (const TextRole role : {TextRole::Title, TextRole::Body}) {
        std::vector<std::size_t> roleAreas;
        for (std::size_t i = 0; i < areas.size(); ++i) {
            if (areas[i].role == role)
                roleAreas.push_back(i);
        }
        roleSides[int(role)] = chooseRoleSide(roleAreas, blocks, pictureSide(mean));
    }
    std::vector<AreaPlan> plans;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const Side side = roleSides[int(areas[i].role)];
        if (readableOver(extreme(side), blocks[i]))
            plans.push_back({side, false});
        else if (readableOver(extreme(opposite(side)), blocks[i]))
            plans.push_back({opposite(side), false});
        else
            plans.push_back({side, true});
    }

    const auto readableOnBareAreas = [&](Side side) {
        return [&, side](QRgb text) {
            for (std::size_t i = 0; i < areas.size(); ++i) {
                if (!plans[i].panel && plans[i].text == side && !readableOver(text, blocks[i]))
                    return false;
            }
            return true;
        };
    };
    ColourScheme scheme;
    scheme.dark1 =
        firstAccepted([&](double t) { return darkText(tint, t); }, readableOnBareAreas(Side::Dark));
    scheme.light1 = firstAccepted([&](double t) { return lightText(tint, t); },
                                  readableOnBareAreas(Side::Light));
    scheme.dark2 = darkSecondary(tint);
    scheme.light2 = lightSecondary(tint);
    scheme.accents = chooseAccents(palette, mean);

    const auto textColour = [&](Side side) {
        return side == Side::Dark ? scheme.dark1 : scheme.light1;
    };
    PictureTheme theme;
    theme.titleText = textColour(roleSides[int(TextRole::Title)]);
    theme.bodyText = textColour(roleSides[int(TextRole::Body)]);
    theme.lightText = roleSides[int(TextRole::Body)] == Side::Light;

    for (std::size_t i = 0; i < areas.size(); ++i) {
        AreaStyle style{areas[i], textColour(plans[i].text), std::nullopt};
        if (plans[i].panel) {
            // The lighter panel wins: dark text on a light panel or light text on a dark one,
            // whichever lets more of the picture through; the role's colour on a tie.
            const Side side = plans[i].text;
            const std::optional<double> own =
                leastPanelOpacity(textColour(side), textColour(opposite(side)), blocks[i]);
            const std::optional<double> other =
                leastPanelOpacity(textColour(opposite(side)), textColour(side), blocks[i]);
            const bool takeOther = other && (!own || *other < *own);
            const Side chosen = takeOther ? opposite(side) : side;
            style.text = textColour(chosen);
            style.panel = Panel{
                textColour(opposite(chosen)), takeOther ? *other : own.value_or(1.0),
                std::min(0.5, panelCornerOfSlideHeight / std::max(areas[i].frame.height(), 1e-9))};
        }
        theme.areas.push_back(style);
    }

    // Links sit in body text: they reach 4.5:1 wherever body text of the body's colour does.
    std::vector<Rgb> behindLinks;
    for (std::size_t i = 0; i < theme.areas.size(); ++i) {
        const AreaStyle& style = theme.areas[i];
        if (style.area.role != TextRole::Body || style.text != theme.bodyText)
            continue;
        for (const Rgb& block : blocks[i].colours) {
            behindLinks.push_back(
                style.panel ? composite(toRgb(style.panel->colour), style.panel->opacity, block)
                            : block);
        }
    }
    if (behindLinks.empty())
        behindLinks.push_back(mean);
    const Blocks linkBackdrops = Blocks::of(std::move(behindLinks));
    const auto [link, followed] = chooseLinks(scheme.accents, theme.lightText, [&](QRgb colour) {
        return readableOver(colour, linkBackdrops);
    });
    scheme.hyperlink = link;
    scheme.followedHyperlink = followed;
    theme.scheme = scheme;
    return theme;
}

} // namespace vellomark::theme
