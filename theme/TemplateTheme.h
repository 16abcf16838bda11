#pragma once

// The design a template gets from its picture. The title slide shows the picture whole, its
// title and subtitle in one block with at most one panel behind them, where no face is; the
// other layouts show a calm rendering of it (the picture itself where it is calm already,
// else blurred and darkened or lightened under the text, or beside the text in a strip).
// One side for all the text (dark text on light backdrops, or light on dark), the title in a
// deep colour of the picture's own hue, the body near-neutral, six accents that stand out
// from where they are used. Every text area reads at 4.5:1 against 90 % of its pixels, and
// body text sits on a calm backdrop: measured on the slide rendered 1280 pixels wide.

#include "core/SlideShape.h"
#include "theme/ColourScheme.h"
#include "theme/DesignedLayouts.h"

#include <QImage>
#include <QRectF>
#include <QRgb>
#include <optional>
#include <vector>

namespace vellomark::theme {

enum class TextSide
{
    Dark, // dark text on light backdrops
    Light // light text on dark backdrops
};

// How the layouts with body text show the picture.
enum class Treatment
{
    AsIs,  // the picture itself: it is calm under the text already
    Scrim, // blurred, darkened or lightened under the text column, fading into the picture
    Split  // a strip of the picture beside the column, the text on a solid colour; the solid
           // colour across the slide where any text of the column would go over a face
};

// A rounded rectangle behind the title slide's title and subtitle, where the picture alone
// would not let them be read.
struct TitlePanel
{
    QRectF rect; // shares of the slide
    QRgb colour = 0;
    double opacity = 0;      // 0..1, a whole number of 255ths
    double cornerRadius = 0; // a share of the panel's height

    friend bool operator==(const TitlePanel&, const TitlePanel&) = default;
};

struct TemplateTheme
{
    ColourScheme scheme;
    TextSide side = TextSide::Dark;
    QRgb titleText = 0;
    QRgb bodyText = 0;
    QRgb background = 0; // the scheme's background: dark1 for light text, else light1
    TitleBlock titleBlock;
    std::optional<TitlePanel> titlePanel;
    Treatment treatment = Treatment::AsIs;
    TextColumn column; // where the other layouts' text keeps to

    friend bool operator==(const TemplateTheme&, const TemplateTheme&) = default;
};

// What is known of the picture's subject: the faces in it, as shares of the slide picture.
struct PictureSubject
{
    std::vector<QRectF> faces;
};

// A strip of the picture takes this share of a 16:9 slide's width beside the text column;
// 4:3 slides need their whole width for a line of body text, and have no strip.
inline constexpr double kStripShare = 0.30;
// A scrim fades into the untouched picture over this share of the slide's width.
inline constexpr double kScrimFade = 0.08;
// A scrim's blur, a share of the slide's width.
inline constexpr double kScrimBlur = 0.015;
// The lightness a scrim leaves under light text at most, and under dark text at least.
inline constexpr double kDarkScrimLightness = 35.0;
inline constexpr double kLightScrimLightness = 88.0;

// The text side of a picture: the one its central 4:3 part lets more of its pixels be read
// against, so that both shapes of one picture come out on the same side.
TextSide textSideOf(const QImage& slidePicture);

// The design for the picture (in the slides' proportions) on slides of the shape. The same
// picture, shape and subject give the same design to the last bit; a null picture gives a
// plain light design.
TemplateTheme deriveTemplateTheme(const QImage& slidePicture, SlideShape shape,
                                  const PictureSubject& subject = {});

// The layouts' calm rendering of the picture for the design, 1280 pixels across, or as
// many as the picture has where it has fewer; null when the design shows the picture as
// it is.
QImage contentBackdrop(const QImage& slidePicture, const TemplateTheme& theme);

// The design and the layouts' calm rendering it takes, from one measuring and one rendering
// of the picture: what deriveTemplateTheme and contentBackdrop give one after the other.
struct DerivedDesign
{
    TemplateTheme theme;
    QImage contentBackdrop;
};
DerivedDesign deriveDesign(const QImage& slidePicture, SlideShape shape,
                           const PictureSubject& subject = {});

} // namespace vellomark::theme
