#include "template/libreoffice/LibreOfficePresenter.h"

#include "template/libreoffice/LibreOfficeObjectModel.h"
#include "template/libreoffice/OfficeConnection.h"
#include "template/libreoffice/OfficeProcess.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <osl/file.hxx>
#include <thread>
#include <unistd.h>

namespace vellomark::libreoffice {

using presentation::AutomationError;

namespace {

// A first start with a new profile takes several seconds; a usual start well under one.
constexpr std::chrono::seconds kStartBound{30};
constexpr std::chrono::milliseconds kConnectRetryInterval{100};

std::string newPipeName()
{
    static std::atomic<unsigned> started{0};
    return "vellomark-" + std::to_string(::getpid()) + "-" + std::to_string(++started);
}

std::string toProfileUrl(const std::string& folderOrUrl)
{
    if (folderOrUrl.empty() || folderOrUrl.rfind("file:", 0) == 0)
        return folderOrUrl;
    std::error_code error;
    const std::string absolute = std::filesystem::absolute(folderOrUrl, error).string();
    rtl::OUString url;
    if (error || osl::FileBase::getFileURLFromSystemPath(
                     rtl::OStringToOUString(absolute.c_str(), RTL_TEXTENCODING_UTF8), url) !=
                     osl::FileBase::E_None) {
        return {};
    }
    return rtl::OUStringToOString(url, RTL_TEXTENCODING_UTF8).getStr();
}

} // namespace

LibreOfficeOptions LibreOfficeOptions::fromEnvironment()
{
    LibreOfficeOptions options;
    if (const char* soffice = std::getenv("VELLOMARK_LIBREOFFICE_SOFFICE"))
        options.soffice = soffice;
    if (const char* headless = std::getenv("VELLOMARK_LIBREOFFICE_HEADLESS"))
        options.headless = std::string(headless) == "1";
    if (const char* profile = std::getenv("VELLOMARK_LIBREOFFICE_PROFILE"))
        options.profileUrl = toProfileUrl(profile);
    return options;
}

LibreOfficePresenter::LibreOfficePresenter(LibreOfficeOptions options)
    : m_options(std::move(options))
{}

bool LibreOfficePresenter::isInstalled()
{
    if (!findSoffice(m_options.soffice))
        return false;
    try {
        localContext();
        return true;
    } catch (const AutomationError&) {
        return false;
    }
}

std::shared_ptr<presentation::Application> LibreOfficePresenter::createApplication()
{
    if (!m_options.headless && !displayAvailable())
        throw AutomationError("LibreOffice Impress cannot show a window: no display");
    localContext();

    if (auto application = applicationOn(m_liveSession))
        return application;
    if (!m_lastPipe.empty()) {
        try {
            return makeImpressApplication(OfficeConnection::connect(m_lastPipe), &m_liveSession);
        } catch (const NoOfficeOnPipe&) {
            m_lastPipe.clear(); // that office has ended: start one
        }
    }

    const std::optional<std::string> soffice = findSoffice(m_options.soffice);
    if (!soffice) {
        throw AutomationError(
            m_options.soffice
                ? "LibreOffice Impress cannot be started: \"" + *m_options.soffice +
                      "\" is not a program"
                : "LibreOffice Impress cannot be started: its program \"soffice\" is neither on "
                  "PATH nor in /usr/lib/libreoffice/program");
    }

    const std::string pipe = newPipeName();
    std::vector<std::string> arguments{*soffice};
    if (!m_options.profileUrl.empty())
        arguments.push_back("-env:UserInstallation=" + m_options.profileUrl);
    arguments.push_back("--accept=pipe,name=" + pipe + ";urp;StarOffice.ComponentContext");
    arguments.insert(arguments.end(), {"--norestore", "--nologo", "--nodefault"});
    if (m_options.headless)
        arguments.push_back("--headless");

    std::unique_ptr<OfficeProcess> process;
    try {
        process = OfficeProcess::start(arguments);
    } catch (const std::exception& e) {
        throw AutomationError(std::string("LibreOffice Impress cannot be started: ") + e.what());
    }

    // An office that already runs for the profile takes the request over, starts to
    // accept on our pipe and the program we started ends at once, successfully.
    const auto deadline = std::chrono::steady_clock::now() + kStartBound;
    for (;;) {
        try {
            auto connection = OfficeConnection::connect(pipe);
            m_lastPipe = pipe;
            return makeImpressApplication(std::move(connection), &m_liveSession);
        } catch (const NoOfficeOnPipe&) {
            // Not accepting yet.
        } catch (const AutomationError&) {
            // It accepts but does not answer: an office we started is of no use so.
            if (!process->exitStatus())
                process->endGroup();
            throw;
        }
        if (const auto status = process->exitStatus(); status && *status != 0) {
            throw AutomationError("LibreOffice Impress cannot be started: \"" + *soffice +
                                  "\" ended with exit status " + std::to_string(*status));
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            if (!process->exitStatus())
                process->endGroup();
            throw AutomationError("LibreOffice Impress did not start within " +
                                  std::to_string(kStartBound.count()) + " seconds");
        }
        std::this_thread::sleep_for(kConnectRetryInterval);
    }
}

} // namespace vellomark::libreoffice
