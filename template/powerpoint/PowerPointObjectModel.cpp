#include "template/powerpoint/PowerPointObjectModel.h"

#include "template/LookChanges.h"
#include "template/SlideLookCheck.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// Each class below wraps one PowerPoint object and turns each object-model operation into
// exactly one member access, with the automation types PowerPoint's type library declares:
// MsoTriState and the Pp* and Mso* enumerations are 32-bit integers (VT_I4), Transparency
// and positions in points are Singles (VT_R4), RGB a Long, file names strings. The one
// exception is the master's look, which takes many members (PptMaster::applyLook).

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

// A collection's member: `Collection.Item(index)`, as Visual Basic's `Collection(index)`.
ObjectPtr item(AutomationObject& collection, std::int32_t index)
{
    return collection.call("Item", {index}).toObject();
}

// A length in points, which the type library declares a Single.
float points(const Variant& value)
{
    return value.type() == Variant::Type::Double ? float(value.toDouble()) : value.toFloat();
}

// What the look needs of PowerPoint's enumerations.
constexpr std::int32_t msoShapeRoundedRectangle = 5; // MsoAutoShapeType
constexpr std::int32_t msoSendToBack = 1;            // MsoZOrderCmd
constexpr std::int32_t msoNotThemeColor = 0;         // MsoThemeColorIndex
constexpr std::int32_t msoThemeLatin = 1;            // MsoFontLanguageIndex
constexpr std::int32_t ppTitleStyle = 2;             // PpTextStyleType
constexpr std::int32_t ppBodyStyle = 3;
constexpr std::int32_t ppAlignLeft = 1;         // PpParagraphAlignment
constexpr std::int32_t ppPlaceholderBitmap = 9; // PpPlaceholderType
constexpr std::int32_t ppPlaceholderPicture = 18;
// The outline levels that TextStyleLevels holds.
constexpr std::int32_t kTextStyleLevels = 5;

// A new presentation's first custom layouts are Title Slide and Title and Content, the
// layouts that Slides.Add gave the slides; on each, the first placeholder holds the title
// and the second the subtitle or the body.
std::int32_t customLayoutIndex(std::int32_t layout)
{
    return layout == presentation::ppLayoutTitle ? 1 : 2;
}

// A new presentation's custom layouts with body text: all but Title Slide (1) and Blank (7).
bool showsContentBackground(std::int32_t customLayout)
{
    return customLayout != 1 && customLayout != 7;
}

std::int32_t placeholderIndex(presentation::SlideLook::Role role)
{
    return role == presentation::SlideLook::Role::Title ? 1 : 2;
}

// The changes a look makes to a presentation, each recorded with what undoes it.
class Changes : public presentation::UndoList
{
public:
    // Reads the colour a ColorFormat shows now, then sets the new one; undone, it shows
    // the old colour again, by the theme colour it followed where it followed one.
    void setRGB(const ObjectPtr& colour, std::int32_t rgb)
    {
        const std::int32_t themeColour = colour->get("ObjectThemeColor").toInt32();
        const std::int32_t oldRgb = colour->get("RGB").toInt32();
        colour->put("RGB", rgb);
        add([colour, themeColour, oldRgb] {
            if (themeColour > msoNotThemeColor)
                colour->put("ObjectThemeColor", themeColour);
            else
                colour->put("RGB", oldRgb);
        });
    }

    // A theme colour has nothing but its RGB.
    void setThemeRGB(const ObjectPtr& themeColour, std::int32_t rgb)
    {
        const std::int32_t oldRgb = themeColour->get("RGB").toInt32();
        themeColour->put("RGB", rgb);
        add([themeColour, oldRgb] { themeColour->put("RGB", oldRgb); });
    }

    // Reads the property, then sets the new value; undone, it has the old value again.
    void set(const ObjectPtr& object, std::string_view member, Variant value)
    {
        set(object, member, std::move(value), object->get(member));
    }

    // Sets the property whose value was read already as `old`.
    void set(const ObjectPtr& object, std::string_view member, Variant value, Variant old)
    {
        object->put(member, std::move(value));
        add([object, member = std::string(member), old = std::move(old)] {
            object->put(member, old);
        });
    }

    // A shape added: undone, it is deleted again.
    void added(const ObjectPtr& shape)
    {
        add([shape] { shape->callWithoutResult("Delete"); });
    }
};

// The slide's size in points, read from the master once, when first needed.
class SlideSize
{
public:
    explicit SlideSize(ObjectPtr master)
        : m_master(std::move(master))
    {}

    float width()
    {
        read();
        return m_width;
    }
    float height()
    {
        read();
        return m_height;
    }

private:
    void read()
    {
        if (m_read)
            return;
        m_width = points(m_master->get("Width"));
        m_height = points(m_master->get("Height"));
        m_read = true;
    }

