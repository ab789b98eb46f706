/*
 * Measures what the process holds of the system's resources and fails the running test if that has
 * grown after many rounds of some work. Most counters ask the system for a total first and count
 * for themselves when the answer is missing or zero; threads are counted from a snapshot.
 * NExpectNoLeaks ties these together by measuring before and after the rounds and comparing the
 * two.
 */
#include "support/win32/NProcessResources.h"

#include <windows.h>
// After windows.h, which they build on.
#include <psapi.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

int32_t CountGdiObjects() {
    if (const DWORD counted = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS))
        return static_cast<int32_t>(counted);
    // Without a system total, each value up to 0xFFFF is tried as a handle; GetObjectType returns
    // 0 for those that name no object.
    int32_t count = 0;
    for (uintptr_t value = 1; value <= 0xFFFF; ++value)
        count += ::GetObjectType(reinterpret_cast<HGDIOBJ>(value)) != 0 ? 1 : 0;
    return count;
}

BOOL CALLBACK CountWindow(HWND window, LPARAM count) {
    ++*reinterpret_cast<int32_t*>(count);
    ::EnumChildWindows(window, &CountWindow, count);
    return TRUE;
}

int32_t CountUserObjects() {
    if (const DWORD counted = ::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS))
        return static_cast<int32_t>(counted);
    // This fallback sees windows of the calling thread only, so the measured work has to create
    // its windows on the thread that measures.
    int32_t windows = 0;
    ::EnumThreadWindows(::GetCurrentThreadId(), &CountWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

int32_t CountKernelHandles() {
    DWORD counted = 0;
    if (::GetProcessHandleCount(::GetCurrentProcess(), &counted) && counted != 0)
        return static_cast<int32_t>(counted);
    int32_t count = 0;
    // Kernel handle values are multiples of 4, hence the start and the step. GetHandleInformation
    // fails for a value that is not an open handle.
    for (uintptr_t value = 4; value < 0x40000; value += 4) {
        DWORD flags = 0;
        count += ::GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags) ? 1 : 0;
    }
    return count;
}

int32_t CountThreads() {
    int32_t count = 0;
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry{};
    // Thread32First fails unless the size is filled in beforehand.
    entry.dwSize = sizeof entry;
    // The snapshot holds the threads of the whole system, so they are filtered by owning process.
    for (BOOL more = ::Thread32First(snapshot, &entry); more; more = ::Thread32Next(snapshot, &entry))
        count += entry.th32OwnerProcessID == ::GetCurrentProcessId() ? 1 : 0;
    ::CloseHandle(snapshot);
    return count;
}

size_t CountPrivateBytes() {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    if (::K32GetProcessMemoryInfo(::GetCurrentProcess(),
                                  reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters) &&
        counters.PrivateUsage != 0)
        return counters.PrivateUsage;
    size_t bytes = 0;
    MEMORY_BASIC_INFORMATION region{};
    // Walks the address space region by region from null until VirtualQuery fails past the last
    // usable address.
    for (auto* address = static_cast<uint8_t*>(nullptr);
         ::VirtualQuery(address, &region, sizeof region) == sizeof region;
         address = static_cast<uint8_t*>(region.BaseAddress) + region.RegionSize) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            bytes += region.RegionSize;
    }
    return bytes;
}

} // namespace

NProcessResources NMeasureProcessResources() {
    NProcessResources resources;
    resources.gdiObjects = CountGdiObjects();
    resources.userObjects = CountUserObjects();
    resources.kernelHandles = CountKernelHandles();
    resources.threads = CountThreads();
    resources.privateBytes = CountPrivateBytes();
    return resources;
}

std::string NDescribeResources(const NProcessResources& before, const NProcessResources& after) {
    char text[256];
    std::snprintf(
        text, sizeof text,
        "GDI objects %d/%d, user objects %d/%d, kernel handles %d/%d, threads %d/%d, private memory "
        "%zu/%zu KiB",
        before.gdiObjects, after.gdiObjects, before.userObjects, after.userObjects, before.kernelHandles,
        after.kernelHandles, before.threads, after.threads, before.privateBytes / 1024,
        after.privateBytes / 1024);
    return text;
}

int32_t NLeakRounds(int32_t usual) {
    const char* named = std::getenv("NTESSELLA_LEAK_ROUNDS");
    // An unset variable, text that is not a number, zero and negative numbers all lead to `usual`.
    const int32_t rounds = named != nullptr ? std::atoi(named) : 0;
    return rounds > 0 ? rounds : usual;
}

void NExpectNoLeaks(const char* what, int32_t usual, size_t memorySlack,
                    const std::function<void(int32_t)>& rounds) {
    // Warms up first, so that memory and handles acquired once on first use are part of the
    // baseline and do not count as growth.
    rounds(3);
    const NProcessResources before = NMeasureProcessResources();
    const int32_t count = NLeakRounds(usual);
    rounds(count);
    const NProcessResources after = NMeasureProcessResources();
    std::printf("before/after %d %s: %s\n", count, what, NDescribeResources(before, after).c_str());
    // GDI and user objects must match exactly, so a drop fails too, while handles and threads may
    // fall. Private memory must stay strictly below the baseline plus `memorySlack`.
    EXPECT_EQ(after.gdiObjects, before.gdiObjects);
    EXPECT_EQ(after.userObjects, before.userObjects);
    EXPECT_LE(after.kernelHandles, before.kernelHandles);
    EXPECT_LE(after.threads, before.threads);
    EXPECT_LT(after.privateBytes, before.privateBytes + memorySlack);
}
