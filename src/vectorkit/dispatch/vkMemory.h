#pragma once

#include <cstddef>
#include <cstdint>

/// The allocator the kit takes its blocks from. The entries start out as the run time's heap functions;
/// the kit uses only `allocate` and `release`. Ordinary writable data, which nothing in the system replaces.
struct VkAllocatorTable {
    void* (*allocate)(size_t size);
    void* (*allocateZeroed)(size_t count, size_t size);
    void* (*reallocate)(void* block, size_t size);
    void (*release)(void* block);
};

extern VkAllocatorTable vkAllocatorTable;

/// Bytes that `vkAlloc` asks for beyond the block: room to align it to 32 and to keep the address the
/// allocator returned in the pointer-sized word right before it.
inline constexpr size_t vkAllocOverhead = 32 + sizeof(void*);

/// A block of `size` bytes whose address is a multiple of 32, or null for a size of 0 or less, for a size
/// that the overhead would carry past the largest `size_t`, and when the allocator fails.
void* vkAlloc(int32_t size) noexcept;

/// Releases a block from `vkAlloc`; null is ignored.
void vkFree(void* block) noexcept;

/// The kit's own blocks (states, specifications, tables, work buffers): `vkAlloc`, null for a size of 0 or
/// less or when memory is exhausted. Callers turn null into -9 (`vkErrMemory`).
void* vkMemAlloc(int32_t size) noexcept;

/// Releases a block from `vkMemAlloc`; null is ignored.
void vkMemFree(void* block) noexcept;
