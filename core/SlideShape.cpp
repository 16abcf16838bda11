#include "core/SlideShape.h"

namespace vellomark {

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

double slideAspect(SlideShape shape)
{
    const SlidePoints points = slidePoints(shape);
    return double(points.width) / double(points.height);
}

} // namespace vellomark
