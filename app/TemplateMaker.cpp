#include "app/TemplateMaker.h"

#include "app/ProcedureIdentity.h"
#include "core/Trap.h"

#include <QFileInfo>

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

namespace {

// The notices first: they say how the click came to this.
QString withNotices(const ClickOutcome& outcome, const QString& line)
{
    if (line.isEmpty() || outcome.notices.isEmpty())
        return line;
    return outcome.notices.join(u' ') + u' ' + line;
}

} // namespace

QString outcomeLine(const ClickOutcome& outcome)
{
    QString line;
    switch (outcome.result) {
    case ClickOutcome::Result::Shown:
        line = QStringLiteral("%1 shows the new presentation: save it as a template there.")
                   .arg(outcome.madeBy);
        break;
    case ClickOutcome::Result::Saved:
        // Whether an application takes the file is heard later, if at all.
        line = QStringLiteral("Saved %1; opening it in your presentation application.")
                   .arg(outcome.file);
        break;
    case ClickOutcome::Result::Nothing:
    case ClickOutcome::Result::Failed:
        break;
    }
    return withNotices(outcome, line);
}

QString notOpenedLine(const ClickOutcome& outcome)
{
    const QString suffix = QFileInfo(outcome.file).suffix().toLower();
    return withNotices(outcome,
                       QStringLiteral("Saved %1. No application opened it: open it from your "
                                      "presentation application, or install one that opens .%2 "
                                      "files, such as LibreOffice Impress.")
                           .arg(outcome.file, suffix));
}

} // namespace vellomark
