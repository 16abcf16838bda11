#pragma once

// The built-in engine's object model: an application whose presentations live in this
// process. When the last object of a visible application goes, each presentation it made is
// written as an OOXML template where the settings say, and may be handed to the desktop.

#include "template/Presenter.h"
#include "template/builtin/EngineSettings.h"

#include <memory>

namespace vellomark::builtin {

// A new application. What became of its presentations when it goes is told to the settings'
// notifier and kept in `deliveries`: the last template written, or the first that failed.
std::shared_ptr<presentation::Application>
makeBuiltinApplication(EngineSettings settings, std::shared_ptr<presentation::Delivery> deliveries);

} // namespace vellomark::builtin
