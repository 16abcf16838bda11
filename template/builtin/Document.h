#pragma once

// The built-in engine's presentation as the object model leaves it: what the package
// writer turns into parts. Plain values, so tests can build one directly.

#include "template/ObjectModel.h"
#include "template/builtin/PictureEncoder.h"

#include <QDateTime>
#include <QImage>
#include <QRgb>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace vellomark::builtin {

enum class SlideLayout
{
    Title,
    TitleAndContent
};

// A colour as a fill step sets it: a fixed RGB value, or one of the eight colours of the
// automation platform's colour scheme (1 background, 2 text and lines, 3 shadows,
// 4 title text, 5 fills, 6 accent, 7 accent and hyperlink, 8 accent and followed
// hyperlink).
struct FillColour
{
    enum class Kind
    {
        Rgb,
        Scheme
    };
    Kind kind = Kind::Rgb;
    QRgb rgb = 0;
    int scheme = 0;

    bool operator==(const FillColour&) const = default;
};

// A background fill. Until a fill step touches it, a background is the theme's own
// (plain white); the first step makes the fill the presentation's own.
struct BackgroundFill
{
    bool own = false;
    bool visible = true;
    std::optional<FillColour> foreColor;
    // Pictures and solid fills do not show it, but it stays with the fill as set.
    std::optional<FillColour> backColor;
    float transparency = 0.0f;
    std::shared_ptr<const QImage> picture;
    // A rendering the program made (the content layouts' calm backdrop) may be stored
    // lossily where that is smaller.
    PictureSource source = PictureSource::Own;

    bool operator==(const BackgroundFill&) const = default;
};

struct Slide
{
    SlideLayout layout = SlideLayout::Title;
    bool followMasterBackground = true;
    bool displayMasterShapes = true;
    // The slide's own background, used while it does not follow the master.
    BackgroundFill background;
    // Tells the slide apart in slide ranges; never written.
    int key = 0;
};

// The slides' size, in EMU (12700 a point).
struct SlideSize
{
    qint64 width = 9144000; // 10 in: 4:3, the size until the presentation is sized
    qint64 height = 6858000;

    bool operator==(const SlideSize&) const = default;
};

inline constexpr qint64 emuPerPoint = 12700;
inline constexpr SlideSize standardSlideSize{9144000, 6858000};    // 4:3, 10 x 7.5 in
inline constexpr SlideSize widescreenSlideSize{12192000, 6858000}; // 16:9, 13.333 x 7.5 in

struct Document
{
    std::vector<Slide> slides;
    BackgroundFill masterBackground;
    SlideSize slideSize;
    // The design from the picture; without it, the theme's own look and two layouts.
    std::optional<presentation::SlideLook> look;
    // With a design, the layouts with body text show this background, and keep their text
    // between these shares of the slide's width.
    BackgroundFill contentBackground;
    float columnLeft = 0.0f;
    float columnRight = 1.0f;
};

struct DocumentProperties
{
    QString title;
    QString creator;
    QDateTime created;
    QDateTime modified;
};

// A template opens as a new, untitled presentation; a presentation opens as itself.
enum class PackageKind
{
    Template,
    Presentation
};

} // namespace vellomark::builtin
