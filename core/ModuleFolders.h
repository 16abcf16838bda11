#pragma once

#include <QStringList>

namespace vellomark {

// The folders the program looks for its run-time modules in, in order: those
// VELLOMARK_PLUGIN_PATH names, else the one beside the executable and the one the modules
// are installed to (only with an application object, which knows the executable).
QStringList moduleFolders();

} // namespace vellomark
