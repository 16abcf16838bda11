#include "template/builtin/BuiltinPresenter.h"

#include "template/builtin/BuiltinObjectModel.h"
#include "template/builtin/TemplateWriter.h"
#include "template/builtin/ZipLibrary.h"

#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace vellomark::builtin {

namespace {

// Without a notifier of its own, what becomes of a template is told by the delivery alone.
class QuietNotifier : public EngineNotifier
{
public:
    void templateWritten(const QString&) override {}
    void engineFailed(const QString&) override {}
};

class BuiltinPresenter : public presentation::Presenter
{
public:
    explicit BuiltinPresenter(EngineSettings settings)
        : m_settings(std::move(settings))
        , m_deliveries(std::make_shared<presentation::Delivery>())
    {
        if (!m_settings.notifier)
            m_settings.notifier = std::make_shared<QuietNotifier>();
    }

    presentation::PresenterKind kind() const override
    {
        return presentation::PresenterKind::BuiltIn;
    }
    std::string name() const override { return "builtin"; }
    std::string applicationName() const override { return "Vellomark"; }
    std::string displayName() const override { return "Vellomark's built-in engine"; }
    bool isInstalled() override { return true; }

    std::shared_ptr<presentation::Application> createApplication() override
    {
        const QString problem = settingsProblem(m_settings);
        if (!problem.isEmpty())
            throw presentation::AutomationError(problem.toStdString());
        // The zip library loads while the presentations are made and their pictures
        // compressed, ready when the first of them is written.
        loadZipLibraryInBackground();
        return makeBuiltinApplication(m_settings, m_deliveries);
    }

    presentation::Delivery takeDelivery() override
    {
        presentation::Delivery delivery = std::exchange(*m_deliveries, {});
        delivery.madeBy = displayName();
        return delivery;
    }

private:
    EngineSettings m_settings;
    std::shared_ptr<presentation::Delivery> m_deliveries;
};

} // namespace

EngineSettings EngineSettings::forDocumentsFolder(std::shared_ptr<EngineNotifier> notifier)
{
    return {defaultOutputDirectory(), {}, true, std::move(notifier)};
}

EngineSettings EngineSettings::forFile(const QString& file,
                                       std::shared_ptr<EngineNotifier> notifier)
{
    return {{}, file, false, std::move(notifier)};
}

QString defaultOutputDirectory()
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath();
    return QDir(documents).filePath(u"Vellomark"_s);
}

QString settingsProblem(const EngineSettings& settings)
{
    if (!settings.outputFile.isEmpty()) {
        if (!packageKindFor(settings.outputFile))
            return u"Cannot save the template \"%1\": the file name must end in .potx or .pptx"_s
                .arg(QDir::toNativeSeparators(settings.outputFile));
        return {};
    }
    if (settings.outputDirectory.isEmpty())
        return u"Cannot save the template: no folder was given for it"_s;
    return {};
}

std::unique_ptr<presentation::Presenter> makeBuiltinPresenter(EngineSettings settings)
{
    return std::make_unique<BuiltinPresenter>(std::move(settings));
}

} // namespace vellomark::builtin
