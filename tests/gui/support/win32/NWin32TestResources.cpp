/*
 * Takes one count of what the process holds, to be compared with another taken later. Where the
 * system offers no count, it tries every handle value in a range or walks the address space. The
 * thread snapshot is opened after the kernel handles are counted and closed before the return, so
 * it does not show up in the result.
 */
#include "support/win32/NWin32TestResources.h"

#include <windows.h>

#include <tlhelp32.h>

namespace {

int32_t CountGdiObjects() {
    if (const DWORD counted = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS))
        return static_cast<int32_t>(counted);
    int32_t count = 0;
    // GetObjectType returns 0 for a value that is no live GDI object, so each hit is one handle.
    for (uintptr_t value = 1; value <= 0xFFFF; ++value)
        count += ::GetObjectType(reinterpret_cast<HGDIOBJ>(value)) != 0 ? 1 : 0;
    return count;
}

BOOL CALLBACK CountWindow(HWND window, LPARAM count) {
    ++*reinterpret_cast<int32_t*>(count);
    ::EnumChildWindows(window, &CountWindow, count);
    return TRUE;
}

} // namespace

NWin32TestResources NMeasureTestResources() {
    NWin32TestResources resources;
    resources.gdiObjects = CountGdiObjects();
    resources.userObjects = static_cast<int32_t>(::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS));
    ::EnumThreadWindows(::GetCurrentThreadId(), &CountWindow, reinterpret_cast<LPARAM>(&resources.windows));
    // Kernel handles are multiples of four, so this tries 65535 values, 4 to 0x3FFFC.
    for (uintptr_t value = 4; value < 0x40000; value += 4) {
        DWORD flags = 0;
        resources.kernelHandles += ::GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags) ? 1 : 0;
    }
    // The snapshot holds the threads of all processes, hence the comparison of owners below.
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Thread32First(snapshot, &entry); more; more = ::Thread32Next(snapshot, &entry))
        resources.threads += entry.th32OwnerProcessID == ::GetCurrentProcessId() ? 1 : 0;
    ::CloseHandle(snapshot);
    MEMORY_BASIC_INFORMATION region{};
    // Steps from region to region, each start being the last base plus its size, until
    // VirtualQuery refuses an address past the process's range.
    for (auto* address = static_cast<uint8_t*>(nullptr);
         ::VirtualQuery(address, &region, sizeof region) == sizeof region;
         address = static_cast<uint8_t*>(region.BaseAddress) + region.RegionSize) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            resources.privateBytes += region.RegionSize;
    }
    return resources;
}
