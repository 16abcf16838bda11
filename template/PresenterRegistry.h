#pragma once

#include "template/Presenter.h"
#include "template/builtin/EngineSettings.h"

#include <QString>
#include <memory>

namespace vellomark {

// The presenter of a command-line name: "builtin", "libreoffice", "powerpoint", or
// "auto", which takes PowerPoint where it can be created, else LibreOffice Impress where
// it is installed, else the built-in engine. A presenter that cannot be had here is
// still returned: the presence check then reports it as not installed. Returns null
// only for an unknown name.
std::unique_ptr<presentation::Presenter> createPresenter(const QString& name,
                                                         builtin::EngineSettings builtinSettings);

} // namespace vellomark
