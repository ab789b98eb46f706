/*
 * Keeps the settings a host gives a plug-in, derives channel counts, latency and tail from them,
 * and supplies neutral processing hooks for a derived class to override. The setters for rate,
 * block size, oversampling, mode and surround only keep values, while `SetChannelCounts` can run
 * `InitProcessing` itself. Effect latency and tail are divided by the oversampling factor before
 * the host sees them. Incoming MIDI goes to the `NMIDIProcessor` bodies under the plug-in lock;
 * generated MIDI and latency changes leave through the host adapter. Factory presets are loaded
 * during construction and can later be replaced from a file.
 */
#include "plugin/audio/NAudioPlugin.h"

#include "data/files/NFileSystem.h"
#include "data/module/NLibraryEntry.h"
#include "data/module/NModule.h"
#include "data/module/NResourcePack.h"
#include "data/streams/NMemoryStream.h"
#include "data/streams/NZLibStream.h"
#include "foundation/NException.h"
#include "foundation/text/NBaseLetter.h"
#include "plugin/audio/NAudioPluginAutomationAdapter.h"
#include "plugin/audio/NAudioPluginInternals.h"
#include "values/NStoreContext.h"

#include <algorithm>
#include <cmath>

namespace {

/// The resource of the module's global pack that holds the factory presets.
const char kFactoryPresetResource[] = "npresets";

/// `count` channels in groups of `perGroup`, a partly filled group counted.
int32_t GroupsOf(int32_t count, int32_t perGroup) noexcept {
    // Rounds up: 5 channels in pairs give (5 + 1) / 2 = 3 groups, and no channels give 0.
    return perGroup > 0 ? (count + perGroup - 1) / perGroup : 0;
}

} // namespace

NAudioPlugin::NAudioPlugin()
    : makerName_("Nimbrel"), processing_(std::make_unique<Processing>()),
      updateThread_(std::make_unique<UpdateThread>(*this)) {
    // Neither surround array has an initialiser in the class, so both are filled here, and
    // requested and active selection start out equal.
    for (std::atomic<bool>& enabled : requestedSurround_)
        enabled.store(true, std::memory_order_relaxed);
    activeSurround_.fill(true);
    LoadFactoryPresetResource();
}

NAudioPlugin::~NAudioPlugin() {
    // The order matters: the update thread works on this object and on queued adapter pointers, so
    // it has to be gone before the adapters are deleted.
    DestroyEditor();
    updateThread_.reset();
    DestroyAutomationAdapters();
}

NString NAudioPlugin::GetProductKey() const {
    NString key;
    for (int32_t i = 0; i < productName_.GetLength(); ++i) {
        const char16_t character = productName_[i];
        // "Mid Side 2" becomes "MidSide2". Spaces with higher codes, such as the no-break space
        // (160), stay in the key.
        if (character > 32)
            key.AppendWide(&character, 1);
    }
    return key;
}

void NAudioPlugin::SetChannelsPerGroup(int32_t channels) noexcept {
    // More than `kGroupStride` channels would run into the slots of the next group, and less than
    // 1 would leave the group counts without a divisor.
    channelsPerGroup_ = std::clamp(channels, 1, kGroupStride);
}

void NAudioPlugin::SetChannelCounts(int32_t inputs, int32_t outputs) {
    bool changed = false;
    {
        // Blocks read the counts; the set-up comes after the lock is released, to keep the lock order.
        NSynchronizerLocker lock(pluginLock_);
        // Only the input count has a "keep" value; the output count is taken as given.
        if (inputs != -1)
            hostInputChannels_ = inputs;
        hostOutputChannels_ = outputs;
        // Inputs 2 and outputs 6 give 6. Going from 2/2 to 1/2 leaves the larger count at 2, so
        // the new input count is stored but no set-up runs.
        const int32_t count = std::max(hostInputChannels_, hostOutputChannels_);
        changed = count != processingChannelCount_;
        processingChannelCount_ = count;
    }
    if (changed)
        InitProcessing();
}

int32_t NAudioPlugin::GetInputGroupCount() const {
    return GroupsOf(inputChannelNames_.GetCount(), channelsPerGroup_);
}

int32_t NAudioPlugin::GetOutputGroupCount() const {
    return GroupsOf(outputChannelNames_.GetCount(), channelsPerGroup_);
}

