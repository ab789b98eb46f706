#include "../TestSupport.h"

#include "platform/posix/PosixSupport.h"

#include <cstdlib>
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
    std::u16string command = u"exit ";
    command += posix::FromUtf8(std::to_string(exitCode));
    return {u"/bin/sh", {u"-c", command}};
}

} // namespace nt::platform::test
