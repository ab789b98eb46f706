#include "platform/NPlatformProcess.h"

#include "platform/posix/PosixSupport.h"
#include "platform/posix/Spawn.h"

namespace nt::platform {

Result<int> SpawnProcess(std::u16string_view program, std::span<const std::u16string> arguments,
                         std::u16string_view folder, ProgramLookup lookup, WaitForExit wait) {
    auto path = posix::NativePath(program);
    auto workingFolder = posix::NativePath(folder);
    if (!path)
        return path.GetStatus();
    if (!workingFolder)
        return workingFolder.GetStatus();
    std::vector<std::string> argv{path.Value()};
    for (const std::u16string& argument : arguments) {
        auto utf8 = posix::ToUtf8(argument);
        if (!utf8)
            return posix::Fail(EILSEQ);
        argv.push_back(std::move(*utf8));
    }
    return posix::Spawn(path.Value(), argv, workingFolder.Value(), lookup == ProgramLookup::SearchSystemPath,
                        wait == WaitForExit::Yes);
}

} // namespace nt::platform
