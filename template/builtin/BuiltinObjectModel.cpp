#include "template/builtin/BuiltinObjectModel.h"

#include "template/AutomationColourQt.h"
#include "template/DocumentObject.h"
#include "template/SlideLookCheck.h"
#include "template/builtin/Document.h"
#include "template/builtin/HandedOverPicture.h"
#include "template/builtin/TemplateWriter.h"
#include "template/builtin/ZipLibrary.h"

#include <QDateTime>
#include <QDir>
#include <QtDebug>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace vellomark::builtin {

namespace presentation = vellomark::presentation;
using presentation::AutomationError;

namespace {

[[noreturn]] void fail(const std::string& description)
{
    throw AutomationError(description);
}

// The automation platform's tri-state: msoTrue (-1) and msoCTrue (1) are true, msoFalse
// is false, and the rest (mixed, toggle) mean nothing for a setting.
bool triState(std::int32_t value, const char* member)
{
    if (value == presentation::msoTrue || value == 1)
        return true;
    if (value == presentation::msoFalse)
        return false;
    fail(std::string(member) + ": " + std::to_string(value) +
         " is not a valid value; use msoTrue (-1) or msoFalse (0).");
}

// A slide's side in EMU: from 1 to 56 inches, as presentation applications allow.
qint64 slideLength(float points, const char* member)
{
    if (!(points >= 72.0f && points <= 4032.0f))
        fail(std::string(member) + ": " + QString::number(double(points)).toStdString() +
             " is out of range; it must be from 72 to 4032 points (1 to 56 inches).");
    return std::llround(double(points) * double(emuPerPoint));
}

// One presentation made by the application, with when it was made.
struct LivePresentation
{
    Document document;
    QDateTime created = QDateTime::currentDateTimeUtc();
    int nextSlideKey = 1;
};

// Everything an application holds. Every object handed out keeps it alive, as the
// objects of an automation server keep their application; when the last one goes, a
// visible application writes its presentations.
class Session
{
public:
    Session(EngineSettings settings, std::shared_ptr<presentation::Delivery> deliveries)
        : m_settings(std::move(settings))
        , m_deliveries(std::move(deliveries))
    {}

    ~Session()
    {
        if (!visible)
            return;
        for (size_t i = 0; i < presentations.size(); ++i) {
            // Letting go never fails; a notifier that throws must not end the program.
            try {
                record(saveTemplate(m_settings, presentations[i]->document,
                                    presentations[i]->created, int(i)));
            } catch (...) {
            }
        }
    }

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool visible = false;
    std::vector<std::shared_ptr<LivePresentation>> presentations;
    std::shared_ptr<LivePresentation> active;

private:
    // The last template written, unless one failed: the first failure is the one to tell.
    void record(const SavedTemplate& saved)
    {
        presentation::Delivery& delivery = *m_deliveries;
        if (delivery.result == presentation::Delivery::Result::Failed)
            return;
        delivery.result = saved.failure.isEmpty() ? presentation::Delivery::Result::Saved
                                                  : presentation::Delivery::Result::Failed;
        delivery.file = saved.file.toStdString();
        delivery.failure = saved.failure.toStdString();
        delivery.opening = saved.opening;
    }

    EngineSettings m_settings;
    std::shared_ptr<presentation::Delivery> m_deliveries;
};

using SessionPtr = std::shared_ptr<Session>;
using PresentationPtr = std::shared_ptr<LivePresentation>;

// An object of one of the application's presentations.
class PresentationObject : public presentation::DocumentObject<Session, LivePresentation>
{
public:
    using DocumentObject::DocumentObject;

protected:
    Document& document() const { return m_document->document; }
};

class BuiltinColorFormat final : public PresentationObject, public presentation::ColorFormat
{
public:
    BuiltinColorFormat(SessionPtr session, PresentationPtr presentation, bool fore)
        : PresentationObject(std::move(session), std::move(presentation))
        , m_fore(fore)
    {}

    void setRGB(std::int32_t rgb) override
    {
        const presentation::AutomationColour value(rgb);
        if (!value.isValid())
            fail("ColorFormat.RGB: " + std::to_string(rgb) +
                 " is not a colour; it must be from 0 to 16777215 (&HFFFFFF).");
        colour() = FillColour{FillColour::Kind::Rgb, presentation::toQRgb(value), 0};
        fill().own = true;
    }

