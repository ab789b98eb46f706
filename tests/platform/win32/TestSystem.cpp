#include "../TestSupport.h"

#include <string>
#include <windows.h>

namespace nt::platform::test {

namespace {

std::wstring Wide(std::u16string_view text) {
    return std::wstring(text.begin(), text.end());
}

std::wstring WideName(const char* name) {
    return std::wstring(name, name + std::char_traits<char>::length(name));
}

std::u16string SystemFolder() {
    wchar_t buffer[MAX_PATH];
    const UINT length = GetSystemDirectoryW(buffer, MAX_PATH);
    return std::u16string(buffer, buffer + length);
}

} // namespace

void SetEnvironment(const char* name, std::u16string_view value) {
    SetEnvironmentVariableW(WideName(name).c_str(), value.empty() ? nullptr : Wide(value).c_str());
}

std::u16string GetEnvironment(const char* name) {
    wchar_t buffer[32768];
    const DWORD length = GetEnvironmentVariableW(WideName(name).c_str(), buffer, 32768);
    return length == 0 || length >= 32768 ? std::u16string() : std::u16string(buffer, buffer + length);
}

bool MakeFolderLink(std::u16string_view target, std::u16string_view link) {
    return CreateSymbolicLinkW(Wide(link).c_str(), Wide(target).c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY) != 0;
}

SystemLibrary AnySystemLibrary() {
    return {SystemFolder() + u"\\kernel32.dll", "GetTickCount"};
}

ExitingProgram ProgramExitingWith(int exitCode) {
    std::u16string code;
    for (const char c : std::to_string(exitCode))
        code += static_cast<char16_t>(c);
    return {SystemFolder() + u"\\cmd.exe", {u"/c", u"exit " + code}};
}

} // namespace nt::platform::test
