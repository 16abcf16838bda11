#pragma once

#include "template/libreoffice/PresenterPlugin.h"

#include <QObject>

namespace vellomark::libreoffice {

// The module's entry point: the program finds it through QPluginLoader.
class LibreOfficePlugin : public QObject, public PresenterPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VellomarkPresenterPlugin_iid FILE "libreoffice.json")
    Q_INTERFACES(vellomark::PresenterPlugin)

public:
    // A presenter configured from the environment (see LibreOfficeOptions).
    std::unique_ptr<presentation::Presenter> createPresenter() override;
};

} // namespace vellomark::libreoffice
