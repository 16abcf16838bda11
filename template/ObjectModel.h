#pragma once

// The presentation application's object model, as the template builder speaks it:
// exactly the operations the builder needs, nothing more. Each presenter (the built-in
// engine, LibreOffice Impress, PowerPoint) implements these classes. Objects are
// reference-counted; a failed operation throws AutomationError with the application's
// own description. This header is free of Qt so that every presenter can use it.

#include "core/FollowOnFailure.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace vellomark::presentation {

// Values the builder passes, as the automation platform's enumerations define them.
inline constexpr std::int32_t msoTrue = -1;
inline constexpr std::int32_t msoFalse = 0;
inline constexpr std::int32_t ppLayoutTitle = 1;
inline constexpr std::int32_t ppLayoutText = 2;
inline constexpr std::int32_t ppAccent1 = 6;
inline constexpr std::int32_t rgbWhite = 16777215; // 0x00BBGGRR
inline constexpr float opaque = 0.0f;              // Transparency of the fill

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
