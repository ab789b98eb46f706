#pragma once

#include "plugin/host/NPluginHost.h"

#include <cstdint>
#include <memory>

class NAudioEffectPlugin;
class NPluginSystem;

/// The host of an audio effect: the effect adapter creates one for its effect and reaches the effect
/// object through it; the parameter panels drive the effect's own editor through it.
class NAudioEffectPluginHost : public NPluginHost {
public:
    NAudioEffectPluginHost();
    ~NAudioEffectPluginHost() override;

    bool Connect() override;

    /// Command 7: the effect object; null when the plug-in gives none.
    NAudioEffectPlugin* GetEffectObject() const;
    /// Command 105: the effect's tail length in samples.
    int32_t GetTailSize() const;
    /// Command 106: the effect's periodic refresh.
    void ProcessUpdate() const;
};

/// Results of `NCreateAudioEffectPluginHost`.
namespace NPluginHostCreation {
inline constexpr int32_t kCreated = 0;
inline constexpr int32_t kNoFunction = 4;
inline constexpr int32_t kNotConnected = 5;
inline constexpr int32_t kNoPluginInfo = 6;
} // namespace NPluginHostCreation

/// Creates a host for the effect behind `function`: connects it, reads the plug-in information, calls
/// `OnPluginAttached` and sends command 3. On success `host` receives it with `name`; with a
/// `system` it counts as the effect's creator and deletes the effect with itself. A failure leaves `host`
/// unchanged and deletes the half-made host. A `NPluginHostCreation` result.
int32_t NCreateAudioEffectPluginHost(NPluginSystem* system, NPluginInterfaceFunction function,
                                     const NString& name, std::unique_ptr<NAudioEffectPluginHost>& host);
