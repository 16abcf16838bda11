#pragma once

#include "core/SlideShape.h"
#include "template/Presenter.h"
#include "template/TemplateDesign.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace vellomark {

class Trap;

// What the template builder takes from the window: the number of rows of the background
// list, and the design of the template the preview shows (its picture, the whole box, in
// the slides' proportions; their shape; the look, with colours from the picture).
struct BuilderInputs
{
    std::function<int()> listItemCount;
    std::function<std::shared_ptr<const TemplateDesign>()> design;
};

// What a click came to, as the person is told it.
struct ClickOutcome
{
    // Nothing also when no application was reached.
    using Result = presentation::Delivery::Result;
    Result result = Result::Nothing;
    QString madeBy; // who made it, as the person knows it
    QString file;   // native separators
    QString failure;
    // The saved template handed to the desktop, which may yet fail to open it.
    std::shared_ptr<presentation::DesktopOpening> opening;
    // Beside the result: that the application picked first could not be started.
    QStringList notices;
};

// The click handler of "Start Creating Template": writes the previewed picture to a
// temporary bitmap, drives the presentation application to a new two-slide
// presentation whose masters carry the picture, lets go of the application and
// removes the temporary file. Every step runs under the click's trap with its line number.
class TemplateBuilder
{
public:
    TemplateBuilder(presentation::Presenter& presenter, BuilderInputs inputs);

    ClickOutcome PushButton1_Click(Trap& trap);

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
