#pragma once

#include <QString>

namespace vellomark {

// The system's own words for an error number from the C library (errno).
QString systemErrorText(int error);

#ifdef _WIN32
// The system's own words for a Windows error code (GetLastError()), in the person's
// language; "system error N" where Windows has none. Where Windows' words leave a "%1" for
// the file's name they say "the file": the messages they go into name it already.
QString windowsErrorText(unsigned long error);
#endif

} // namespace vellomark
