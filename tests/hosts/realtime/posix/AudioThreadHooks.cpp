// The counter's hooks on POSIX systems. Under a sanitizer, which owns the heap, its allocator reports
// every block; elsewhere the program's own malloc family hands each call to the C library's. The throw
// of the C++ run time is replaced by one that counts and goes on to the run time's own.

#include "AudioThreadCounter.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <pthread.h>

#include <cstddef>
#include <cstdlib>
#include <typeinfo>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define NT_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define NT_SANITIZER_HEAP 1
#endif
#endif

namespace rttest::hooks {

uintptr_t CurrentThreadKey() noexcept {
    // pthread_self reads the thread's own control block: no call into the heap.
    return static_cast<uintptr_t>(pthread_self()) | 1u;
}

} // namespace rttest::hooks

#ifdef NT_SANITIZER_HEAP

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*allocated)(const volatile void*, size_t),
                                                         void (*freed)(const volatile void*));

namespace {

void OnAllocated(const volatile void*, size_t) {
    rttest::hooks::NoteAllocation();
}

void OnFreed(const volatile void*) {}

[[gnu::constructor]] void InstallHeapHooks() {
    if (__sanitizer_install_malloc_and_free_hooks(&OnAllocated, &OnFreed) == 0)
        std::abort();
}

} // namespace

#else

// The C library's own entries, which its malloc family forwards to.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* block);
}

extern "C" {

void* malloc(size_t size) noexcept {
    rttest::hooks::NoteAllocation();
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) noexcept {
    rttest::hooks::NoteAllocation();
    return __libc_calloc(count, size);
}

void* realloc(void* block, size_t size) noexcept {
    rttest::hooks::NoteAllocation();
    return __libc_realloc(block, size);
}

void* memalign(size_t alignment, size_t size) noexcept {
    rttest::hooks::NoteAllocation();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) noexcept {
    rttest::hooks::NoteAllocation();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** block, size_t alignment, size_t size) noexcept {
    rttest::hooks::NoteAllocation();
    if (alignment == 0 || (alignment & (alignment - 1)) != 0 || alignment % sizeof(void*) != 0)
        return 22; // EINVAL
    void* result = __libc_memalign(alignment, size);
    if (result == nullptr)
        return 12; // ENOMEM
    *block = result;
    return 0;
}

void free(void* block) noexcept {
    __libc_free(block);
}

} // extern "C"

#endif

namespace {

using ThrowFunction = void (*)(void*, std::type_info*, void (*)(void*));

ThrowFunction FindRunTimeThrow() noexcept {
    return reinterpret_cast<ThrowFunction>(dlsym(RTLD_NEXT, "__cxa_throw"));
}

/// Looked up before main, so that no throw has to look it up (which may allocate).
ThrowFunction runTimeThrow = nullptr;

[[gnu::constructor]] void FindThrow() {
    runTimeThrow = FindRunTimeThrow();
}

} // namespace

namespace __cxxabiv1 {

extern "C" void __cxa_throw(void* object, std::type_info* type, void (*destroy)(void*)) {
    rttest::hooks::NoteThrow();
    if (runTimeThrow == nullptr)
        runTimeThrow = FindRunTimeThrow();
    if (runTimeThrow == nullptr)
        std::abort();
    runTimeThrow(object, type, destroy);
    __builtin_unreachable();
}

} // namespace __cxxabiv1
