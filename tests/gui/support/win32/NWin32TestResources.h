// What a process holds that a leak would raise, counted the same way before and after rounds of work.
#pragma once

#include <cstddef>
#include <cstdint>

/// Counts of a process's system objects. Where the system does not count GDI objects for a process
/// (Wine), the live handles of the GDI table are counted instead; user objects (windows, cursors, menus)
/// as the system counts them, 0 where it does not; kernel handles and private memory the same way
/// everywhere.
struct NWin32TestResources {
    int32_t gdiObjects = 0;
    int32_t userObjects = 0;
    /// The windows of this thread and their children.
    int32_t windows = 0;
    int32_t kernelHandles = 0;
    int32_t threads = 0;
    size_t privateBytes = 0;
};

NWin32TestResources NMeasureTestResources();
