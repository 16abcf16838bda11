#include "theme/TemplateTheme.h"

#include "theme/ColourMaths.h"
#include "theme/Palette.h"
#include "theme/PixelMeasures.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vellomark::theme {

namespace {

constexpr QRgb black = qRgb(0, 0, 0);
constexpr QRgb white = qRgb(255, 255, 255);

// The title block's places, best first: the lower third, the middle, the upper third.
constexpr std::array<double, 3> kTitleBlockTops{0.60, 0.40, 0.12};
// Below faces that reach into the lower third, the block as low as the footers let it go.
constexpr double kLowTitleBlockTop = 0.68;
// Beside a face, the title block takes this share of the slide from its far edge, its title
// two lines tall, at these places.
constexpr std::array<double, 3> kSideTitleBlockTops{0.52, 0.32, 0.10};
constexpr double kSideBlock = 0.56;
// A panel reaches this far beyond the title block, across and down.
constexpr double kPanelPadX = 0.02;
constexpr double kPanelPadY = 0.015;
// Every panel's corners are this share of the slide's height.
constexpr double kPanelCorner = 0.02;

// A title of the picture's hue is at least this colourful where one can be read at all.
constexpr double kTitleChroma = 0.08;
constexpr std::array<double, 5> kTitleChromas{0.16, 0.14, 0.12, 0.10, kTitleChroma};
// Body text is near-neutral: a hint of the picture's hue at most.
constexpr double kBodyChroma = 0.012;

// The share of the slide's width the picture's subject is looked for in on either side.
constexpr double kSideShare = 1.0 / 3.0;

bool overlapsAny(const QRectF& rect, const std::vector<QRectF>& faces)
{
    return std::any_of(faces.begin(), faces.end(),
                       [&rect](const QRectF& face) { return rect.intersects(face); });
}

// The central part of a slide picture that a 4:3 slide of the same picture would show.
QRectF centralStandardPart(const QImage& picture)
{
    if (picture.isNull())
        return {0, 0, 1, 1};
    const double aspect = double(picture.width()) / picture.height();
    const double standard = 4.0 / 3.0;
    if (aspect <= standard)
        return {0, 0, 1, 1};
    const double width = standard / aspect;
    return {(1.0 - width) / 2, 0, width, 1};
}

// The text colours and the scheme's background, from the picture's tint.
QRgb neutralText(TextSide side, const std::optional<Tint>& tint, double towardsExtreme)
{
    const double hue = tint ? tint->hue : 0.0;
    const double strength = tint ? tint->strength : 0.0;
    const double rest = 1.0 - towardsExtreme;
    if (side == TextSide::Dark)
        return toQRgbInGamut(fromLch(0.24 * rest, kBodyChroma * strength * rest, hue));
    return toQRgbInGamut(
        fromLch(0.975 + 0.025 * towardsExtreme, kBodyChroma * strength * rest, hue));
}

QRgb schemeBackground(TextSide side, const std::optional<Tint>& tint)
{
    const double hue = tint ? tint->hue : 0.0;
    const double strength = tint ? tint->strength : 0.0;
    if (side == TextSide::Dark)
        return toQRgbInGamut(fromLch(0.985, 0.006 * strength, hue));
    return toQRgbInGamut(fromLch(0.22, 0.035 * strength, hue));
}

bool readableOnAll(QRgb text, const std::vector<const Backdrop*>& backdrops)
{
    return std::all_of(backdrops.begin(), backdrops.end(),
                       [text](const Backdrop* backdrop) { return backdrop->readable(text); });
}

// The body's colour: the side's near-neutral, walked towards black or white until it reads
// on every backdrop.
QRgb chooseBodyColour(TextSide side, const std::optional<Tint>& tint,
                      const std::vector<const Backdrop*>& backdrops)
{
    return firstAccepted([&](double t) { return neutralText(side, tint, t); },
                         [&](QRgb colour) { return readableOnAll(colour, backdrops); });
}

// The title's colour: the most colourful deep (or, for light text, pale) colour of the
// picture's hue that reads on every backdrop it must, and where it can also on one of the
// title slide's places, so that the title slide needs no panel; the body's near-neutral
// where no colour of the hue reads.
QRgb chooseTitleColour(TextSide side, const std::optional<Tint>& tint,
                       const std::vector<const Backdrop*>& musts,
                       const std::vector<const Backdrop*>& titleSlidePlaces)
{
    const auto readsOnAPlace = [&](QRgb colour) {
        return std::any_of(titleSlidePlaces.begin(), titleSlidePlaces.end(),
                           [colour](const Backdrop* place) { return place->readable(colour); });
    };
    if (tint) {
        for (const bool onATitleSlidePlace : {true, false}) {
            for (const double chromaWanted : kTitleChromas) {
                // From the richest lightness for the side towards its extreme.
                for (int step = 0; step <= 40; ++step) {
                    const double lightness =
                        side == TextSide::Dark ? 0.50 - 0.0075 * step : 0.78 + 0.005 * step;
                    const QRgb colour = toQRgbInGamut(fromLch(lightness, chromaWanted, tint->hue));
                    if (chroma(toOklab(colour)) < chromaWanted - 0.01)
                        continue; // the gamut cuts it: it would not be that colourful
                    if (readableOnAll(colour, musts) &&
                        (!onATitleSlidePlace || readsOnAPlace(colour)))
                        return colour;
                }
            }
        }
    }
    return chooseBodyColour(side, tint, musts);
}

// Where the subject is: the side with the faces, else the busier third of the slide.
enum class Half
{
    Left,
    Right
};

Half subjectHalf(const QImage& measured, const PictureSubject& subject)
{
    if (!subject.faces.empty()) {
        double weighted = 0, area = 0;
        for (const QRectF& face : subject.faces) {
            const double size = face.width() * face.height();
            weighted += face.center().x() * size;
            area += size;
        }
        return weighted / std::max(area, 1e-12) < 0.5 ? Half::Left : Half::Right;
    }
    // Compared, not measured against a bar: a quarter of the slide's pixels tell it.
    const QImage small = measured.scaled(measured.width() / 2, measured.height() / 2,
                                         Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double left = busyness(small, {0, 0, kSideShare, 1});
    const double right = busyness(small, {1 - kSideShare, 0, kSideShare, 1});
    return right > left ? Half::Right : Half::Left;
}

// The least opacity, in 255ths, at which the panel lets the title and subtitle be read.
std::optional<double> leastPanelOpacity(const QImage& measured, const TitleBlock& block, QRgb panel,
                                        QRgb title, QRgb body)
{
    const auto readableAt = [&](int level) {
        const double opacity = level / 255.0;
        return Backdrop::through(measured, block.title, panel, opacity).readable(title) &&
               Backdrop::through(measured, block.subtitle, panel, opacity).readable(body);
    };
    if (!readableAt(255))
        return std::nullopt;
    int failing = 0, passing = 255;
    if (readableAt(0))
        return 0.0;
    while (passing - failing > 1) {
        const int middle = (failing + passing) / 2;
        (readableAt(middle) ? passing : failing) = middle;
    }
    return passing / 255.0;
}

QRectF panelRectOf(const TitleBlock& block)
{
    return block.bounds().adjusted(-kPanelPadX, -kPanelPadY, kPanelPadX, kPanelPadY);
}

struct TitleChoice
{
    TitleBlock block;
    std::optional<TitlePanel> panel;
};

// The places the title block may take, best first, in two tiers: across the slide in its
// lower third, its middle, its upper third, and with faces lower still; then, only where
// faces leave none of those free, on the side of the slide away from them (narrower, so
// that a long title takes two lines there).
struct TitleBlockPlaces
{
    std::vector<TitleBlock> across;
    std::vector<TitleBlock> beside;
};

TitleBlockPlaces titleBlockPlaces(const PictureSubject& subject)
{
    TitleBlockPlaces places;
    for (const double top : kTitleBlockTops)
        places.across.push_back(titleBlockAt(top));
    if (!subject.faces.empty()) {
        places.across.push_back(titleBlockAt(kLowTitleBlockTop));
        double centre = 0;
        for (const QRectF& face : subject.faces)
            centre += face.center().x() / double(subject.faces.size());
        const bool faceLeft = centre < 0.5;
        for (const double top : kSideTitleBlockTops) {
            places.beside.push_back(faceLeft
                                        ? titleBlockAt(top, 1.0 - kSideBlock, 1.0 - kSlideMargin, 2)
                                        : titleBlockAt(top, kSlideMargin, kSideBlock, 2));
        }
    }
    return places;
}

double overlapWithFaces(const QRectF& rect, const std::vector<QRectF>& faces)
{
    double area = 0;
    for (const QRectF& face : faces) {
        const QRectF common = rect.intersected(face);
        area += common.width() * common.height();
    }
    return area;
}

// The title block where no face is, bare where the picture lets it be read, else over the
// least panel; where faces are everywhere, the place that covers least of them.
TitleChoice chooseTitleBlock(const QImage& measured, const PictureSubject& subject, QRgb title,
                             QRgb body, QRgb panelColour)
{
    const auto withPanel = [&](const TitleBlock& block, double opacity) {
        const QRectF rect = panelRectOf(block);
        return TitleChoice{block, TitlePanel{rect, panelColour, opacity,
                                             std::min(0.5, kPanelCorner / rect.height())}};
    };
    const TitleBlockPlaces tiers = titleBlockPlaces(subject);
    for (const std::vector<TitleBlock>* places : {&tiers.across, &tiers.beside}) {
        std::optional<TitleChoice> best;
        double bestOpacity = 2.0;
        for (const TitleBlock& block : *places) {
            if (overlapsAny(panelRectOf(block), subject.faces))
                continue;
            const std::optional<double> opacity =
                leastPanelOpacity(measured, block, panelColour, title, body);
            const double needed = opacity.value_or(1.0);
            if (needed == 0.0)
                return {block, std::nullopt};
            if (needed < bestOpacity) {
                bestOpacity = needed;
                best = withPanel(block, needed);
            }
        }
        if (best)
            return *best;
    }
    std::vector<TitleBlock> places = tiers.across;
    places.insert(places.end(), tiers.beside.begin(), tiers.beside.end());
    const auto least = std::min_element(places.begin(), places.end(),
                                        [&](const TitleBlock& a, const TitleBlock& b) {
                                            return overlapWithFaces(panelRectOf(a), subject.faces) <
                                                   overlapWithFaces(panelRectOf(b), subject.faces);
                                        });
    const std::optional<double> opacity =
        leastPanelOpacity(measured, *least, panelColour, title, body);
    if (opacity == 0.0)
        return {*least, std::nullopt};
    return withPanel(*least, opacity.value_or(1.0));
}

// The title and body frames of the content layout, to measure the backdrop under them.
struct ContentFrames
{
    QRectF title;
    QRectF body;
};

ContentFrames contentFrames(const TextColumn& column)
{
    ContentFrames frames;
    for (const DesignedPlaceholder& placeholder :
         designedPlaceholders(DesignedLayout::TitleAndContent, column, {})) {
        if (placeholder.role == PlaceholderRole::Title)
            frames.title = placeholder.frame;
        else if (placeholder.role == PlaceholderRole::Content)
            frames.body = placeholder.frame;
    }
    return frames;
}

// Whether a face lies under the content layouts' text, in the column.
bool facesUnderText(const PictureSubject& subject, const TextColumn& column)
{
    const ContentFrames frames = contentFrames(column);
    return overlapsAny(frames.title, subject.faces) || overlapsAny(frames.body, subject.faces);
}

// Linear light to sRGB by table, for the scrim's many pixels.
class SrgbTable
{
public:
    SrgbTable()
    {
        for (int i = 0; i <= kSteps; ++i)
            m_values[std::size_t(i)] =
                std::uint8_t(std::clamp(std::lround(srgbFromLinear(double(i) / kSteps)), 0L, 255L));
    }
    int operator()(double linear) const
    {
        return m_values[std::size_t(std::clamp(linear, 0.0, 1.0) * kSteps + 0.5)];
    }

private:
    static constexpr int kSteps = 8192;
    std::array<std::uint8_t, kSteps + 1> m_values{};
};

// A scrim's new luminance for each step of luminance: L* pressed into 10..32 under light text,
// into 89..98 under dark text.
class ScrimLuminance
{
public:
    explicit ScrimLuminance(bool darken)
    {
        for (int i = 0; i <= kSteps; ++i) {
            const double lightness = lightnessFromLuminance(double(i) / kSteps);
            m_values[std::size_t(i)] =
                luminanceFromLightness(darken ? 10.0 + 0.22 * lightness : 89.0 + 0.09 * lightness);
        }
    }
    double operator()(double luminance) const
    {
        return m_values[std::size_t(std::clamp(luminance, 0.0, 1.0) * kSteps + 0.5)];
    }

private:
    static constexpr int kSteps = 4096;
    std::array<double, kSteps + 1> m_values{};
};

// A pixel taken to the scrim's lightness, its colour kept in part.
QRgb scrimmed(QRgb pixel, TextSide side)
{
    static const std::array<double, 256> linear = [] {
        std::array<double, 256> table{};
        for (int i = 0; i < 256; ++i)
            table[std::size_t(i)] = linearFromSrgb(i);
        return table;
    }();
    static const SrgbTable srgb;
    static const ScrimLuminance darker(true), lighter(false);
    const double r = linear[std::size_t(qRed(pixel))];
    const double g = linear[std::size_t(qGreen(pixel))];
    const double b = linear[std::size_t(qBlue(pixel))];
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const bool darken = side == TextSide::Light;
    const double newY = darken ? darker(y) : lighter(y);
    const double saturation = darken ? 0.75 : 0.40;
    const double scale = y > 1e-6 ? newY / y : 0.0;
    const auto channel = [&](double value) {
        const double scaled = y > 1e-6 ? value * scale : newY;
        return srgb(newY + (scaled - newY) * saturation);
    };
    return qRgb(channel(r), channel(g), channel(b));
}

double smoothStep(double edge0, double edge1, double x)
{
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

} // namespace

namespace {

TextSide sideOfMeasured(const QImage& measured)
{
    if (measured.isNull())
        return TextSide::Dark;
    const Backdrop backdrop = Backdrop::of(measured, centralStandardPart(measured));
    return backdrop.readableShare(black) >= backdrop.readableShare(white) ? TextSide::Dark
                                                                          : TextSide::Light;
}

// The layouts' backdrop from the slide as measured, 1280 pixels across.
QImage renderBackdrop(QImage picture, const TemplateTheme& theme)
{
    if (theme.treatment == Treatment::AsIs || picture.isNull())
        return {};
    const int width = picture.width(), height = picture.height();
    const double left = theme.column.left * width, right = theme.column.right * width;

    if (theme.treatment == Treatment::Split) {
        for (int y = 0; y < height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < width; ++x) {
                if (x + 0.5 >= left && x + 0.5 < right)
                    line[x] = theme.background;
            }
        }
        return picture;
    }

    const QImage soft = blurred(picture, kScrimBlur * width);
    const double fade = kScrimFade * width;
    // Whole inside the column, fading to nothing a fade's width beyond its edges: the same
    // down every column.
    std::vector<double> columnAlpha(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x) {
        const double centre = x + 0.5;
        columnAlpha[std::size_t(x)] = std::min(smoothStep(left - fade, left, centre),
                                               1.0 - smoothStep(right, right + fade, centre));
    }
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const auto* blurredLine = reinterpret_cast<const QRgb*>(soft.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const double alpha = columnAlpha[std::size_t(x)];
            if (alpha <= 0.0)
                continue;
            const QRgb scrim = scrimmed(blurredLine[x], theme.side);
            if (alpha >= 1.0) {
                line[x] = scrim;
                continue;
            }
            const auto mix = [alpha](int under, int over) {
                return int(std::lround(over * alpha + under * (1.0 - alpha)));
            };
            line[x] = qRgb(mix(qRed(line[x]), qRed(scrim)), mix(qGreen(line[x]), qGreen(scrim)),
                           mix(qBlue(line[x]), qBlue(scrim)));
        }
    }
    return picture;
}

} // namespace

