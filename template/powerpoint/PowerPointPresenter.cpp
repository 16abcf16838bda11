#include "template/powerpoint/PowerPointPresenter.h"

#include "template/powerpoint/PowerPointObjectModel.h"

#include <utility>

namespace vellomark::powerpoint {

namespace {

using presentation::AutomationError;
using ObjectPtr = std::shared_ptr<AutomationObject>;

class PowerPointPresenter final : public presentation::Presenter
{
public:
    explicit PowerPointPresenter(std::shared_ptr<AutomationFactory> factory)
        : m_factory(std::move(factory))
    {}

    presentation::PresenterKind kind() const override
    {
        return presentation::PresenterKind::PowerPoint;
    }
    std::string name() const override { return "powerpoint"; }
    std::string applicationName() const override { return "PowerPoint"; }

    // Creating the application object is the test; it is released again at once. Every
    // failure, whatever its reason, means PowerPoint cannot be used.
    bool isInstalled() override
    {
        try {
            return m_factory->createObject(kPowerPointProgramId) != nullptr;
        } catch (...) {
            return false;
        }
    }

    std::shared_ptr<presentation::Application> createApplication() override
    {
        ObjectPtr application = m_factory->createObject(kPowerPointProgramId);
        if (!application)
            throw AutomationError("PowerPoint could not be started");
        return makePowerPointApplication(std::move(application));
    }

private:
    std::shared_ptr<AutomationFactory> m_factory;
};

} // namespace

std::unique_ptr<presentation::Presenter>
makePowerPointPresenter(std::shared_ptr<AutomationFactory> factory)
{
    return std::make_unique<PowerPointPresenter>(std::move(factory));
}

std::unique_ptr<presentation::Presenter> makePowerPointPresenter()
{
    return makePowerPointPresenter(makePlatformAutomationFactory());
}

} // namespace vellomark::powerpoint
