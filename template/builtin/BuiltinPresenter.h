#pragma once

// The built-in presentation engine: an in-process presentation application behind the
// object model. When the last reference to a visible application goes, each
// presentation it made is written as an OOXML template (.potx, or .pptx by the output
// file's ending), and may be handed to the desktop's default application.

#include "template/Presenter.h"
#include "template/builtin/EngineSettings.h"

#include <QString>
#include <memory>

namespace vellomark::builtin {

// The user's documents folder + "/Vellomark", where templates go by default.
QString defaultOutputDirectory();

// Empty when the settings can be used, else what is wrong with them, for the person.
QString settingsProblem(const EngineSettings& settings);

// The built-in engine as the presenter named "builtin". createApplication() throws
// AutomationError with settingsProblem() when the settings cannot be used.
std::unique_ptr<presentation::Presenter> makeBuiltinPresenter(EngineSettings settings);

} // namespace vellomark::builtin
