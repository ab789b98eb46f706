#pragma once

#include "hosts/common/NHostEditor.h"
#include "hosts/common/NHostEventQueue.h"
#include "hosts/common/NHostParameters.h"
#include "hosts/common/NHostTimeInfo.h"
#include "hosts/common/NHostedPlugin.h"
#include "hosts/vst2/NVST2Host.h"
#include "hosts/vst2/NVST2Interface.h"
#include "plugin/audio/NAudioPluginAdapter.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class NAudioPlugin;

/// Presents one plug-in instance to a VST 2.4 host.
///
/// The adapter owns the effect record that the host sees and answers the host's requests through it:
/// the dispatcher's requests, 32-bit audio in both the replacing and the accumulating form, and parameter
/// values. It owns its plug-in and is the plug-in's way back to the host (`NAudioPluginAdapter`):
/// automation, outgoing MIDI, latency changes and editor size requests.
///
/// The host deletes the adapter with the close request; it must not use the record afterwards. Every
/// entry from the host lets no exception out: an `NException` is dropped quietly, any other is reported
/// as "SYSTEM EXCEPTION! " with the entry's name, and the entry gives its neutral answer.
///
/// Threads: processing and events on the host's audio thread; parameters, state and the other requests
/// on any thread. Parameter sets and event delivery take the plug-in lock; processing takes the plug-in's
/// locks inside `NAudioPlugin::ProcessAudio`.
///
/// The editor: the record says "has editor" where editors live in host windows (`NHostOffersEditor`); the
/// editor requests (rectangle, open, close, idle, key down and up) run on the host's GUI thread and work
/// wherever the plug-in can make an editor, so that tests reach them on every system. Closing keeps the
/// editor for the next opening; the editor goes with the plug-in.
class NAudioPluginVSTAdapter final : public NAudioPluginAdapter {
public:
    /// "NTqZ".
    static constexpr int32_t kUniqueId = nt::vst2::FourCharacters('N', 'T', 'q', 'Z');
    /// Parameter names reach the host cut to this many characters.
    static constexpr int32_t kParameterNameCharacters = 24;
    /// What the host's time request asks for before each block (0x3EC7).
    static constexpr int32_t kBlockTimeRequest =
        nt::vst2::kTransportChanged | nt::vst2::kTransportPlaying | nt::vst2::kTransportCycleActive |
        nt::vst2::kAutomationWriting | nt::vst2::kAutomationReading | nt::vst2::kMusicalPositionValid |
        nt::vst2::kTempoValid | nt::vst2::kBarsValid | nt::vst2::kCyclePositionValid |
        nt::vst2::kTimeSignatureValid;
    /// What it asks for with incoming events (0x2E00).
    static constexpr int32_t kEventTimeRequest = nt::vst2::kMusicalPositionValid | nt::vst2::kTempoValid |
                                                 nt::vst2::kBarsValid | nt::vst2::kTimeSignatureValid;
    /// Hosts below these interface versions get the old channel layouts (stereo groups; at least two
    /// inputs for the oldest).
    static constexpr intptr_t kStereoOnlyHostVersion = 2300;
    static constexpr intptr_t kFirstHostVersion = 100;
    /// Sample rates up to this are not given to the plug-in.
    static constexpr float kLowestSampleRate = 100.0f;

    /// Wraps `plugin` (not null), owned from now on; `host` may be null. Sets the record up, from the
    /// plug-in's channel layout adjusted for old hosts, reports the latency and initialises processing.
    /// Throws when that fails; the plug-in is then deleted with the half-built adapter.
    NAudioPluginVSTAdapter(nt::vst2::HostCallback host, std::unique_ptr<NAudioPlugin> plugin);
    /// Deletes the plug-in, then gives up the instance's share in the module (which goes with the last
    /// instance of either host family).
    ~NAudioPluginVSTAdapter();
    NAudioPluginVSTAdapter(const NAudioPluginVSTAdapter&) = delete;
    NAudioPluginVSTAdapter& operator=(const NAudioPluginVSTAdapter&) = delete;

    /// The record to hand to the host; it stays valid until the host closes the effect.
    nt::vst2::Effect* GetEffect() noexcept { return &effect_; }
    /// The adapter of a record that an adapter made; null for any other.
    static NAudioPluginVSTAdapter* FromEffect(nt::vst2::Effect* effect) noexcept;

