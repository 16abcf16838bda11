#include "tests/template/libreoffice/OfficeTestSupport.h"

#include "template/libreoffice/ImpressPlaceholders.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QUrl>
#include <com/sun/star/awt/Gradient.hpp>
#include <com/sun/star/awt/XBitmap.hpp>
#include <com/sun/star/awt/XWindow2.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/beans/XPropertySetInfo.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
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
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <csignal>
#include <osl/module.hxx>
#include <rtl/bootstrap.hxx>
#include <sys/types.h>
#include <unistd.h>

namespace vellomark::testing {

namespace css = com::sun::star;
using css::uno::Any;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace {

QString fromUno(const rtl::OUString& text)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text.getStr()), text.getLength());
}

rtl::OUString toUno(const QString& text)
{
    return rtl::OUString(reinterpret_cast<const sal_Unicode*>(text.utf16()), text.size());
}

QList<QString> commandLine(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QString> arguments;
    for (const QByteArray& argument : file.readAll().split('\0'))
        arguments << QString::fromLocal8Bit(argument);
    return arguments;
}

// The paths of the unix sockets that a process listens on or uses.
QSet<QString> socketsOf(qint64 pid)
{
    QSet<QString> inodes;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& fd :
         fds.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)) {
        char target[256] = {};
        const ssize_t length =
            ::readlink(QFile::encodeName(fds.filePath(fd)).constData(), target, sizeof target - 1);
        const QByteArray link(target, length > 0 ? int(length) : 0);
        if (link.startsWith("socket:["))
            inodes << QString::fromLatin1(link.mid(8).chopped(1));
    }
    QSet<QString> paths;
    QFile table(QStringLiteral("/proc/net/unix"));
    if (!table.open(QIODevice::ReadOnly))
        return paths;
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 8 && inodes.contains(QString::fromLatin1(fields[6])) &&
            fields[7].startsWith("/tmp/OSL_PIPE_")) {
            paths << QString::fromLocal8Bit(fields[7]);
        }
    }
    return paths;
}

bool waitUntilGone(const QList<qint64>& pids, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        bool anyLeft = false;
        for (qint64 pid : pids) {
            // A zombie has no command line left.
            if (QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)) &&
                !commandLine(pid).isEmpty())
                anyLeft = true;
        }
        if (!anyLeft)
            return true;
        if (timer.elapsed() > milliseconds)
            return false;
        QThread::msleep(50);
    }
}

Reference<css::uno::XComponentContext> localContext()
{
    static const Reference<css::uno::XComponentContext> context = [] {
        using Bootstrap = Reference<css::uno::XComponentContext> (*)();
        const Bootstrap bootstrap = &cppu::defaultBootstrap_InitialComponentContext;
        rtl::OUString library;
        osl::Module::getUrlFromAddress(reinterpret_cast<oslGenericFunction>(bootstrap), library);
        rtl::Bootstrap::setIniFilename(library.copy(0, library.lastIndexOf('/')) +
                                       "/fundamentalrc");
        return cppu::defaultBootstrap_InitialComponentContext();
    }();
    return context;
}

QString fillStyleName(css::drawing::FillStyle style)
{
    switch (style) {
    case css::drawing::FillStyle_NONE:
        return QStringLiteral("NONE");
    case css::drawing::FillStyle_SOLID:
        return QStringLiteral("SOLID");
    case css::drawing::FillStyle_GRADIENT:
        return QStringLiteral("GRADIENT");
    case css::drawing::FillStyle_HATCH:
        return QStringLiteral("HATCH");
    case css::drawing::FillStyle_BITMAP:
        return QStringLiteral("BITMAP");
    default:
        return QStringLiteral("?");
    }
}

QString lineStyleName(css::drawing::LineStyle style)
{
    switch (style) {
    case css::drawing::LineStyle_NONE:
        return QStringLiteral("NONE");
    case css::drawing::LineStyle_SOLID:
        return QStringLiteral("SOLID");
    case css::drawing::LineStyle_DASH:
        return QStringLiteral("DASH");
    default:
        return QStringLiteral("?");
    }
}

