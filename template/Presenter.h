#pragma once

// A presenter is one presentation application that can stand behind the object model.

#include "template/ObjectModel.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vellomark::presentation {

// Which application a presenter drives.
enum class PresenterKind
{
    BuiltIn,
    LibreOffice,
    PowerPoint
};

// A template handed to the desktop's application for its kind of file, which answers later.
class DesktopOpening
{
public:
    virtual ~DesktopOpening() = default;
    // `told` hears once why no application opened the file: at once when that is known
    // already, else when it is. It never hears anything when an application took the file.
    virtual void whenFailed(std::function<void(const std::string& why)> told) = 0;
};

// What became of the presentation a run made, once the builder let go of the application.
struct Delivery
{
    enum class Result
    {
        Nothing, // no presentation was kept
        Shown,   // the application shows it in a window of its own
        Saved,   // written to `file`
        Failed   // it could not be saved: `failure` names the file and the cause
    };
    Result result = Result::Nothing;
    std::string madeBy; // the presenter's display name
    std::string file;   // native separators
    std::string failure;
    // Saved and handed to the desktop's application, which may yet fail to open it.
    std::shared_ptr<DesktopOpening> opening;
    // What the person should hear beside it: that the application picked first could not
    // be started and another one made the presentation.
    std::vector<std::string> notices;
};

class Presenter
{
public:
    virtual ~Presenter() = default;

    virtual PresenterKind kind() const = 0;

    // The name on the command line: "builtin", "libreoffice", "powerpoint".
    virtual std::string name() const = 0;

    // The application's name as the person knows it, for messages: "PowerPoint".
    virtual std::string applicationName() const = 0;

    // Who makes the presentation, as the person is told: the application's name, or
    // "Vellomark's built-in engine".
    virtual std::string displayName() const { return applicationName(); }

    // The presence check at start-up: true when the application can be started. It must
    // not leave anything running that was not running before.
    virtual bool isInstalled() = 0;

    // What the presence check tells the person when the application cannot be started;
    // empty for its usual words ("PowerPoint is not installed on this computer. ...").
    virtual std::string unavailableMessage() const { return {}; }

    // Creates (or reaches) the application. Throws AutomationError when it cannot.
    virtual std::shared_ptr<Application> createApplication() = 0;

    // What became of the presentations made since the last call, asked once every object of
    // the application has been let go of. An office application shows what it made.
    virtual Delivery takeDelivery()
    {
        Delivery delivery;
        delivery.result = Delivery::Result::Shown;
        delivery.madeBy = displayName();
        return delivery;
    }
};

} // namespace vellomark::presentation
