#pragma once

#include <QString>

namespace vellomark {

// The system's own words for an error number from the C library (errno).
QString systemErrorText(int error);

#ifdef _WIN32
// The system's own words for a Windows error code (GetLastError()), in the person's
// language; "system error N" where Windows has none.
QString windowsErrorText(unsigned long error);
#endif

} // namespace vellomark
