#include "template/libreoffice/OfficeProcess.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace vellomark::libreoffice {

namespace {

constexpr const char* kUsualProgramFolder = "/usr/lib/libreoffice/program";

bool isExecutableFile(const std::string& path)
{
    struct stat info
    {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

} // namespace

std::optional<std::string> findSoffice(const std::optional<std::string>& explicitPath)
{
    if (explicitPath) {
        if (isExecutableFile(*explicitPath))
            return explicitPath;
        return std::nullopt;
    }
    if (const char* path = std::getenv("PATH")) {
        std::string folders = path;
        std::size_t begin = 0;
        while (begin <= folders.size()) {
            const std::size_t end = std::min(folders.find(':', begin), folders.size());
            // An empty entry is the current folder, which we never run programs from.
            if (end > begin) {
                const std::string candidate = folders.substr(begin, end - begin) + "/soffice";
                if (isExecutableFile(candidate))
                    return candidate;
            }
            begin = end + 1;
        }
    }
    const std::string usual = std::string(kUsualProgramFolder) + "/soffice";
    if (isExecutableFile(usual))
        return usual;
    return std::nullopt;
}

bool displayAvailable()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

struct OfficeProcess::State
{
    mutable std::mutex mutex;
    std::condition_variable ended;
    std::optional<int> status;
};

OfficeProcess::OfficeProcess(int pid, std::shared_ptr<State> state)
    : m_pid(pid)
    , m_state(std::move(state))
{}

OfficeProcess::~OfficeProcess() = default;

std::unique_ptr<OfficeProcess> OfficeProcess::start(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        throw std::invalid_argument("no program to start");

    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t fileActions;
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_init(&fileActions);

    // A session of its own: the office is not ended with our terminal or process group,
    // and all its processes can be ended together. Signals start out as by default.
    sigset_t noSignals;
    sigset_t allSignals;
    sigemptyset(&noSignals);
    sigfillset(&allSignals);
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    posix_spawnattr_setsigdefault(&attributes, &allSignals);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // Nothing of ours stays open in the office: were it to hold our standard output, a
    // pipe we write to would not end until the office does.
    posix_spawn_file_actions_addopen(&fileActions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fileActions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fileActions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    pid_t pid = 0;
    const int error = posix_spawn(&pid, argv[0], &fileActions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fileActions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        throw std::runtime_error("cannot start \"" + arguments[0] + "\": " + std::strerror(error));

    // The office outlives our interest in it; this thread collects its exit status so
    // that it never lingers as a zombie while we run.
    auto state = std::make_shared<State>();
    std::thread([pid, state] {
        int status = 0;
        pid_t waited;
        do {
            waited = ::waitpid(pid, &status, 0);
        } while (waited < 0 && errno == EINTR);
        const int result = waited < 0            ? -1
                           : WIFEXITED(status)   ? WEXITSTATUS(status)
                           : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                                 : -1;
        {
            std::lock_guard lock(state->mutex);
            state->status = result;
        }
        state->ended.notify_all();
    }).detach();

    return std::unique_ptr<OfficeProcess>(new OfficeProcess(pid, std::move(state)));
}

std::optional<int> OfficeProcess::exitStatus() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->status;
}

void OfficeProcess::endGroup()
{
    // The process leads its own group, so the group id is its pid. The group outlives
    // the leader (the office's main process is its child): always signal the group.
    ::kill(-m_pid, SIGTERM);
    std::unique_lock lock(m_state->mutex);
    m_state->ended.wait_for(lock, std::chrono::seconds(2),
                            [&] { return m_state->status.has_value(); });
    lock.unlock();
    ::kill(-m_pid, SIGKILL);
}

} // namespace vellomark::libreoffice
