#pragma once

// The shape of a template's slides and where its placeholders sit on them.

#include <QMetaType>
#include <QRectF>
#include <QSize>
#include <QString>
#include <optional>

namespace vellomark {

// 4:3, the shape the program was made for, or 16:9 (13.333 x 7.5 in), what today's
// presentation applications make.
enum class SlideShape
{
    Standard,
    Widescreen
};

inline constexpr SlideShape kDefaultSlideShape = SlideShape::Standard;

// "4:3" or "16:9", as the window and the command line name the shapes.
QString slideShapeName(SlideShape shape);
std::optional<SlideShape> slideShapeNamed(const QString& name);

// The slide's size in points, as presentation applications measure it: 720 x 540 or
// 960 x 540.
struct SlidePoints
{
    float width;
    float height;
};
constexpr SlidePoints slidePoints(SlideShape shape)
{
    return shape == SlideShape::Widescreen ? SlidePoints{960.0f, 540.0f}
                                           : SlidePoints{720.0f, 540.0f};
}

// The slide's width over its height.
double slideAspect(SlideShape shape);

// The most pixels a picture needs to fill the slide at 220 pixels per inch (72 points an
// inch), to the nearest pixel: 2200 x 1650 or 2933 x 1650.
constexpr QSize slidePixels(SlideShape shape)
{
    constexpr int pixelsPerInch = 220;
    constexpr int pointsPerInch = 72;
    const auto pixels = [](float points) {
        return int((double(points) * pixelsPerInch + pointsPerInch / 2) / pointsPerInch);
    };
    return {pixels(slidePoints(shape).width), pixels(slidePoints(shape).height)};
}

// The fewest pixels across a picture needs for the slide to look sharp shown on a display
// 1280 pixels wide (a projector's, a laptop's): 1280 for 16:9, 960 for 4:3.
constexpr int sharpPixelsAcross(SlideShape shape)
{
    return shape == SlideShape::Widescreen ? 1280 : 960;
}

// A placeholder's frame, in thousandths of the slide's width and height.
struct SlideFrame
{
    int left;
    int top;
    int width;
    int height;

    // As shares of the slide, 0 to 1.
    constexpr QRectF share() const
    {
        return {left / 1000.0, top / 1000.0, width / 1000.0, height / 1000.0};
    }
};

// The placeholder frames of the two layouts, the same shares on both shapes, as
// presentation applications lay out a new presentation of either.
inline constexpr SlideFrame kTitleFrame{50, 40, 900, 167};
inline constexpr SlideFrame kBodyFrame{50, 233, 900, 660};
inline constexpr SlideFrame kCentredTitleFrame{75, 310, 850, 210};
inline constexpr SlideFrame kSubtitleFrame{150, 567, 700, 255};

// Where the lines of text sit in those placeholders, which the built-in backgrounds keep
// calm and over which text is judged readable: the frames, but for the bands at the feet
// of the subtitle and the body, which their text, running down from the top, reaches only
// when it fills them.
inline constexpr SlideFrame kCentredTitleText{75, 310, 850, 210};
inline constexpr SlideFrame kSubtitleText{150, 570, 700, 240};
inline constexpr SlideFrame kTitleText{50, 40, 900, 170};
inline constexpr SlideFrame kBodyText{50, 230, 900, 640};

} // namespace vellomark

Q_DECLARE_METATYPE(vellomark::SlideShape)
