#include "foundation/containers/NListStorage.h"

#include "foundation/NException.h"

#include <cstdint>
#include <cstdlib>

namespace {

constexpr int32_t kLargestCount = 1 << 30;

bool FitsInMemory(int32_t capacity, size_t elementSize) noexcept {
    return capacity >= 0 && static_cast<size_t>(capacity) <= SIZE_MAX / elementSize;
}

} // namespace

int32_t NListWantedCapacity(int32_t count) {
    if (count < 0 || count > kLargestCount)
        NThrowOutOfMemory();
    if (count <= 2)
        return count;
    uint32_t capacity = 4;
    while (capacity < static_cast<uint32_t>(count))
        capacity <<= 1;
    return static_cast<int32_t>(capacity);
}

int32_t NListGrownCount(int32_t count, int32_t extra) {
    int32_t sum = 0;
    if (__builtin_add_overflow(count, extra, &sum))
        NThrowOutOfMemory();
    return sum;
}

void* NListAllocate(int32_t capacity, size_t elementSize) {
    if (capacity == 0)
        return nullptr;
    void* items = NListTryAllocate(capacity, elementSize);
    if (items == nullptr)
        NThrowOutOfMemory();
    return items;
}

void* NListReallocate(void* items, int32_t capacity, size_t elementSize) {
    if (capacity == 0) {
        std::free(items);
        return nullptr;
    }
    void* resized = NListTryReallocate(items, capacity, elementSize);
    if (resized == nullptr)
        NThrowOutOfMemory();
    return resized;
}

void* NListTryReallocate(void* items, int32_t capacity, size_t elementSize) noexcept {
    if (!FitsInMemory(capacity, elementSize) || capacity == 0)
        return nullptr;
    return std::realloc(items, static_cast<size_t>(capacity) * elementSize);
}

void* NListTryAllocate(int32_t capacity, size_t elementSize) noexcept {
    if (!FitsInMemory(capacity, elementSize) || capacity == 0)
        return nullptr;
    return std::malloc(static_cast<size_t>(capacity) * elementSize);
}

void NListFree(void* items) noexcept {
    std::free(items);
}

void NThrowIndexOutOfRange() {
    throw NException(NString("Index out of range."), 0);
}

void NThrowListOutOfMemory() {
    NThrowOutOfMemory();
}