    ObjectPtr m_master;
    bool m_read = false;
    float m_width = 0.0f;
    float m_height = 0.0f;
};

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

    // The custom layouts with body text show the picture as their own background; the
    // slides that follow them show it too. In a column narrower than the slide, each such
    // layout's placeholders are taken into it: their places across the slide become places
    // across the column, so that text placeholders keep their share of the width and their
    // text wraps within the column. A picture placeholder keeps its proportions instead (a
    // picture put there fills its frame, cropped to the frame's shape): it is scaled by the
    // column's share in both directions, around the middle of where it is taken.
    // Everything is read before it is changed; when a member fails halfway, each layout
    // follows the master's background again, as before, and each placeholder has its old
    // place.
    void setContentBackground(const std::string& pictureFileUtf8, float columnLeft,
                              float columnRight) override
    {
        if (!(columnLeft >= 0.0f && columnLeft < columnRight && columnRight <= 1.0f))
            throw AutomationError("The content layouts' text column is not a part of the "
                                  "slide's width");
        const bool wholeWidth = columnLeft <= 0.0f && columnRight >= 1.0f;
        Changes changes;
        transaction(changes, [&] {
            const float slideWidth = wholeWidth ? 0.0f : points(m_object->get("Width"));
            const ObjectPtr layouts = getObject(*m_object, "CustomLayouts");
            const std::int32_t count = layouts->get("Count").toInt32();
            for (std::int32_t index = 1; index <= count; ++index) {
                if (!showsContentBackground(index))
                    continue;
                const ObjectPtr layout = item(*layouts, index);
                changes.set(layout, "FollowMasterBackground", presentation::msoFalse);
                getObject(*getObject(*layout, "Background"), "Fill")
                    ->callWithoutResult("UserPicture", {pictureFileUtf8});
                if (!wholeWidth)
                    fitIntoColumn(*layout, slideWidth, columnLeft, columnRight, changes);
            }
        });
    }

    // The theme's colour scheme and fonts, the master's title and body text styles, the
    // title slide's title and subtitle where the look puts them, the layouts' own text
    // colours and the panels on the layouts. Everything is read before it is changed: when
    // a member fails halfway, what was changed is undone and that failure reported. Panels
    // that an earlier look left go once the new ones are all in place. A dark picture
    // needs nothing more: the master maps the scheme's colours as its theme says, and the
    // text colours set here are explicit.
    void applyLook(const presentation::SlideLook& look) override
    {
        if (const std::string problem = presentation::lookProblem(look); !problem.empty())
            throw AutomationError("The look cannot be applied: " + problem);

        Changes changes;
        SlideSize slide(m_object);
        transaction(changes, [&] {
            applyColours(look, changes);
            applyType(look.type, changes);
            applyTitleSlide(look, slide, changes);
            const std::vector<ObjectPtr> earlierPanels = panelsOnLayouts();
            addPanels(look, slide, changes);
            for (const ObjectPtr& panel : earlierPanels)
                panel->callWithoutResult("Delete");
        });
    }

