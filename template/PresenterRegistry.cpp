#include "template/PresenterRegistry.h"

#include "template/builtin/BuiltinEngine.h"
#include "template/libreoffice/LibreOfficeLoader.h"
#include "template/powerpoint/PowerPointPresenter.h"

namespace vellomark {

namespace {

using presentation::AutomationError;
using presentation::Presenter;

// A presenter whose application cannot be had on this machine, and says why.
class UnavailablePresenter final : public Presenter
{
public:
    UnavailablePresenter(std::string name, std::string applicationName, std::string reason)
        : m_name(std::move(name))
        , m_applicationName(std::move(applicationName))
        , m_reason(std::move(reason))
    {}

    std::string name() const override { return m_name; }
    std::string applicationName() const override { return m_applicationName; }
    bool isInstalled() override { return false; }
    std::shared_ptr<presentation::Application> createApplication() override
    {
        throw AutomationError(m_reason);
    }

private:
    std::string m_name;
    std::string m_applicationName;
    std::string m_reason;
};

std::unique_ptr<Presenter> libreOfficePresenter()
{
    QString whyNot;
    if (auto presenter = loadLibreOfficePresenter(&whyNot))
        return presenter;
    return std::make_unique<UnavailablePresenter>(
        "libreoffice", "LibreOffice Impress",
        QStringLiteral("LibreOffice Impress cannot be used: %1").arg(whyNot).toStdString());
}

bool usable(Presenter& presenter)
{
    try {
        return presenter.isInstalled();
    } catch (...) {
        return false;
    }
}

} // namespace

std::unique_ptr<Presenter> createPresenter(const QString& name,
                                           builtin::EngineSettings builtinSettings)
{
    if (name == u"builtin")
        return builtin::makeBuiltinPresenter(std::move(builtinSettings));
    if (name == u"libreoffice")
        return libreOfficePresenter();
    if (name == u"powerpoint")
        return powerpoint::makePowerPointPresenter();
    if (name != u"auto")
        return nullptr;

#ifdef _WIN32
    if (auto powerPoint = powerpoint::makePowerPointPresenter(); usable(*powerPoint))
        return powerPoint;
#endif
    if (auto libreOffice = libreOfficePresenter(); usable(*libreOffice))
        return libreOffice;
    return builtin::makeBuiltinPresenter(std::move(builtinSettings));
}

} // namespace vellomark
