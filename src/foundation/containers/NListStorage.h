#pragma once

#include <cstddef>
#include <cstdint>

// The element arrays of the library's lists come from the C heap (malloc, realloc, free) and follow one
// growth rule. These helpers are the lists' only contact with the heap; they throw `NException`
// "Out of memory." (translated) for a refused block or a size that does not fit, and leave the old array
// as it was.

/// The capacity a list wants for `count` elements: `count` itself up to 2, otherwise the next power of two
/// (4 for 3, 8 for 5). Throws "Out of memory." for a negative count or one above 2^30, whose power of two
/// does not fit the 32-bit capacity.
int32_t NListWantedCapacity(int32_t count);

/// `count` + `extra` for a list; throws "Out of memory." when the sum overflows 32 bits.
int32_t NListGrownCount(int32_t count, int32_t extra);

/// A new array of `capacity` elements of `elementSize` bytes each; null for capacity 0.
void* NListAllocate(int32_t capacity, size_t elementSize);

/// Resizes an array of trivially copyable elements; the contents up to the smaller size stay. Capacity 0
/// frees it and gives null. On failure the old array is unchanged.
void* NListReallocate(void* items, int32_t capacity, size_t elementSize);

/// The same without throwing: null when the heap refuses, the old array then unchanged. For shrinking,
/// where a refusal only means the array keeps its present size.
void* NListTryReallocate(void* items, int32_t capacity, size_t elementSize) noexcept;

/// A new array as `NListAllocate`, or null when the heap refuses.
void* NListTryAllocate(int32_t capacity, size_t elementSize) noexcept;

void NListFree(void* items) noexcept;

/// Throws `NException` "Index out of range." (empty first text, code 0).
[[noreturn]] void NThrowIndexOutOfRange();

/// Throws `NException` "Out of memory." (translated), as a refused array does; for the lists' own
/// allocations of items.
[[noreturn]] void NThrowListOutOfMemory();
