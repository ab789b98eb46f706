// What a process holds that a leak would raise, counted for leak loops over real windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

/// Counts of what this process holds. Each comes from the system where it counts (GetGuiResources,
/// GetProcessHandleCount, GetProcessMemoryInfo); where it answers nothing (Wine answers 0 to all three),
/// the same thing is counted by hand: the live handles of the GDI table, the windows of this thread, the
/// kernel handles that answer GetHandleInformation and the committed private pages. Threads come from a
/// tool-help snapshot everywhere.
struct NProcessResources {
    int32_t gdiObjects = 0;
    int32_t userObjects = 0;
    int32_t kernelHandles = 0;
    int32_t threads = 0;
    size_t privateBytes = 0;
};

NProcessResources NMeasureProcessResources();

/// "GDI objects 40/40, user objects 3/3, ..., private memory 8120/8124 KiB" for a test's output.
std::string NDescribeResources(const NProcessResources& before, const NProcessResources& after);

/// The rounds a leak loop runs: the number in NTESSELLA_LEAK_ROUNDS, or else `usual`. Under Wine on a bare
/// X server, every hide of a top-level window waits two seconds for a window manager that never answers,
/// so loops that close such windows run a few rounds by default; the exact counts see a leak of one
/// object a round all the same, and a longer run by hand sees slow memory growth.
int32_t NLeakRounds(int32_t usual);

/// A leak loop: `rounds(3)` first, which makes what stays for good (a style's fonts and caches, the heap's
/// first blocks); then `rounds(NLeakRounds(usual))` between two counts, printed as "before/after N `what`".
/// Expects GDI and user objects equal, kernel handles and threads not above where they started, and
/// private memory less than `memorySlack` bytes above.
void NExpectNoLeaks(const char* what, int32_t usual, size_t memorySlack,
                    const std::function<void(int32_t)>& rounds);