QString bitmapModeName(css::drawing::BitmapMode mode)
{
    switch (mode) {
    case css::drawing::BitmapMode_REPEAT:
        return QStringLiteral("REPEAT");
    case css::drawing::BitmapMode_STRETCH:
        return QStringLiteral("STRETCH");
    case css::drawing::BitmapMode_NO_REPEAT:
        return QStringLiteral("NO_REPEAT");
    default:
        return QStringLiteral("?");
    }
}

} // namespace

// ---------------------------------------------------------------------------------------

HangGuard::HangGuard(std::chrono::seconds bound, std::function<void()> beforeAbort)
    : m_thread([this, bound, beforeAbort = std::move(beforeAbort)] {
        std::unique_lock lock(m_mutex);
        if (m_done.wait_for(lock, bound, [this] { return m_finished; }))
            return;
        beforeAbort();
        qFatal("the test did not finish within %d seconds", int(bound.count()));
    })
{}

HangGuard::~HangGuard()
{
    {
        std::lock_guard lock(m_mutex);
        m_finished = true;
    }
    m_done.notify_one();
    m_thread.join();
}

// ---------------------------------------------------------------------------------------

OfficeSandbox::OfficeSandbox()
{
    if (!m_home.isValid())
        return;
    QDir(m_home.path()).mkpath(QStringLiteral("temp"));
    qputenv("HOME", QFile::encodeName(m_home.path()));
    qputenv("TEMP", QFile::encodeName(temporaryFolder()));
    qputenv("VELLOMARK_LIBREOFFICE_PROFILE", profileUrl().toUtf8());
    qputenv("VELLOMARK_LIBREOFFICE_HEADLESS", "1");
    // The program ignores SIGPIPE once it talks to an office, so that an office that ends
    // while a request is on its way fails that request instead of ending the program. The
    // test library makes SIGPIPE fatal, and the presenter leaves a handler it finds alone:
    // do here what the program does, or the probe letting go of an office that has just
    // ended would end the whole test.
    std::signal(SIGPIPE, SIG_IGN);
}

OfficeSandbox::~OfficeSandbox()
{
    endOffices();
    // The pipes of our own names that offices killed in a test could not remove.
    const QString ours =
        QStringLiteral("OSL_PIPE_%1_vellomark-%2-").arg(::getuid()).arg(::getpid());
    for (const QString& name :
         QDir(QStringLiteral("/tmp")).entryList({ours + QLatin1Char('*')}, QDir::System))
        m_sockets << QStringLiteral("/tmp/") + name;
    for (const QString& socket : std::as_const(m_sockets))
        QFile::remove(socket);
}

QString OfficeSandbox::profileUrl() const
{
    return QUrl::fromLocalFile(path(QStringLiteral("profile"))).toString();
}

QList<qint64> OfficeSandbox::processes() const
{
    const QString profileArgument = QStringLiteral("-env:UserInstallation=") + profileUrl();
    QList<qint64> result;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (isPid && pid != QCoreApplication::applicationPid() &&
            commandLine(pid).contains(profileArgument)) {
            result << pid;
        }
    }
    return result;
}

qint64 OfficeSandbox::officePid() const
{
    for (qint64 pid : processes()) {
        const QList<QString> arguments = commandLine(pid);
        if (!arguments.isEmpty() && arguments.first().endsWith(QStringLiteral("soffice.bin")))
            return pid;
    }
    return 0;
}

void OfficeSandbox::rememberSockets()
{
    for (qint64 pid : processes())
        m_sockets.unite(socketsOf(pid));
}

void OfficeSandbox::signalOffice(int signal)
{
    rememberSockets();
    const qint64 pid = officePid();
    if (pid == 0)
        return;
    ::kill(static_cast<pid_t>(pid), signal);
    if (signal == SIGKILL)
        waitUntilGone({pid}, 5000);
}

