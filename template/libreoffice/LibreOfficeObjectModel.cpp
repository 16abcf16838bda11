#include "template/libreoffice/LibreOfficeObjectModel.h"

#include "template/DocumentObject.h"
#include "template/LookChanges.h"
#include "template/SlideLookCheck.h"
#include "template/libreoffice/ImpressPlaceholders.h"
#include "template/libreoffice/OfficeConnection.h"
#include "theme/DesignedLayouts.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/awt/Gradient.hpp>
#include <com/sun/star/awt/XBitmap.hpp>
#include <com/sun/star/awt/XTopWindow.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XMultiPropertySet.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/beans/XPropertySetInfo.hpp>
#include <com/sun/star/beans/XPropertyState.hpp>
#include <com/sun/star/container/XNameContainer.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/drawing/BitmapMode.hpp>
#include <com/sun/star/drawing/FillStyle.hpp>
#include <com/sun/star/drawing/LineStyle.hpp>
#include <com/sun/star/drawing/TextVerticalAdjust.hpp>
#include <com/sun/star/drawing/XDrawPages.hpp>
#include <com/sun/star/drawing/XDrawPagesSupplier.hpp>
#include <com/sun/star/drawing/XMasterPageTarget.hpp>
#include <com/sun/star/drawing/XMasterPagesSupplier.hpp>
#include <com/sun/star/drawing/XShape.hpp>
#include <com/sun/star/drawing/XShapes.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/graphic/GraphicProvider.hpp>
#include <com/sun/star/graphic/XGraphic.hpp>
#include <com/sun/star/io/SequenceInputStream.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/style/ParagraphAdjust.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace vellomark::libreoffice {

using namespace presentation;
using css::uno::Any;
using css::uno::Sequence;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using css::uno::UNO_SET_THROW;

// A presentation as this application knows it.
struct ImpressDocument
{
    Reference<css::frame::XModel> model;
    Reference<css::drawing::XDrawPages> slides;
    // A new presentation comes with one slide of the office's choosing. Until the first
    // slide is added it stands in for "no slides": the first Slides.Add takes it over.
    Reference<css::drawing::XDrawPage> standInSlide;
    bool withWindow = false;
    bool shown = false;
    // The slides' width in points as the object model sized them (0 while it did not):
    // Impress's pages are 28 cm wide whatever it is.
    float slideWidthPoints = 0.0f;
};

class ImpressSession
{
public:
    explicit ImpressSession(std::unique_ptr<OfficeConnection> connection)
        : m_connection(std::move(connection))
    {}

    // A presentation that nobody has seen (its window was never shown, or hidden again)
    // could never be reached by the person: it goes with the application.
    ~ImpressSession()
    {
        for (const auto& document : created) {
            if (document->shown)
                continue;
            try {
                call("close a presentation that was never shown", [&] {
                    Reference<css::util::XCloseable>(document->model, UNO_QUERY_THROW)->close(true);
                });
            } catch (const AutomationError&) {
                // The office is gone or the document is already closed.
            }
        }
    }

    template <typename Work>
    auto call(std::string_view what, Work&& work, std::chrono::milliseconds bound = kCallBound)
        -> decltype(work())
    {
        return m_connection->call(what, std::forward<Work>(work), bound);
    }

    void throwIfClosed(std::string_view what) const { m_connection->throwIfClosed(what); }
    bool isClosed() const
    {
        try {
            throwIfClosed("go on");
            return false;
        } catch (const AutomationError&) {
            return true;
        }
    }

    OfficeConnection& connection() { return *m_connection; }

    // The presentations this application created, oldest first.
    std::vector<std::shared_ptr<ImpressDocument>> created;
    bool visible = false;

private:
    std::unique_ptr<OfficeConnection> m_connection;
};

namespace {

using SessionPtr = std::shared_ptr<ImpressSession>;
using DocumentPtr = std::shared_ptr<ImpressDocument>;

// An object of one of the application's presentations; the session keeps the connection
// open while it lives.
using ImpressObject = DocumentObject<ImpressSession, ImpressDocument>;

void showWindow(ImpressSession& session, ImpressDocument& document, bool visible)
{
    session.call(
        visible ? "show the presentation's window" : "hide the presentation's window", [&] {
            const Reference<css::frame::XFrame> frame(
                Reference<css::frame::XController>(document.model->getCurrentController(),
                                                   UNO_SET_THROW)
                    ->getFrame(),
                UNO_SET_THROW);
            const Reference<css::awt::XWindow> window(frame->getContainerWindow(), UNO_SET_THROW);
            window->setVisible(visible);
            if (visible) {
                const Reference<css::awt::XTopWindow> top(window, UNO_QUERY);
                if (top.is())
                    top->toFront();
                // The desktop's current presentation becomes this one.
                frame->activate();
            }
        });
    document.shown = visible;
}

bool triState(std::int32_t value, std::string_view what)
{
    if (value == msoTrue || value == 1)
        return true;
    if (value == msoFalse)
        return false;
    throw AutomationError("LibreOffice Impress could not " + std::string(what) + ": " +
                          std::to_string(value) + " is neither msoTrue nor msoFalse");
}

// The office's layout for the object model's one; only layouts Impress has.
sal_Int16 impressLayout(std::int32_t layout)
{
    switch (layout) {
    case ppLayoutTitle:
        return 0; // title slide
    case ppLayoutText:
        return 1; // title and content
    case 3:       // ppLayoutTwoColumnText
        return 3; // title and two contents
    case 11:      // ppLayoutTitleOnly
        return 19;
    case 12: // ppLayoutBlank
        return 20;
    default:
        throw AutomationError("LibreOffice Impress could not add a slide: layout " +
                              std::to_string(layout) + " is not available in Impress");
    }
}

// The object model's colour as the office has it, 0x00RRGGBB.
sal_Int32 officeColour(AutomationColour colour, std::string_view what)
{
    if (!colour.isValid()) {
        throw AutomationError("LibreOffice Impress could not " + std::string(what) + ": " +
                              std::to_string(std::int32_t(colour)) + " is not a colour");
    }
    return colour.rgb();
}

// Impress has no colour scheme to refer to: a scheme colour becomes the colour that the
// default Office theme gives that index (1 background ... 8 third accent).
sal_Int32 schemeColour(std::int32_t index)
{
    static constexpr sal_Int32 colours[] = {0xFFFFFF, 0x000000, 0xE7E6E6, 0x44546A,
                                            0x4472C4, 0xED7D31, 0xA5A5A5, 0xFFC000};
    if (index < 1 || index > static_cast<std::int32_t>(std::size(colours))) {
        throw AutomationError("LibreOffice Impress could not set the scheme colour: " +
                              std::to_string(index) + " is not a scheme colour index");
    }
    return colours[index - 1];
}

std::vector<sal_Int8> readPicture(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        const int error = errno;
        throw AutomationError("LibreOffice Impress could not use the picture \"" + path +
                              "\": " + (error ? std::strerror(error) : "it cannot be opened"));
    }
    std::vector<sal_Int8> bytes{std::istreambuf_iterator<char>(file),
                                std::istreambuf_iterator<char>()};
    if (file.bad() || bytes.empty()) {
        throw AutomationError("LibreOffice Impress could not use the picture \"" + path +
                              "\": " + (bytes.empty() ? "the file is empty" : "it cannot be read"));
    }
    return bytes;
}

