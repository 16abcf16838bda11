#include "app/TemplateMaker.h"

#include "app/ProcedureIdentity.h"
#include "core/Trap.h"

namespace vellomark {

TemplateMaker::TemplateMaker(presentation::Presenter& presenter, std::function<int()> listItemCount,
                             std::function<std::shared_ptr<const TemplateDesign>()> design)
    : m_builder(presenter, BuilderInputs{std::move(listItemCount), std::move(design)})
{}

ClickOutcome TemplateMaker::click(ProcedureErrorReporter& reporter)
{
    Trap trap(reporter, QString::fromUtf16(procedure::PushButton1Click));
    return m_builder.PushButton1_Click(trap);
}

QString outcomeLine(const ClickOutcome& outcome)
{
    QString line;
    switch (outcome.result) {
    case ClickOutcome::Result::Shown:
        line = QStringLiteral("%1 shows the new presentation: save it as a template there.")
                   .arg(outcome.madeBy);
        break;
    case ClickOutcome::Result::Saved:
        line = QStringLiteral("Saved %1; it opens in your presentation application.")
                   .arg(outcome.file);
        break;
    case ClickOutcome::Result::Nothing:
    case ClickOutcome::Result::Failed:
        break;
    }
    if (line.isEmpty() || outcome.notices.isEmpty())
        return line;
    return outcome.notices.join(u' ') + u' ' + line;
}

} // namespace vellomark
