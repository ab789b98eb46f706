#include "data/files/NExecute.h"

#include "data/files/NFileErrors.h"
#include "data/files/NSystemPath.h"
#include "platform/NPlatformProcess.h"
#include "platform/NPlatformShell.h"

#include <string>
#include <vector>

namespace platform = nt::platform;

namespace {

constexpr const char* kCannotExecute = "Could not execute file \"{0}\".";

void OpenWithShell(const NString& target) {
    auto opened = platform::ShellOpen(NToSystemPath(target), u"", u"", platform::WaitForExit::No);
    if (!opened)
        NThrowFileError(kCannotExecute, target, opened.GetStatus());
}

} // namespace

int32_t NExecute(const NString& path, const NStringList* arguments, const NString& folder, bool wait) {
    std::vector<std::u16string> texts;
    if (arguments != nullptr) {
        for (const NString& argument : *arguments)
            texts.push_back(NToSystemPath(argument));
    }
    const std::u16string program = NToSystemPath(path);
    const std::u16string workingFolder = NToSystemPath(folder);
    const platform::WaitForExit waiting = wait ? platform::WaitForExit::Yes : platform::WaitForExit::No;
    auto spawned = platform::SpawnProcess(program, texts, workingFolder,
                                          platform::ProgramLookup::SearchSystemPath, waiting);
    if (spawned)
        return spawned.Value();

    const NString parameters = arguments != nullptr ? arguments->Join(" ") : NString();
    auto opened = platform::ShellOpen(program, NToSystemPath(parameters), workingFolder, waiting);
    if (!opened)
        NThrowFileError(kCannotExecute, path, opened.GetStatus());
    return opened.Value();
}

void NFile::ExecuteWWW(const NString& address) {
    if (address.IsEmpty())
        return;
    OpenWithShell(address.Find(u':') < 0 ? "http://" + address : address);
}

void NFile::ExecuteMail(const NString& address, const NString& subject) {
    NString text = "mailto: " + address;
    if (!subject.IsEmpty())
        text += "?subject=" + subject;
    OpenWithShell(text);
}
