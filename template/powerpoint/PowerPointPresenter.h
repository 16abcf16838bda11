#pragma once

// The PowerPoint presenter: the object model mapped onto PowerPoint's own members, reached
// through late-bound automation. The mapping itself is portable; what stands behind it is
// the automation factory: COM on Windows, a recording stand-in in the tests.

#include "template/Presenter.h"
#include "template/powerpoint/AutomationObject.h"

#include <memory>

namespace vellomark::powerpoint {

// The program identifier PowerPoint registers for its application object.
inline constexpr char kPowerPointProgramId[] = "PowerPoint.Application";

// A presenter whose application objects come from the factory.
std::unique_ptr<presentation::Presenter>
makePowerPointPresenter(std::shared_ptr<AutomationFactory> factory);

// A presenter over this platform's automation (makePlatformAutomationFactory()): it finds
// PowerPoint on Windows and reports it as not installed everywhere else.
std::unique_ptr<presentation::Presenter> makePowerPointPresenter();

} // namespace vellomark::powerpoint