void OfficeSandbox::endOffices()
{
    rememberSockets();
    QList<qint64> pids = processes();
    if (pids.isEmpty())
        return;
    for (qint64 pid : pids) {
        ::kill(static_cast<pid_t>(pid), SIGCONT);
        ::kill(static_cast<pid_t>(pid), SIGTERM);
    }
    if (!waitUntilGone(pids, 15000)) {
        for (qint64 pid : pids)
            ::kill(static_cast<pid_t>(pid), SIGKILL);
        waitUntilGone(pids, 5000);
    }
}

// ---------------------------------------------------------------------------------------

struct OfficeProbe::Uno
{
    Reference<css::uno::XComponentContext> context;
    Reference<css::frame::XDesktop2> desktop;
    QList<Reference<css::frame::XModel>> documents;
};

OfficeProbe::OfficeProbe(const OfficeSandbox& sandbox)
{
    static int probes = 0;
    const QString pipe = QStringLiteral("vellomark-%1-probe-%2").arg(::getpid()).arg(++probes);
    const QStringList arguments{QStringLiteral("-env:UserInstallation=") + sandbox.profileUrl(),
                                QStringLiteral("--accept=pipe,name=%1;urp;").arg(pipe),
                                QStringLiteral("--headless"),
                                QStringLiteral("--norestore"),
                                QStringLiteral("--nologo"),
                                QStringLiteral("--nodefault")};
    // Not holding our output open: a pipe reading the test's output ends with the test.
    QProcess office;
    office.setProgram(QStringLiteral("soffice"));
    office.setArguments(arguments);
    office.setStandardOutputFile(QProcess::nullDevice());
    office.setStandardErrorFile(QProcess::nullDevice());
    if (!office.startDetached()) {
        m_error = QStringLiteral("soffice cannot be started");
        return;
    }

    try {
        const Reference<css::bridge::XUnoUrlResolver> resolver =
            css::bridge::UnoUrlResolver::create(localContext());
        QElapsedTimer timer;
        timer.start();
        Reference<css::uno::XComponentContext> context;
        while (!context.is()) {
            try {
                context.set(resolver->resolve(toUno(QStringLiteral("uno:pipe,name=%1;urp;"
                                                                   "StarOffice.ComponentContext")
                                                        .arg(pipe))),
                            UNO_QUERY_THROW);
            } catch (const css::connection::NoConnectException&) {
                if (timer.elapsed() > 60000) {
                    m_error = QStringLiteral("the office did not accept on the probe's pipe");
                    return;
                }
                QThread::msleep(100);
            }
        }
        m_uno = std::make_unique<Uno>();
        m_uno->context = context;
        m_uno->desktop = css::frame::Desktop::create(context);
    } catch (const css::uno::Exception& e) {
        m_error = fromUno(e.Message);
        m_uno.reset();
    }
}

OfficeProbe::~OfficeProbe() = default;

bool OfficeProbe::isConnected() const
{
    return m_uno != nullptr;
}

