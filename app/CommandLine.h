#pragma once

#include "app/Settings.h"
#include "template/PresenterRegistry.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace vellomark {

// What the command line asks for. Without options the program opens its window.
struct CommandLine
{
    enum class Action
    {
        Window,
        List,
        Export,
        Help,
        Version,
        UsageError
    };

    Action action = Action::Window;
    QString presenter = QStringLiteral("auto"); // as given
    PresenterChoice presenterChoice = PresenterChoice::Auto;
    int exportNumber = 0;  // the background --export makes a template of, or 0
    QString exportPicture; // else the picture file it makes one of
    QString exportFile;
    QString openPicture; // the picture file the window opens with, if any
    // Settings given for this run; without them the remembered ones hold.
    std::optional<SlideShape> slideShape;
    std::optional<PreviewView> previewView;
    std::optional<bool> coloursFromPicture;
    QString text; // what is wrong with the command line
};

// Reads the arguments (the program's name first). Needs no application object and
// never exits.
CommandLine parseCommandLine(const QStringList& arguments);

// The text --help prints; needs the application object for the program's name.
QString commandLineHelp();

} // namespace vellomark