Sequence<Any> values(std::initializer_list<Any> list)
{
    return Sequence<Any>(list.begin(), static_cast<sal_Int32>(list.size()));
}

Sequence<rtl::OUString> names(std::initializer_list<const char*> list)
{
    Sequence<rtl::OUString> result(static_cast<sal_Int32>(list.size()));
    auto* out = result.getArray();
    for (const char* name : list)
        *out++ = rtl::OUString::createFromAscii(name);
    return result;
}

rtl::OUString fromUtf8(const std::string& text)
{
    return rtl::OUString(text.data(), static_cast<sal_Int32>(text.size()), RTL_TEXTENCODING_UTF8);
}

// The picture's bytes as the office's graphic. Called inside a call.
Reference<css::graphic::XGraphic> graphicOf(ImpressSession& session,
                                            const std::vector<sal_Int8>& bytes,
                                            const std::string& pictureFileUtf8)
{
    const Sequence<sal_Int8> picture(bytes.data(), static_cast<sal_Int32>(bytes.size()));
    const Reference<css::uno::XComponentContext>& context = session.connection().officeContext();
    css::beans::PropertyValue source;
    source.Name = "InputStream";
    source.Value <<= css::io::SequenceInputStream::createStreamFromSequence(context, picture);
    const Reference<css::graphic::XGraphic> graphic =
        css::graphic::GraphicProvider::create(context)->queryGraphic(
            Sequence<css::beans::PropertyValue>(&source, 1));
    if (!graphic.is()) {
        throw AutomationError("LibreOffice Impress could not use the picture \"" + pictureFileUtf8 +
                              "\": it cannot read the picture");
    }
    return graphic;
}

// The document's bitmap table, which is saved with the document in every format.
Reference<css::container::XNameContainer> bitmapTable(const ImpressDocument& document)
{
    return Reference<css::container::XNameContainer>(
        Reference<css::lang::XMultiServiceFactory>(document.model, UNO_QUERY_THROW)
            ->createInstance("com.sun.star.drawing.BitmapTable"),
        UNO_QUERY_THROW);
}

// Puts the graphic into the bitmap table under a name of its own that starts with `base`;
// returns the name. Called inside a call.
rtl::OUString addBitmap(const ImpressDocument& document,
                        const Reference<css::graphic::XGraphic>& graphic, const rtl::OUString& base)
{
    const Reference<css::container::XNameContainer> bitmaps = bitmapTable(document);
    rtl::OUString name = base;
    for (int n = 2; bitmaps->hasByName(name); ++n)
        name = base + " " + rtl::OUString::number(n);
    bitmaps->insertByName(name, Any(Reference<css::awt::XBitmap>(graphic, UNO_QUERY_THROW)));
    return name;
}

// ---------------------------------------------------------------------------------------

class ImpressColor final : public ColorFormat
{
public:
    enum class Role
    {
        Fore,
        Back
    };

    ImpressColor(SessionPtr session, Reference<css::beans::XMultiPropertySet> fill, Role role)
        : m_session(std::move(session))
        , m_fill(std::move(fill))
        , m_role(role)
    {}

    void setRGB(std::int32_t rgb) override
    {
        apply(officeColour(rgb, "set the fill colour"), "set the fill colour");
    }

    void setSchemeColor(std::int32_t schemeColor) override
    {
        apply(schemeColour(schemeColor), "set the fill's scheme colour");
    }

private:
    // The fore colour is the fill's colour and the first colour of its gradient; the
    // back colour is the gradient's second colour, as in the object model.
    void apply(sal_Int32 colour, std::string_view what)
    {
        m_session->call(what, [&] {
            const Reference<css::beans::XPropertySet> properties(m_fill, UNO_QUERY_THROW);
            css::awt::Gradient gradient;
            properties->getPropertyValue("FillGradient") >>= gradient;
            if (m_role == Role::Fore) {
                gradient.StartColor = colour;
                m_fill->setPropertyValues(names({"FillColor", "FillGradient"}),
                                          values({Any(colour), Any(gradient)}));
            } else {
                gradient.EndColor = colour;
                properties->setPropertyValue("FillGradient", Any(gradient));
            }
        });
    }

    SessionPtr m_session;
    Reference<css::beans::XMultiPropertySet> m_fill;
    Role m_role;
};

// The fill of a master's background: in Impress the master page's background style,
// which the master page shows and which is stored with it.
class ImpressFill final : public ImpressObject, public FillFormat
{
public:
    ImpressFill(SessionPtr session, DocumentPtr document,
                Reference<css::beans::XMultiPropertySet> fill)
        : ImpressObject(std::move(session), std::move(document))
        , m_fill(std::move(fill))
    {}

    void setVisible(std::int32_t triStateValue) override
    {
        const bool visible = triState(triStateValue, "show the fill");
        m_session->call(visible ? "show the fill" : "hide the fill", [&] {
            const Reference<css::beans::XPropertySet> properties(m_fill, UNO_QUERY_THROW);
            if (!visible) {
                properties->setPropertyValue("FillStyle", Any(css::drawing::FillStyle_NONE));
                return;
            }
            css::drawing::FillStyle style = css::drawing::FillStyle_NONE;
            properties->getPropertyValue("FillStyle") >>= style;
            if (style == css::drawing::FillStyle_NONE) {
                // A page without a fill shows white: so does the fill made visible.
                m_fill->setPropertyValues(
                    names({"FillColor", "FillStyle"}),
                    values({Any(sal_Int32(0xFFFFFF)), Any(css::drawing::FillStyle_SOLID)}));
            }
        });
    }

    std::shared_ptr<ColorFormat> foreColor() override
    {
        m_session->throwIfClosed("reach the fill's fore colour");
        return std::make_shared<ImpressColor>(m_session, m_fill, ImpressColor::Role::Fore);
    }

    std::shared_ptr<ColorFormat> backColor() override
    {
        m_session->throwIfClosed("reach the fill's back colour");
        return std::make_shared<ImpressColor>(m_session, m_fill, ImpressColor::Role::Back);
    }

    void setTransparency(float transparency) override
    {
        if (!std::isfinite(transparency) || transparency < 0.0f || transparency > 1.0f) {
            throw AutomationError("LibreOffice Impress could not set the fill's transparency: " +
                                  std::to_string(transparency) + " is not between 0 and 1");
        }
        const auto percent = static_cast<sal_Int16>(std::lround(transparency * 100.0f));
        m_session->call("set the fill's transparency", [&] {
            Reference<css::beans::XPropertySet>(m_fill, UNO_QUERY_THROW)
                ->setPropertyValue("FillTransparence", Any(percent));
        });
    }

