// Drives PowerPoint through the template builder's sequence on the object model, without
// the window: for checking the COM side against a real PowerPoint by hand.
//
//     ppt-driver C:\path\to\picture.bmp
//
// Each failing step is printed with its line number and the run goes on, as the builder
// does. PowerPoint is left running with the new, unsaved presentation. Exits with 1 when
// any step failed.

#include "template/powerpoint/PowerPointPresenter.h"
#include "template/powerpoint/win/DispatchObject.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace vellomark::presentation;
using namespace vellomark::powerpoint;

// Runs each step on its own and counts the failures, so one failing call on the object model does
// not stop the later steps. Only exceptions derived from std::exception are caught; anything else
// still ends the program.
class Steps
{
public:
    template <typename Step> void run(int line, Step&& step)
    {
        try {
            step();
        } catch (const std::exception& e) {
            // The number handed in by the caller is printed, not anything taken from the
            // exception, so a failure can be matched to its step in the sequence.
            std::fprintf(stderr, "line %d: %s\n", line, e.what());
            ++m_failures;
        }
    }

    int failures() const { return m_failures; }

private:
    int m_failures = 0;
};

// Turns a null left by an earlier failed step into an AutomationError that names the missing
// object. The enclosing run then reports it as this step's failure instead of dereferencing null.
template <typename T> T& required(const std::shared_ptr<T>& object, const char* what)
{
    if (!object)
        throw AutomationError(std::string(what) + " is not available");
    return *object;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    // A usage error or a path that cannot be made absolute exits with 2, kept apart from 1, which
    // means a step failed.
    if (argc != 2) {
        std::fprintf(stderr, "usage: ppt-driver PICTURE.bmp\n");
        return 2;
    }
    // PowerPoint resolves a relative name against its own working directory, not ours.
    std::error_code error;
    const std::filesystem::path picture = std::filesystem::absolute(argv[1], error);
    if (error) {
        std::fprintf(stderr, "%s\n", error.message().c_str());
        return 2;
    }
    // On Windows the path's native form is a wide string; it goes back to UTF-8 because
    // userPicture is later given this std::string.
    const std::string pictureFile = vellomark::powerpoint::win::toUtf8(picture.native());

    // These two calls and the factory's creation sit outside any step, so an exception from them
    // is not caught by Steps and ends the run before anything is counted.
    auto presenter = makePowerPointPresenter(makeComAutomationFactory());
    std::printf("%s installed: %s\n", presenter->applicationName().c_str(),
                presenter->isInstalled() ? "yes" : "no");

    Steps steps;
    std::shared_ptr<Presentation> newPresentation;
    std::shared_ptr<Application> application;

    steps.run(110, [&] { application = presenter->createApplication(); });
    // Each call checks application again, so after creation has failed every later step that needs
    // it fails with the same message instead of being skipped silently.
    auto app = [&]() -> Application& {
        return required(application, "The application");
    };
    steps.run(112, [&] { newPresentation = app().presentations()->add(msoTrue); });
    steps.run(114, [&] {
        required(newPresentation, "The new presentation").slides()->add(1, ppLayoutTitle);
    });
    steps.run(116, [&] {
        required(newPresentation, "The new presentation").slides()->add(2, ppLayoutText);
    });
    steps.run(118, [&] { app().setVisible(msoTrue); });

    // Runs six steps numbered firstLine, firstLine + 2, and so on up to firstLine + 10. For the
    // title master, 122 gives 122 to 132, and for the slide master, 134 gives 134 to 144. `master`
    // is called only in the first step, and `range` is local to each call, so the two masters
    // never share a background.
    auto fillMasterBackground = [&](int firstLine, auto master) {
        std::shared_ptr<ShapeRange> range;
        auto background = [&]() -> ShapeRange& {
            return required(range, "The background");
        };
        steps.run(firstLine, [&] { range = master()->background(); });
        // fill() is called again in each step, so one failing setter does not keep the following
        // ones from being tried.
        steps.run(firstLine + 2, [&] { background().fill()->setVisible(msoTrue); });
        steps.run(firstLine + 4, [&] { background().fill()->foreColor()->setRGB(rgbWhite); });
        steps.run(firstLine + 6,
                  [&] { background().fill()->backColor()->setSchemeColor(ppAccent1); });
        steps.run(firstLine + 8, [&] { background().fill()->setTransparency(opaque); });
        steps.run(firstLine + 10, [&] { background().fill()->userPicture(pictureFile); });
    };

    bool hasTitleMaster = true; // a failing test goes into the block
    steps.run(120, [&] { hasTitleMaster = app().activePresentation()->hasTitleMaster() != 0; });
    std::printf("title master: %s\n", hasTitleMaster ? "yes" : "no");
    if (hasTitleMaster)
        fillMasterBackground(122, [&] { return app().activePresentation()->titleMaster(); });
    // The slide master is filled whether or not a title master exists.
    fillMasterBackground(134, [&] { return app().activePresentation()->slideMaster(); });

    std::shared_ptr<SlideRange> slideRange;
    auto slides = [&]() -> SlideRange& {
        return required(slideRange, "The slide range");
    };
    steps.run(146, [&] { slideRange = app().activePresentation()->slides()->range(); });
    // Both settings go through the one range fetched in step 146; if that fetch failed, both
    // report the missing range.
    steps.run(148, [&] { slides().setFollowMasterBackground(msoTrue); });
    steps.run(150, [&] { slides().setDisplayMasterShapes(msoTrue); });

    // A look of fixed colours with a panel behind each placeholder, in place of the one the
    // window derives from the picture.
    steps.run(151, [&] {
        SlideLook look;
        look.scheme = {0x1F1F1F,
                       0xFFFFFF,
                       0x4A3B2C,
                       0xE8EEF2,
                       {0xC47244, 0x317DED, 0xA5A5A5, 0x00C0FF, 0xD69B5B, 0x47AD70},
                       0xC16305,
                       0x85487F};
        look.titleColour = look.scheme.dark1;
        look.bodyColour = look.scheme.dark1;
        look.textColours = {{ppLayoutTitle, SlideLook::Role::Body, look.scheme.dark2}};
        // Each of the two layouts gets a title panel and a body panel, four panels in all. The
        // title layout takes the first value of each pair of alternatives and the text layout
        // takes the second.
        for (std::int32_t layout : {ppLayoutTitle, ppLayoutText}) {
            const bool titleSlide = layout == ppLayoutTitle;
            look.panels.push_back({layout, SlideLook::Role::Title, titleSlide ? 0.075f : 0.05f,
                                   titleSlide ? 0.31f : 0.04f, titleSlide ? 0.85f : 0.9f,
                                   titleSlide ? 0.21f : 0.167f, look.scheme.light1, 0.3f, 0.1f});
            look.panels.push_back({layout, SlideLook::Role::Body, titleSlide ? 0.15f : 0.05f,
                                   titleSlide ? 0.567f : 0.233f, titleSlide ? 0.7f : 0.9f,
                                   titleSlide ? 0.255f : 0.66f, look.scheme.light1, 0.3f, 0.03f});
        }
        // Building and applying the look is a single step, so any failure inside applyLook is
        // counted once.
        app().activePresentation()->slideMaster()->applyLook(look);
    });

    std::printf("%d step(s) failed\n", steps.failures());
    // The result is zero only when every step succeeded. The count goes to stdout, while each
    // failure went to stderr.
    return steps.failures() == 0 ? 0 : 1;
}
