#pragma once

// Hosts of this program's own that reach the plug-in only through the library's real entries, VSTPluginMain
// and GetPluginFactory, and drive it as hosts do from several threads: an audio thread that processes and
// automates, and other threads that set parameters, save and load states and change programs. What the
// audio thread's side of a host does allocates nothing itself, so that a counter on that thread sees the
// plug-in alone.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class NAudioPlugin;

namespace rttest {

inline constexpr double kSampleRate = 48000.0;
inline constexpr int32_t kFrames = 512;

/// One instance, set up for stereo at 48 kHz in blocks of 512 and switched on, with the default Quality
/// ("High").
class HostedInstance {
public:
    virtual ~HostedInstance() = default;

    /// The host's parameters, by index, and their names as the host shows them.
    int32_t ParameterCount() const noexcept { return static_cast<int32_t>(names_.size()); }
    const std::string& ParameterName(int32_t index) const { return names_[static_cast<size_t>(index)]; }
    /// The first parameter whose name starts with `prefix`; -1 for none.
    int32_t Find(std::string_view prefix) const;

    // The audio thread.

    /// A value the host's automation gives the parameter for the next block: through VST 2.4 set at once,
    /// as hosts call setParameter from their audio thread; through VST 3 carried by the next block's
    /// parameter changes.
    virtual void Automate(int32_t index, float value) noexcept = 0;
    /// One block of a stereo noise through the process call, with the edits the other threads made since
    /// the last block. False when an output sample is not finite.
    virtual bool Block() noexcept = 0;
    /// The last block's outputs.
    const std::vector<float>& Output(int channel) const { return output_[channel]; }

    // The host's other threads.

    /// A value the host's editor or a control surface gives the parameter: through VST 2.4 setParameter;
    /// through VST 3 the controller's setParamNormalized, passed on to the processor with the next block.
    virtual void Set(int32_t index, float value) = 0;
    /// The state as the host stores it; empty when the plug-in gave none.
    virtual std::vector<uint8_t> SaveState() = 0;
    /// True when the plug-in took the state.
    virtual bool LoadState(const std::vector<uint8_t>& state) = 0;
    /// Whether the entry carries MIDI program changes, and one of them for the next block.
    virtual bool TakesProgramChanges() const noexcept { return false; }
    virtual void ChangeProgram(int32_t) {}

protected:
    HostedInstance();
    void Fill(int channel, float* samples) const noexcept;
    bool OutputIsFinite() const noexcept;

    std::vector<std::string> names_;
    std::vector<float> input_[2];
    std::vector<float> output_[2];
};

/// Through VSTPluginMain; null after a failure.
std::unique_ptr<HostedInstance> OpenThroughVST2();
/// Through VSTPluginMain, from a host whose process level says that it renders offline.
std::unique_ptr<HostedInstance> OpenThroughVST2Offline();
/// The same instance as VSTPluginMain makes it, the module counted for it, with the plug-in object behind
/// the record in `plugin`, for a look at its locks from outside; null after a failure.
std::unique_ptr<HostedInstance> OpenThroughVST2(NAudioPlugin*& plugin);
/// Through GetPluginFactory's createInstance; null after a failure.
std::unique_ptr<HostedInstance> OpenThroughVST3();

/// Writes the plug-in's preset library into the data root: `count` presets, each with its own Gain and
/// curve, all at Quality "High". The library is read anew by every preset step.
void WritePresetLibrary(int32_t count);

} // namespace rttest