    // The picture goes into the document's bitmap table, which is saved with the
    // document in every format, and the fill shows it stretched over the page. The
    // office gets the picture's bytes, not the file's name: the file may go at once.
    void userPicture(const std::string& pictureFileUtf8) override
    {
        m_session->throwIfClosed("use the picture");
        const std::vector<sal_Int8> bytes = readPicture(pictureFileUtf8);

        m_session->call(
            "use the picture",
            [&] {
                const rtl::OUString name =
                    addBitmap(*m_document, graphicOf(*m_session, bytes, pictureFileUtf8),
                              "Vellomark background");
                m_fill->setPropertyValues(names({"FillBitmapMode", "FillBitmapName", "FillStyle"}),
                                          values({Any(css::drawing::BitmapMode_STRETCH), Any(name),
                                                  Any(css::drawing::FillStyle_BITMAP)}));
            },
            kSlowCallBound);
    }

private:
    Reference<css::beans::XMultiPropertySet> m_fill;
};

class ImpressBackground final : public ImpressObject, public ShapeRange
{
public:
    ImpressBackground(SessionPtr session, DocumentPtr document,
                      Reference<css::beans::XMultiPropertySet> fill)
        : ImpressObject(std::move(session), std::move(document))
        , m_fill(std::move(fill))
    {}

    std::shared_ptr<FillFormat> fill() override
    {
        m_session->throwIfClosed("reach the background's fill");
        return std::make_shared<ImpressFill>(m_session, m_document, m_fill);
    }

private:
    Reference<css::beans::XMultiPropertySet> m_fill;
};

// A presentation with a look has two master pages. Impress has one kind of master page, whose
// background and shapes every slide on it shows, and no layouts of its own to carry a
// background, panels or places for the text: so the first master becomes the title master,
// for the title slide (and blank slides), and a second one, the content master, is made for
// every other slide. The title master keeps the picture whole, takes the title slide's panel
// and has its title and outline where the title slide's title and subtitle go (Impress lays
// out a title slide's subtitle on the master's outline); the content master starts with the
// same background, takes the Title and Content layout's text colours and panels, has its
// placeholders on the designed grid, and later shows the calm rendering of the picture.
constexpr char kTitleMasterName[] = "Vellomark title";
constexpr char kContentMasterName[] = "Vellomark content";
constexpr char kContentBitmapName[] = "Vellomark content background";

// The draw page's Layout: the title slide's and the blank one stay on the title master.
constexpr sal_Int16 kTitleSlideLayout = 0;
constexpr sal_Int16 kBlankLayout = 20;

bool takesContentMaster(sal_Int16 layout)
{
    return layout != kTitleSlideLayout && layout != kBlankLayout;
}

// A placeholder of a master page, by the service that names its kind, and where it goes.
struct PlaceholderFrame
{
    const char* service; // com.sun.star.presentation.<service>
    QRectF frame;        // shares of the page
};

const char* masterPlaceholderService(theme::PlaceholderRole role)
{
    switch (role) {
    case theme::PlaceholderRole::Title:
        return "TitleTextShape";
    case theme::PlaceholderRole::Subtitle:
    case theme::PlaceholderRole::Body:
    case theme::PlaceholderRole::Content:
        return "OutlinerShape";
    case theme::PlaceholderRole::Date:
        return "DateTimeShape";
    case theme::PlaceholderRole::Footer:
        return "FooterShape";
    case theme::PlaceholderRole::SlideNumber:
        return "SlideNumberShape";
    default:
        return nullptr;
    }
}

std::vector<PlaceholderFrame> masterFrames(theme::DesignedLayout layout,
                                           const theme::TextColumn& column,
                                           const theme::TitleBlock& titleBlock)
{
    std::vector<PlaceholderFrame> frames;
    for (const theme::DesignedPlaceholder& placeholder :
         theme::designedPlaceholders(layout, column, titleBlock)) {
        if (const char* service = masterPlaceholderService(placeholder.role))
            frames.push_back({service, placeholder.frame});
    }
    return frames;
}

QRectF shareOf(const SlideLook::Frame& frame)
{
    return {frame.left, frame.top, frame.width, frame.height};
}

// The title master's placeholders: title and subtitle in the look's frames where it gives
// them, and, with them, date, footer and slide number on the title layout's row.
std::vector<PlaceholderFrame> titleMasterFrames(const SlideLook& look)
{
    if (look.titleFrame.isEmpty() && look.subtitleFrame.isEmpty())
        return {};
    std::vector<PlaceholderFrame> frames;
    for (const PlaceholderFrame& frame :
         masterFrames(theme::DesignedLayout::Title, {},
                      {shareOf(look.titleFrame), shareOf(look.subtitleFrame)})) {
        if (!frame.frame.isEmpty())
            frames.push_back(frame);
    }
    return frames;
}

// The content master's placeholders: the Title and Content layout's in the column.
std::vector<PlaceholderFrame> contentMasterFrames(const theme::TextColumn& column)
{
    return masterFrames(theme::DesignedLayout::TitleAndContent, column, {});
}

// The page's placeholder of that kind, or null. Called inside a call.
Reference<css::drawing::XShape> placeholderOn(const Reference<css::drawing::XShapes>& page,
                                              const char* service)
{
    const rtl::OUString name = rtl::OUString::createFromAscii("com.sun.star.presentation.") +
                               rtl::OUString::createFromAscii(service);
    Reference<css::drawing::XShape> found;
    forEachPlaceholder(page, [&](const Reference<css::drawing::XShape>& shape) {
        if (!found.is() && placeholderKind(shape) == name)
            found = shape;
    });
    return found;
}

css::awt::Size pageSize(const Reference<css::beans::XPropertySet>& page)
{
    sal_Int32 width = 0;
    sal_Int32 height = 0;
    page->getPropertyValue("Width") >>= width;
    page->getPropertyValue("Height") >>= height;
    if (width <= 0 || height <= 0)
        throw AutomationError("LibreOffice Impress could not lay out the master: its page has "
                              "no size");
    return {width, height};
}

sal_Int32 length(double share, sal_Int32 whole)
{
    return static_cast<sal_Int32>(std::lround(share * whole));
}

// A setting of a text style of a master page's family.
struct StyleSetting
{
    rtl::OUString style;
    rtl::OUString property;
    Any value;
};

