#pragma once

#include "platform/NPlatformLock.h"

#include <cstdint>

/// One system thread-local storage index: a pointer-sized word per thread, 0 until the thread sets it.
class NThreadLocalSlot {
public:
    /// Throws `NException` "Could not create thread local storage." (translated, code 0) when the system
    /// has no free index.
    NThreadLocalSlot();
    ~NThreadLocalSlot() = default;

    NThreadLocalSlot(const NThreadLocalSlot&) = delete;
    NThreadLocalSlot& operator=(const NThreadLocalSlot&) = delete;

    /// The calling thread's word.
    std::uintptr_t Get() const noexcept { return slot_.Get(); }
    /// Sets the calling thread's word.
    void Set(std::uintptr_t value) noexcept { static_cast<void>(slot_.Set(value)); }

private:
    nt::platform::ThreadLocalSlot slot_;
};