private:
    // Runs the work; when a member fails, undoes what the work changed (unless PowerPoint
    // has gone: nothing can be undone in an application that has gone) and throws that
    // failure.
    template <typename Work> static void transaction(Changes& changes, Work&& work)
    {
        try {
            work();
        } catch (const presentation::ApplicationGone&) {
            throw;
        } catch (...) {
            const std::exception_ptr failure = std::current_exception();
            changes.undo();
            std::rethrow_exception(failure);
        }
    }

    // The layout's placeholders, from across the slide into across the column.
    static void fitIntoColumn(AutomationObject& layout, float slideWidth, float columnLeft,
                              float columnRight, Changes& changes)
    {
        const float share = columnRight - columnLeft;
        const ObjectPtr placeholders = getObject(*getObject(layout, "Shapes"), "Placeholders");
        const std::int32_t count = placeholders->get("Count").toInt32();
        for (std::int32_t index = 1; index <= count; ++index) {
            const ObjectPtr placeholder = item(*placeholders, index);
            const std::int32_t type =
                getObject(*placeholder, "PlaceholderFormat")->get("Type").toInt32();
            const bool picture = type == ppPlaceholderPicture || type == ppPlaceholderBitmap;
            const Variant left = placeholder->get("Left");
            const Variant width = placeholder->get("Width");
            const float newLeft = columnLeft * slideWidth + points(left) * share;
            const float newWidth = points(width) * share;
            if (!picture) {
                changes.set(placeholder, "Left", newLeft, left);
                changes.set(placeholder, "Width", newWidth, width);
                continue;
            }
            const Variant top = placeholder->get("Top");
            const Variant height = placeholder->get("Height");
            const float newHeight = points(height) * share;
            changes.set(placeholder, "Left", newLeft, left);
            changes.set(placeholder, "Top", points(top) + (points(height) - newHeight) / 2.0f, top);
            changes.set(placeholder, "Width", newWidth, width);
            changes.set(placeholder, "Height", newHeight, height);
        }
    }

    void applyColours(const presentation::SlideLook& look, Changes& changes)
    {
        // MsoThemeColorSchemeIndex: msoThemeDark1 = 1, msoThemeLight1, msoThemeDark2,
        // msoThemeLight2, msoThemeAccent1 .. 6, msoThemeHyperlink, msoThemeFollowedHyperlink.
        const presentation::SlideLook::Scheme& scheme = look.scheme;
        std::vector<std::int32_t> colours{scheme.dark1, scheme.light1, scheme.dark2, scheme.light2};
        colours.insert(colours.end(), scheme.accents.begin(), scheme.accents.end());
        colours.push_back(scheme.hyperlink);
        colours.push_back(scheme.followedHyperlink);
        const ObjectPtr colourScheme =
            getObject(*getObject(*m_object, "Theme"), "ThemeColorScheme");
        for (std::size_t i = 0; i < colours.size(); ++i) {
            const ObjectPtr themeColour =
                colourScheme->call("Colors", {std::int32_t(i + 1)}).toObject();
            changes.setThemeRGB(themeColour, colours[i]);
        }

        // The master's text styles, which every layout's and slide's text follows unless
        // it says otherwise; the title has one level, the body five.
        const ObjectPtr textStyles = getObject(*m_object, "TextStyles");
        const auto styleLevels = [&](std::int32_t style) {
            return getObject(*item(*textStyles, style), "Levels");
        };
        const auto levelColour = [](AutomationObject& levels, std::int32_t level) {
            return getObject(*getObject(*item(levels, level), "Font"), "Color");
        };
        changes.setRGB(levelColour(*styleLevels(ppTitleStyle), 1), look.titleColour);
        const ObjectPtr bodyLevels = styleLevels(ppBodyStyle);
        for (std::int32_t level = 1; level <= kTextStyleLevels; ++level)
            changes.setRGB(levelColour(*bodyLevels, level), look.bodyColour);

        for (const presentation::SlideLook::TextColour& text : look.textColours) {
            const ObjectPtr font = getObject(*textRange(text.layout, text.role), "Font");
            changes.setRGB(getObject(*font, "Color"), text.colour);
        }
    }

    // The theme's fonts (their Latin faces: the titles take the major one, the rest the
    // minor one), and the master's title style and body levels: sizes, bold titles, titles
    // aligned left. Levels deeper than the third take the third's size.
    void applyType(const presentation::SlideLook::Type& type, Changes& changes)
    {
        if (!type.majorFont.empty() || !type.minorFont.empty()) {
            const ObjectPtr fonts = getObject(*getObject(*m_object, "Theme"), "ThemeFontScheme");
            const std::pair<const char*, const std::string*> themeFonts[] = {
                {"MajorFont", &type.majorFont}, {"MinorFont", &type.minorFont}};
            for (const auto& [member, name] : themeFonts) {
                if (name->empty())
                    continue;
                changes.set(item(*getObject(*fonts, member), msoThemeLatin), "Name", *name);
            }
        }

        const bool titleStyle =
            type.titlePoints > 0.0f || type.boldTitles || type.leftAlignedTitles;
        const bool bodyStyle =
            type.bodyPoints[0] > 0.0f || type.bodyPoints[1] > 0.0f || type.bodyPoints[2] > 0.0f;
        if (!titleStyle && !bodyStyle)
            return;
        const ObjectPtr textStyles = getObject(*m_object, "TextStyles");
        if (titleStyle) {
            const ObjectPtr level = item(*getObject(*item(*textStyles, ppTitleStyle), "Levels"), 1);
            if (type.titlePoints > 0.0f || type.boldTitles) {
                const ObjectPtr font = getObject(*level, "Font");
                if (type.titlePoints > 0.0f)
                    changes.set(font, "Size", type.titlePoints);
                if (type.boldTitles)
                    changes.set(font, "Bold", presentation::msoTrue);
            }
            if (type.leftAlignedTitles)
                changes.set(getObject(*level, "ParagraphFormat"), "Alignment", ppAlignLeft);
        }
        if (bodyStyle) {
            const ObjectPtr levels = getObject(*item(*textStyles, ppBodyStyle), "Levels");
            for (std::int32_t level = 1; level <= kTextStyleLevels; ++level) {
                const float size = type.bodyPoints[std::size_t(std::min(level, 3) - 1)];
                if (size > 0.0f)
                    changes.set(getObject(*item(*levels, level), "Font"), "Size", size);
            }
        }
    }

    // The title slide layout's title and subtitle in the look's frames, the title at the
    // title slide's size, the subtitle at its own; both aligned left when the titles are
    // (the layout centres them itself, whatever the master's title style says).
    void applyTitleSlide(const presentation::SlideLook& look, SlideSize& slide, Changes& changes)
    {
        using Role = presentation::SlideLook::Role;
        const presentation::SlideLook::Type& type = look.type;
        const std::tuple<Role, const presentation::SlideLook::Frame*, float> placeholders[] = {
            {Role::Title, &look.titleFrame, type.titleSlidePoints},
            {Role::Body, &look.subtitleFrame, type.subtitlePoints}};
        for (const auto& [role, frame, size] : placeholders) {
            if (frame->isEmpty() && !(size > 0.0f) && !type.leftAlignedTitles)
                continue;
            const ObjectPtr shape = placeholder(presentation::ppLayoutTitle, role);
            if (!frame->isEmpty()) {
                changes.set(shape, "Left", frame->left * slide.width());
                changes.set(shape, "Top", frame->top * slide.height());
                changes.set(shape, "Width", frame->width * slide.width());
                changes.set(shape, "Height", frame->height * slide.height());
            }
            if (!(size > 0.0f) && !type.leftAlignedTitles)
                continue;
            const ObjectPtr text = getObject(*getObject(*shape, "TextFrame"), "TextRange");
            if (size > 0.0f)
                changes.set(getObject(*text, "Font"), "Size", size);
            if (type.leftAlignedTitles)
                changes.set(getObject(*text, "ParagraphFormat"), "Alignment", ppAlignLeft);
        }
    }

    ObjectPtr layout(std::int32_t layout)
    {
        return item(*getObject(*m_object, "CustomLayouts"), customLayoutIndex(layout));
    }

    ObjectPtr placeholder(std::int32_t layoutType, presentation::SlideLook::Role role)
    {
        return item(*getObject(*getObject(*layout(layoutType), "Shapes"), "Placeholders"),
                    placeholderIndex(role));
    }

    ObjectPtr textRange(std::int32_t layoutType, presentation::SlideLook::Role role)
    {
        return getObject(*getObject(*placeholder(layoutType, role), "TextFrame"), "TextRange");
    }

    // The panels on the layouts that a look may give panels.
    std::vector<ObjectPtr> panelsOnLayouts()
    {
        std::vector<ObjectPtr> panels;
        for (std::int32_t layoutType : {presentation::ppLayoutTitle, presentation::ppLayoutText}) {
            const ObjectPtr shapes = getObject(*layout(layoutType), "Shapes");
            const std::int32_t count = shapes->get("Count").toInt32();
            for (std::int32_t i = 1; i <= count; ++i) {
                ObjectPtr shape = item(*shapes, i);
                if (shape->get("Name").toString().starts_with(presentation::kPanelName))
                    panels.push_back(std::move(shape));
            }
        }
        return panels;
    }

    void addPanels(const presentation::SlideLook& look, SlideSize& slide, Changes& changes)
    {
        for (const presentation::SlideLook::Panel& panel : look.panels) {
            const float width = panel.width * slide.width();
            const float height = panel.height * slide.height();
            const ObjectPtr shape =
                getObject(*layout(panel.layout), "Shapes")
                    ->call("AddShape", {msoShapeRoundedRectangle, panel.left * slide.width(),
                                        panel.top * slide.height(), width, height})
                    .toObject();
            changes.added(shape);
            shape->put("Name", presentation::panelName(panel.role));
            const ObjectPtr fill = getObject(*shape, "Fill");
            getObject(*fill, "ForeColor")->put("RGB", std::int32_t(panel.colour));
            fill->put("Transparency", panel.transparency);
            getObject(*shape, "Line")->put("Visible", presentation::msoFalse);
            // A rounded rectangle's one adjustment is its corners' radius over its shorter
            // side, at most a half.
            const float corner =
                std::min(0.5f, panel.cornerRadius * height / std::min(width, height));
            getObject(*shape, "Adjustments")->putIndexed("Item", {std::int32_t{1}}, corner);
            shape->callWithoutResult("ZOrder", {msoSendToBack});
        }
    }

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

} // namespace

std::shared_ptr<presentation::Application>
makePowerPointApplication(std::shared_ptr<AutomationObject> application)
{
    return std::make_shared<PptApplication>(std::move(application));
}

} // namespace vellomark::powerpoint
