#pragma once

#include "template/Presenter.h"

#include <QString>
#include <memory>

namespace vellomark::builtin {

class EngineNotifier;

// Hands the file to the desktop's default application and returns without waiting for
// it (xdg-open may run until the office closes). A failure to start it, and an end with
// a non-zero exit status, reach the notifier and the opening returned later, through the
// calling thread's event loop.
std::shared_ptr<presentation::DesktopOpening>
openOnDesktop(const QString& file, const std::shared_ptr<EngineNotifier>& notifier);

} // namespace vellomark::builtin
