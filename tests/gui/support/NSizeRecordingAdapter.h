#pragma once

#include "plugin/audio/NAudioPluginAdapter.h"

#include <cstdint>
#include <vector>

/// A host adapter that takes every editor size the plug-in asks for and keeps them in order; automation
/// and MIDI go nowhere.
class NSizeRecordingAdapter : public NAudioPluginAdapter {
public:
    void SendAutomation(int32_t, double) override {}
    void GenerateMIDIEvent(int32_t, const uint8_t*) override {}
    bool ChangeEditorSize(const NEditorSize& size) override {
        sizes.push_back(size);
        return true;
    }
    std::vector<NEditorSize> sizes;
};