// What the look gives the text styles of the master that stands for the layout: the
// layout's text colours, the theme's fonts named (Impress has no theme fonts), the sizes
// (the title at the title slide's on the title master) times `scale`, bold and left-aligned
// titles, and, where the master's placeholders sit where the design puts them, titles
// sitting on the bottom of their frames and the subtitle at the top of its own, as the
// designed layouts anchor them.
std::vector<StyleSetting> styleSettings(const SlideLook& look, std::int32_t layout,
                                        bool titlePlaced, bool subtitlePlaced, double scale)
{
    SlideLook::Type type = look.type;
    // To a tenth of a point, as Impress shows sizes.
    const auto scaled = [scale](float& points) {
        points = float(std::round(double(points) * scale * 10.0) / 10.0);
    };
    for (float* points : {&type.titlePoints, &type.titleSlidePoints, &type.subtitlePoints,
                          &type.bodyPoints[0], &type.bodyPoints[1], &type.bodyPoints[2]})
        scaled(*points);
    const sal_Int32 title =
        officeColour(look.textColour(layout, SlideLook::Role::Title), "colour the titles");
    const sal_Int32 body =
        officeColour(look.textColour(layout, SlideLook::Role::Body), "colour the text");
    const float titlePoints = layout == ppLayoutTitle ? type.titleSlidePoints : type.titlePoints;
    const Any major(fromUtf8(type.majorFont));
    const Any minor(fromUtf8(type.minorFont));
    const Any left(static_cast<sal_Int16>(css::style::ParagraphAdjust_LEFT));

    std::vector<StyleSetting> settings{{"title", "CharColor", Any(title)}};
    if (!type.majorFont.empty())
        settings.push_back({"title", "CharFontName", major});
    if (titlePoints > 0.0f)
        settings.push_back({"title", "CharHeight", Any(titlePoints)});
    if (type.boldTitles)
        settings.push_back({"title", "CharWeight", Any(css::awt::FontWeight::BOLD)});
    if (type.leftAlignedTitles)
        settings.push_back({"title", "ParaAdjust", left});
    if (titlePlaced)
        settings.push_back(
            {"title", "TextVerticalAdjust", Any(css::drawing::TextVerticalAdjust_BOTTOM)});

    settings.push_back({"subtitle", "CharColor", Any(body)});
    if (!type.minorFont.empty())
        settings.push_back({"subtitle", "CharFontName", minor});
    if (type.subtitlePoints > 0.0f)
        settings.push_back({"subtitle", "CharHeight", Any(type.subtitlePoints)});
    if (type.leftAlignedTitles)
        settings.push_back({"subtitle", "ParaAdjust", left});
    if (subtitlePlaced)
        settings.push_back(
            {"subtitle", "TextVerticalAdjust", Any(css::drawing::TextVerticalAdjust_TOP)});

    for (int level = 1; level <= 9; ++level) {
        const rtl::OUString outline = "outline" + rtl::OUString::number(level);
        settings.push_back({outline, "CharColor", Any(body)});
        if (!type.minorFont.empty())
            settings.push_back({outline, "CharFontName", minor});
        const float points = type.bodyPoints[std::size_t(std::min(level, 3) - 1)];
        if (points > 0.0f)
            settings.push_back({outline, "CharHeight", Any(points)});
    }
    // The date, footer and slide number.
    if (!type.minorFont.empty())
        settings.push_back({"backgroundobjects", "CharFontName", minor});
    return settings;
}

// A panel and the master page it lies on.
using PanelOnPage = std::pair<Reference<css::drawing::XShapes>, Reference<css::drawing::XShape>>;

class ImpressMaster final : public ImpressObject, public Master
{
public:
    ImpressMaster(SessionPtr session, DocumentPtr document,
                  Reference<css::beans::XPropertySet> masterPage)
        : ImpressObject(std::move(session), std::move(document))
        , m_masterPage(std::move(masterPage))
    {}

    std::shared_ptr<ShapeRange> background() override
    {
        auto fill = m_session->call("reach the master's background", [&] {
            Reference<css::beans::XMultiPropertySet> style;
            if (!(m_masterPage->getPropertyValue("Background") >>= style) || !style.is())
                throw AutomationError("LibreOffice Impress could not reach the master's "
                                      "background: the master page has none");
            return style;
        });
        return std::make_shared<ImpressBackground>(m_session, m_document, std::move(fill));
    }

    // The content master shows the picture in the file as its background, through the
    // document's bitmap table as the title master does, and keeps its placeholders on the
    // designed grid inside the column; the slides on it follow. The content master is made
    // here when no look made it. Everything is read before it is changed: when a call fails
    // halfway, what was changed is undone and that failure reported.
    void setContentBackground(const std::string& pictureFileUtf8, float columnLeft,
                              float columnRight) override
    {
        if (!(columnLeft >= 0.0f && columnLeft < columnRight && columnRight <= 1.0f))
            throw AutomationError("LibreOffice Impress could not give the content slides their "
                                  "background: the text column " +
                                  std::to_string(columnLeft) + " to " +
                                  std::to_string(columnRight) +
                                  " is not a part of the slide's width");
        m_session->throwIfClosed("give the content slides their background");
        const std::vector<sal_Int8> bytes = readPicture(pictureFileUtf8);

        UndoList changes;
        transaction(changes, "give the content slides their background", [&] {
            const Reference<css::graphic::XGraphic> graphic =
                graphicOf(*m_session, bytes, pictureFileUtf8);
            const Reference<css::beans::XPropertySet> content = contentMaster(changes);
            moveContentSlides(content, changes);

            const rtl::OUString name =
                addBitmap(*m_document, graphic, rtl::OUString::createFromAscii(kContentBitmapName));
            const Reference<css::container::XNameContainer> bitmaps = bitmapTable(*m_document);
            changes.add([bitmaps, name] { bitmaps->removeByName(name); });

            const Reference<css::beans::XMultiPropertySet> fill(
                content->getPropertyValue("Background"), UNO_QUERY_THROW);
            const Sequence<rtl::OUString> properties =
                names({"FillBitmapMode", "FillBitmapName", "FillStyle"});
            const Sequence<Any> old = fill->getPropertyValues(properties);
            fill->setPropertyValues(properties,
                                    values({Any(css::drawing::BitmapMode_STRETCH), Any(name),
                                            Any(css::drawing::FillStyle_BITMAP)}));
            changes.add([fill, properties, old] { fill->setPropertyValues(properties, old); });

            placePlaceholders(content, contentMasterFrames({columnLeft, columnRight}), changes);
        });
    }

