#include "template/libreoffice/LibreOfficePlugin.h"

#include "template/libreoffice/LibreOfficePresenter.h"

namespace vellomark::libreoffice {

std::unique_ptr<presentation::Presenter> LibreOfficePlugin::createPresenter()
{
    return std::make_unique<LibreOfficePresenter>(LibreOfficeOptions::fromEnvironment());
}

} // namespace vellomark::libreoffice
