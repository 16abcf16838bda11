#include "core/SlideShape.h"

#include <cmath>

namespace vellomark {

namespace {

constexpr int kPixelsPerInch = 220;
constexpr float kPointsPerInch = 72.0f;

} // namespace

QString slideShapeName(SlideShape shape)
{
    return shape == SlideShape::Widescreen ? QStringLiteral("16:9") : QStringLiteral("4:3");
}

std::optional<SlideShape> slideShapeNamed(const QString& name)
{
    for (SlideShape shape : {SlideShape::Standard, SlideShape::Widescreen}) {
        if (name == slideShapeName(shape))
            return shape;
    }
    return std::nullopt;
}

SlidePoints slidePoints(SlideShape shape)
{
    return shape == SlideShape::Widescreen ? SlidePoints{960.0f, 540.0f}
                                           : SlidePoints{720.0f, 540.0f};
}

double slideAspect(SlideShape shape)
{
    const SlidePoints points = slidePoints(shape);
    return double(points.width) / double(points.height);
}

QSize slidePixels(SlideShape shape)
{
    const SlidePoints points = slidePoints(shape);
    const auto pixels = [](float length) {
        return int(std::lround(double(length) / kPointsPerInch * kPixelsPerInch));
    };
    return {pixels(points.width), pixels(points.height)};
}

} // namespace vellomark
