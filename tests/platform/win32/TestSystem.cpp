/*
 * Does the system-dependent part of the test helpers with Win32 calls. Text is copied between
 * char16_t and wchar_t unit by unit, as both hold UTF-16 here. The longest path is that of a
 * folder link: a symbolic link is tried first, and a junction, built by hand as reparse data,
 * takes its place when that does not work.
 */
#include "../TestSupport.h"

#include <string>
#include <windows.h>
#include <winioctl.h>

namespace nt::platform::test {

namespace {

std::wstring Wide(std::u16string_view text) {
    return std::wstring(text.begin(), text.end());
}

// Widens each char by itself, which suits names in plain ASCII.
std::wstring WideName(const char* name) {
    return std::wstring(name, name + std::char_traits<char>::length(name));
}

std::u16string SystemFolder() {
    wchar_t buffer[MAX_PATH];
    const UINT length = GetSystemDirectoryW(buffer, MAX_PATH);
    // The returned length leaves out the terminating null, so the range holds just the path.
    return std::u16string(buffer, buffer + length);
}

/// The mount-point form of a reparse point's data, which makes a junction.
struct JunctionData {
    DWORD tag;
    WORD dataLength;
    WORD reserved;
    // Offsets and lengths from here on count bytes, not characters, and offsets start at the names
    // array.
    WORD substituteOffset;
    WORD substituteLength;
    WORD printOffset;
    WORD printLength;
    wchar_t names[1024];
};

// Creates an empty folder and then turns it into a junction by attaching the reparse data; if
// attaching fails, the folder is removed again.
bool MakeJunction(const std::wstring& target, const std::wstring& link) {
    wchar_t full[MAX_PATH];
    const DWORD length = GetFullPathNameW(target.c_str(), MAX_PATH, full, nullptr);
    // A length of MAX_PATH or more means the buffer was too small. The limit also keeps the target
    // and its prefix well within the names array.
    if (length == 0 || length >= MAX_PATH || !CreateDirectoryW(link.c_str(), nullptr))
        return false;
    const std::wstring substitute = L"\\??\\" + std::wstring(full, length);
    // Zeroed, which supplies both terminators and leaves the print name empty.
    JunctionData data{};
    data.tag = IO_REPARSE_TAG_MOUNT_POINT;
    data.substituteLength = static_cast<WORD>(substitute.size() * sizeof(wchar_t));
    // The print name starts behind the terminator of the substitute name. For C:\a the substitute
    // has 8 characters or 16 bytes, so this is 18 and the data length is 8 + 18 + 2 = 28.
    data.printOffset = static_cast<WORD>(data.substituteLength + sizeof(wchar_t));
    substitute.copy(data.names, substitute.size());
    data.dataLength = static_cast<WORD>(8 + data.printOffset + sizeof(wchar_t));
    // The first flag opens the folder itself and not what it may point to; the second is required
    // to open a folder at all.
    HANDLE folder = CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE)
        return false;
    DWORD returned = 0;
    // The size adds the 8 bytes of tag, data length and reserved field, which dataLength does not
    // count.
    const BOOL made = DeviceIoControl(folder, FSCTL_SET_REPARSE_POINT, &data, 8 + data.dataLength, nullptr, 0,
                                      &returned, nullptr);
    CloseHandle(folder);
    if (!made)
        RemoveDirectoryW(link.c_str());
    return made != 0;
}

bool IsReparsePoint(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // The failure value has all bits set, so it must be ruled out before the bit is tested.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

} // namespace

void SetEnvironment(const char* name, std::u16string_view value) {
    // A null value deletes the variable. The temporary strings live until the call has returned.
    SetEnvironmentVariableW(WideName(name).c_str(), value.empty() ? nullptr : Wide(value).c_str());
}

std::u16string GetEnvironment(const char* name) {
    wchar_t buffer[32768];
    const DWORD length = GetEnvironmentVariableW(WideName(name).c_str(), buffer, 32768);
    return length == 0 || length >= 32768 ? std::u16string() : std::u16string(buffer, buffer + length);
}

bool MakeFolderLink(std::u16string_view target, std::u16string_view link) {
    // A symbolic link needs a privilege that a junction does not; some systems only pretend to make one.
    const std::wstring to = Wide(target);
    const std::wstring at = Wide(link);
    if (CreateSymbolicLinkW(at.c_str(), to.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY) && IsReparsePoint(at))
        return true;
    // Clears what the first attempt may have left, since the junction needs to create a folder of
    // that name itself.
    RemoveDirectoryW(at.c_str());
    return MakeJunction(to, at) && IsReparsePoint(at);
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

size_t CurrentThreadStackBytes() {
    // The regions of the stack's reservation, from its bottom up.
    const int local = 0;
    MEMORY_BASIC_INFORMATION region{};
    if (::VirtualQuery(&local, &region, sizeof region) != sizeof region)
        return 0;
    const void* reservation = region.AllocationBase;
    // Reserved, guard and committed pages form separate regions with one allocation base. Their
    // sizes are added up until a region belongs to another allocation.
    size_t bytes = 0;
    for (auto* address = static_cast<const char*>(reservation);
         ::VirtualQuery(address, &region, sizeof region) == sizeof region &&
         region.AllocationBase == reservation;
         address += region.RegionSize)
        bytes += region.RegionSize;
    return bytes;
}

} // namespace nt::platform::test
