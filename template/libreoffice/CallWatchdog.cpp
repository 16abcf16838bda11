#include "template/libreoffice/CallWatchdog.h"

#include <utility>

namespace vellomark::libreoffice {

CallWatchdog::CallWatchdog(std::function<void()> onOverrun)
    : m_onOverrun(std::move(onOverrun))
    , m_thread([this] { watch(); })
{}

CallWatchdog::~CallWatchdog()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_one();
    m_thread.join();
}

void CallWatchdog::arm(std::chrono::milliseconds bound)
{
    {
        std::lock_guard lock(m_mutex);
        m_deadline = Clock::now() + bound;
    }
    m_changed.notify_one();
}

void CallWatchdog::disarm()
{
    std::lock_guard lock(m_mutex);
    m_deadline.reset();
}

void CallWatchdog::watch()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (!m_deadline) {
            m_changed.wait(lock);
            continue;
        }
        const Clock::time_point deadline = *m_deadline;
        if (m_changed.wait_until(lock, deadline) == std::cv_status::no_timeout)
            continue; // re-armed, disarmed or stopping: look again
        if (m_deadline != deadline)
            continue;
        // The call is still under way at its deadline.
        m_deadline.reset();
        m_overran = true;
        lock.unlock();
        m_onOverrun();
        lock.lock();
    }
}

} // namespace vellomark::libreoffice