    void setSchemeColor(std::int32_t schemeColor) override
    {
        if (schemeColor < 1 || schemeColor > 8)
            fail("ColorFormat.SchemeColor: " + std::to_string(schemeColor) +
                 " is not a scheme colour; it must be from 1 to 8.");
        colour() = FillColour{FillColour::Kind::Scheme, 0, int(schemeColor)};
        fill().own = true;
    }

private:
    BackgroundFill& fill() { return document().masterBackground; }
    std::optional<FillColour>& colour() { return m_fore ? fill().foreColor : fill().backColor; }

    bool m_fore;
};

class BuiltinFillFormat final : public PresentationObject, public presentation::FillFormat
{
public:
    using PresentationObject::PresentationObject;

    void setVisible(std::int32_t value) override
    {
        fill().visible = triState(value, "FillFormat.Visible");
        fill().own = true;
    }

    std::shared_ptr<presentation::ColorFormat> foreColor() override
    {
        return object<BuiltinColorFormat>(true);
    }

    std::shared_ptr<presentation::ColorFormat> backColor() override
    {
        return object<BuiltinColorFormat>(false);
    }

    void setTransparency(float transparency) override
    {
        if (!(transparency >= 0.0f && transparency <= 1.0f))
            fail("FillFormat.Transparency: " + QString::number(double(transparency)).toStdString() +
                 " is out of range; it must be from 0.0 to 1.0.");
        fill().transparency = transparency;
        fill().own = true;
    }

    void userPicture(const std::string& pictureFileUtf8) override
    {
        auto picture = std::make_shared<const QImage>(
            readHandedOverPicture(QString::fromStdString(pictureFileUtf8)));
        fill().picture = std::move(picture);
        fill().own = true;
    }

private:
    BackgroundFill& fill() { return document().masterBackground; }
};

class BuiltinBackground final : public PresentationObject, public presentation::ShapeRange
{
public:
    using PresentationObject::PresentationObject;

    std::shared_ptr<presentation::FillFormat> fill() override
    {
        return object<BuiltinFillFormat>();
    }
};

class BuiltinMaster final : public PresentationObject, public presentation::Master
{
public:
    using PresentationObject::PresentationObject;

    std::shared_ptr<presentation::ShapeRange> background() override
    {
        return object<BuiltinBackground>();
    }

    void applyLook(const presentation::SlideLook& look) override
    {
        if (const std::string problem = presentation::lookProblem(look); !problem.empty())
            fail("The look cannot be applied: " + problem);
        document().look = look;
    }

    void setContentBackground(const std::string& pictureFileUtf8, float columnLeft,
                              float columnRight) override
    {
        if (!(columnLeft >= 0.0f && columnLeft < columnRight && columnRight <= 1.0f))
            fail("The content layouts' text column " + std::to_string(columnLeft) + " to " +
                 std::to_string(columnRight) + " is not a part of the slide's width.");
        BackgroundFill fill;
        fill.own = true;
        fill.picture = std::make_shared<const QImage>(
            readHandedOverPicture(QString::fromStdString(pictureFileUtf8)));
        fill.source = PictureSource::Rendering;
        document().contentBackground = std::move(fill);
        document().columnLeft = columnLeft;
        document().columnRight = columnRight;
    }
};

// The slides that were there when the range was taken; slides added later are not in it.
class BuiltinSlideRange final : public PresentationObject, public presentation::SlideRange
{
public:
    BuiltinSlideRange(SessionPtr session, PresentationPtr presentation, std::vector<int> keys)
        : PresentationObject(std::move(session), std::move(presentation))
        , m_keys(std::move(keys))
    {}

    void setFollowMasterBackground(std::int32_t value) override
    {
        const bool follow = triState(value, "SlideRange.FollowMasterBackground");
        const BackgroundFill& master = document().masterBackground;
        forEachSlide([&](Slide& slide) {
            // A slide that stops following keeps showing what it showed, as its own.
            if (!follow && slide.followMasterBackground)
                slide.background = master;
            slide.followMasterBackground = follow;
        });
    }