namespace {

void addPlaceholders(const Reference<css::drawing::XShapes>& page, int index, PageFacts& facts)
{
    libreoffice::forEachPlaceholder(page, [&](const Reference<css::drawing::XShape>& shape) {
        const css::awt::Point at = shape->getPosition();
        const css::awt::Size size = shape->getSize();
        QString kind = fromUno(libreoffice::placeholderKind(shape));
        kind.remove(QStringLiteral("com.sun.star.presentation."));
        facts.placeholders << PlaceholderFacts{index, kind,
                                               QRect(at.X, at.Y, size.Width, size.Height)};
    });
}

QList<MasterShapeFacts> masterShapes(const Reference<css::drawing::XShapes>& master)
{
    QList<MasterShapeFacts> shapes;
    for (sal_Int32 i = 0; i < master->getCount(); ++i) {
        const Reference<css::drawing::XShape> shape(master->getByIndex(i), UNO_QUERY_THROW);
        const Reference<css::beans::XPropertySet> properties(shape, UNO_QUERY_THROW);
        const Reference<css::beans::XPropertySetInfo> info = properties->getPropertySetInfo();
        MasterShapeFacts facts;
        facts.name = fromUno(Reference<css::container::XNamed>(shape, UNO_QUERY_THROW)->getName());
        facts.rectangle = Reference<css::lang::XServiceInfo>(shape, UNO_QUERY_THROW)
                              ->supportsService("com.sun.star.drawing.RectangleShape");
        if (info->hasPropertyByName("IsPresentationObject"))
            properties->getPropertyValue("IsPresentationObject") >>= facts.placeholder;
        facts.zOrder = properties->getPropertyValue("ZOrder").get<sal_Int32>();
        const css::awt::Point at = shape->getPosition();
        const css::awt::Size size = shape->getSize();
        facts.rect = QRect(at.X, at.Y, size.Width, size.Height);
        if (info->hasPropertyByName("FillStyle")) {
            facts.fillStyle = fillStyleName(
                properties->getPropertyValue("FillStyle").get<css::drawing::FillStyle>());
            facts.fillColour = quint32(properties->getPropertyValue("FillColor").get<sal_Int32>());
            facts.fillTransparence =
                properties->getPropertyValue("FillTransparence").get<sal_Int16>();
        }
        if (info->hasPropertyByName("LineStyle"))
            facts.lineStyle = lineStyleName(
                properties->getPropertyValue("LineStyle").get<css::drawing::LineStyle>());
        if (info->hasPropertyByName("CornerRadius"))
            facts.cornerRadius = properties->getPropertyValue("CornerRadius").get<sal_Int32>();
        shapes << facts;
    }
    return shapes;
}

QString verticalAdjustName(css::drawing::TextVerticalAdjust adjust)
{
    switch (adjust) {
    case css::drawing::TextVerticalAdjust_TOP:
        return QStringLiteral("TOP");
    case css::drawing::TextVerticalAdjust_CENTER:
        return QStringLiteral("CENTER");
    case css::drawing::TextVerticalAdjust_BOTTOM:
        return QStringLiteral("BOTTOM");
    case css::drawing::TextVerticalAdjust_BLOCK:
        return QStringLiteral("BLOCK");
    default:
        return QStringLiteral("?");
    }
}

QMap<QString, TextStyleFacts> textStyles(const Reference<css::frame::XModel>& model,
                                         const QString& family)
{
    QMap<QString, TextStyleFacts> facts;
    const Reference<css::container::XNameAccess> styles(
        Reference<css::style::XStyleFamiliesSupplier>(model, UNO_QUERY_THROW)
            ->getStyleFamilies()
            ->getByName(toUno(family)),
        UNO_QUERY_THROW);
    QStringList names{QStringLiteral("title"), QStringLiteral("subtitle"),
                      QStringLiteral("backgroundobjects")};
    for (int level = 1; level <= 9; ++level)
        names << QStringLiteral("outline%1").arg(level);
    for (const QString& name : std::as_const(names)) {
        const Reference<css::beans::XPropertySet> style(styles->getByName(toUno(name)),
                                                        UNO_QUERY_THROW);
        TextStyleFacts text;
        text.colour = style->getPropertyValue("CharColor").get<sal_Int32>();
        text.font = fromUno(style->getPropertyValue("CharFontName").get<rtl::OUString>());
        text.points = style->getPropertyValue("CharHeight").get<float>();
        text.weight = style->getPropertyValue("CharWeight").get<float>();
        const Any adjust = style->getPropertyValue("ParaAdjust");
        sal_Int32 value = -1;
        if (adjust >>= value)
            text.adjust = int(value);
        else if (adjust.getValueTypeClass() == css::uno::TypeClass_ENUM)
            text.adjust = int(*static_cast<const sal_Int32*>(adjust.getValue()));
        text.verticalAdjust = verticalAdjustName(
            style->getPropertyValue("TextVerticalAdjust").get<css::drawing::TextVerticalAdjust>());
        facts.insert(name, text);
    }
    return facts;
}

MasterFacts masterFacts(const Reference<css::frame::XModel>& model,
                        const Reference<css::beans::XPropertySet>& master)
{
    MasterFacts facts;
    facts.name = fromUno(Reference<css::container::XNamed>(master, UNO_QUERY_THROW)->getName());
    const Reference<css::drawing::XShapes> shapes(master, UNO_QUERY_THROW);
    facts.shapes = masterShapes(shapes);
    PageFacts placeholders;
    addPlaceholders(shapes, -1, placeholders);
    facts.placeholders = placeholders.placeholders;
    facts.textStyles = textStyles(model, facts.name);
    const Reference<css::beans::XPropertySet> background(master->getPropertyValue("Background"),
                                                         UNO_QUERY_THROW);
    facts.fillStyle =
        fillStyleName(background->getPropertyValue("FillStyle").get<css::drawing::FillStyle>());
    facts.bitmapMode = bitmapModeName(
        background->getPropertyValue("FillBitmapMode").get<css::drawing::BitmapMode>());
    facts.bitmapName = fromUno(background->getPropertyValue("FillBitmapName").get<rtl::OUString>());
    facts.transparence = background->getPropertyValue("FillTransparence").get<sal_Int16>();
    facts.fillColour = quint32(background->getPropertyValue("FillColor").get<sal_Int32>());
    facts.gradientEndColour =
        quint32(background->getPropertyValue("FillGradient").get<css::awt::Gradient>().EndColor);
    Reference<css::awt::XBitmap> bitmap;
    background->getPropertyValue("FillBitmap") >>= bitmap;
    if (bitmap.is()) {
        const css::awt::Size size = bitmap->getSize();
        facts.bitmapSize = QSize(size.Width, size.Height);
    }
    const Reference<css::container::XNameContainer> table(
        Reference<css::lang::XMultiServiceFactory>(model, UNO_QUERY_THROW)
            ->createInstance("com.sun.star.drawing.BitmapTable"),
        UNO_QUERY_THROW);
    facts.bitmapInTable = !facts.bitmapName.isEmpty() && table->hasByName(toUno(facts.bitmapName));
    return facts;
}

PageFacts pageFacts(const Reference<css::frame::XModel>& model)
{
    PageFacts facts;
    const Reference<css::drawing::XDrawPages> masters =
        Reference<css::drawing::XMasterPagesSupplier>(model, UNO_QUERY_THROW)->getMasterPages();
    const Reference<css::beans::XPropertySet> master(masters->getByIndex(0), UNO_QUERY_THROW);
    facts.pageSize = QSize(master->getPropertyValue("Width").get<sal_Int32>(),
                           master->getPropertyValue("Height").get<sal_Int32>());
    addPlaceholders(Reference<css::drawing::XShapes>(master, UNO_QUERY_THROW), -1, facts);
    const Reference<css::drawing::XDrawPages> slides =
        Reference<css::drawing::XDrawPagesSupplier>(model, UNO_QUERY_THROW)->getDrawPages();
    for (sal_Int32 i = 0; i < slides->getCount(); ++i)
        addPlaceholders(Reference<css::drawing::XShapes>(slides->getByIndex(i), UNO_QUERY_THROW),
                        int(i), facts);
    return facts;
}

} // namespace

