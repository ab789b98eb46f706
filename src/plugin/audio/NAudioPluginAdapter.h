#pragma once

#include "plugin/NAudioPluginConfiguration.h"

#include <cstdint>

/// The way back from a plug-in to the host adapter that wraps it: automation, bypass, outgoing MIDI,
/// latency changes and editor size requests. Each host adapter implements it and hands it to the plug-in
/// when it wraps the plug-in (`NAudioPlugin::SetHostAdapter`); the plug-in never deletes it.
class NAudioPluginAdapter {
public:
    /// The host records `value` (0 ... 1) as an automation change of host parameter `index`. GUI thread.
    virtual void SendAutomation(int32_t index, double value) = 0;
    /// The host records the bypass state as a change of its bypass parameter.
    virtual void SendBypassAutomation(bool bypass) { (void)bypass; }
    /// Queues the 4-byte `message` as an outgoing MIDI event of the current block at sample `offset`.
    /// Audio thread; must not allocate in steady state.
    virtual void GenerateMIDIEvent(int32_t offset, const uint8_t message[4]) = 0;
    /// The host re-reads the latency (`NAudioPlugin::GetLatency`).
    virtual void ReportLatency() {}
    /// True when the host resized, or is resizing, the window that holds the editor to `size` (pixels);
    /// false when it cannot or no editor is open.
    virtual bool ChangeEditorSize(const NEditorSize& size) {
        (void)size;
        return false;
    }

protected:
    NAudioPluginAdapter() = default;
    NAudioPluginAdapter(const NAudioPluginAdapter&) = default;
    NAudioPluginAdapter& operator=(const NAudioPluginAdapter&) = default;
    ~NAudioPluginAdapter() = default;
};
