/*
 * Does the system-dependent part of the test helpers with POSIX calls, converting between the
 * UTF-16 text of the tests and the UTF-8 of the C library.
 */
#include "../TestSupport.h"

#include "platform/posix/PosixSupport.h"

#include <cstdlib>
#include <pthread.h>
#include <unistd.h>

namespace nt::platform::test {

void SetEnvironment(const char* name, std::u16string_view value) {
    if (value.empty())
        unsetenv(name);
    else
        setenv(name, posix::ToUtf8(value).value_or("").c_str(), 1);
}

std::u16string GetEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? posix::FromUtf8(value) : std::u16string();
}

bool MakeFolderLink(std::u16string_view target, std::u16string_view link) {
    return symlink(posix::ToUtf8(target).value_or("").c_str(), posix::ToUtf8(link).value_or("").c_str()) == 0;
}

SystemLibrary AnySystemLibrary() {
    return {u"libm.so.6", "cos"};
}

ExitingProgram ProgramExitingWith(int exitCode) {
    // The shell gets the whole command as one argument: code 3 runs /bin/sh with "-c" and "exit
    // 3".
    std::u16string command = u"exit ";
    command += posix::FromUtf8(std::to_string(exitCode));
    return {u"/bin/sh", {u"-c", command}};
}

size_t CurrentThreadStackBytes() {
    pthread_attr_t attributes;
    // Fills the attributes from the running thread, not from defaults; once filled they must be
    // destroyed. A result of 0 means the size is unknown.
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
        return 0;
    size_t bytes = 0;
    pthread_attr_getstacksize(&attributes, &bytes);
    pthread_attr_destroy(&attributes);
    return bytes;
}

} // namespace nt::platform::test
