#pragma once

// A benchmark measures what the program does, so it loads what the program loads on first
// use (the face finder) from this build's module folder, as the program does from its own.
// Says so on standard error where the module cannot be had: the figures then leave out
// the face search.

#include "picture/FaceFinder.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>

namespace vellomark::bench {

inline void useBuildModules()
{
    if (qEnvironmentVariableIsEmpty("VELLOMARK_PLUGIN_PATH"))
        qputenv("VELLOMARK_PLUGIN_PATH", VELLOMARK_BUILD_MODULES);
    if (const QString problem = picture::faceFinderProblem(); !problem.isEmpty())
        std::fprintf(stderr, "no faces are looked for, unlike in the program: %s\n",
                     qPrintable(problem));
}

} // namespace vellomark::bench
