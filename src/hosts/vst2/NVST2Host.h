#pragma once

#include "hosts/vst2/NVST2Interface.h"

/// The requests an effect makes of its VST 2.4 host, through the host's callback. Every request of a
/// missing host (a null callback) answers 0 or null.
class NVST2Host {
public:
    NVST2Host(nt::vst2::HostCallback callback, nt::vst2::Effect* effect) noexcept
        : callback_(callback), effect_(effect) {}

    bool IsConnected() const noexcept { return callback_ != nullptr; }

    /// The host's interface version, such as 2400; 0 from a host that does not say.
    intptr_t GetVersion() const noexcept;
    /// The host's transport for the current block, with the fields of `wanted` (`TimeInfoFlags`); null
    /// when the host gives none. Valid until the next request.
    const nt::vst2::TimeInfo* GetTimeInfo(int32_t wanted) const noexcept;
    /// Records `value` as an automation change of parameter `index`.
    void Automate(int32_t index, float value) const noexcept;
    /// Whether the host renders offline (its process level is `kProcessLevelOffline`); false from a host
    /// that does not say.
    bool IsRenderingOffline() const noexcept;
    /// Asks for MIDI input, the old way that hosts still expect.
    void WantMidi() const noexcept;
    /// Hands events to the host.
    void ProcessEvents(nt::vst2::EventList* events) const noexcept;
    /// The effect record's latency or channel counts changed.
    void IOChanged() const noexcept;
    /// Asks for the editor window's size in pixels; true when the host resized it.
    bool SizeWindow(int32_t width, int32_t height) const noexcept;

private:
    intptr_t Call(nt::vst2::HostOpcode opcode, int32_t index, intptr_t value, void* pointer,
                  float option) const noexcept;

    nt::vst2::HostCallback callback_;
    nt::vst2::Effect* effect_;
};
