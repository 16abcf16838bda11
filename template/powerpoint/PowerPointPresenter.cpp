#include "template/powerpoint/PowerPointPresenter.h"

#include <string>
#include <utility>

// Each class below wraps one PowerPoint object and turns each object-model operation into
// exactly one member access, with the automation types PowerPoint's type library declares:
// MsoTriState and the Pp* enumerations are 32-bit integers (VT_I4), Transparency is a
// Single (VT_R4), RGB a Long, file names strings.

namespace vellomark::powerpoint {

namespace {

using presentation::AutomationError;

using ObjectPtr = std::shared_ptr<AutomationObject>;

// Every object-returning member must give an object; a server that answers with Nothing
// fails here, at the member that did it, rather than at the next use.
ObjectPtr getObject(AutomationObject& owner, std::string_view member)
{
    return owner.get(member).toObject();
}

class PptColorFormat final : public presentation::ColorFormat
{
public:
    explicit PptColorFormat(ObjectPtr object)
        : m_object(std::move(object))
    {}

    void setRGB(std::int32_t rgb) override { m_object->put("RGB", rgb); }
    void setSchemeColor(std::int32_t schemeColor) override
    {
        m_object->put("SchemeColor", schemeColor);
    }

private:
    ObjectPtr m_object;
};

class PptFillFormat final : public presentation::FillFormat
{
public:
    explicit PptFillFormat(ObjectPtr object)
        : m_object(std::move(object))
    {}

    void setVisible(std::int32_t triState) override { m_object->put("Visible", triState); }
    std::shared_ptr<presentation::ColorFormat> foreColor() override
    {
        return std::make_shared<PptColorFormat>(getObject(*m_object, "ForeColor"));
    }
    std::shared_ptr<presentation::ColorFormat> backColor() override
    {
        return std::make_shared<PptColorFormat>(getObject(*m_object, "BackColor"));
    }
    void setTransparency(float transparency) override
    {
        m_object->put("Transparency", transparency);
    }
    void userPicture(const std::string& pictureFileUtf8) override
    {
        m_object->callWithoutResult("UserPicture", {pictureFileUtf8});
    }

private:
    ObjectPtr m_object;
};

class PptShapeRange final : public presentation::ShapeRange
{
public:
    explicit PptShapeRange(ObjectPtr object)
        : m_object(std::move(object))
    {}

    std::shared_ptr<presentation::FillFormat> fill() override
    {
        return std::make_shared<PptFillFormat>(getObject(*m_object, "Fill"));
    }

private:
    ObjectPtr m_object;
};

class PptMaster final : public presentation::Master
{
public:
    explicit PptMaster(ObjectPtr object)
        : m_object(std::move(object))
    {}

    std::shared_ptr<presentation::ShapeRange> background() override
    {
        return std::make_shared<PptShapeRange>(getObject(*m_object, "Background"));
    }

    void applyLook(const presentation::SlideLook&) override
    {
        throw AutomationError("Master.ApplyLook: not available yet");
    }

private:
    ObjectPtr m_object;
};

class PptSlideRange final : public presentation::SlideRange
{
public:
    explicit PptSlideRange(ObjectPtr object)
        : m_object(std::move(object))
    {}

    void setFollowMasterBackground(std::int32_t triState) override
    {
        m_object->put("FollowMasterBackground", triState);
    }
    void setDisplayMasterShapes(std::int32_t triState) override
    {
        m_object->put("DisplayMasterShapes", triState);
    }

private:
    ObjectPtr m_object;
};

class PptSlides final : public presentation::Slides
{
public:
    explicit PptSlides(ObjectPtr object)
        : m_object(std::move(object))
    {}

    // The new slide that Add returns is not wanted.
    void add(std::int32_t index, std::int32_t layout) override
    {
        m_object->callWithoutResult("Add", {index, layout});
    }