    // The title master takes the Title Slide layout's part of the look, the content master
    // (made here the first time) the Title and Content layout's: their text styles' colours,
    // fonts, sizes (in proportion to Impress's page: typeScale), weight and alignment, their
    // panels, under everything else on the page, and the title master its placeholders
    // where the title slide's text goes. Impress keeps a master page's text styles in the
    // style family named after the page ("title",
    // "subtitle", "outline1" to "outline9") and has no theme: no colour scheme or theme fonts
    // can be reached through its API (7.4), so the look's scheme is left out and the fonts
    // are named. The text colours set here are explicit, which is all a dark picture needs.
    //
    // Everything is read before it is changed: when a call fails halfway, what was changed
    // is undone and that failure reported. Panels that an earlier look left go once the new
    // ones are all in place.
    void applyLook(const SlideLook& look) override
    {
        if (const std::string problem = lookProblem(look); !problem.empty())
            throw AutomationError("LibreOffice Impress could not take the look: " + problem);

        const std::vector<PlaceholderFrame> titleFrames = titleMasterFrames(look);
        std::vector<SlideLook::Panel> titlePanels;
        std::vector<SlideLook::Panel> contentPanels;
        for (const SlideLook::Panel& panel : look.panels)
            (panel.layout == ppLayoutTitle ? titlePanels : contentPanels).push_back(panel);

        UndoList changes;
        transaction(changes, "give the masters the look", [&] {
            const double scale = typeScale();
            const Reference<css::beans::XPropertySet> content = contentMaster(changes);
            moveContentSlides(content, changes);
            setStyles(m_masterPage,
                      styleSettings(look, ppLayoutTitle, !look.titleFrame.isEmpty(),
                                    !look.subtitleFrame.isEmpty(), scale),
                      changes);
            setStyles(content, styleSettings(look, ppLayoutText, true, false, scale), changes);
            placePlaceholders(m_masterPage, titleFrames, changes);
            std::vector<PanelOnPage> earlier = panelsOn(m_masterPage);
            for (auto& panel : panelsOn(content))
                earlier.push_back(std::move(panel));
            addPanels(m_masterPage, titlePanels, changes);
            addPanels(content, contentPanels, changes);
            for (const auto& [page, panel] : earlier)
                page->remove(panel);
        });
    }

private:
    // Runs the work in one call into the office; when it fails, undoes what it changed
    // (unless the office has gone) and reports the failure.
    template <typename Work> void transaction(UndoList& changes, std::string_view what, Work&& work)
    {
        try {
            m_session->call(what, std::forward<Work>(work), kSlowCallBound);
        } catch (const ApplicationGone&) {
            // Nothing can be undone in an office that has gone.
            throw;
        } catch (...) {
            const std::exception_ptr failure = std::current_exception();
            try {
                m_session->call("undo what was changed", [&] { changes.undo(); });
            } catch (const AutomationError&) {
                // The failure that made the undoing necessary is the one to report.
            }
            std::rethrow_exception(failure);
        }
    }

    // The rest below is called inside a call.

    // The look's sizes in points are for slides of the size the object model asked for;
    // Impress's pages are 28 cm wide whatever that was (on 16:9 slides five sixths of the
    // 13.33 inches PowerPoint's are, on 4:3 a tenth wider than its 10 inches). Scaled by
    // the page's width over that, the text keeps its proportions to the slide and to the
    // designed frames it was chosen for.
    double typeScale() const
    {
        if (!(m_document->slideWidthPoints > 0.0f))
            return 1.0;
        const double pageWidthPoints = pageSize(m_masterPage).Width * 72.0 / 2540.0;
        return pageWidthPoints / double(m_document->slideWidthPoints);
    }

    Reference<css::drawing::XDrawPages> masterPages() const
    {
        return Reference<css::drawing::XDrawPages>(
            Reference<css::drawing::XMasterPagesSupplier>(m_document->model, UNO_QUERY_THROW)
                ->getMasterPages(),
            UNO_SET_THROW);
    }

    // The content master: the master page of that name, or a new one right after the title
    // master, with the title master's background and the Title and Content layout's
    // placeholders across the whole slide; the title master is named then too.
    Reference<css::beans::XPropertySet> contentMaster(UndoList& changes)
    {
        const Reference<css::drawing::XDrawPages> masters = masterPages();
        const rtl::OUString contentName = rtl::OUString::createFromAscii(kContentMasterName);
        sal_Int32 title = -1;
        for (sal_Int32 i = 0; i < masters->getCount(); ++i) {
            const Reference<css::container::XNamed> page(masters->getByIndex(i), UNO_QUERY_THROW);
            if (page == m_masterPage)
                title = i;
            else if (page->getName() == contentName)
                return Reference<css::beans::XPropertySet>(page, UNO_QUERY_THROW);
        }
        if (title < 0)
            throw AutomationError("LibreOffice Impress could not make the content master: the "
                                  "slide master is no longer in the presentation");

        const Reference<css::drawing::XDrawPage> page(masters->insertNewByIndex(title + 1),
                                                      UNO_SET_THROW);
        changes.add([masters, page] { masters->remove(page); });
        const Reference<css::container::XNamed> titleName(m_masterPage, UNO_QUERY_THROW);
        const rtl::OUString oldName = titleName->getName();
        titleName->setName(rtl::OUString::createFromAscii(kTitleMasterName));
        changes.add([titleName, oldName] { titleName->setName(oldName); });
        Reference<css::container::XNamed>(page, UNO_QUERY_THROW)->setName(contentName);

        const Reference<css::beans::XPropertySet> content(page, UNO_QUERY_THROW);
        const Sequence<rtl::OUString> fill =
            names({"FillBitmapMode", "FillBitmapName", "FillColor", "FillGradient", "FillHatch",
                   "FillStyle", "FillTransparence"});
        Reference<css::beans::XMultiPropertySet>(content->getPropertyValue("Background"),
                                                 UNO_QUERY_THROW)
            ->setPropertyValues(fill,
                                Reference<css::beans::XMultiPropertySet>(
                                    m_masterPage->getPropertyValue("Background"), UNO_QUERY_THROW)
                                    ->getPropertyValues(fill));

        // A new master page has no placeholders: added as presentation objects, they become
        // the master's title, outline, date, footer and slide number.
        const css::awt::Size size = pageSize(content);
        const Reference<css::lang::XMultiServiceFactory> factory(m_document->model,
                                                                 UNO_QUERY_THROW);
        const Reference<css::drawing::XShapes> shapes(page, UNO_QUERY_THROW);
        for (const PlaceholderFrame& frame : contentMasterFrames({})) {
            const Reference<css::drawing::XShape> shape(
                factory->createInstance(
                    rtl::OUString::createFromAscii("com.sun.star.presentation.") +
                    rtl::OUString::createFromAscii(frame.service)),
                UNO_QUERY_THROW);
            shapes->add(shape);
            shape->setPosition(css::awt::Point(length(frame.frame.x(), size.Width),
                                               length(frame.frame.y(), size.Height)));
            shape->setSize(css::awt::Size(length(frame.frame.width(), size.Width),
                                          length(frame.frame.height(), size.Height)));
        }
        return content;
    }

