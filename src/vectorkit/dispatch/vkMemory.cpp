/*
 * Aligned blocks come from over-allocating through a replaceable table; the allocator's own
 * address is saved just below each block, where the release finds it again.
 */
#include "vectorkit/dispatch/vkMemory.h"

#include <cstdlib>
#include <cstring>
#include <limits>

// A block is released through the entry current at that time, so replace allocate and release
// together, while no blocks are outstanding.
VkAllocatorTable vkAllocatorTable{
    [](size_t size) noexcept { return std::malloc(size); },
    [](size_t count, size_t size) noexcept { return std::calloc(count, size); },
    [](void* block, size_t size) noexcept { return std::realloc(block, size); },
    [](void* block) noexcept { std::free(block); },
};

namespace {

constexpr uintptr_t kAlignment = 32;

} // namespace

void* vkAlloc(int32_t size) noexcept {
    if (size <= 0)
        return nullptr;
    const auto bytes = static_cast<size_t>(size);
    if (bytes > std::numeric_limits<size_t>::max() - vkAllocOverhead)
        return nullptr;
    void* raw = vkAllocatorTable.allocate(bytes + vkAllocOverhead);
    if (raw == nullptr)
        return nullptr;
    // At least one pointer and at most vkAllocOverhead - 1 bytes after the allocator's address.
    const uintptr_t start = (reinterpret_cast<uintptr_t>(raw) + vkAllocOverhead - 1) & ~(kAlignment - 1);
    // With 8-byte pointers, a raw address of 0x1018 plus 39 is 0x103f, masked to 0x1020: exactly 8
    // bytes remain for the saved address.
    auto* block = reinterpret_cast<unsigned char*>(start);
    std::memcpy(block - sizeof raw, &raw, sizeof raw);
    return block;
}

void vkFree(void* block) noexcept {
    if (block == nullptr)
        return;
    void* raw = nullptr;
    // Only the exact pointer vkAlloc returned has the saved address in front of it.
    std::memcpy(&raw, static_cast<unsigned char*>(block) - sizeof raw, sizeof raw);
    vkAllocatorTable.release(raw);
}

void* vkMemAlloc(int32_t size) noexcept {
    return size > 0 ? vkAlloc(size) : nullptr;
}

void vkMemFree(void* block) noexcept {
    vkFree(block);
}
