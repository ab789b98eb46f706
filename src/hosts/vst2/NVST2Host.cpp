/*
 * Turns each typed request into one call of the host's callback. They all go through `Call`, which
 * adds the effect record and answers 0 when the callback is null or throws, so the wrappers check
 * nothing themselves and that 0 reads as null or false.
 */
#include "hosts/vst2/NVST2Host.h"

#include "foundation/NException.h"

using nt::vst2::HostOpcode;

intptr_t NVST2Host::Call(HostOpcode opcode, int32_t index, intptr_t value, void* pointer,
                         float option) const noexcept {
    if (callback_ == nullptr)
        return 0;
    // The host is foreign code: what it throws, if its compiler lets anything through, stops here.
    return NCatchAllResult("NVST2Host::Call", intptr_t{0}, [&] {
        return callback_(effect_, static_cast<int32_t>(opcode), index, value, pointer, option);
    });
}

intptr_t NVST2Host::GetVersion() const noexcept {
    return Call(HostOpcode::Version, 0, 0, nullptr, 0.0f);
}

const nt::vst2::TimeInfo* NVST2Host::GetTimeInfo(int32_t wanted) const noexcept {
    // The host answers with an address carried in an integer; 0 becomes a null pointer, so callers
    // test it before reading a field.
    return reinterpret_cast<const nt::vst2::TimeInfo*>(Call(HostOpcode::GetTime, 0, wanted, nullptr, 0.0f));
}

void NVST2Host::Automate(int32_t index, float value) const noexcept {
    Call(HostOpcode::Automate, index, 0, nullptr, value);
}

bool NVST2Host::IsRenderingOffline() const noexcept {
    // A missing host answers 0, which differs from the offline level 4, so it counts as not
    // offline.
    return Call(HostOpcode::GetCurrentProcessLevel, 0, 0, nullptr, 0.0f) == nt::vst2::kProcessLevelOffline;
}

void NVST2Host::WantMidi() const noexcept {
    Call(HostOpcode::WantMidi, 0, 1, nullptr, 0.0f);
}

void NVST2Host::ProcessEvents(nt::vst2::EventList* events) const noexcept {
    Call(HostOpcode::ProcessEvents, 0, 0, events, 0.0f);
}

void NVST2Host::IOChanged() const noexcept {
    Call(HostOpcode::IOChanged, 0, 0, nullptr, 0.0f);
}

bool NVST2Host::SizeWindow(int32_t width, int32_t height) const noexcept {
    return Call(HostOpcode::SizeWindow, width, height, nullptr, 0.0f) != 0;
}
