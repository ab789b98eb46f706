/*
 * Holds a single-threaded COM apartment open for an object's lifetime.
 */
#include "platform/NPlatformCom.h"

#include "platform/win32/WinSupport.h"

#include <objbase.h>

namespace nt::platform {

ComApartment::ComApartment() noexcept : thread_(GetCurrentThreadId()) {
    const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(result))
        status_ = win32::Fail(static_cast<DWORD>(result));
}

ComApartment::~ComApartment() {
    // Only a successful initialization may be balanced, and only on the thread that made it.
    if (status_ && thread_ == GetCurrentThreadId())
        CoUninitialize();
}

} // namespace nt::platform
