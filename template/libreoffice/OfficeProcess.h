#pragma once

// Finding and starting the office's program. Qt-free and UNO-free: plain POSIX.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vellomark::libreoffice {

// The path of an executable `soffice`: the first on PATH, else the one in LibreOffice's
// usual program folder. An explicit path, when given, is the only one looked at.
std::optional<std::string> findSoffice(const std::optional<std::string>& explicitPath);

// True when a window can be shown: a display (X11 or Wayland) is named.
bool displayAvailable();

// A started office program, in a session (and process group) of its own so that it
// outlives us and can be ended as a whole. A thread of its own collects its exit status.
class OfficeProcess
{
public:
    // Starts the program with the arguments (argument 0 included). Throws
    // std::runtime_error naming the cause when it cannot be started.
    static std::unique_ptr<OfficeProcess> start(const std::vector<std::string>& arguments);

    ~OfficeProcess();

    int pid() const { return m_pid; }

    // The exit status (the code, or 128 + signal) once the process has ended.
    std::optional<int> exitStatus() const;

    // Ends the process and everything it started: asks, then after a grace period forces.
    void endGroup();

private:
    struct State;

    OfficeProcess(int pid, std::shared_ptr<State> state);

    int m_pid;
    std::shared_ptr<State> m_state;
};

} // namespace vellomark::libreoffice