    // The host's requests. `Dispatch` is the record's dispatcher; the others are the operations it and the
    // record's functions lead to.

    /// One request of the host by its opcode. Close deletes the adapter.
    intptr_t Dispatch(int32_t opcode, int32_t index, intptr_t value, void* pointer, float option) noexcept;

    /// The host switches the effect on: asks for MIDI when the plug-in takes it, then initialises processing.
    void resume() noexcept;
    /// A rate above `kLowestSampleRate` goes to the plug-in, which re-initialises; lower ones (and NaN) are
    /// ignored.
    void setSampleRate(float rate) noexcept;
    /// The host's largest block: the plug-in prepares for it at its next initialisation.
    void setBlockSize(int32_t frames) noexcept;
    /// One block of audio, written over the outputs.
    void processReplacing(float** inputs, float** outputs, int32_t frames) noexcept;
    /// One block of audio, added to what the outputs hold.
    void process(float** inputs, float** outputs, int32_t frames) noexcept;
    /// A host parameter change, under the plug-in lock: ignored for an unknown index, a NaN value and the
    /// echo of a value the adapter is reporting; values are clamped to 0 ... 1.
    void setParameter(int32_t index, float value) noexcept;
    /// 0 for an unknown index.
    float getParameter(int32_t index) noexcept;
    /// The parameter texts, cut to the host's buffers (empty for an unknown index).
    void getParameterLabel(int32_t index, char* text) noexcept;
    void getParameterDisplay(int32_t index, char* text) noexcept;
    /// The parameter's identifying text, cut to `kParameterNameCharacters`.
    void getParameterName(int32_t index, char* text) noexcept;
    /// The state as the host stores it: sets `*data` and answers its size; 0 after a failure. The block
    /// stays valid until the next call or the adapter's end.
    int32_t getChunk(void** data, bool isPreset) noexcept;
    /// Loads a state: 1 when it was read and taken over, 0 when it could not be (the plug-in keeps its
    /// settings).
    int32_t setChunk(const void* data, int32_t size, bool isPreset) noexcept;
    /// Describes one channel: false for an unknown index.
    bool getInputProperties(int32_t index, nt::vst2::PinProperties* properties) noexcept;
    bool getOutputProperties(int32_t index, nt::vst2::PinProperties* properties) noexcept;
    /// The host offers channel counts for either side (either may be null): false when one has more
    /// channels than the plug-in (or a negative count), else sets them.
    bool setSpeakerArrangement(const nt::vst2::SpeakerArrangementHead* inputs,
                               const nt::vst2::SpeakerArrangementHead* outputs) noexcept;
    /// Gives no arrangement: both pointers become null, answer false.
    bool getSpeakerArrangement(nt::vst2::SpeakerArrangementHead** inputs,
                               nt::vst2::SpeakerArrangementHead** outputs) noexcept;
    /// Read and write when the plug-in has parameters, else 0.
    int32_t getAutomationState() noexcept;
    /// Delivers the host's MIDI events to the plug-in, under the plug-in lock. The processing lock is only
    /// tried: while another thread holds it for a set-up, the messages are kept (up to `kKeptMIDIEvents`,
    /// later ones are dropped) and delivered before the next block. Answers 1.
    int32_t processEvents(const nt::vst2::EventList* events) noexcept;
    bool getEffectName(char* name) noexcept;
    bool getVendorString(char* text) noexcept;
    bool getProductString(char* text) noexcept;
    int32_t getVendorVersion() noexcept { return 1; }
    /// 1, -1 or 0 for a capability text, compared exactly.
    intptr_t canDo(const char* text) noexcept;

    // The editor requests.

    /// The editor's rectangle (made first when needed) into `*rectangle`, which stays valid until the next
    /// call; false, with a null rectangle, without an editor. Nothing for a null pointer.
    bool editorGetRect(nt::vst2::EditorRect** rectangle) noexcept;
    /// Shows the editor inside `hostWindow`; false for a null window or without an editor.
    bool editorOpen(void* hostWindow) noexcept;
    /// Hides the editor and frees it from the host's window; it stays for the next opening.
    void editorClose() noexcept;
    /// The plug-in's periodic refresh and the events posted to the GUI thread.
    void editorIdle() noexcept;
    /// A key the host forwards (`ProcessVSTKeyDown`): true when the editor used it.
    bool editorKey(bool down, int32_t character, intptr_t vstKey) noexcept;

