// The counter's hooks on Windows. The program is linked with the heap functions and the throw of the C++
// run time wrapped (CMakeLists.txt beside this folder): every call of them, from our code, the C++ library
// or the C run time's static parts, comes here first and goes on to the real one.

#include "AudioThreadCounter.h"

#include <windows.h>

#include <cstddef>

namespace rttest::hooks {

uintptr_t CurrentThreadKey() noexcept {
    // Thread ids are never 0; reading one calls nothing that allocates.
    return static_cast<uintptr_t>(GetCurrentThreadId());
}

} // namespace rttest::hooks

extern "C" {

void* __real_malloc(size_t size);
void* __real_calloc(size_t count, size_t size);
void* __real_realloc(void* block, size_t size);
void* __real__aligned_malloc(size_t size, size_t alignment);
[[noreturn]] void __real___cxa_throw(void* object, void* type, void (*destroy)(void*));

void* __wrap_malloc(size_t size) {
    rttest::hooks::NoteAllocation();
    return __real_malloc(size);
}

void* __wrap_calloc(size_t count, size_t size) {
    rttest::hooks::NoteAllocation();
    return __real_calloc(count, size);
}

void* __wrap_realloc(void* block, size_t size) {
    rttest::hooks::NoteAllocation();
    return __real_realloc(block, size);
}

void* __wrap__aligned_malloc(size_t size, size_t alignment) {
    rttest::hooks::NoteAllocation();
    return __real__aligned_malloc(size, alignment);
}

[[noreturn]] void __wrap___cxa_throw(void* object, void* type, void (*destroy)(void*)) {
    rttest::hooks::NoteThrow();
    __real___cxa_throw(object, type, destroy);
}

} // extern "C"
