#pragma once

// A bound on calls that may never return. While a call is armed, a thread of its own
// waits for the call's deadline; if the call is still armed then, it runs the overrun
// action (which makes the call return, for a UNO bridge by disposing it) and remembers
// that the bound was overrun.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace vellomark::libreoffice {

class CallWatchdog
{
public:
    using Clock = std::chrono::steady_clock;

    explicit CallWatchdog(std::function<void()> onOverrun);
    ~CallWatchdog();

    CallWatchdog(const CallWatchdog&) = delete;
    CallWatchdog& operator=(const CallWatchdog&) = delete;

    // Arms the watchdog for one call of at most `bound`; disarm() when it returns.
    void arm(std::chrono::milliseconds bound);
    void disarm();

    // True once a call overran its bound (the overrun action has run or is running).
    bool overran() const { return m_overran.load(); }

    // Arms for the lifetime of the guard.
    class Guard
    {
    public:
        Guard(CallWatchdog& watchdog, std::chrono::milliseconds bound)
            : m_watchdog(watchdog)
        {
            m_watchdog.arm(bound);
        }
        ~Guard() { m_watchdog.disarm(); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        CallWatchdog& m_watchdog;
    };

private:
    void watch();

    std::function<void()> m_onOverrun;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<Clock::time_point> m_deadline;
    bool m_stopping = false;
    std::atomic<bool> m_overran{false};
    std::thread m_thread;
};

} // namespace vellomark::libreoffice
