#pragma once

#include "template/TemplateDesign.h"

#include <QObject>
#include <memory>

namespace vellomark {

class PreviewPane;
class Settings;

// The design of the template that the preview shows: made once when the pane shows another
// picture or shape or the colours setting changes (when first asked for after that), drawn
// by the whole-slide view and taken by the builder at the click.
class ShownDesign final : public QObject
{
    Q_OBJECT

public:
    ShownDesign(PreviewPane& pane, const Settings& settings);

    std::shared_ptr<const TemplateDesign> current();

    // The colours setting changed.
    void coloursChanged();

private:
    void changed();
    // The whole-slide view, when it shows, draws the design.
    void showInWholeSlideView();

    PreviewPane& m_pane;
    const Settings& m_settings;
    std::shared_ptr<const TemplateDesign> m_current;
};

} // namespace vellomark
