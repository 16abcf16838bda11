#pragma once

// The PowerPoint stand-in's answers file (PowerPointStandIn.cpp) read into the recording
// automation of the presenter's Linux tests, so that a Linux program over it meets the
// answers and failures the stand-in gives under Wine.

#include "tests/template/powerpoint/RecordingAutomation.h"

#include <string>

namespace vellomark::powerpoint::testing {

// Reads one answer a line: "Member TYPE(value)", "Object.Path.Member TYPE(value)" (I2, I4,
// R4, R8, Bool, String("text"), Empty) or "fail Object.Path.Member description"; '#' starts
// a comment. Names are matched as written (the stand-in ignores their case). Returns what
// is wrong with the file, empty when every line was taken.
std::string readStandInAnswers(const std::string& path, RecordingAutomation& recording);

} // namespace vellomark::powerpoint::testing