namespace {

/// The channels per group processing is set up for: the host's, or the plug-in's own before the host said.
int32_t ProcessingChannels(int32_t processingCount, int32_t perGroup) noexcept {
    // Only a negative count means "not told yet"; a count of 0 is a real answer of the host and is
    // passed on.
    return processingCount < 0 ? perGroup : processingCount;
}

} // namespace

int32_t NAudioPlugin::GetEffectInputChannels() const {
    // Tests for exactly 0: the initial -1 goes on and yields the plug-in's own channels per group,
    // within the limit.
    if (hostInputChannels_ == 0)
        return 0;
    return std::min(ProcessingChannels(processingChannelCount_, channelsPerGroup_), effectChannelLimit_);
}

int32_t NAudioPlugin::GetEffectOutputChannels() const {
    const int32_t n = ProcessingChannels(processingChannelCount_, channelsPerGroup_);
    const bool pairMode = activeMode_ == NChannelMode::Mid || activeMode_ == NChannelMode::Side ||
                          activeMode_ == NChannelMode::MidSide ||
                          activeMode_ == NChannelMode::LeftRightInverted;
    // `pluginInputs_` is the count kept by the set-up, not a fresh `GetPluginInputChannels`, so
    // the answer depends on that field being up to date.
    if (pairMode)
        // Without a pair of inputs these modes do not apply, and every channel the plug-in has is processed.
        return pluginInputs_ == 2 ? effectChannelLimit_ : std::min(n, pluginChannelLimit_);
    return std::min(n, effectChannelLimit_);
}

int32_t NAudioPlugin::GetPluginInputChannels() const {
    if (hostInputChannels_ == 0)
        return 0;
    return std::min(ProcessingChannels(processingChannelCount_, channelsPerGroup_), pluginChannelLimit_);
}

int32_t NAudioPlugin::GetPluginOutputChannels() const {
    return std::min(ProcessingChannels(processingChannelCount_, channelsPerGroup_), pluginChannelLimit_);
}

void NAudioPlugin::SetSampleRate(double rate) noexcept {
    // Written as a negated range so that NaN, which fails every comparison, is refused too. The
    // former rate then stays.
    if (!(rate > 0.0 && rate <= kMaxSampleRate))
        return;
    hostSampleRate_ = rate;
    // 44100 Hz at factor 4 gives a processing rate of 176400 Hz.
    sampleRate = rate * oversamplingFactor_;
}

void NAudioPlugin::SetOversampling(int32_t factor, bool linearPhase) noexcept {
    // The lower bound of 1 lets `GetLatency` and `GetHostTailSize` divide by the factor without a
    // check.
    oversamplingFactor_ = std::clamp(factor, 1, kMaxOversamplingFactor);
    linearPhaseOversampling_ = linearPhase;
}

void NAudioPlugin::SetMaxBlockSize(int32_t frames) noexcept {
    maxBlockSize_ = std::clamp(frames, 1, kMaxBlockSizeLimit);
}

void NAudioPlugin::SetChannelMode(NChannelMode mode) noexcept {
    requestedMode_.store(NGetChannelModeInfo(mode).mode, std::memory_order_relaxed);
}

bool NAudioPlugin::IsSurroundChannelEnabled(int32_t channel) const noexcept {
    // The range test has to come first: it keeps a bad index from reaching the array.
    return channel >= 0 && channel < kSurroundChannels &&
           requestedSurround_[channel].load(std::memory_order_relaxed);
}

void NAudioPlugin::SetSurroundChannelEnabled(int32_t channel, bool enabled) noexcept {
    if (channel >= 0 && channel < kSurroundChannels)
        requestedSurround_[channel].store(enabled, std::memory_order_relaxed);
}

bool NAudioPlugin::ApplyGainCorrection(double factor) {
    // NaN fails the first comparison and infinity the second test, so overrides of
    // `FoldGainCorrection` get only positive, finite factors.
    if (!(factor > 0.0 && std::isfinite(factor)))
        return false;
    return NCatchAllResult("NAudioPlugin::ApplyGainCorrection", false,
                           [this, factor] { return FoldGainCorrection(factor); });
}

bool NAudioPlugin::FoldGainCorrection(double factor) {
    (void)factor;
    return false;
}

