#pragma once

// Reaches the LibreOffice presenter, which lives in a module loaded at run time so that
// the program starts where LibreOffice and its libraries are absent.

#include "template/Presenter.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace vellomark {

// The folders searched for the module, in order: those listed in VELLOMARK_PLUGIN_PATH
// when it is set, otherwise "plugins" beside the executable, then the installed folder.
QStringList libreOfficeModuleFolders();

// The LibreOffice presenter, or null when its module is absent or cannot be loaded; then
// *whyNot (when given) says why. Never starts LibreOffice.
std::unique_ptr<presentation::Presenter> loadLibreOfficePresenter(QString* whyNot = nullptr);

} // namespace vellomark
