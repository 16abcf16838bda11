#pragma once

#include "template/Presenter.h"

#include <functional>

namespace vellomark::testing {

// A presenter whose presence check answers as told and whose application, when asked
// for, comes from a function (or is refused).
class StubPresenter final : public presentation::Presenter
{
public:
    presentation::PresenterKind kind() const override { return kindValue; }
    std::string name() const override { return nameText; }
    std::string applicationName() const override { return applicationNameText; }
    bool isInstalled() override
    {
        ++presenceChecks;
        if (presenceThrows)
            throw presentation::AutomationError("the check itself failed");
        return installed;
    }
    std::shared_ptr<presentation::Application> createApplication() override
    {
        if (!create)
            throw presentation::AutomationError("Cannot create the stub application");
        return create();
    }
    presentation::Delivery takeDelivery() override
    {
        return deliver ? deliver() : Presenter::takeDelivery();
    }

    bool installed = true;
    bool presenceThrows = false;
    int presenceChecks = 0;
    presentation::PresenterKind kindValue = presentation::PresenterKind::PowerPoint;
    std::string nameText = "stub";
    std::string applicationNameText = "PowerPoint";
    std::function<std::shared_ptr<presentation::Application>()> create;
    // What became of the presentation; else the application shows it.
    std::function<presentation::Delivery()> deliver;
};

} // namespace vellomark::testing