int32_t NAudioPlugin::GetLatency() const {
    const int32_t factor = oversamplingFactor_;
    // The effect counts samples at the processing rate: 1000 of them at factor 4 are 250 host
    // samples. The division drops any remainder.
    const int32_t latency = GetEffectLatency() / factor;
    if (factor < 2 || !linearPhaseOversampling_)
        return latency;
    // Both passes through the FIR stage that the oversamplers choose for this processing rate.
    const bool highRate = factor * hostSampleRate_ > NOversampler::kHighRateThreshold;
    // Doubled before the division, so that less is lost to rounding: a stage latency of 25 at
    // factor 4 adds 50 / 4 = 12, where 2 * (25 / 4) would also give 12 but 27 gives 13 instead of
    // 12.
    return latency + 2 * (highRate ? NLongFIRStage::kLatency : NShortFIRStage::kLatency) / factor;
}

void NAudioPlugin::UpdateLatency() {
    NSynchronizerLocker lock(latencyReportLock_);
    // Read inside the lock; read before it, an older figure could be reported after a newer one.
    const int32_t latency = GetLatency();
    if (latency == reportedLatency_.load(std::memory_order_relaxed))
        return;
    // Stored before the call, so that an adapter asking `GetReportedLatency` from within
    // `ReportLatency` gets the new value.
    reportedLatency_.store(latency, std::memory_order_relaxed);
    if (NAudioPluginAdapter* adapter = GetHostAdapter())
        adapter->ReportLatency();
}

int32_t NAudioPlugin::GetHostTailSize() const {
    // What the interpolation filters add to the tail, in host samples.
    constexpr int32_t kOversamplingTail = 16384;
    const int32_t factor = oversamplingFactor_;
    int32_t tail = GetEffectTailSize();
    if (tail > 0)
        tail /= factor;
    // A tail of 48000 at factor 4 becomes 12000 + 16384 = 28384. The addition also applies to a
    // negative tail: -1 stays -1 without oversampling, but becomes 16383 at factor 2.
    if (factor >= 2)
        tail += kOversamplingTail;
    return tail;
}

int32_t NAudioPlugin::GetEffectLatency() const {
    return 0;
}

int32_t NAudioPlugin::GetLargestEffectLatency() const {
    // A virtual call, so a derived class with a fixed latency overrides `GetEffectLatency` alone.
    // One whose latency can grow between set-ups must override this as well, or the delay queues
    // are sized too small.
    return GetEffectLatency();
}

int32_t NAudioPlugin::GetEffectTailSize() const {
    return -1;
}

double NAudioPlugin::GetOutputClipLevel() const {
    return -1.0;
}

void NAudioPlugin::Process(float* const* inputs, float* const* outputs, int32_t frames) {
    (void)inputs;
    (void)outputs;
    (void)frames;
}

void NAudioPlugin::ProcessPassThroughChannel(float* buffer, int32_t frames, bool delayed) {
    (void)buffer;
    (void)frames;
    (void)delayed;
}

void NAudioPlugin::SetProcessingLimits(const float* const* inputs, float* const* outputs, int32_t frames,
                                       bool replacing) {
    (void)inputs;
    (void)outputs;
    (void)frames;
    (void)replacing;
}

void NAudioPlugin::AfterProcessing(const float* const* inputs, float* const* outputs, int32_t frames,
                                   bool replacing) {
    (void)inputs;
    (void)outputs;
    (void)frames;
    (void)replacing;
}

void NAudioPlugin::BeforeProcessing() noexcept {}

void NAudioPlugin::PrepareForProcessingOnce(float* const* inputs, float* const* outputs, int32_t frames) {
    (void)inputs;
    (void)outputs;
    (void)frames;
}

void NAudioPlugin::Store(NStoreContext& context) {
    if (!context.IsLoading())
        return;
    // The editor may be going on the GUI thread. A state load may hold the plug-in lock, so only a try
    // keeps the lock order; an editor that is being made or rebuilt paints anyway.
    const NSynchronizerTryLocker lock(editorLock_);
    // Ownership is tested first because `editor_` may be changing under another holder of the
    // lock; without the lock it is not even read.
    if (lock.Owns() && editor_ != nullptr)
        editor_->Repaint();
}

// MIDI: the host entries serialise with processing and parameter changes.

bool NAudioPlugin::ProcessMIDIEvent(int32_t offset, const uint8_t message[4]) {
    NSynchronizerLocker lock(pluginLock_);
    // The qualified name calls the base body directly; a plain call would be dispatched back to
    // this override. The lock is held until the result has been computed. The entries below follow
    // the same pattern.
    return NMIDIProcessor::ProcessMIDIEvent(offset, message);
}

