#pragma once

#include "template/TemplateBuilder.h"

#include <QString>
#include <functional>
#include <memory>

namespace vellomark {

class ProcedureErrorReporter;

// The template builder as the program runs it, for the window and the command line alike:
// over the presenter, with the background list's row count and the design of the
// template to make.
class TemplateMaker
{
public:
    TemplateMaker(presentation::Presenter& presenter, std::function<int()> listItemCount,
                  std::function<std::shared_ptr<const TemplateDesign>()> design);

    // One click of "Start Creating Template": its failures go to the reporter under the
    // button's procedure identity; returns what it came to.
    ClickOutcome click(ProcedureErrorReporter& reporter);

private:
    TemplateBuilder m_builder;
};

// The line the window shows for what a click came to; empty when it has nothing to say
// (a click that failed, or made nothing).
QString outcomeLine(const ClickOutcome& outcome);

// The line for a saved template that no application opened: where it is, and what to do.
QString notOpenedLine(const ClickOutcome& outcome);

} // namespace vellomark
