#include "template/libreoffice/OfficeConnection.h"

#include <com/sun/star/bridge/BridgeFactory.hpp>
#include <com/sun/star/connection/Connector.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XEventListener.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <cppuhelper/exc_hlp.hxx>
#include <cppuhelper/implbase1.hxx>
#include <csignal>
#include <mutex>
#include <osl/module.hxx>
#include <rtl/bootstrap.hxx>

namespace vellomark::libreoffice {

using presentation::ApplicationGone;
using presentation::AutomationError;

namespace {

std::string utf8(const rtl::OUString& text)
{
    return rtl::OUStringToOString(text, RTL_TEXTENCODING_UTF8).getStr();
}

rtl::OUString fromUtf8(std::string_view text)
{
    return rtl::OStringToOUString(rtl::OString(text.data(), static_cast<sal_Int32>(text.size())),
                                  RTL_TEXTENCODING_UTF8);
}

std::string couldNot(std::string_view what, std::string_view cause)
{
    return "LibreOffice Impress could not " + std::string(what) + ": " + std::string(cause);
}

std::string seconds(std::chrono::milliseconds bound)
{
    const auto whole = std::chrono::duration_cast<std::chrono::seconds>(bound).count();
    return std::to_string(whole) + (whole == 1 ? " second" : " seconds");
}

// The bootstrap variables of the UNO runtime we are linked with live beside its
// libraries. Without them the runtime starts but the first call into an office crashes.
Reference<css::uno::XComponentContext> bootstrapLocalContext()
{
    using Bootstrap = Reference<css::uno::XComponentContext> (*)();
    const Bootstrap bootstrap = &cppu::defaultBootstrap_InitialComponentContext;
    rtl::OUString libraryUrl;
    if (!osl::Module::getUrlFromAddress(reinterpret_cast<oslGenericFunction>(bootstrap),
                                        libraryUrl)) {
        throw AutomationError("The LibreOffice runtime cannot be started: its libraries "
                              "cannot be located");
    }
    const rtl::OUString programFolder = libraryUrl.copy(0, libraryUrl.lastIndexOf('/'));
    rtl::Bootstrap::setIniFilename(programFolder + "/fundamentalrc");
    try {
        return cppu::defaultBootstrap_InitialComponentContext();
    } catch (const css::uno::Exception& e) {
        throw AutomationError("The LibreOffice runtime cannot be started: " + utf8(e.Message));
    }
}

} // namespace

Reference<css::uno::XComponentContext> localContext()
{
    // Kept for the life of the process on purpose: releasing it while the process exits
    // would run UNO code when the runtime's own static objects may already be gone.
    static std::once_flag started;
    static Reference<css::uno::XComponentContext>* context = nullptr;
    static std::string failure;
    std::call_once(started, [] {
        try {
            context = new Reference<css::uno::XComponentContext>(bootstrapLocalContext());
        } catch (const AutomationError& e) {
            failure = e.what();
        } catch (...) {
            failure = "The LibreOffice runtime cannot be started";
        }
        // The bridge writes to the office's pipe without suppressing SIGPIPE, so an office
        // that ends while a request is on its way would end us too. Ignore the signal
        // (the write fails and the call reports the lost connection) unless the program
        // has already decided what SIGPIPE does.
        struct sigaction current = {};
        if (::sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
            std::signal(SIGPIPE, SIG_IGN);
    });
    if (!context)
        throw AutomationError(failure);
    return *context;
}

// Notes that the bridge has gone, whoever closed it.
class OfficeConnection::BridgeListener : public cppu::WeakImplHelper1<css::lang::XEventListener>
{
public:
    explicit BridgeListener(std::shared_ptr<std::atomic<bool>> gone)
        : m_gone(std::move(gone))
    {}
    void SAL_CALL disposing(const css::lang::EventObject&) override { *m_gone = true; }

private:
    std::shared_ptr<std::atomic<bool>> m_gone;
};

OfficeConnection::OfficeConnection()
    : m_bridgeGone(std::make_shared<std::atomic<bool>>(false))
    , m_watchdog([this] { closeBridge(); })
{}

std::unique_ptr<OfficeConnection> OfficeConnection::connect(const std::string& pipeName)
{
    const Reference<css::uno::XComponentContext> local = localContext();
    Reference<css::connection::XConnection> pipe;
    try {
        pipe =
            css::connection::Connector::create(local)->connect("pipe,name=" + fromUtf8(pipeName));
    } catch (const css::connection::NoConnectException&) {
        throw NoOfficeOnPipe("No office accepts connections on the pipe \"" + pipeName + "\"");
    } catch (const css::uno::Exception& e) {
        throw AutomationError("LibreOffice Impress could not be reached on the pipe \"" + pipeName +
                              "\": " + utf8(e.Message));
    }

    std::unique_ptr<OfficeConnection> connection(new OfficeConnection());
    try {
        Reference<css::bridge::XBridge> bridge =
            css::bridge::BridgeFactory::create(local)->createBridge({}, "urp", pipe, {});
        Reference<css::lang::XComponent>(bridge, css::uno::UNO_QUERY_THROW)
            ->addEventListener(new BridgeListener(connection->m_bridgeGone));
        // The bridge is a local object: it names itself by its XWeak base.
        const Reference<css::uno::XWeak> identity(bridge, css::uno::UNO_QUERY);
        std::lock_guard lock(connection->m_mutex);
        connection->m_pipe = pipe;
        connection->m_bridge = bridge;
        connection->m_bridgeIdentity = identity.get();
    } catch (const css::uno::Exception& e) {
        pipe->close();
        throw AutomationError("LibreOffice Impress could not be reached on the pipe \"" + pipeName +
                              "\": " + utf8(e.Message));
    }

    connection->call(
        "be reached",
        [&] {
            connection->m_officeContext.set(
                connection->m_bridge->getInstance("StarOffice.ComponentContext"),
                css::uno::UNO_QUERY_THROW);
            connection->m_serviceManager.set(connection->m_officeContext->getServiceManager(),
                                             css::uno::UNO_SET_THROW);
            connection->m_desktop = css::frame::Desktop::create(connection->m_officeContext);
        },
        kSlowCallBound);
    return connection;
}

OfficeConnection::~OfficeConnection()
{
    closeBridge();
}

void OfficeConnection::closeBridge()
{
    Reference<css::lang::XComponent> bridge;
    Reference<css::connection::XConnection> pipe;
    {
        std::lock_guard lock(m_mutex);
        bridge.set(m_bridge, css::uno::UNO_QUERY);
        pipe = m_pipe;
    }
    try {
        if (bridge.is())
            bridge->dispose();
        else if (pipe.is())
            pipe->close();
    } catch (const css::uno::Exception&) {
        // Already closed: nothing more to let go of.
    }
}

void OfficeConnection::throwIfClosed(std::string_view what) const
{
    if (!m_closedReason.empty())
        throw ApplicationGone(couldNot(what, m_closedReason));
    if (m_watchdog.overran() || *m_bridgeGone)
        throw ApplicationGone(couldNot(what, "the connection to LibreOffice was lost"));
}

void OfficeConnection::throwAsAutomationError(std::string_view what,
                                              std::chrono::milliseconds bound)
{
    // A failure from the bridge itself: the office did not answer in time, or it went.
    auto connectionFailed = [&]() -> std::string {
        if (m_watchdog.overran()) {
            m_closedReason = "LibreOffice did not answer within " + seconds(bound) +
                             ", so the connection to it was closed";
        } else {
            m_closedReason = "the connection to LibreOffice was lost (the office has ended)";
        }
        return couldNot(what, m_closedReason);
    };

    try {
        throw;
    } catch (const AutomationError&) {
        throw;
    } catch (const css::lang::DisposedException& e) {
        if (m_watchdog.overran() || *m_bridgeGone || isBridge(e.Context))
            throw ApplicationGone(connectionFailed());
        throw AutomationError(
            couldNot(what, "the presentation or its window has been closed in LibreOffice"));
    } catch (const css::uno::RuntimeException& e) {
        if (m_watchdog.overran() || *m_bridgeGone)
            throw ApplicationGone(connectionFailed());
        const css::uno::Any caught = cppu::getCaughtException();
        throw AutomationError(couldNot(what, utf8(caught.getValueTypeName()) +
                                                 (e.Message.isEmpty() ? "" : ": ") +
                                                 utf8(e.Message)));
    } catch (const css::uno::Exception& e) {
        const css::uno::Any caught = cppu::getCaughtException();
        throw AutomationError(couldNot(what, utf8(caught.getValueTypeName()) +
                                                 (e.Message.isEmpty() ? "" : ": ") +
                                                 utf8(e.Message)));
    } catch (const std::exception& e) {
        throw AutomationError(couldNot(what, e.what()));
    } catch (...) {
        throw AutomationError(couldNot(what, "an unknown failure"));
    }
}

bool OfficeConnection::isBridge(const Reference<css::uno::XInterface>& object) const
{
    std::lock_guard lock(m_mutex);
    return object.get() != nullptr && object.get() == m_bridgeIdentity;
}

} // namespace vellomark::libreoffice