bool NAudioPlugin::ProcessMIDIController(int32_t offset, double position, int32_t channel, int32_t controller,
                                         double value) {
    NSynchronizerLocker lock(pluginLock_);
    return NMIDIProcessor::ProcessMIDIController(offset, position, channel, controller, value);
}

void NAudioPlugin::ProcessPitchBend(int32_t offset, double position, int32_t channel, double value) {
    NSynchronizerLocker lock(pluginLock_);
    NMIDIProcessor::ProcessPitchBend(offset, position, channel, value);
}

void NAudioPlugin::ProcessAftertouch(int32_t offset, double position, int32_t channel, int32_t note,
                                     double value) {
    NSynchronizerLocker lock(pluginLock_);
    NMIDIProcessor::ProcessAftertouch(offset, position, channel, note, value);
}

void NAudioPlugin::ProcessProgramChange(int32_t offset, double position, int32_t channel, int32_t program) {
    NSynchronizerLocker lock(pluginLock_);
    NMIDIProcessor::ProcessProgramChange(offset, position, channel, program);
}

void NAudioPlugin::ProcessNotePerform(NMIDINote* note) {
    NSynchronizerLocker lock(pluginLock_);
    NMIDIProcessor::ProcessNotePerform(note);
}

void NAudioPlugin::GenerateMIDIEvent(int32_t offset, const uint8_t message[4]) {
    // The pointer is loaded once, so the test and the call use the same adapter even if the field
    // is cleared in between.
    if (NAudioPluginAdapter* adapter = GetHostAdapter())
        adapter->GenerateMIDIEvent(offset, message);
}

// Factory presets.

void NAudioPlugin::SetFactoryPresetDocument(std::unique_ptr<NXMLItem> document) {
    // The list points into the old document, so it is emptied before the assignment frees those
    // items. `document` must not be null, as it is dereferenced below.
    factoryPresets_.Clear();
    factoryPresetDocument_ = std::move(document);
    // Only direct children of the root count, and case is ignored: "Preset" is taken, but one
    // nested in another item is not.
    for (const NXMLItem* item : factoryPresetDocument_->GetSubItems())
        if (NCompareNoCase(item->Name(), NString("preset")) == 0)
            factoryPresets_.Add(item);
}

void NAudioPlugin::LoadFactoryPresetResource() {
    // Runs from the constructor, so a damaged resource must not throw out of here; the plug-in
    // then simply starts without factory presets.
    NCatchAll("NAudioPlugin::LoadFactoryPresetResource", [this] {
        NModule* module = NGetModule();
        if (module == nullptr || !module->GetResources().HasResource(kFactoryPresetResource))
            return;
        NResourcePack::Resource* resource = &module->GetResources().GetResource(kFactoryPresetResource);
        auto document = std::make_unique<NXMLItem>();
        if (resource->IsCompressed()) {
            // The stream belongs to the shared resource and may stand where an earlier reader left
            // it, so it is rewound before inflating.
            resource->GetStream().Seek(0, NSeekOrigin::Start);
            NZLibStream& inflater = resource->GetInflater();
            inflater.Attach(&resource->GetStream(), false, 0);
            document->LoadFromStream(inflater);
        } else {
            document->LoadFromStream(resource->GetRawStream());
        }
        SetFactoryPresetDocument(std::move(document));
    });
}

void NAudioPlugin::LoadFactoryPresets(const NString& path) {
    NCatchAll("NAudioPlugin::LoadFactoryPresets", [this, &path] {
        if (!NPathExists(path))
            return;
        // Reads into a separate document, so a failed or throwing load leaves the current document
        // and its preset list untouched.
        auto document = std::make_unique<NXMLItem>();
        if (document->LoadFromFile(path))
            SetFactoryPresetDocument(std::move(document));
    });
}

// The editor link of the process.

namespace {

// One link for the whole process, null until one is set. It is a plain pointer, so replacing it
// does not delete the former link.
std::atomic<NAudioPluginEditorLink*> gEditorLink{nullptr};

} // namespace

void NSetAudioPluginEditorLink(NAudioPluginEditorLink* link) noexcept {
    // Pairs with the acquire load in the getter: a thread that sees the pointer also sees
    // everything written to the link before it was set.
    gEditorLink.store(link, std::memory_order_release);
}

NAudioPluginEditorLink* NGetAudioPluginEditorLink() noexcept {
    return gEditorLink.load(std::memory_order_acquire);
}
