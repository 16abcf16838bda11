#include "template/TemplateDesign.h"

#include "picture/PictureFit.h"
#include "template/PictureLook.h"

namespace vellomark {

std::shared_ptr<const TemplateDesign> designTemplate(const QImage& picture, SlideShape shape,
                                                     bool coloursFromPicture,
                                                     std::vector<QRectF> faces)
{
    auto design = std::make_shared<TemplateDesign>();
    design->picture = picture::cropToProportions(picture, slidePixels(shape));
    design->shape = shape;
    // Faces are told of a picture already in the slides' proportions: another picture's
    // crop would move them.
    if (design->picture.size() == picture.size())
        design->faces = std::move(faces);
    design->coloursFromPicture = coloursFromPicture;
    if (!coloursFromPicture)
        return design;
    try {
        theme::DerivedDesign derived = theme::deriveDesign(design->picture, shape, {design->faces});
        design->theme = derived.theme;
        design->look = lookOf(*design->theme);
        design->contentPicture = std::move(derived.contentBackdrop);
    } catch (const std::exception& e) {
        design->noLook = QString::fromUtf8(e.what());
    }
    return design;
}

} // namespace vellomark
