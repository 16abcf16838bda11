#pragma once

#include "core/SlideShape.h"
#include "template/ObjectModel.h"
#include "theme/TemplateTheme.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace vellomark {

// What a template made from a picture will look like: the picture as the slides show it,
// their shape and, designed from the picture, the design derived from it. Made once when
// the picture, the shape or the colours setting changes; the whole-slide view draws it and
// the builder takes the same one at the click.
struct TemplateDesign
{
    QImage picture; // in the slides' proportions
    SlideShape shape = kDefaultSlideShape;
    std::vector<QRectF> faces; // in the picture, shares of it
    bool coloursFromPicture = false;
    // With colours from the picture: the design, its look and the layouts' calm rendering of
    // the picture (null when they show the picture as it is), or why there is none (told at
    // the click).
    std::optional<theme::TemplateTheme> theme;
    std::optional<presentation::SlideLook> look;
    QImage contentPicture;
    QString noLook;
};

// The design of a template of `picture` (cropped around its centre where its proportions
// are not the slides'; a 5:4 picture on 4:3 slides, never stretched), with the `faces` in
// it (shares of it): the design keeps its text off them.
std::shared_ptr<const TemplateDesign> designTemplate(const QImage& picture, SlideShape shape,
                                                     bool coloursFromPicture,
                                                     std::vector<QRectF> faces = {});

} // namespace vellomark
