#pragma once

// COM automation behind AutomationObject: late binding through IDispatch (member IDs
// looked up by name, IDispatch::Invoke), as a Visual Basic client would drive PowerPoint.
// Windows only.

#include "template/powerpoint/AutomationObject.h"

#include <memory>
#include <string>
#include <string_view>

struct IDispatch;

namespace vellomark::powerpoint {

// Creates objects with CLSIDFromProgID and CoCreateInstance on the local machine
// (CLSCTX_LOCAL_SERVER: PowerPoint runs in its own process) and hands out IDispatch
// wrappers. Objects belong to the thread that created them (a single-threaded apartment);
// COM stays initialised on that thread until the last of them is released.
std::shared_ptr<AutomationFactory> makeComAutomationFactory();

// Wraps an IDispatch that the caller holds (the wrapper takes a reference of its own), for
// objects reached other than through the factory. `name` begins the member paths that
// failure texts show ("PowerPoint.Application.Presentations.Add").
std::shared_ptr<AutomationObject> wrapDispatch(IDispatch* dispatch, std::string name);

namespace win {

// UTF-8 to UTF-16; throws presentation::AutomationError for text that is not UTF-8.
std::wstring toUtf16(std::string_view utf8);

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string toUtf8(std::wstring_view utf16);

} // namespace win

} // namespace vellomark::powerpoint
