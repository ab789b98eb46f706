// The test program's replacement of the global operator new and delete: plain malloc and free, with a
// count of the allocations on the thread that holds an AllocationCounter.

#include "AllocationCounter.h"

#include "vectorkit/dispatch/vkMemory.h"

#include <cstdlib>
#include <new>

namespace {

thread_local bool counting = false;
thread_local long allocations = 0;
bool refusingKitBlocks = false;
void* (*kitAllocate)(size_t) = nullptr;

void* AllocateKitBlock(size_t size) {
    ++allocations;
    return refusingKitBlocks ? nullptr : kitAllocate(size);
}

void* Allocate(std::size_t size) {
    if (counting)
        ++allocations;
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}

void* operator new[](std::size_t size) {
    return Allocate(size);
}

// The nothrow forms too: otherwise a sanitizer's own nothrow new would hand out blocks that the free
// below does not own.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (counting)
        ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete[](void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}

namespace ffttest {

AllocationCounter::AllocationCounter(bool refuseKitBlocks) noexcept {
    allocations = 0;
    counting = true;
    refusingKitBlocks = refuseKitBlocks;
    kitAllocate = vkAllocatorTable.allocate;
    vkAllocatorTable.allocate = &AllocateKitBlock;
}

AllocationCounter::~AllocationCounter() {
    vkAllocatorTable.allocate = kitAllocate;
    refusingKitBlocks = false;
    counting = false;
}

long AllocationCounter::Count() const noexcept {
    return allocations;
}

} // namespace ffttest
