// The state chunk, and the plug-in's calls back to the host: automation and latency.

#include "hosts/vst2/NAudioPluginVSTAdapter.h"

#include "foundation/NException.h"
#include "foundation/text/NFormatter.h"
#include "hosts/common/NHostState.h"
#include "plugin/audio/NAudioPlugin.h"

#include <algorithm>
#include <atomic>

int32_t NAudioPluginVSTAdapter::getChunk(void** data, bool isPreset) noexcept {
    // A preset and a bank are the same chunk.
    (void)isPreset;
    return NCatchAllResult("NAudioPluginVSTAdapter::getChunk", int32_t{0}, [this, data] {
        if (data == nullptr)
            return int32_t{0};
        NSharedBytes state = NStoreHostState(*plugin_);
        // The previous block stays held until the new one is complete.
        chunk_ = state;
        *data = const_cast<uint8_t*>(chunk_.Data());
        return chunk_.Size();
    });
}

int32_t NAudioPluginVSTAdapter::setChunk(const void* data, int32_t size, bool isPreset) noexcept {
    (void)isPreset;
    return NLoadHostState(*plugin_, data, size) ? 1 : 0;
}

void NAudioPluginVSTAdapter::SendAutomation(int32_t index, double value) {
    NCatchAll("NAudioPluginVSTAdapter::SendAutomation", [this, index, value] {
        if (!IsHostParameter(index))
            return;
        const std::optional<double> normalized = NHostNormalizedValue(value);
        if (!normalized)
            return;
        // The host may set the value back on this thread before it returns: that echo is dropped.
        NAutomationEchoGuard::Report report(echoGuard_, index);
        host_.Automate(index, static_cast<float>(*normalized));
    });
}

void NAudioPluginVSTAdapter::ReportLatency() {
    NCatchAll("NAudioPluginVSTAdapter::ReportLatency", [this] {
        const int32_t latency = plugin_->GetLatency();
        NReportError(NFormatter("Latency: {0}").Arg(static_cast<long long>(latency)).GetText());
        // Threads that load settings and the worker may report at the same time.
        std::atomic_ref<int32_t>(effect_.initialDelay).store(latency, std::memory_order_relaxed);
        host_.IOChanged();
    });
}
