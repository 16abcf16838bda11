#pragma once

// The presentation application's object model, as the template builder speaks it:
// exactly the operations the builder needs, nothing more. Each presenter (the built-in
// engine, LibreOffice Impress, PowerPoint) implements these classes. Objects are
// reference-counted; a failed operation throws AutomationError with the application's
// own description. This header is free of Qt so that every presenter can use it.

#include "core/FollowOnFailure.h"
#include "template/AutomationColour.h"

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vellomark::presentation {

// Values the builder passes, as the automation platform's enumerations define them.
inline constexpr std::int32_t msoTrue = -1;
inline constexpr std::int32_t msoFalse = 0;
inline constexpr std::int32_t ppLayoutTitle = 1;
inline constexpr std::int32_t ppLayoutText = 2;
inline constexpr std::int32_t ppAccent1 = 6;
inline constexpr AutomationColour rgbWhite = 16777215; // 0x00BBGGRR
inline constexpr float opaque = 0.0f;                  // Transparency of the fill

// A failed operation of the presentation application. what() is the description, UTF-8.
class AutomationError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The application can no longer be reached (it ended, or stopped answering): every later
// operation fails the same way, after the first report of it.
class ApplicationGone : public AutomationError, public FollowOnFailure
{
public:
    using AutomationError::AutomationError;
};

// How a template looks beyond its background: a colour scheme drawn from the picture, the
// colours, fonts and sizes of its title and body text, where the title slide's text sits,
// and a panel behind text that the picture alone would not let be read. What is empty or
// zero is left as the application has it.
struct SlideLook
{
    struct Scheme
    {
        AutomationColour dark1; // dk1, lt1, dk2, lt2
        AutomationColour light1;
        AutomationColour dark2;
        AutomationColour light2;
        std::array<AutomationColour, 6> accents{};
        AutomationColour hyperlink;
        AutomationColour followedHyperlink;
    };
    enum class Role
    {
        Title,
        Body
    };
    // A place on the slide: `left`, `top`, `width`, `height` as shares (0 to 1) of it.
    struct Frame
    {
        float left = 0.0f;
        float top = 0.0f;
        float width = 0.0f;
        float height = 0.0f;

        bool isEmpty() const { return !(width > 0.0f) || !(height > 0.0f); }
    };
    // A rounded rectangle behind the text of one placeholder (or of the title slide's title
    // and subtitle together) of one layout, drawn on the layout.
    struct Panel
    {
        std::int32_t layout = ppLayoutTitle; // ppLayoutTitle or ppLayoutText
        Role role = Role::Title;
        float left = 0.0f;
        float top = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        AutomationColour colour;
        float transparency = 0.0f; // 0 opaque to 1 clear, as FillFormat.Transparency
        float cornerRadius = 0.0f; // a share of the panel's height
    };
    // A layout's placeholder whose text takes another colour than its role's on the master.
    struct TextColour
    {
        std::int32_t layout = ppLayoutTitle;
        Role role = Role::Title;
        AutomationColour colour;
    };
    // The type: the theme's fonts, the major one for titles and the minor one for the rest,
    // and the sizes in points.
    struct Type
    {
        std::string majorFont;
        std::string minorFont;
        float titlePoints = 0.0f;      // the titles of every layout but the title slide
        float titleSlidePoints = 0.0f; // the title slide's title
        float subtitlePoints = 0.0f;
        std::array<float, 3> bodyPoints{}; // body levels 1 to 3; deeper levels take the third's
        bool boldTitles = false;
        bool leftAlignedTitles = false; // titles and the title slide's subtitle
    };

    Scheme scheme;
    Type type;
    // Where the title slide's title and subtitle sit.
    Frame titleFrame;
    Frame subtitleFrame;
    AutomationColour titleColour; // the scheme's tx1 or tx2, as the colour map shows them
    AutomationColour bodyColour;
    // Light text on a dark picture: the colour map's text and background swapped
    // (bg1 = dk1, tx1 = lt1, bg2 = dk2, tx2 = lt2).
    bool lightText = false;
    std::vector<TextColour> textColours;
    std::vector<Panel> panels;

    // The colour the layout gives its placeholder text of the role where it differs from
    // the master's; null where it does not.
    const TextColour* ownTextColour(std::int32_t layout, Role role) const
    {
        for (const TextColour& text : textColours) {
            if (text.layout == layout && text.role == role)
                return &text;
        }
        return nullptr;
    }

    // The colour of the layout's placeholder text of the role: its own, else the master's.
    AutomationColour textColour(std::int32_t layout, Role role) const
    {
        if (const TextColour* own = ownTextColour(layout, role))
            return own->colour;
        return role == Role::Title ? titleColour : bodyColour;
    }
};

class ColorFormat
{
public:
    virtual ~ColorFormat() = default;
    virtual void setRGB(std::int32_t rgb) = 0;
    virtual void setSchemeColor(std::int32_t schemeColor) = 0;
};

class FillFormat
{
public:
    virtual ~FillFormat() = default;
    virtual void setVisible(std::int32_t triState) = 0;
    virtual std::shared_ptr<ColorFormat> foreColor() = 0;
    virtual std::shared_ptr<ColorFormat> backColor() = 0;
    virtual void setTransparency(float transparency) = 0;
    // The fill becomes the one picture read from the file; the file is not needed after.
    virtual void userPicture(const std::string& pictureFileUtf8) = 0;
};

// A master's background, as the application hands it out: a range of one shape.
class ShapeRange
{
public:
    virtual ~ShapeRange() = default;
    virtual std::shared_ptr<FillFormat> fill() = 0;
};

class Master
{
public:
    virtual ~Master() = default;
    virtual std::shared_ptr<ShapeRange> background() = 0;
    // The master (and its layouts) take the look: its theme's colour scheme and fonts, its
    // title and body text styles, the title slide's frames, its panels behind the layouts'
    // placeholders.
    virtual void applyLook(const SlideLook& look) = 0;
    // The layouts with body text (every layout but the title slide and the blank one) show
    // the picture in the file as their own background instead of the master's, and keep
    // their text between `columnLeft` and `columnRight` (shares of the slide's width).
    virtual void setContentBackground(const std::string& pictureFileUtf8, float columnLeft,
                                      float columnRight) = 0;
};

class SlideRange
{
public:
    virtual ~SlideRange() = default;
    virtual void setFollowMasterBackground(std::int32_t triState) = 0;
    virtual void setDisplayMasterShapes(std::int32_t triState) = 0;
};

class Slides
{
public:
    virtual ~Slides() = default;
    // Inserts a slide at the 1-based index with the layout; the new slide is not returned.
    virtual void add(std::int32_t index, std::int32_t layout) = 0;
    // A range of all slides (the index is omitted).
    virtual std::shared_ptr<SlideRange> range() = 0;
};

class Presentation
{
public:
    virtual ~Presentation() = default;
    virtual std::shared_ptr<Slides> slides() = 0;
    // Sizes every slide and master, in points (720 x 540 is 4:3, 960 x 540 16:9); the
    // placeholders keep their places in proportion to the slide.
    virtual void setSlideSize(float widthPoints, float heightPoints) = 0;
    // A tri-state: 0 when the presentation has no title master.
    virtual std::int32_t hasTitleMaster() = 0;
    virtual std::shared_ptr<Master> titleMaster() = 0;
    virtual std::shared_ptr<Master> slideMaster() = 0;
};

class Presentations
{
public:
    virtual ~Presentations() = default;
    // A new, empty presentation in a window of its own; it becomes the active one.
    virtual std::shared_ptr<Presentation> add(std::int32_t withWindow) = 0;
};

// The application object. Releasing the last reference lets go of the application,
// which keeps running with its window and presentations: it is never told to quit.
class Application
{
public:
    virtual ~Application() = default;
    virtual std::shared_ptr<Presentations> presentations() = 0;
    virtual void setVisible(std::int32_t triState) = 0;
    virtual std::shared_ptr<Presentation> activePresentation() = 0;
};

} // namespace vellomark::presentation