    // The slides on the title master whose layout is not the title slide's or the blank one
    // go onto the content master; laid out anew, their placeholders take its places.
    void moveContentSlides(const Reference<css::beans::XPropertySet>& content, UndoList& changes)
    {
        const Reference<css::drawing::XDrawPage> title(m_masterPage, UNO_QUERY_THROW);
        const Reference<css::drawing::XDrawPage> target(content, UNO_QUERY_THROW);
        const Reference<css::drawing::XDrawPages>& slides = m_document->slides;
        for (sal_Int32 i = 0; i < slides->getCount(); ++i) {
            const Reference<css::beans::XPropertySet> slide(slides->getByIndex(i), UNO_QUERY_THROW);
            const Reference<css::drawing::XMasterPageTarget> onMaster(slide, UNO_QUERY_THROW);
            sal_Int16 layout = 0;
            slide->getPropertyValue("Layout") >>= layout;
            if (onMaster->getMasterPage() != title || !takesContentMaster(layout))
                continue;
            onMaster->setMasterPage(target);
            slide->setPropertyValue("Layout", Any(layout));
            changes.add([onMaster, slide, title, layout] {
                onMaster->setMasterPage(title);
                slide->setPropertyValue("Layout", Any(layout));
            });
        }
    }

    void setStyles(const Reference<css::beans::XPropertySet>& page,
                   const std::vector<StyleSetting>& settings, UndoList& changes)
    {
        const rtl::OUString family =
            Reference<css::container::XNamed>(page, UNO_QUERY_THROW)->getName();
        const Reference<css::container::XNameAccess> styles(
            Reference<css::style::XStyleFamiliesSupplier>(m_document->model, UNO_QUERY_THROW)
                ->getStyleFamilies()
                ->getByName(family),
            UNO_QUERY_THROW);
        for (const StyleSetting& setting : settings) {
            const Reference<css::beans::XPropertySet> style(styles->getByName(setting.style),
                                                            UNO_QUERY_THROW);
            const Reference<css::beans::XPropertyState> state(style, UNO_QUERY_THROW);
            const bool own =
                state->getPropertyState(setting.property) == css::beans::PropertyState_DIRECT_VALUE;
            const Any old = style->getPropertyValue(setting.property);
            style->setPropertyValue(setting.property, setting.value);
            // Undone, the style has its old value again, or follows its parent as before.
            changes.add([style, state, own, old, property = setting.property] {
                if (own)
                    style->setPropertyValue(property, old);
                else
                    state->setPropertyToDefault(property);
            });
        }
    }

    void placePlaceholders(const Reference<css::beans::XPropertySet>& page,
                           const std::vector<PlaceholderFrame>& frames, UndoList& changes)
    {
        if (frames.empty())
            return;
        const css::awt::Size size = pageSize(page);
        const Reference<css::drawing::XShapes> shapes(page, UNO_QUERY_THROW);
        for (const PlaceholderFrame& frame : frames) {
            const Reference<css::drawing::XShape> shape = placeholderOn(shapes, frame.service);
            if (!shape.is())
                continue; // the person took it off the master
            const css::awt::Point oldPosition = shape->getPosition();
            const css::awt::Size oldSize = shape->getSize();
            shape->setSize(css::awt::Size(length(frame.frame.width(), size.Width),
                                          length(frame.frame.height(), size.Height)));
            shape->setPosition(css::awt::Point(length(frame.frame.x(), size.Width),
                                               length(frame.frame.y(), size.Height)));
            changes.add([shape, oldPosition, oldSize] {
                shape->setSize(oldSize);
                shape->setPosition(oldPosition);
            });
        }
    }

    // The panels an earlier look left on the page.
    static std::vector<PanelOnPage> panelsOn(const Reference<css::beans::XPropertySet>& masterPage)
    {
        const Reference<css::drawing::XShapes> page(masterPage, UNO_QUERY_THROW);
        std::vector<PanelOnPage> panels;
        for (sal_Int32 i = 0; i < page->getCount(); ++i) {
            const Reference<css::container::XNamed> shape(page->getByIndex(i), UNO_QUERY);
            if (shape.is() &&
                shape->getName().startsWith(rtl::OUString::createFromAscii(kPanelName.data())))
                panels.emplace_back(page, Reference<css::drawing::XShape>(shape, UNO_QUERY_THROW));
        }
        return panels;
    }

    void addPanels(const Reference<css::beans::XPropertySet>& masterPage,
                   const std::vector<SlideLook::Panel>& panels, UndoList& changes)
    {
        if (panels.empty())
            return;
        const Reference<css::drawing::XShapes> page(masterPage, UNO_QUERY_THROW);
        const css::awt::Size pageSize = libreoffice::pageSize(masterPage);
        const Reference<css::lang::XMultiServiceFactory> factory(m_document->model,
                                                                 UNO_QUERY_THROW);
        // The last panel first: each goes under all the others, so that they keep the
        // look's order.
        for (auto panel = panels.rbegin(); panel != panels.rend(); ++panel) {
            const Reference<css::drawing::XShape> shape(
                factory->createInstance("com.sun.star.drawing.RectangleShape"), UNO_QUERY_THROW);
            page->add(shape);
            changes.add([page, shape] { page->remove(shape); });
            const css::awt::Size size(length(panel->width, pageSize.Width),
                                      length(panel->height, pageSize.Height));
            shape->setPosition(css::awt::Point(length(panel->left, pageSize.Width),
                                               length(panel->top, pageSize.Height)));
            shape->setSize(size);
            const Reference<css::beans::XPropertySet> properties(shape, UNO_QUERY_THROW);
            const double radius = std::min(double(panel->cornerRadius) * size.Height,
                                           std::min(size.Width, size.Height) / 2.0);
            properties->setPropertyValue("CornerRadius", Any(sal_Int32(std::lround(radius))));
            properties->setPropertyValue("FillStyle", Any(css::drawing::FillStyle_SOLID));
            properties->setPropertyValue("FillColor",
                                         Any(officeColour(panel->colour, "colour a panel")));
            properties->setPropertyValue(
                "FillTransparence",
                Any(static_cast<sal_Int16>(std::lround(panel->transparency * 100.0f))));
            properties->setPropertyValue("LineStyle", Any(css::drawing::LineStyle_NONE));
            properties->setPropertyValue(
                "Name", Any(rtl::OUString::createFromAscii(panelName(panel->role).c_str())));
            properties->setPropertyValue("ZOrder", Any(sal_Int32(0)));
        }
    }

    Reference<css::beans::XPropertySet> m_masterPage;
};

class ImpressSlideRange final : public ImpressObject, public SlideRange
{
public:
    ImpressSlideRange(SessionPtr session, DocumentPtr document,
                      std::vector<Reference<css::beans::XMultiPropertySet>> slides)
        : ImpressObject(std::move(session), std::move(document))
        , m_slides(std::move(slides))
    {}

