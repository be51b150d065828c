#include "platform/Process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Paths.h"

extern char** environ;

namespace vantoro {

namespace {

// Every child started here and not yet reaped, with a pidfd when the kernel offers one.
// While a child is unreaped its pid cannot be reused, and the pidfd keeps naming that very
// process even if something else reaps it.
struct Child {
    int pidfd = -1;
};

std::mutex& ChildrenMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<pid_t, Child>& Children() {
    static std::map<pid_t, Child> children;
    return children;
}

int OpenPidfd(pid_t pid) {
#ifdef SYS_pidfd_open
    const long fd = ::syscall(SYS_pidfd_open, pid, 0);
    if (fd >= 0) {
        ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
        return static_cast<int>(fd);
    }
#endif
    return -1;
}

bool SendKill(pid_t pid, const Child& child) {
#ifdef SYS_pidfd_send_signal
    if (child.pidfd >= 0) return ::syscall(SYS_pidfd_send_signal, child.pidfd, SIGKILL, nullptr, 0) == 0;
#endif
    return ::kill(pid, SIGKILL) == 0;
}

void Forget(std::map<pid_t, Child>::iterator it) {
    if (it->second.pidfd >= 0) ::close(it->second.pidfd);
    Children().erase(it);
}

// Spawn attributes and file actions with RAII so every early return cleans up.
struct SpawnSetup {
    posix_spawnattr_t attr{};
    posix_spawn_file_actions_t actions{};
    SpawnSetup() {
        posix_spawnattr_init(&attr);
        posix_spawn_file_actions_init(&actions);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

}  // namespace

ProcessHandle StartProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& workingFolder) {
    if (program.empty()) return 0;
    SpawnSetup setup;

    // The child starts with no blocked signals and every signal at its default action
    // (ignored signals such as SIGPIPE would otherwise stay ignored across exec).
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    posix_spawnattr_setsigmask(&setup.attr, &none);
    posix_spawnattr_setsigdefault(&setup.attr, &all);
    posix_spawnattr_setflags(&setup.attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&setup.actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&setup.actions, 1, 2);
    if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&setup.actions, workingFolder.c_str());
    posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);

    const std::string name = ExtractFileName(program);
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(name.empty() ? program.c_str() : name.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    // Holding the lock across the spawn keeps ProcessRunning from seeing a half-registered child.
    std::lock_guard lock(ChildrenMutex());
    if (::posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attr, argv.data(), environ) != 0 ||
        pid <= 0)
        return 0;
    Children()[pid] = Child{OpenPidfd(pid)};
    return static_cast<ProcessHandle>(pid);
}

bool TerminateProcess(ProcessHandle process, int /*exitCode*/) {
    if (process <= 0) return false;
    const pid_t pid = static_cast<pid_t>(process);
    if (static_cast<ProcessHandle>(pid) != process) return false;
    std::lock_guard lock(ChildrenMutex());
    auto it = Children().find(pid);
    if (it == Children().end()) return false;
    // A child that has already ended is only reaped; it is not "terminated".
    int status = 0;
    pid_t r;
    do r = ::waitpid(pid, &status, WNOHANG); while (r < 0 && errno == EINTR);
    if (r == pid || (r < 0 && errno == ECHILD)) {
        Forget(it);
        return false;
    }
    const bool killed = SendKill(pid, it->second);
    do r = ::waitpid(pid, &status, 0); while (r < 0 && errno == EINTR);
    Forget(it);
    return killed;
}

bool ProcessRunning(ProcessHandle process) {
    if (process <= 0) return false;
    const pid_t pid = static_cast<pid_t>(process);
    std::lock_guard lock(ChildrenMutex());
    auto it = Children().find(pid);
    if (it == Children().end()) return false;
    int status = 0;
    pid_t r;
    do r = ::waitpid(pid, &status, WNOHANG); while (r < 0 && errno == EINTR);
    if (r == 0) return true;
    Forget(it);
    return false;
}

}  // namespace vantoro
