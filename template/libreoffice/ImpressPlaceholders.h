#pragma once

// Which shapes of an Impress page are its placeholders (presentation objects): the title,
// the outline, the subtitle, the date, footer and slide number, as Impress lays them out.
// Shared by the object model, which moves them, and the tests, which look where they are.

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/drawing/XShape.hpp>
#include <com/sun/star/drawing/XShapes.hpp>

namespace vellomark::libreoffice {

// The placeholder's kind: its shape type, "com.sun.star.presentation.TitleTextShape" and so
// on. Not every kind is among the shape's services (a subtitle's, a footer's are not); its
// shape type, which the API keeps though it has deprecated it, names them all.
inline rtl::OUString placeholderKind(const css::uno::Reference<css::drawing::XShape>& shape)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    return shape->getShapeType();
#pragma GCC diagnostic pop
}

// Calls `visit` with each placeholder of the page, in the page's order.
template <typename Visit>
void forEachPlaceholder(const css::uno::Reference<css::drawing::XShapes>& page, Visit&& visit)
{
    using css::uno::Reference;
    for (sal_Int32 i = 0; i < page->getCount(); ++i) {
        const Reference<css::drawing::XShape> shape(page->getByIndex(i), css::uno::UNO_QUERY_THROW);
        const Reference<css::beans::XPropertySet> properties(shape, css::uno::UNO_QUERY);
        bool placeholder = false;
        if (properties.is() &&
            properties->getPropertySetInfo()->hasPropertyByName("IsPresentationObject") &&
            (properties->getPropertyValue("IsPresentationObject") >>= placeholder) && placeholder)
            visit(shape);
    }
}

} // namespace vellomark::libreoffice