    // Following the master: the master's background shows and the slide has none of its
    // own (a background that fills with nothing). Not following: the slide gets its own
    // copy of its master's background.
    void setFollowMasterBackground(std::int32_t triStateValue) override
    {
        const bool follow = triState(triStateValue, "make the slides follow the master");
        m_session->call("make the slides follow the master's background", [&] {
            Reference<css::beans::XPropertySet> noBackground;
            if (follow) {
                noBackground = newBackground();
                noBackground->setPropertyValue("FillStyle", Any(css::drawing::FillStyle_NONE));
            }
            for (const auto& slide : m_slides) {
                slide->setPropertyValues(
                    names({"Background", "IsBackgroundVisible"}),
                    values(
                        {Any(follow ? noBackground : copyOfMasterBackground(slide)), Any(true)}));
            }
        });
    }

    void setDisplayMasterShapes(std::int32_t triStateValue) override
    {
        const bool display = triState(triStateValue, "show the master's shapes");
        m_session->call("show the master's shapes on the slides", [&] {
            for (const auto& slide : m_slides) {
                Reference<css::beans::XPropertySet>(slide, UNO_QUERY_THROW)
                    ->setPropertyValue("IsBackgroundObjectsVisible", Any(display));
            }
        });
    }

private:
    Reference<css::beans::XPropertySet>
    copyOfMasterBackground(const Reference<css::beans::XMultiPropertySet>& slide)
    {
        const Sequence<rtl::OUString> fillProperties =
            names({"FillBitmapMode", "FillBitmapName", "FillColor", "FillGradient", "FillHatch",
                   "FillStyle", "FillTransparence"});
        const Reference<css::drawing::XMasterPageTarget> target(slide, UNO_QUERY_THROW);
        const Reference<css::beans::XPropertySet> masterPage(target->getMasterPage(),
                                                             UNO_QUERY_THROW);
        const Reference<css::beans::XMultiPropertySet> masterBackground(
            masterPage->getPropertyValue("Background"), UNO_QUERY_THROW);
        const Reference<css::beans::XPropertySet> copy = newBackground();
        Reference<css::beans::XMultiPropertySet>(copy, UNO_QUERY_THROW)
            ->setPropertyValues(fillProperties,
                                masterBackground->getPropertyValues(fillProperties));
        return copy;
    }

    Reference<css::beans::XPropertySet> newBackground()
    {
        return Reference<css::beans::XPropertySet>(
            Reference<css::lang::XMultiServiceFactory>(m_document->model, UNO_QUERY_THROW)
                ->createInstance("com.sun.star.drawing.Background"),
            UNO_QUERY_THROW);
    }

    std::vector<Reference<css::beans::XMultiPropertySet>> m_slides;
};

class ImpressSlides final : public ImpressObject, public Slides
{
public:
    using ImpressObject::ImpressObject;

    void add(std::int32_t index, std::int32_t layout) override
    {
        const sal_Int16 officeLayout = impressLayout(layout);
        m_session->call("add a slide", [&] {
            const Reference<css::drawing::XDrawPages>& slides = m_document->slides;
            const sal_Int32 count = slides->getCount();
            Reference<css::beans::XPropertySet> slide;
            if (standsInForNoSlides(count)) {
                if (index != 1) {
                    throw AutomationError("LibreOffice Impress could not add a slide: index " +
                                          std::to_string(index) +
                                          " is out of range (the presentation has no slides)");
                }
                slide.set(m_document->standInSlide, UNO_QUERY_THROW);
                m_document->standInSlide.clear();
            } else {
                if (index < 1 || index > count + 1) {
                    throw AutomationError("LibreOffice Impress could not add a slide: index " +
                                          std::to_string(index) + " is out of range (1 to " +
                                          std::to_string(count + 1) + ")");
                }
                if (index == 1) {
                    // Impress inserts new slides only after an existing one.
                    throw AutomationError("LibreOffice Impress could not add a slide: it cannot "
                                          "insert a slide before the first slide");
                }
                slide.set(slides->insertNewByIndex(index - 2), UNO_QUERY_THROW);
            }
            slide->setPropertyValue("Layout", Any(officeLayout));
        });
    }

    std::shared_ptr<SlideRange> range() override
    {
        auto slides = m_session->call("list the slides", [&] {
            const Reference<css::drawing::XDrawPages>& pages = m_document->slides;
            const sal_Int32 count = pages->getCount();
            std::vector<Reference<css::beans::XMultiPropertySet>> result;
            if (standsInForNoSlides(count))
                return result;
            for (sal_Int32 i = 0; i < count; ++i)
                result.emplace_back(pages->getByIndex(i), UNO_QUERY_THROW);
            return result;
        });
        return std::make_shared<ImpressSlideRange>(m_session, m_document, std::move(slides));
    }

private:
    // True while the office's own first slide is the only slide: the presentation has no
    // slides as far as the object model is concerned. Called inside a call.
    bool standsInForNoSlides(sal_Int32 count) const
    {
        if (!m_document->standInSlide.is())
            return false;
        if (count == 1 && m_document->slides->getByIndex(0) == Any(m_document->standInSlide))
            return true;
        // The person changed the slides meanwhile: that slide is one of theirs now.
        m_document->standInSlide.clear();
        return false;
    }
};

// Impress's screen formats are 28 cm wide.
constexpr sal_Int32 kPageWidth = 28000;

// Moves and sizes a page's placeholders by the factors. Called inside a call.
void scalePlaceholders(const Reference<css::drawing::XShapes>& page, double scaleX, double scaleY)
{
    forEachPlaceholder(page, [&](const Reference<css::drawing::XShape>& shape) {
        const css::awt::Point at = shape->getPosition();
        const css::awt::Size size = shape->getSize();
        const auto scaled = [](sal_Int32 length, double factor) {
            return static_cast<sal_Int32>(std::lround(length * factor));
        };
        shape->setSize(css::awt::Size(scaled(size.Width, scaleX), scaled(size.Height, scaleY)));
        shape->setPosition(css::awt::Point(scaled(at.X, scaleX), scaled(at.Y, scaleY)));
    });
}

class ImpressPresentation final : public ImpressObject, public Presentation
{
public:
    using ImpressObject::ImpressObject;

    std::shared_ptr<Slides> slides() override
    {
        m_session->throwIfClosed("reach the slides");
        return std::make_shared<ImpressSlides>(m_session, m_document);
    }