PageFacts OfficeProbe::newPresentationPages()
{
    if (!m_uno)
        return {};
    css::beans::PropertyValue hidden;
    hidden.Name = "Hidden";
    hidden.Value <<= true;
    const Reference<css::frame::XModel> model(
        Reference<css::frame::XComponentLoader>(m_uno->desktop, UNO_QUERY_THROW)
            ->loadComponentFromURL("private:factory/simpress", "_blank", 0,
                                   css::uno::Sequence<css::beans::PropertyValue>(&hidden, 1)),
        UNO_QUERY_THROW);
    const Reference<css::drawing::XDrawPages> slides =
        Reference<css::drawing::XDrawPagesSupplier>(model, UNO_QUERY_THROW)->getDrawPages();
    Reference<css::beans::XPropertySet>(slides->getByIndex(0), UNO_QUERY_THROW)
        ->setPropertyValue("Layout", css::uno::Any(sal_Int16(0)));
    Reference<css::beans::XPropertySet>(slides->insertNewByIndex(0), UNO_QUERY_THROW)
        ->setPropertyValue("Layout", css::uno::Any(sal_Int16(1)));
    const PageFacts facts = pageFacts(model);
    Reference<css::util::XCloseable>(model, UNO_QUERY_THROW)->close(true);
    return facts;
}

