#include "template/PresenterRegistry.h"

#include "template/builtin/BuiltinEngine.h"
#include "template/libreoffice/LibreOfficeLoader.h"
#include "template/powerpoint/PowerPointPresenter.h"

#include <optional>

namespace vellomark {

namespace {

using presentation::AutomationError;
using presentation::Presenter;

// A presenter whose application cannot be had on this machine, and says why.
class UnavailablePresenter final : public Presenter
{
public:
    UnavailablePresenter(std::string name, std::string applicationName, std::string reason,
                         std::string message = {})
        : m_name(std::move(name))
        , m_applicationName(std::move(applicationName))
        , m_reason(std::move(reason))
        , m_message(std::move(message))
    {}

    std::string name() const override { return m_name; }
    std::string applicationName() const override { return m_applicationName; }
    bool isInstalled() override { return false; }
    std::string unavailableMessage() const override { return m_message; }
    std::shared_ptr<presentation::Application> createApplication() override
    {
        throw AutomationError(m_reason);
    }

private:
    std::string m_name;
    std::string m_applicationName;
    std::string m_reason;
    std::string m_message;
};

// PowerPoint where COM automation exists, else a presenter that says where it does.
std::unique_ptr<Presenter> powerPointPresenter()
{
#ifdef _WIN32
    return powerpoint::makePowerPointPresenter();
#else
    return std::make_unique<UnavailablePresenter>(
        "powerpoint", "PowerPoint", "PowerPoint is available on Windows only",
        "PowerPoint is available on Windows only. On this computer Vellomark can drive "
        "LibreOffice Impress (--presenter libreoffice) or make the template with its built-in "
        "engine (--presenter builtin).");
#endif
}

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

class AutoPresenter final : public Presenter
{
public:
    AutoPresenter(std::vector<std::unique_ptr<Presenter>> candidates, FallbackNotice notice)
        : m_candidates(std::move(candidates))
        , m_notice(std::move(notice))
        , m_installed(m_candidates.size())
    {
        // The last always works, or says why itself. The others are asked only when their
        // turn comes: an application found first spares starting up the checks of the rest.
        m_installed.back() = true;
        while (!installed(m_first))
            ++m_first;
    }

    std::string name() const override { return picked().name(); }
    std::string applicationName() const override { return picked().applicationName(); }
    bool isInstalled() override { return true; }

    std::shared_ptr<presentation::Application> createApplication() override
    {
        for (std::size_t i = m_first;; ++i) {
            if (!installed(i))
                continue;
            try {
                return m_candidates[i]->createApplication();
            } catch (const AutomationError& e) {
                const std::size_t next = nextInstalled(i);
                if (next == m_candidates.size())
                    throw;
                if (m_notice)
                    m_notice(QStringLiteral("%1 could not be started (%2); %3 makes the template "
                                            "instead.")
                                 .arg(QString::fromStdString(m_candidates[i]->applicationName()),
                                      QString::fromUtf8(e.what()),
                                      displayName(*m_candidates[next])));
            }
        }
    }

private:
    const Presenter& picked() const { return *m_candidates[m_first]; }

    // Whether the candidate can be used, asked once.
    bool installed(std::size_t candidate)
    {
        std::optional<bool>& known = m_installed[candidate];
        if (!known)
            known = usable(*m_candidates[candidate]);
        return *known;
    }

    std::size_t nextInstalled(std::size_t after)
    {
        std::size_t next = after + 1;
        while (next < m_candidates.size() && !installed(next))
            ++next;
        return next;
    }

    static QString displayName(const Presenter& presenter)
    {
        return presenter.name() == "builtin" ? QStringLiteral("Vellomark's built-in engine")
                                             : QString::fromStdString(presenter.applicationName());
    }

    std::vector<std::unique_ptr<Presenter>> m_candidates;
    std::vector<std::optional<bool>> m_installed;
    std::size_t m_first = 0;
    FallbackNotice m_notice;
};

} // namespace

std::unique_ptr<Presenter> makeAutoPresenter(std::vector<std::unique_ptr<Presenter>> candidates,
                                             FallbackNotice fallbackNotice)
{
    return std::make_unique<AutoPresenter>(std::move(candidates), std::move(fallbackNotice));
}

std::unique_ptr<Presenter> createPresenter(const QString& name,
                                           builtin::EngineSettings builtinSettings,
                                           FallbackNotice fallbackNotice)
{
    if (name == u"builtin")
        return builtin::makeBuiltinPresenter(std::move(builtinSettings));
    if (name == u"libreoffice")
        return libreOfficePresenter();
    if (name == u"powerpoint")
        return powerPointPresenter();
    if (name != u"auto")
        return nullptr;

    std::vector<std::unique_ptr<Presenter>> candidates;
#ifdef _WIN32
    candidates.push_back(powerpoint::makePowerPointPresenter());
#endif
    candidates.push_back(libreOfficePresenter());
    candidates.push_back(builtin::makeBuiltinPresenter(std::move(builtinSettings)));
    return makeAutoPresenter(std::move(candidates), std::move(fallbackNotice));
}

} // namespace vellomark