    void setDisplayMasterShapes(std::int32_t value) override
    {
        const bool display = triState(value, "SlideRange.DisplayMasterShapes");
        forEachSlide([&](Slide& slide) { slide.displayMasterShapes = display; });
    }

private:
    template <typename Change> void forEachSlide(Change change)
    {
        for (Slide& slide : document().slides) {
            if (std::find(m_keys.begin(), m_keys.end(), slide.key) != m_keys.end())
                change(slide);
        }
    }

    std::vector<int> m_keys;
};

class BuiltinSlides final : public PresentationObject, public presentation::Slides
{
public:
    using PresentationObject::PresentationObject;

    void add(std::int32_t index, std::int32_t layout) override
    {
        std::vector<Slide>& slides = document().slides;
        const auto count = std::int32_t(slides.size());
        if (index < 1 || index > count + 1)
            fail("Slides.Add: index " + std::to_string(index) + " is out of range; " +
                 (count == 0 ? std::string("the presentation has no slides yet, so it must be 1.")
                             : "it must be from 1 to " + std::to_string(count + 1) + "."));
        Slide slide;
        if (layout == presentation::ppLayoutTitle)
            slide.layout = SlideLayout::Title;
        else if (layout == presentation::ppLayoutText)
            slide.layout = SlideLayout::TitleAndContent;
        else
            fail("Slides.Add: layout " + std::to_string(layout) +
                 " is not available; use ppLayoutTitle (1) or ppLayoutText (2).");
        slide.key = m_document->nextSlideKey++;
        slides.insert(slides.begin() + (index - 1), slide);
    }

    std::shared_ptr<presentation::SlideRange> range() override
    {
        const std::vector<Slide>& slides = document().slides;
        if (slides.empty())
            fail("Slides.Range: the presentation has no slides.");
        std::vector<int> keys;
        for (const Slide& slide : slides)
            keys.push_back(slide.key);
        return object<BuiltinSlideRange>(std::move(keys));
    }
};

class BuiltinPresentation final : public PresentationObject, public presentation::Presentation
{
public:
    using PresentationObject::PresentationObject;

    std::shared_ptr<presentation::Slides> slides() override { return object<BuiltinSlides>(); }

    // Sizes are whole EMU; the placeholders are laid out for the size when it is written.
    void setSlideSize(float widthPoints, float heightPoints) override
    {
        document().slideSize = {slideLength(widthPoints, "PageSetup.SlideWidth"),
                                slideLength(heightPoints, "PageSetup.SlideHeight")};
    }

    std::int32_t hasTitleMaster() override { return presentation::msoFalse; }

    std::shared_ptr<presentation::Master> titleMaster() override
    {
        fail("Presentation.TitleMaster: this presentation has no title master.");
    }

    std::shared_ptr<presentation::Master> slideMaster() override { return object<BuiltinMaster>(); }
};

class BuiltinPresentations : public presentation::Presentations
{
public:
    explicit BuiltinPresentations(SessionPtr session)
        : m_session(std::move(session))
    {}

    std::shared_ptr<presentation::Presentation> add(std::int32_t withWindow) override
    {
        // Every presentation is written out, with a window or without one.
        triState(withWindow, "Presentations.Add");
        auto live = std::make_shared<LivePresentation>();
        m_session->presentations.push_back(live);
        m_session->active = live;
        return std::make_shared<BuiltinPresentation>(m_session, live);
    }

private:
    SessionPtr m_session;
};

class BuiltinApplication : public presentation::Application
{
public:
    explicit BuiltinApplication(SessionPtr session)
        : m_session(std::move(session))
    {}

    std::shared_ptr<presentation::Presentations> presentations() override
    {
        return std::make_shared<BuiltinPresentations>(m_session);
    }

    void setVisible(std::int32_t value) override
    {
        m_session->visible = triState(value, "Application.Visible");
    }

    std::shared_ptr<presentation::Presentation> activePresentation() override
    {
        if (!m_session->active)
            fail("Application.ActivePresentation: no presentation is open.");
        return std::make_shared<BuiltinPresentation>(m_session, m_session->active);
    }

private:
    SessionPtr m_session;
};

} // namespace

std::shared_ptr<presentation::Application>
makeBuiltinApplication(EngineSettings settings, std::shared_ptr<presentation::Delivery> deliveries)
{
    return std::make_shared<BuiltinApplication>(
        std::make_shared<Session>(std::move(settings), std::move(deliveries)));
}

} // namespace vellomark::builtin