QList<PresentationFacts> OfficeProbe::presentations()
{
    QList<PresentationFacts> result;
    if (!m_uno)
        return result;
    m_uno->documents.clear();
    const Reference<css::container::XEnumeration> components =
        m_uno->desktop->getComponents()->createEnumeration();
    while (components->hasMoreElements()) {
        const Reference<css::lang::XServiceInfo> info(components->nextElement(), UNO_QUERY);
        if (!info.is() ||
            !info->supportsService("com.sun.star.presentation.PresentationDocument")) {
            continue;
        }
        const Reference<css::frame::XModel> model(info, UNO_QUERY_THROW);
        m_uno->documents << model;

        PresentationFacts facts;
        facts.pages = pageFacts(model);
        const Reference<css::drawing::XDrawPages> slides =
            Reference<css::drawing::XDrawPagesSupplier>(model, UNO_QUERY_THROW)->getDrawPages();
        for (sal_Int32 i = 0; i < slides->getCount(); ++i) {
            const Reference<css::beans::XPropertySet> slide(slides->getByIndex(i), UNO_QUERY_THROW);
            SlideFacts slideFacts;
            slideFacts.layout = slide->getPropertyValue("Layout").get<sal_Int16>();
            slideFacts.masterBackgroundShown =
                slide->getPropertyValue("IsBackgroundVisible").get<bool>();
            slideFacts.masterShapesShown =
                slide->getPropertyValue("IsBackgroundObjectsVisible").get<bool>();
            Reference<css::beans::XPropertySet> own;
            slide->getPropertyValue("Background") >>= own;
            slideFacts.ownBackground = own.is();
            const Reference<css::drawing::XDrawPage> master =
                Reference<css::drawing::XMasterPageTarget>(slide, UNO_QUERY_THROW)->getMasterPage();
            const Reference<css::drawing::XDrawPages> masters =
                Reference<css::drawing::XMasterPagesSupplier>(model, UNO_QUERY_THROW)
                    ->getMasterPages();
            for (sal_Int32 m = 0; m < masters->getCount(); ++m) {
                if (Reference<css::drawing::XDrawPage>(masters->getByIndex(m), UNO_QUERY) == master)
                    slideFacts.master = int(m);
            }
            facts.slides << slideFacts;
        }
        const Reference<css::drawing::XDrawPages> masters =
            Reference<css::drawing::XMasterPagesSupplier>(model, UNO_QUERY_THROW)->getMasterPages();
        for (sal_Int32 m = 0; m < masters->getCount(); ++m)
            facts.masters << masterFacts(model, Reference<css::beans::XPropertySet>(
                                                    masters->getByIndex(m), UNO_QUERY_THROW));

        facts.location = fromUno(model->getURL());
        const Reference<css::frame::XController> controller = model->getCurrentController();
        const Reference<css::frame::XFrame> frame =
            controller.is() ? controller->getFrame() : Reference<css::frame::XFrame>();
        const Reference<css::awt::XWindow2> window(
            frame.is() ? frame->getContainerWindow() : Reference<css::awt::XWindow>(), UNO_QUERY);
        facts.windowVisible = window.is() && window->isVisible();
        result << facts;
    }
    return result;
}

void OfficeProbe::closePresentations()
{
    if (!m_uno)
        return;
    for (const Reference<css::frame::XModel>& document : std::as_const(m_uno->documents))
        Reference<css::util::XCloseable>(document, UNO_QUERY_THROW)->close(true);
    m_uno->documents.clear();
}