TextSide textSideOf(const QImage& slidePicture)
{
    return sideOfMeasured(measuredSlide(slidePicture));
}

namespace {

// Never more pixels than the picture has: a small picture's rendering is scaled up on the
// slide as the picture itself is, and the template does not grow for nothing.
QImage atPictureWidth(QImage rendered, const QImage& slidePicture)
{
    if (slidePicture.width() < rendered.width())
        rendered = rendered.scaledToWidth(slidePicture.width(), Qt::SmoothTransformation);
    return rendered;
}

// The design of the slide as measured, and the rendering its layouts' text stands on (null
// where that is the picture as it is).
DerivedDesign designOfMeasured(const QImage& measured, SlideShape shape,
                               const PictureSubject& subject)
{
    const std::vector<QRgb> samples = samplePixels(measured);
    const std::vector<PaletteColour> palette =
        refineInOklab(samples, wuQuantise(samples, defaultPaletteSize));
    const std::optional<Tint> tint = pictureTint(palette);

    TemplateTheme theme;
    theme.side = sideOfMeasured(measured);
    theme.background = schemeBackground(theme.side, tint);

    // The layouts with body text: the picture as it is where it is calm and its text can be
    // read on it; else a calmer rendering.
    const ContentFrames whole = contentFrames({});
    const QRgb probe = neutralText(theme.side, tint, 0.5);
    const bool calm = measured.isNull() || busyness(measured, whole.body) <= kCalmBusyness;
    const bool readableBare =
        measured.isNull() || (Backdrop::of(measured, whole.title).readable(probe) &&
                              Backdrop::of(measured, whole.body).readable(probe));
    if (calm && readableBare && !facesUnderText(subject, {})) {
        theme.treatment = Treatment::AsIs;
    } else if (shape == SlideShape::Widescreen) {
        // Beside the subject: the picture stays whole on its side of the slide.
        const Half subjectSide = subjectHalf(measured, subject);
        theme.treatment = subject.faces.empty() ? Treatment::Scrim : Treatment::Split;
        const double columnWidth = 1.0 - kStripShare;
        theme.column = subjectSide == Half::Right ? TextColumn{0.0, columnWidth}
                                                  : TextColumn{kStripShare, 1.0};
        // Faces on both sides leave no strip that keeps them: the text on the solid colour
        // across the slide, the picture kept for the title slide.
        if (facesUnderText(subject, theme.column))
            theme.column = {};
    } else if (facesUnderText(subject, {})) {
        // A 4:3 slide needs its whole width for a line of body text: where it would go over
        // a face, the text goes on the solid colour, the picture kept for the title slide.
        theme.treatment = Treatment::Split;
    } else {
        theme.treatment = Treatment::Scrim;
    }

    // What the layouts' text stands on: the picture, or its calmer rendering.
    QImage rendered = renderBackdrop(measured, theme);
    const QImage& contentSlide = rendered.isNull() ? measured : rendered;
    const ContentFrames frames = contentFrames(theme.column);
    const Backdrop contentTitle = Backdrop::of(contentSlide, frames.title);
    const Backdrop contentBody = Backdrop::of(contentSlide, frames.body);
    const Backdrop plain = Backdrop::ofLuminances({float(relativeLuminance(theme.background))});

    theme.bodyText = chooseBodyColour(theme.side, tint, {&contentTitle, &contentBody, &plain});
    // The title slide's places where no face is.
    std::vector<Backdrop> places;
    const TitleBlockPlaces tiers = titleBlockPlaces(subject);
    for (const std::vector<TitleBlock>* tier : {&tiers.across, &tiers.beside}) {
        for (const TitleBlock& block : *tier) {
            if (!measured.isNull() && !overlapsAny(panelRectOf(block), subject.faces))
                places.push_back(Backdrop::of(measured, block.title));
        }
    }
    std::vector<const Backdrop*> placePointers;
    for (const Backdrop& place : places)
        placePointers.push_back(&place);
    theme.titleText = chooseTitleColour(theme.side, tint, {&contentTitle, &plain}, placePointers);

    // The title slide: the picture whole, the title block where no face is.
    if (measured.isNull()) {
        theme.titleBlock = titleBlockAt(kTitleBlockTops[0]);
    } else {
        const TitleChoice choice =
            chooseTitleBlock(measured, subject, theme.titleText, theme.bodyText, theme.background);
        theme.titleBlock = choice.block;
        theme.titlePanel = choice.panel;
    }

    // The scheme: text on the side, the background behind it, the title as the second text
    // colour, so that the colour map gives titles tx2.
    ColourScheme& scheme = theme.scheme;
    if (theme.side == TextSide::Dark) {
        scheme.dark1 = theme.bodyText;
        scheme.light1 = theme.background;
        scheme.dark2 = theme.titleText;
        scheme.light2 = lightSecondary(tint);
    } else {
        scheme.light1 = theme.bodyText;
        scheme.dark1 = theme.background;
        scheme.light2 = theme.titleText;
        scheme.dark2 = darkSecondary(tint);
    }
    // Accents stand out from the background and from the layouts' backdrop under the body:
    // from the lightest of them under light text, from the darkest under dark text.
    const bool darkAccents = theme.side == TextSide::Dark;
    double bound = relativeLuminance(theme.background);
    if (!contentBody.isEmpty()) {
        bound = darkAccents ? std::min(bound, contentBody.percentile(0.05))
                            : std::max(bound, contentBody.percentile(0.95));
    }
    scheme.accents = chooseAccents(palette, darkAccents, bound);
    const auto [link, followed] =
        chooseLinks(scheme.accents, theme.side == TextSide::Light, [&](QRgb colour) {
            return readableOnAll(colour, {&contentBody, &plain});
        });
    scheme.hyperlink = link;
    scheme.followedHyperlink = followed;
    return {theme, std::move(rendered)};
}

} // namespace

QImage contentBackdrop(const QImage& slidePicture, const TemplateTheme& theme)
{
    if (theme.treatment == Treatment::AsIs)
        return {};
    return atPictureWidth(renderBackdrop(measuredSlide(slidePicture), theme), slidePicture);
}

TemplateTheme deriveTemplateTheme(const QImage& slidePicture, SlideShape shape,
                                  const PictureSubject& subject)
{
    return designOfMeasured(measuredSlide(slidePicture), shape, subject).theme;
}

DerivedDesign deriveDesign(const QImage& slidePicture, SlideShape shape,
                           const PictureSubject& subject)
{
    DerivedDesign derived = designOfMeasured(measuredSlide(slidePicture), shape, subject);
    derived.contentBackdrop = atPictureWidth(std::move(derived.contentBackdrop), slidePicture);
    return derived;
}

} // namespace vellomark::theme
