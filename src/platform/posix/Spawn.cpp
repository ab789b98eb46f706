/*
 * Starts a child process through posix_spawn and turns its end into an exit code. Both ways of
 * calling Spawn end in WaitForChild, either on the caller's thread or on a detached one whose only
 * job is to reap the child.
 */
#include "platform/posix/Spawn.h"

#include "platform/posix/PosixSupport.h"

#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace nt::platform::posix {

namespace {

Result<int> WaitForChild(pid_t child) noexcept {
    int status = 0;
    // A signal handled by this process can interrupt the wait, which says nothing about the child,
    // so it is repeated.
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return FailFromErrno();
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // A child killed by signal 9 yields 137, following the shell convention.
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

} // namespace

Result<int> Spawn(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& folder, bool searchPath, bool wait) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    // The pointers refer into the caller's strings, which outlive the spawn call; posix_spawn does
    // not modify them.
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (const int error = posix_spawn_file_actions_init(&actions); error != 0)
        return Fail(error);
    if (!folder.empty()) {
        // The change of folder happens in the child, so this process keeps its own current folder.
        if (const int error = posix_spawn_file_actions_addchdir_np(&actions, folder.c_str()); error != 0) {
            posix_spawn_file_actions_destroy(&actions);
            return Fail(error);
        }
    }
    pid_t child = 0;
    const int error = searchPath
                          ? posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), environ)
                          : posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The posix_spawn functions return the error number instead of setting errno.
    if (error != 0)
        return Fail(error);
    if (wait)
        return WaitForChild(child);
    try {
        std::thread([child] { (void)WaitForChild(child); }).detach();
    } catch (...) {
        // Without a thread the child stays a zombie until this process ends; it runs all the same.
    }
    return 0;
}

} // namespace nt::platform::posix