bool OfficeProbe::storeCopy(int presentation, const QString& path, const QString& filterName)
{
    if (!m_uno || presentation < 0 || presentation >= m_uno->documents.size())
        return false;
    css::beans::PropertyValue filter;
    filter.Name = "FilterName";
    filter.Value <<= toUno(filterName);
    try {
        Reference<css::frame::XStorable>(m_uno->documents[presentation], UNO_QUERY_THROW)
            ->storeToURL(toUno(QUrl::fromLocalFile(path).toString()),
                         css::uno::Sequence<css::beans::PropertyValue>(&filter, 1));
        return true;
    } catch (const css::uno::Exception& e) {
        m_error = fromUno(e.Message);
        return false;
    }
}

// ---------------------------------------------------------------------------------------

namespace {

const QColor quarterColours[4] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};

bool near(QColor seen, QColor expected)
{
    return qAbs(seen.red() - expected.red()) < 60 && qAbs(seen.green() - expected.green()) < 60 &&
           qAbs(seen.blue() - expected.blue()) < 60;
}

} // namespace

QImage quarteredPicture(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    const int halfWidth = size.width() / 2;
    const int halfHeight = size.height() / 2;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const int quarter = (y < halfHeight ? 0 : 2) + (x < halfWidth ? 0 : 1);
            picture.setPixelColor(x, y, quarterColours[quarter]);
        }
    }
    return picture;
}

bool showsQuarteredPicture(const QImage& page, QString* why)
{
    // Each quarter's middle, and each quarter's outer corner just inside the page: the
    // picture covers the whole page only when stretched.
    const double spots[][2] = {{0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75},
                               {0.03, 0.03}, {0.97, 0.03}, {0.03, 0.97}, {0.97, 0.97}};
    for (int i = 0; i < 8; ++i) {
        const QPoint at(int(spots[i][0] * (page.width() - 1)),
                        int(spots[i][1] * (page.height() - 1)));
        const QColor seen = page.pixelColor(at);
        const QColor expected = quarterColours[i % 4];
        if (!near(seen, expected)) {
            if (why) {
                *why = QStringLiteral("at (%1, %2) of %3x%4: %5 instead of %6")
                           .arg(at.x())
                           .arg(at.y())
                           .arg(page.width())
                           .arg(page.height())
                           .arg(seen.name(), expected.name());
            }
            return false;
        }
    }
    return true;
}

QList<QImage> renderPages(const OfficeSandbox& sandbox, const QString& file, QString* why)
{
    const QString out = sandbox.path(QStringLiteral("render-") + QFileInfo(file).fileName());
    QDir().mkpath(out);
    QProcess convert;
    convert.start(
        QStringLiteral("soffice"),
        {QStringLiteral("-env:UserInstallation=") +
             QUrl::fromLocalFile(sandbox.path(QStringLiteral("render-profile"))).toString(),
         QStringLiteral("--headless"), QStringLiteral("--norestore"),
         QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), out,
         file});
    if (!convert.waitForFinished(180000) || convert.exitCode() != 0) {
        convert.kill();
        convert.waitForFinished();
        *why = QStringLiteral("converting %1 failed: %2")
                   .arg(file, QString::fromLocal8Bit(convert.readAllStandardError()));
        return {};
    }
    const QString pdf =
        QDir(out).filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".pdf"));
    QProcess raster;
    raster.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-png"), pdf,
                  QDir(out).filePath(QStringLiteral("page"))});
    if (!raster.waitForFinished(60000) || raster.exitCode() != 0) {
        *why = QStringLiteral("pdftoppm failed on %1").arg(pdf);
        return {};
    }
    QList<QImage> pages;
    for (const QString& name :
         QDir(out).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name))
        pages << QImage(QDir(out).filePath(name));
    return pages;
}

bool passesOoxmlCheck(const QString& file, QString* why)
{
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(QStringLiteral("python3"), {QStringLiteral(VELLOMARK_OOXML_CHECK), file});
    const bool finished = check.waitForFinished(120000);
    *why = QString::fromLocal8Bit(check.readAll());
    return finished && check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0;
}

} // namespace vellomark::testing
