#include "app/ShownDesign.h"

#include "app/Settings.h"
#include "app/SlideSamples.h"
#include "preview/PreviewPane.h"

namespace vellomark {

ShownDesign::ShownDesign(PreviewPane& pane, const Settings& settings)
    : m_pane(pane)
    , m_settings(settings)
{
    connect(&pane, &PreviewPane::shownChanged, this, &ShownDesign::changed);
    connect(&pane, &PreviewPane::viewApplied, this, &ShownDesign::showInWholeSlideView);
}

std::shared_ptr<const TemplateDesign> ShownDesign::current()
{
    if (!m_current) {
        m_current = designTemplate(m_pane.shownPicture(), m_pane.shape(),
                                   m_settings.coloursFromPicture(), m_pane.shownFaces());
    }
    return m_current;
}

void ShownDesign::coloursChanged()
{
    changed();
}

void ShownDesign::changed()
{
    m_current.reset();
    showInWholeSlideView();
}

void ShownDesign::showInWholeSlideView()
{
    if (m_pane.view() != PreviewView::WholeSlide)
        return;
    const std::shared_ptr<const TemplateDesign> design = current();
    m_pane.showDesign(titleSlideOf(*design), contentSlideOf(*design));
}

} // namespace vellomark
