#include "template/PresenterRegistry.h"

#include "template/builtin/BuiltinPresenter.h"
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
    UnavailablePresenter(presentation::PresenterKind kind, std::string name,
                         std::string applicationName, std::string reason, std::string message = {})
        : m_kind(kind)
        , m_name(std::move(name))
        , m_applicationName(std::move(applicationName))
        , m_reason(std::move(reason))
        , m_message(std::move(message))
    {}

    presentation::PresenterKind kind() const override { return m_kind; }
    std::string name() const override { return m_name; }
    std::string applicationName() const override { return m_applicationName; }
    bool isInstalled() override { return false; }
    std::string unavailableMessage() const override { return m_message; }
    std::shared_ptr<presentation::Application> createApplication() override
    {
        throw AutomationError(m_reason);
    }

private:
    presentation::PresenterKind m_kind;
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
        presentation::PresenterKind::PowerPoint, "powerpoint", "PowerPoint",
        "PowerPoint is available on Windows only",
        "PowerPoint is available on Windows only. On this computer Vellomark can drive "
        "LibreOffice Impress (--presenter libreoffice) or make the template with its built-in "
        "engine (--presenter builtin).");
#endif
}

std::unique_ptr<Presenter> libreOfficePresenter()
{
#ifdef _WIN32
    // LibreOffice's UNO has no build for the compiler the Windows program is made with.
    return std::make_unique<UnavailablePresenter>(
        presentation::PresenterKind::LibreOffice, "libreoffice", "LibreOffice Impress",
        "LibreOffice Impress is driven on Linux only",
        "LibreOffice Impress is driven on Linux only. On Windows Vellomark drives PowerPoint "
        "(--presenter powerpoint) or makes the template with its built-in engine (--presenter "
        "builtin), which LibreOffice opens too.");
#else
    QString whyNot;
    if (auto presenter = loadLibreOfficePresenter(&whyNot))
        return presenter;
    return std::make_unique<UnavailablePresenter>(
        presentation::PresenterKind::LibreOffice, "libreoffice", "LibreOffice Impress",
        QStringLiteral("LibreOffice Impress cannot be used: %1").arg(whyNot).toStdString());
#endif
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
    explicit AutoPresenter(std::vector<std::unique_ptr<Presenter>> candidates)
        : m_candidates(std::move(candidates))
        , m_installed(m_candidates.size())
    {
        // The last always works, or says why itself. The others are asked only when their
        // turn comes: an application found first spares starting up the checks of the rest.
        m_installed.back() = true;
        while (!installed(m_first))
            ++m_first;
        m_used = m_first;
    }

    presentation::PresenterKind kind() const override { return picked().kind(); }
    std::string name() const override { return picked().name(); }
    std::string applicationName() const override { return picked().applicationName(); }
    std::string displayName() const override { return picked().displayName(); }
    bool isInstalled() override { return true; }

    std::shared_ptr<presentation::Application> createApplication() override
    {
        for (std::size_t i = m_first;; ++i) {
            if (!installed(i))
                continue;
            try {
                std::shared_ptr<presentation::Application> application =
                    m_candidates[i]->createApplication();
                m_used = i;
                return application;
            } catch (const AutomationError& e) {
                const std::size_t next = nextInstalled(i);
                if (next == m_candidates.size())
                    throw;
                m_notices.push_back(
                    QStringLiteral("%1 could not be started (%2); %3 makes the template instead.")
                        .arg(QString::fromStdString(m_candidates[i]->applicationName()),
                             QString::fromUtf8(e.what()),
                             QString::fromStdString(m_candidates[next]->displayName()))
                        .toStdString());
            }
        }
    }

    // What the candidate that made the last presentation tells, with how it came to make it.
    presentation::Delivery takeDelivery() override
    {
        presentation::Delivery delivery = m_candidates[m_used]->takeDelivery();
        delivery.notices.insert(delivery.notices.begin(), m_notices.begin(), m_notices.end());
        m_notices.clear();
        return delivery;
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

    std::vector<std::unique_ptr<Presenter>> m_candidates;
    std::vector<std::optional<bool>> m_installed;
    std::size_t m_first = 0;
    std::size_t m_used = 0; // the candidate that made the last presentation
    std::vector<std::string> m_notices;
};

} // namespace

std::unique_ptr<Presenter> makeAutoPresenter(std::vector<std::unique_ptr<Presenter>> candidates)
{
    return std::make_unique<AutoPresenter>(std::move(candidates));
}

std::optional<PresenterChoice> presenterChoiceNamed(const QString& name)
{
    for (const auto& [choice, choiceName] : kPresenterChoices) {
        if (name == choiceName)
            return choice;
    }
    return std::nullopt;
}

QStringList presenterChoiceNames()
{
    QStringList names;
    for (const auto& choice : kPresenterChoices)
        names << choice.second;
    return names;
}

std::unique_ptr<Presenter> createPresenter(const QString& name,
                                           builtin::EngineSettings builtinSettings)
{
    const std::optional<PresenterChoice> choice = presenterChoiceNamed(name);
    return choice ? createPresenter(*choice, std::move(builtinSettings)) : nullptr;
}

std::unique_ptr<Presenter> createPresenter(PresenterChoice choice,
                                           builtin::EngineSettings builtinSettings)
{
    switch (choice) {
    case PresenterChoice::BuiltIn:
        return builtin::makeBuiltinPresenter(std::move(builtinSettings));
    case PresenterChoice::LibreOffice:
        return libreOfficePresenter();
    case PresenterChoice::PowerPoint:
        return powerPointPresenter();
    case PresenterChoice::Auto:
        break;
    }

    std::vector<std::unique_ptr<Presenter>> candidates;
#ifdef _WIN32
    candidates.push_back(powerpoint::makePowerPointPresenter());
#else
    candidates.push_back(libreOfficePresenter());
#endif
    candidates.push_back(builtin::makeBuiltinPresenter(std::move(builtinSettings)));
    return makeAutoPresenter(std::move(candidates));
}

} // namespace vellomark
