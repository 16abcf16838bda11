#pragma once

// The template builder as the window runs it, for tests that click its button.

#include "app/ProcedureIdentity.h"
#include "core/Trap.h"
#include "template/TemplateBuilder.h"
#include "tests/support/RecordingReporter.h"

#include <QImage>
#include <utility>

namespace vellomark::testing {

// Clicks the button as the window does: the builder runs under a trap armed with the
// button's procedure identity.
inline ClickOutcome clickButton(TemplateBuilder& builder, ProcedureErrorReporter& reporter)
{
    Trap trap(reporter, QString::fromUtf16(procedure::PushButton1Click));
    return builder.PushButton1_Click(trap);
}

// The builder over a list of `rows` rows with `picture` in the preview and slides of
// `shape`, designed at each click as the window designs what it shows; every report of its
// clicks is kept.
struct BuilderRun
{
    BuilderRun(presentation::Presenter& presenter, QImage shown)
        : picture(std::move(shown))
        , builder(presenter, BuilderInputs{[this] { return rows; },
                                           [this] {
                                               return designTemplate(picture, shape,
                                                                     coloursFromPicture);
                                           }})
    {}

    ClickOutcome click() { return clickButton(builder, reporter); }

    RecordingReporter reporter;
    int rows = 39;
    QImage picture;
    SlideShape shape = SlideShape::Standard;
    bool coloursFromPicture = false;
    TemplateBuilder builder;
};

} // namespace vellomark::testing