    // Impress keeps its pages 28 cm wide, as its own screen formats are, with the height
    // in the slide's proportions (4:3: 28000 x 21000, 16:9: 28000 x 15750 in 1/100 mm). A
    // new size moves no shape, so the masters' and the slides' placeholders are put where
    // Impress places them on a new presentation of that size: in the same proportions.
    void setSlideSize(float widthPoints, float heightPoints) override
    {
        if (!(widthPoints >= 72.0f && widthPoints <= 4032.0f && heightPoints >= 72.0f &&
              heightPoints <= 4032.0f)) {
            throw AutomationError(
                "LibreOffice Impress could not size the slides: " + std::to_string(widthPoints) +
                " x " + std::to_string(heightPoints) +
                " points is not a slide size (1 to 56 inches a side)");
        }
        const sal_Int32 width = kPageWidth;
        const auto height = static_cast<sal_Int32>(
            std::lround(double(kPageWidth) * double(heightPoints) / double(widthPoints)));
        m_session->call("size the slides", [&] {
            const Reference<css::drawing::XDrawPages> masters(
                Reference<css::drawing::XMasterPagesSupplier>(m_document->model, UNO_QUERY_THROW)
                    ->getMasterPages(),
                UNO_SET_THROW);
            const Reference<css::beans::XPropertySet> first(masters->getByIndex(0),
                                                            UNO_QUERY_THROW);
            sal_Int32 oldWidth = 0;
            sal_Int32 oldHeight = 0;
            first->getPropertyValue("Width") >>= oldWidth;
            first->getPropertyValue("Height") >>= oldHeight;
            if (oldWidth <= 0 || oldHeight <= 0)
                throw AutomationError("LibreOffice Impress could not size the slides: the "
                                      "pages have no size");
            // Every page and master takes the size of one.
            first->setPropertyValue("Width", Any(width));
            first->setPropertyValue("Height", Any(height));
            const double scaleX = double(width) / oldWidth;
            const double scaleY = double(height) / oldHeight;
            for (const auto& pages : {masters, m_document->slides}) {
                for (sal_Int32 i = 0; i < pages->getCount(); ++i)
                    scalePlaceholders(
                        Reference<css::drawing::XShapes>(pages->getByIndex(i), UNO_QUERY_THROW),
                        scaleX, scaleY);
            }
        });
        m_document->slideWidthPoints = widthPoints;
    }

    std::int32_t hasTitleMaster() override
    {
        m_session->throwIfClosed("tell whether the presentation has a title master");
        return msoFalse;
    }

    std::shared_ptr<Master> titleMaster() override
    {
        m_session->throwIfClosed("reach the title master");
        throw AutomationError("LibreOffice Impress could not reach the title master: Impress "
                              "presentations have no title master");
    }

    std::shared_ptr<Master> slideMaster() override
    {
        auto masterPage = m_session->call("reach the slide master", [&] {
            const Reference<css::drawing::XDrawPages> masters(
                Reference<css::drawing::XMasterPagesSupplier>(m_document->model, UNO_QUERY_THROW)
                    ->getMasterPages(),
                UNO_SET_THROW);
            return Reference<css::beans::XPropertySet>(masters->getByIndex(0), UNO_QUERY_THROW);
        });
        return std::make_shared<ImpressMaster>(m_session, m_document, std::move(masterPage));
    }
};

DocumentPtr documentFor(Reference<css::frame::XModel> model)
{
    auto document = std::make_shared<ImpressDocument>();
    document->model = std::move(model);
    document->slides.set(
        Reference<css::drawing::XDrawPagesSupplier>(document->model, UNO_QUERY_THROW)
            ->getDrawPages(),
        UNO_SET_THROW);
    return document;
}

class ImpressPresentations final : public Presentations
{
public:
    explicit ImpressPresentations(SessionPtr session)
        : m_session(std::move(session))
    {}

    // A new presentation from Impress's default template, in a window of its own that
    // shows when the application is visible.
    std::shared_ptr<Presentation> add(std::int32_t withWindowValue) override
    {
        const bool withWindow = triState(withWindowValue, "create a presentation");
        auto document = m_session->call(
            "create a presentation",
            [&] {
                css::beans::PropertyValue hidden;
                hidden.Name = "Hidden";
                hidden.Value <<= true;
                const Reference<css::frame::XModel> model(
                    m_session->connection().desktop()->loadComponentFromURL(
                        "private:factory/simpress", "_blank", 0,
                        Sequence<css::beans::PropertyValue>(&hidden, 1)),
                    UNO_QUERY);
                if (!model.is()) {
                    throw AutomationError("LibreOffice Impress could not create a presentation: "
                                          "the office gave no document");
                }
                auto created = documentFor(model);
                if (created->slides->getCount() == 1)
                    created->standInSlide.set(created->slides->getByIndex(0), UNO_QUERY_THROW);
                return created;
            },
            kSlowCallBound);
        document->withWindow = withWindow;
        m_session->created.push_back(document);

        if (withWindow && m_session->visible)
            showWindow(*m_session, *document, true);
        return std::make_shared<ImpressPresentation>(m_session, std::move(document));
    }

private:
    SessionPtr m_session;
};

class ImpressApplication final : public Application
{
public:
    explicit ImpressApplication(SessionPtr session)
        : m_session(std::move(session))
    {}

    std::shared_ptr<Presentations> presentations() override
    {
        m_session->throwIfClosed("reach its presentations");
        return std::make_shared<ImpressPresentations>(m_session);
    }

    // Shows (or hides) the windows of the presentations this application created.
    void setVisible(std::int32_t triStateValue) override
    {
        const bool visible = triState(triStateValue, "show its windows");
        m_session->throwIfClosed(visible ? "show its windows" : "hide its windows");
        m_session->visible = visible;
        for (const auto& document : m_session->created) {
            if (document->withWindow && document->shown != visible)
                showWindow(*m_session, *document, visible);
        }
    }

    // The presentation this application created last; before it created one, the
    // presentation that the office's desktop has current. Asking the desktop first would
    // race with the office's window focus, which follows a new window only later.
    std::shared_ptr<Presentation> activePresentation() override
    {
        if (!m_session->created.empty()) {
            m_session->throwIfClosed("reach the active presentation");
            return std::make_shared<ImpressPresentation>(m_session, m_session->created.back());
        }
        auto document = m_session->call("reach the active presentation", [&] {
            const Reference<css::lang::XServiceInfo> current(
                m_session->connection().desktop()->getCurrentComponent(), UNO_QUERY);
            if (!current.is() ||
                !current->supportsService("com.sun.star.presentation.PresentationDocument")) {
                throw AutomationError("LibreOffice Impress could not reach the active "
                                      "presentation: no presentation is active");
            }
            return documentFor(Reference<css::frame::XModel>(current, UNO_QUERY_THROW));
        });
        return std::make_shared<ImpressPresentation>(m_session, std::move(document));
    }

private:
    SessionPtr m_session;
};

} // namespace

std::shared_ptr<Application> makeImpressApplication(std::unique_ptr<OfficeConnection> connection,
                                                    std::weak_ptr<ImpressSession>* session)
{
    auto shared = std::make_shared<ImpressSession>(std::move(connection));
    if (session)
        *session = shared;
    return std::make_shared<ImpressApplication>(std::move(shared));
}

std::shared_ptr<Application> applicationOn(const std::weak_ptr<ImpressSession>& session)
{
    const SessionPtr shared = session.lock();
    if (!shared || shared->isClosed())
        return nullptr;
    return std::make_shared<ImpressApplication>(shared);
}

} // namespace vellomark::libreoffice
