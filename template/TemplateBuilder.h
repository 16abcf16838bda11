#pragma once

#include "core/SlideShape.h"
#include "template/Presenter.h"

#include <QImage>
#include <QString>
#include <functional>

namespace vellomark {

class Trap;

// What the template builder takes from the window: the number of rows of the
// background list, the picture that the preview box holds (the whole box), the shape the
// slides get (4:3 when not given) and whether the template takes its colours from the
// picture (not when not given: the presentation application's own colours).
struct BuilderInputs
{
    std::function<int()> listItemCount;
    std::function<QImage()> previewImage;
    std::function<SlideShape()> slideShape;
    std::function<bool()> coloursFromPicture;
};

// The click handler of "Start Creating Template": writes the previewed picture to a
// temporary bitmap, drives the presentation application to a new two-slide
// presentation whose masters carry the picture, lets go of the application and
// removes the temporary file. Every step runs under the click's trap with its line number.
class TemplateBuilder
{
public:
    TemplateBuilder(presentation::Presenter& presenter, BuilderInputs inputs);

    void PushButton1_Click(Trap& trap);

    // True while a run is in progress; a click then returns at once.
    bool busy() const { return m_busy; }

private:
    presentation::Presenter& m_presenter;
    BuilderInputs m_inputs;
    bool m_busy = false;
};

// The directory the temporary picture goes to: the one "TEMP" names, or the platform's
// temporary directory when "TEMP" is unset or empty.
QString temporaryPictureDirectory();

} // namespace vellomark
