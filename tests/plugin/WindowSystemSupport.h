#pragma once

#include "foundation/NException.h"
#include "foundation/events/NEventProcessor.h"
#include "plugin/audio/NAudioPluginEditorLink.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

namespace testsupport {

/// A window system that exists while this object does, with no window: events posted to the GUI thread
/// wait in the global event processor, and the requests to deliver them are counted. The link the library
/// had before is put back, and what was posted meanwhile delivered.
class WindowSystem final : public NAudioPluginEditorLink {
public:
    WindowSystem() : previous_(NGetAudioPluginEditorLink()) { NSetAudioPluginEditorLink(this); }
    ~WindowSystem() {
        NSetAudioPluginEditorLink(previous_);
        gEventProcessor.ProcessEvents();
    }
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;

    bool HasWindowSystem() const override { return true; }
    bool InitializeWindowSystem() override { return true; }
    void RequestExecuteEvents() override { ++executeRequests; }
    std::unique_ptr<NAudioPluginEditor> CreateEditor(NAudioPlugin&) override {
        throw NException("No editor in this test.");
    }
    bool GetTabletMode() const override { return false; }
    void SetTabletMode(bool) override {}
    std::optional<int32_t> GetWorkAreaWidth() const override { return std::nullopt; }

    std::atomic<int> executeRequests{0};

private:
    NAudioPluginEditorLink* previous_;
};

} // namespace testsupport
