#pragma once

// A presenter is one presentation application that can stand behind the object model.

#include "template/ObjectModel.h"

#include <memory>
#include <string>

namespace vellomark::presentation {

class Presenter
{
public:
    virtual ~Presenter() = default;

    // The name on the command line: "builtin", "libreoffice", "powerpoint".
    virtual std::string name() const = 0;

    // The application's name as the person knows it, for messages: "PowerPoint".
    virtual std::string applicationName() const = 0;

    // The presence check at start-up: true when the application can be started. It must
    // not leave anything running that was not running before.
    virtual bool isInstalled() = 0;

    // What the presence check tells the person when the application cannot be started;
    // empty for its usual words ("PowerPoint is not installed on this computer. ...").
    virtual std::string unavailableMessage() const { return {}; }

    // Creates (or reaches) the application. Throws AutomationError when it cannot.
    virtual std::shared_ptr<Application> createApplication() = 0;
};

} // namespace vellomark::presentation
