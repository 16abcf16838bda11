#pragma once

// One connection to a running office over a UNO bridge, and the local UNO runtime it
// needs. Every call into the office goes through call(): bounded by a watchdog that
// closes the bridge when the office does not answer in time, and with every failure
// turned into an AutomationError that says what could not be done and why.

#include "template/ObjectModel.h"
#include "template/libreoffice/CallWatchdog.h"

#include <atomic>
#include <chrono>
#include <com/sun/star/bridge/XBridge.hpp>
#include <com/sun/star/connection/XConnection.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace vellomark::libreoffice {

namespace css = com::sun::star;
using css::uno::Reference;

// How long one call may take before the office counts as not answering.
inline constexpr std::chrono::milliseconds kCallBound{std::chrono::seconds(5)};
// Calls that do real work in the office: loading a document, connecting, pictures.
inline constexpr std::chrono::milliseconds kSlowCallBound{std::chrono::seconds(10)};

// The local UNO runtime, started on first use and kept for the life of the process.
// Throws AutomationError when it cannot be started.
Reference<css::uno::XComponentContext> localContext();

// Nobody accepts connections on the pipe (yet): the office is not running there.
class NoOfficeOnPipe : public presentation::AutomationError
{
public:
    using AutomationError::AutomationError;
};

class OfficeConnection
{
public:
    // Connects to the office that accepts on the named pipe. Throws NoOfficeOnPipe when
    // nothing listens there, AutomationError when the office does not answer.
    static std::unique_ptr<OfficeConnection> connect(const std::string& pipeName);

    // Closes the bridge; the office keeps running with its documents.
    ~OfficeConnection();

    OfficeConnection(const OfficeConnection&) = delete;
    OfficeConnection& operator=(const OfficeConnection&) = delete;

    // Runs one call into the office, at most `bound` long. `what` completes "LibreOffice
    // Impress could not ..." in the failure's description.
    template <typename Work>
    auto call(std::string_view what, Work&& work, std::chrono::milliseconds bound = kCallBound)
        -> decltype(work())
    {
        throwIfClosed(what);
        try {
            CallWatchdog::Guard guard(m_watchdog, bound);
            return work();
        } catch (...) {
            throwAsAutomationError(what, bound);
        }
    }

    // Throws the reason when the connection can no longer be used.
    void throwIfClosed(std::string_view what) const;

    const Reference<css::uno::XComponentContext>& officeContext() const { return m_officeContext; }
    const Reference<css::lang::XMultiComponentFactory>& serviceManager() const
    {
        return m_serviceManager;
    }
    const Reference<css::frame::XDesktop2>& desktop() const { return m_desktop; }

private:
    OfficeConnection();

    [[noreturn]] void throwAsAutomationError(std::string_view what,
                                             std::chrono::milliseconds bound);
    void closeBridge();

    bool isBridge(const Reference<css::uno::XInterface>& object) const;

    class BridgeListener;

    mutable std::mutex m_mutex; // the bridge is closed from the watchdog's thread
    Reference<css::connection::XConnection> m_pipe;
    Reference<css::bridge::XBridge> m_bridge;
    css::uno::XInterface* m_bridgeIdentity = nullptr; // as the bridge names itself in failures
    std::shared_ptr<std::atomic<bool>> m_bridgeGone;
    std::string m_closedReason; // empty while the connection works
    // Declared after what closeBridge() uses, so that its thread ends before they go.
    CallWatchdog m_watchdog;
    Reference<css::uno::XComponentContext> m_officeContext;
    Reference<css::lang::XMultiComponentFactory> m_serviceManager;
    Reference<css::frame::XDesktop2> m_desktop;
};

} // namespace vellomark::libreoffice
