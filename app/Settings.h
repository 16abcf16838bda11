#pragma once

#include "core/SlideShape.h"
#include "preview/PreviewView.h"

#include <QString>
#include <memory>
#include <optional>

class QSettings;

namespace vellomark {

// "picture" or "plain", as the command line names the template's design: from the picture,
// or the presentation application's own (the picture on every slide, nothing more).
QString coloursName(bool fromPicture);
std::optional<bool> coloursNamed(const QString& name);

// "actual-size" or "whole-slide", as the command line names the views.
QString previewViewName(PreviewView view);
std::optional<PreviewView> previewViewNamed(const QString& name);

// What the person chose and the program remembers between runs: the slide shape, the
// preview's view, the colours and the folder of their pictures. Values given on the command
// line hold for the run without replacing what is remembered; a choice made in the window is
// remembered at once.
class Settings
{
public:
    // Not remembered at all: the defaults, and what is chosen while it lives.
    Settings();
    // Remembered where the platform keeps an application's settings.
    static std::unique_ptr<Settings> remembered();
    // Remembered in the file (an INI file).
    explicit Settings(const QString& file);
    ~Settings();

    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    SlideShape slideShape() const { return m_slideShape; }
    void chooseSlideShape(SlideShape shape);

    PreviewView previewView() const { return m_previewView; }
    void choosePreviewView(PreviewView view);

    // The template designed from the picture (on at first: its colours, type, layouts and a
    // calmer rendering of it behind body text), or the application's own with the picture.
    bool coloursFromPicture() const { return m_coloursFromPicture; }
    void chooseColoursFromPicture(bool fromPicture);

    // The folder the person last took a picture of their own from, for the file dialog to
    // start in; empty at first. State the window keeps rather than a choice: no command-line
    // option sets it.
    const QString& pictureFolder() const { return m_pictureFolder; }
    void rememberPictureFolder(const QString& folder);

    // The command line's values, for this run only.
    void overrideSlideShape(SlideShape shape) { m_slideShape = shape; }
    void overridePreviewView(PreviewView view) { m_previewView = view; }
    void overrideColoursFromPicture(bool fromPicture) { m_coloursFromPicture = fromPicture; }

private:
    void load();

    std::unique_ptr<QSettings> m_store;
    SlideShape m_slideShape = kDefaultSlideShape;
    PreviewView m_previewView = PreviewView::ActualSize;
    bool m_coloursFromPicture = true;
    QString m_pictureFolder;
};

} // namespace vellomark
