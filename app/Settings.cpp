#include "app/Settings.h"

#include <QSettings>

namespace vellomark {

namespace {

const QString kSlideShapeKey = QStringLiteral("slides/shape");
const QString kPreviewViewKey = QStringLiteral("preview/view");
const QString kDesignKey = QStringLiteral("slides/design");
// Where the choice was kept before it designed the whole template.
const QString kColoursKey = QStringLiteral("slides/colours");
const QString kPictureFolderKey = QStringLiteral("pictures/folder");

} // namespace

QString coloursName(bool fromPicture)
{
    return fromPicture ? QStringLiteral("picture") : QStringLiteral("plain");
}

std::optional<bool> coloursNamed(const QString& name)
{
    for (bool fromPicture : {true, false}) {
        if (name == coloursName(fromPicture))
            return fromPicture;
    }
    return std::nullopt;
}

QString previewViewName(PreviewView view)
{
    return view == PreviewView::WholeSlide ? QStringLiteral("whole-slide")
                                           : QStringLiteral("actual-size");
}

std::optional<PreviewView> previewViewNamed(const QString& name)
{
    for (PreviewView view : {PreviewView::ActualSize, PreviewView::WholeSlide}) {
        if (name == previewViewName(view))
            return view;
    }
    return std::nullopt;
}

Settings::Settings() = default;

std::unique_ptr<Settings> Settings::remembered()
{
    auto settings = std::make_unique<Settings>();
    settings->m_store = std::make_unique<QSettings>();
    settings->load();
    return settings;
}

Settings::Settings(const QString& file)
    : m_store(std::make_unique<QSettings>(file, QSettings::IniFormat))
{
    load();
}

Settings::~Settings() = default;

// A value that is missing or that this version does not know keeps the default.
void Settings::load()
{
    m_slideShape =
        slideShapeNamed(m_store->value(kSlideShapeKey).toString()).value_or(kDefaultSlideShape);
    m_previewView = previewViewNamed(m_store->value(kPreviewViewKey).toString())
                        .value_or(PreviewView::ActualSize);
    const QString design = m_store->value(kDesignKey, m_store->value(kColoursKey)).toString();
    m_coloursFromPicture = coloursNamed(design).value_or(true);
    m_pictureFolder = m_store->value(kPictureFolderKey).toString();
}

void Settings::rememberPictureFolder(const QString& folder)
{
    m_pictureFolder = folder;
    if (m_store)
        m_store->setValue(kPictureFolderKey, folder);
}

void Settings::chooseSlideShape(SlideShape shape)
{
    m_slideShape = shape;
    if (m_store)
        m_store->setValue(kSlideShapeKey, slideShapeName(shape));
}

void Settings::chooseColoursFromPicture(bool fromPicture)
{
    m_coloursFromPicture = fromPicture;
    if (m_store)
        m_store->setValue(kDesignKey, coloursName(fromPicture));
}

void Settings::choosePreviewView(PreviewView view)
{
    m_previewView = view;
    if (m_store)
        m_store->setValue(kPreviewViewKey, previewViewName(view));
}

} // namespace vellomark