    // Processing.

    /// One block: the host's process level (asked with every block, as a host may start an offline render
    /// without a pause in processing; hosts answer it at once), the host's transport, MIDI kept from a
    /// busy moment, the channels regrouped for the plug-in, processing, then the MIDI the plug-in
    /// produced. Nothing for 0 frames or no outputs.
    void PerformProcessing(float** inputs, float** outputs, int32_t frames, bool replacing) noexcept;
    /// Reads the host's transport into the plug-in's.
    void PrepareProcessing() noexcept;
    /// Hands the MIDI queued by the plug-in to the host.
    void SendQueuedMIDIEvents() noexcept;

    // The plug-in's way back.

    /// Reports a value of host parameter `index` as automation; the host's echo of it is ignored.
    /// Nothing for an index outside the host's parameters.
    void SendAutomation(int32_t index, double value) override;
    /// Queues a MIDI message for the end of the current block; any thread.
    void GenerateMIDIEvent(int32_t offset, const uint8_t message[4]) override;
    /// Tells the host the plug-in's latency.
    void ReportLatency() override;
    /// Asks the host to size the editor window (`sizeWindow`); when the host refuses, resizes the host's
    /// windows directly. False without an open editor, and when neither way resized the host's window.
    bool ChangeEditorSize(const NEditorSize& size) override;

private:
    static intptr_t DispatchEntry(nt::vst2::Effect* effect, int32_t opcode, int32_t index, intptr_t value,
                                  void* pointer, float option);
    static void ProcessEntry(nt::vst2::Effect* effect, float** inputs, float** outputs, int32_t frames);
    static void ProcessReplacingEntry(nt::vst2::Effect* effect, float** inputs, float** outputs,
                                      int32_t frames);
    static void SetParameterEntry(nt::vst2::Effect* effect, int32_t index, float value);
    static float GetParameterEntry(nt::vst2::Effect* effect, int32_t index);

    /// Adjusts the plug-in's channel layout for an old host and fills the record's counts and flags.
    void SetUpRecord();
    bool IsHostParameter(int32_t index) const noexcept;
    bool IsSynth() const noexcept { return (effect_.flags & nt::vst2::kFlagIsSynth) != 0; }
    bool getPinProperties(bool input, int32_t index, nt::vst2::PinProperties* properties) noexcept;
    /// The block of an outgoing event list for `count` events, reserved ahead and grown only for bursts.
    nt::vst2::EventList* OutgoingEventList(int32_t count);
    /// Delivers the kept messages, then `count` more (none when null), when the processing lock is free;
    /// otherwise keeps the new ones. Audio thread.
    void DeliverMIDI(const nt::vst2::Event* const* events, int32_t count);

    /// The MIDI messages kept while the processing lock is busy; they play at the next block's start.
    /// A ring of one writer (the thread of `processEvents`, which found the lock busy) and one reader at a
    /// time (whichever entry holds the processing lock), each message packed into one word.
    static constexpr uint32_t kKeptMIDIEvents = 256;

    nt::vst2::Effect effect_{};
    NVST2Host host_;
    /// The last state given to the host.
    NSharedBytes chunk_;
    NHostTimeTracker time_;
    NAutomationEchoGuard echoGuard_;
    NHostEventQueue<nt::vst2::MidiEvent> midiOut_;
    /// Words for the outgoing event list: its head and one pointer per event.
    std::vector<intptr_t> eventListBlock_;
    std::array<std::atomic<uint32_t>, kKeptMIDIEvents> keptMIDI_{};
    std::atomic<uint32_t> keptMIDIWritten_{0};
    std::atomic<uint32_t> keptMIDIRead_{0};
    nt::vst2::EditorRect editorRect_{};
    /// Last, so that the plug-in goes first: its destruction may still reach the members above.
    NHostedPlugin plugin_;
    /// After the plug-in, so that an editor still embedded leaves the host's window before it goes.
    NHostEditor editor_{plugin_};
};