    // Range's one parameter, Index, is an optional VARIANT, and the last one: leaving it
    // out of the argument list altogether is how Visual Basic calls `Slides.Range()`, and
    // the type library's dispatch then hands PowerPoint the same "missing" marker that an
    // explicit VT_ERROR DISP_E_PARAMNOTFOUND would be. No argument keeps the call plain.
    std::shared_ptr<presentation::SlideRange> range() override
    {
        return std::make_shared<PptSlideRange>(m_object->call("Range").toObject());
    }

private:
    ObjectPtr m_object;
};

class PptPresentation final : public presentation::Presentation
{
public:
    explicit PptPresentation(ObjectPtr object)
        : m_object(std::move(object))
    {}

    std::shared_ptr<presentation::Slides> slides() override
    {
        return std::make_shared<PptSlides>(getObject(*m_object, "Slides"));
    }
    // PageSetup scales the placeholders with the slides.
    void setSlideSize(float widthPoints, float heightPoints) override
    {
        const ObjectPtr pageSetup = getObject(*m_object, "PageSetup");
        pageSetup->put("SlideWidth", widthPoints);
        pageSetup->put("SlideHeight", heightPoints);
    }
    std::int32_t hasTitleMaster() override { return m_object->get("HasTitleMaster").toInt32(); }
    std::shared_ptr<presentation::Master> titleMaster() override
    {
        return std::make_shared<PptMaster>(getObject(*m_object, "TitleMaster"));
    }
    std::shared_ptr<presentation::Master> slideMaster() override
    {
        return std::make_shared<PptMaster>(getObject(*m_object, "SlideMaster"));
    }

private:
    ObjectPtr m_object;
};

class PptPresentations final : public presentation::Presentations
{
public:
    explicit PptPresentations(ObjectPtr object)
        : m_object(std::move(object))
    {}

    std::shared_ptr<presentation::Presentation> add(std::int32_t withWindow) override
    {
        return std::make_shared<PptPresentation>(m_object->call("Add", {withWindow}).toObject());
    }

private:
    ObjectPtr m_object;
};

// Dropping this releases PowerPoint's application object and nothing more: PowerPoint
// keeps running with the new presentation, which now belongs to the person.
class PptApplication final : public presentation::Application
{
public:
    explicit PptApplication(ObjectPtr object)
        : m_object(std::move(object))
    {}

    std::shared_ptr<presentation::Presentations> presentations() override
    {
        return std::make_shared<PptPresentations>(getObject(*m_object, "Presentations"));
    }
    void setVisible(std::int32_t triState) override { m_object->put("Visible", triState); }
    std::shared_ptr<presentation::Presentation> activePresentation() override
    {
        return std::make_shared<PptPresentation>(getObject(*m_object, "ActivePresentation"));
    }

private:
    ObjectPtr m_object;
};

class PowerPointPresenter final : public presentation::Presenter
{
public:
    explicit PowerPointPresenter(std::shared_ptr<AutomationFactory> factory)
        : m_factory(std::move(factory))
    {}

    std::string name() const override { return "powerpoint"; }
    std::string applicationName() const override { return "PowerPoint"; }

    // Creating the application object is the test; it is released again at once. Every
    // failure, whatever its reason, means PowerPoint cannot be used.
    bool isInstalled() override
    {
        try {
            return m_factory->createObject(kPowerPointProgramId) != nullptr;
        } catch (...) {
            return false;
        }
    }

    std::shared_ptr<presentation::Application> createApplication() override
    {
        ObjectPtr application = m_factory->createObject(kPowerPointProgramId);
        if (!application)
            throw AutomationError("PowerPoint could not be started");
        return std::make_shared<PptApplication>(std::move(application));
    }

private:
    std::shared_ptr<AutomationFactory> m_factory;
};

} // namespace

std::unique_ptr<presentation::Presenter>
makePowerPointPresenter(std::shared_ptr<AutomationFactory> factory)
{
    return std::make_unique<PowerPointPresenter>(std::move(factory));
}

std::unique_ptr<presentation::Presenter> makePowerPointPresenter()
{
    return makePowerPointPresenter(makePlatformAutomationFactory());
}

} // namespace vellomark::powerpoint
