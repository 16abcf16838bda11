#pragma once

// Which shapes of an Impress page are its placeholders (presentation objects): the title,
// the outline, the subtitle, the date, footer and slide number, as Impress lays them out.
// Shared by the object model, which moves them, and the tests, which look where they are.

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/drawing/XShape.hpp>
#include <com/sun/star/drawing/XShapes.hpp>

namespace vellomark::libreoffice {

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
