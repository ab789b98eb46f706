#include "platform/NPlatformCom.h"

#include "platform/NPlatformThread.h"

namespace nt::platform {

// There is no COM here; the object only keeps the same contract.
ComApartment::ComApartment() noexcept : thread_(CurrentThreadId()) {}

ComApartment::~ComApartment() = default;

} // namespace nt::platform
