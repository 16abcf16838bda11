#pragma once

#include "template/Presenter.h"

#include <QString>
#include <functional>

namespace vellomark {

// "PowerPoint is not installed on this computer. You need to have it installed to use
// this software without error." with the application's name in front.
QString notInstalledMessage(const QString& applicationName);

// How the presence check tells the person and ends the program; the window shows a box
// with the application title as caption, OK only and no icon, then ends at once.
struct PresenceCheckActions
{
    std::function<void(const QString& message)> showMessage;
    std::function<void()> endProgram;
};

// Returns when the chosen presentation application can be started. Otherwise it tells
// the person and ends the program: the actions' endProgram does not return.
void CheckPowerPointInstalled(presentation::Presenter& presenter,
                              const PresenceCheckActions& actions);

} // namespace vellomark
