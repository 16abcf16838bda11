#pragma once

// Where the built-in engine writes its templates and whom it tells about them.

#include <QString>
#include <memory>

namespace vellomark::builtin {

// How the engine tells the person what became of a template. The builder never hears of
// these (letting go of the application cannot fail), so this is the only channel: the
// window shows a message box, the command line writes to standard error.
class EngineNotifier
{
public:
    virtual ~EngineNotifier() = default;
    // A template was written; the path has native separators.
    virtual void templateWritten(const QString& file) = 0;
    // A template could not be written or opened; the text names the file and the cause.
    virtual void engineFailed(const QString& text) = 0;
};

struct EngineSettings
{
    // Each template gets a new name in this folder ("Vellomark Template.potx",
    // "Vellomark Template 2.potx", ...), never replacing a file. Created when missing.
    QString outputDirectory;
    // When set, the template replaces this file instead (atomically); its ending, .potx or
    // .pptx, picks the kind. A further presentation goes beside it under a new name.
    QString outputFile;
    // Hand each written template to the desktop's default application.
    bool openWhenWritten = false;
    // Told of every template written and every failure; without one, failures are logged.
    std::shared_ptr<EngineNotifier> notifier;

    // The window's settings: the documents folder's "Vellomark" folder, opened when written.
    static EngineSettings forDocumentsFolder(std::shared_ptr<EngineNotifier> notifier);
    // The command line's settings: FILE is replaced and nothing is opened.
    static EngineSettings forFile(const QString& file, std::shared_ptr<EngineNotifier> notifier);
};

} // namespace vellomark::builtin
