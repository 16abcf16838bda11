#pragma once

// Put before the repository root on the include path when ppt-driver.cpp is built for
// Linux: the driver then creates its objects from the recording factory that
// RecordingDriver.cpp sets up, instead of through COM.

#include "template/powerpoint/AutomationObject.h"

#include <memory>
#include <string>

namespace vellomark::powerpoint {

std::shared_ptr<AutomationFactory> makeComAutomationFactory();

namespace win {

// Paths are UTF-8 already on Linux.
inline std::string toUtf8(const std::string& text)
{
    return text;
}

} // namespace win

} // namespace vellomark::powerpoint
