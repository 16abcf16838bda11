#pragma once

// Where the built-in engine writes its templates and whom it tells about them.

#include <QString>
#include <memory>

namespace vellomark::builtin {

// Told what became of each template as the engine writes it, beside what the presenter's
// delivery says once the application has gone: for the tests and tools that watch the
// engine at work.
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
    // Told of every template written and every failure, beside the presenter's delivery.
    std::shared_ptr<EngineNotifier> notifier;

    // The window's settings: the documents folder's "Vellomark" folder, opened when written.
    static EngineSettings forDocumentsFolder(std::shared_ptr<EngineNotifier> notifier);
    // The command line's settings: FILE is replaced and nothing is opened.
    static EngineSettings forFile(const QString& file, std::shared_ptr<EngineNotifier> notifier);
};

} // namespace vellomark::builtin
