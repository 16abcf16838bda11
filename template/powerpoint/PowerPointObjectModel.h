#pragma once

// The object model over PowerPoint: each object of the model wraps one of PowerPoint's own,
// reached through late-bound automation, and each operation is one member access (the
// master's look aside, which takes many).

#include "template/ObjectModel.h"
#include "template/powerpoint/AutomationObject.h"

#include <memory>

namespace vellomark::powerpoint {

// The application object of the model over PowerPoint's application object.
std::shared_ptr<presentation::Application>
makePowerPointApplication(std::shared_ptr<AutomationObject> application);

} // namespace vellomark::powerpoint
