#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "HostAudio.h"

namespace nthost {

/// The library entry through which an effect is made.
enum class Entry { Vst2, Vst3, Interface };

/// "vst2", "vst3", "interface"; the parse answers false for any other name.
const char* EntryName(Entry entry) noexcept;
bool ParseEntry(const std::string& name, Entry& entry) noexcept;

/// An editor's width and height in pixels.
struct EditorSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const EditorSize&, const EditorSize&) = default;
};

/// What a plug-in asked of its host besides processing, for the tests.
struct HostRecord {
    /// Automation reports: parameter index and normalised value, in order.
    std::vector<std::pair<int, double>> automation;
    /// Latency-change reports (VST 2.4: input/output changed; VST 3: restart with the latency flag).
    int latencyReports = 0;
    /// The editor's resize requests, in order.
    std::vector<EditorSize> editorResizes;
};

/// One instance of the plug-in, made through one entry, presented the same way whatever the entry.
/// Failures throw `std::runtime_error` with a message for the user.
class Effect {
public:
    virtual ~Effect() = default;

    Entry GetEntry() const noexcept { return entry_; }
    /// The names the plug-in gives itself through this entry, for the user.
    virtual std::string Describe() = 0;
    virtual int ParameterCount() = 0;
    /// The normalised value of a parameter (0..1) and its setter.
    virtual double GetParameter(int index) = 0;
    virtual void SetParameter(int index, double value) = 0;

    /// The state as the plug-in gives it to a host, and the way back; the load answers whether the plug-in
    /// accepted it. An entry without a state throws.
    virtual std::vector<uint8_t> GetState() = 0;
    virtual bool SetState(std::span<const uint8_t> state) = 0;

    /// Hands a three-byte MIDI message to the plug-in, for the next block. An entry without MIDI throws.
    virtual void SendMidi(const std::array<uint8_t, 3>& message) = 0;

    /// Switches processing on for stereo blocks of at most `maxBlock` frames at `rate`.
    virtual void Start(double rate, int maxBlock) = 0;
    /// The latency in samples that the plug-in reports now.
    virtual int Latency() = 0;
    /// One block; `outputs` may be `inputs` (in place).
    virtual void Process(float* const* inputs, float* const* outputs, int frames) = 0;
    virtual void Stop() = 0;

    // The editor, inside a window of the host's (an HWND on Windows). Entries without one throw.

    /// Whether the plug-in offers an editor through this entry.
    virtual bool HasEditor() = 0;
    /// The editor's size as the plug-in reports it, in pixels (made first when needed); throws when it
    /// reports none. VST 3: the view is made when there is none.
    virtual EditorSize GetEditorSize() = 0;
    /// Embeds the editor into `window`: VST 2.4 open; VST 3 `createView("editor")` when there is no view,
    /// `setFrame` and `attached(window, "HWND")`. False when the plug-in refused.
    virtual bool OpenEditor(void* window) = 0;
    /// VST 2.4 close; VST 3 `removed`, `setFrame(null)` and the view's release. With `told` false the host
    /// forgets the editor without a word: VST 2.4 calls nothing, VST 3 releases the view without `removed`.
    virtual void CloseEditor(bool told = true) = 0;
    /// VST 2.4 idle; nothing for VST 3.
    virtual void IdleEditor() = 0;
    /// A key forwarded as the host does (VST 2.4 key requests, VST 3 `onKeyDown`/`onKeyUp`): a UTF-16
    /// character or 0, a virtual key of the interfaces' table or 0, and Shift. True when the editor used it.
    virtual bool ForwardKey(bool down, char16_t character, int virtualKey, bool shift) = 0;
    /// VST 3: `checkSizeConstraint` for `wanted`, then `onSize` with what it gave; the size the editor
    /// took. VST 2.4 hosts cannot size an editor: throws.
    virtual EditorSize ResizeEditor(EditorSize wanted) = 0;

    /// Answers the plug-in's own resize requests (VST 2.4 `sizeWindow`, VST 3 `resizeView`): resizes the
    /// host's window and says whether it did. Unset: refused. After the host's resize, VST 3 calls `onSize`.
    std::function<bool(EditorSize)> onEditorResize;

    /// What this instance asked of the host so far. Host callbacks write it on the caller's thread.
    const HostRecord& Record() const noexcept { return record_; }

protected:
    explicit Effect(Entry entry) noexcept : entry_(entry) {}

    HostRecord record_;

private:
    Entry entry_;
};

/// Processes `input` (its first two channels; a mono input feeds both) followed by `tail` frames of
/// silence in blocks of `block` frames, and returns the two output channels, `input.Frames() + tail`
/// frames long. With `inPlace` the outputs are written into the input buffers.
Audio Filter(Effect& effect, const Audio& input, int block, std::size_t tail, bool inPlace = false);

} // namespace nthost
