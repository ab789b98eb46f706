#pragma once

#include "platform/NPlatformError.h"

#include <cstdint>

namespace nt::platform {

/// COM for the calling thread, for as long as the object lives: the constructor initialises COM in a
/// single-threaded apartment (CoInitializeEx); the destructor uninitialises it only when that succeeded and
/// only on the thread that initialised it (elsewhere the pairing is impossible, and it is skipped). On
/// POSIX, where there is no COM, it always succeeds and does nothing.
class ComApartment {
public:
    ComApartment() noexcept;
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    /// Whether COM was initialised here (also when the thread had done so already: that counts too and is
    /// paired as well). A thread already in another kind of apartment fails with RPC_E_CHANGED_MODE.
    bool IsInitialized() const noexcept { return status_.Ok(); }
    Status GetStatus() const noexcept { return status_; }

private:
    Status status_;
    std::uint64_t thread_ = 0;
};

} // namespace nt::platform
