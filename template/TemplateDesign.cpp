#include "template/TemplateDesign.h"

#include "picture/PictureFit.h"
#include "template/PictureLook.h"

namespace vellomark {

std::shared_ptr<const TemplateDesign> designTemplate(const QImage& picture, SlideShape shape,
                                                     bool coloursFromPicture)
{
    auto design = std::make_shared<TemplateDesign>();
    design->picture = picture::cropToProportions(picture, slidePixels(shape));
    design->shape = shape;
    design->coloursFromPicture = coloursFromPicture;
    if (!coloursFromPicture)
        return design;
    try {
        design->theme = theme::deriveTemplateTheme(design->picture, shape);
        design->look = lookOf(*design->theme);
        design->contentPicture = theme::contentBackdrop(design->picture, *design->theme);
    } catch (const std::exception& e) {
        design->noLook = QString::fromUtf8(e.what());
    }
    return design;
}

} // namespace vellomark
