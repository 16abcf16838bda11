#pragma once

// LibreOffice Impress as the presentation application, driven as an out-of-process
// server over UNO.

#include "template/Presenter.h"

#include <memory>
#include <optional>
#include <string>

namespace vellomark::libreoffice {

class ImpressSession;

struct LibreOfficeOptions
{
    // The office's program; unset: found on PATH, else in LibreOffice's program folder.
    std::optional<std::string> soffice;
    // Run the office without windows (for the tests): no display is needed then.
    bool headless = false;
    // The office's user profile as a file URL; empty: the person's own.
    std::string profileUrl;

    // VELLOMARK_LIBREOFFICE_SOFFICE, VELLOMARK_LIBREOFFICE_HEADLESS=1 and
    // VELLOMARK_LIBREOFFICE_PROFILE (a folder or a file URL).
    static LibreOfficeOptions fromEnvironment();
};

class LibreOfficePresenter final : public presentation::Presenter
{
public:
    explicit LibreOfficePresenter(LibreOfficeOptions options);

    presentation::PresenterKind kind() const override
    {
        return presentation::PresenterKind::LibreOffice;
    }
    std::string name() const override { return "libreoffice"; }
    std::string applicationName() const override { return "LibreOffice Impress"; }

    // The office's program can be found and the UNO runtime starts. Starts no office.
    bool isInstalled() override;

    // The application whose objects are still in use, if any; else reaches the office
    // this presenter used last if it still runs; otherwise starts the office's program
    // with a pipe of our own and connects to it (an office that already runs for the same
    // profile takes the request over and answers instead).
    std::shared_ptr<presentation::Application> createApplication() override;

private:
    LibreOfficeOptions m_options;
    std::string m_lastPipe; // where the office we reached last accepts connections
    std::weak_ptr<ImpressSession> m_liveSession;
};

} // namespace vellomark::libreoffice
