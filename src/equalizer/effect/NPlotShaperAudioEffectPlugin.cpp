#include "equalizer/effect/NPlotShaperAudioEffectPlugin.h"

#include "data/streams/NMemoryStream.h"
#include "data/xml/NXMLItem.h"
#include "equalizer/effect/NOutputGain.h"
#include "foundation/NException.h"
#include "foundation/text/NFormatter.h"
#include "foundation/threads/NSynchronizer.h"
#include "platform/NPlatformThread.h"
#include "plugin/special/NSpecialParameterLinks.h"
#include "values/NStoreContext.h"
#include "values/NUnitTexts.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr const char* kQualityNames[kEqualizerQualityCount] = {"Low", "Medium", "High", "Very high",
                                                               "Extreme"};
constexpr int32_t kDefaultQuality = static_cast<int32_t>(NEqualizerQuality::High);

constexpr const char* kCreateEditorContext = "NPlotShaperAudioEffectPlugin::CreateEditor";

/// The report of an editor build that failed with the library's exception: the method and the message.
void ReportEditorBuildFailure(const NException& exception) {
    NReportError(NString(kCreateEditorContext) + ": " + exception.Message());
}

/// Parameter columns of the panel above the curve editor, by editor mode.
constexpr int32_t kSlidersColumns = 2;
constexpr int32_t kKnobsColumns = 4;
constexpr int32_t kButtonsColumns = 4;

constexpr const char* kAreasItem = "Areas";
constexpr const char* kGraphItem = "graph";
constexpr const char* kAnalyzerItem = "Analyzer";

/// Phase is shown in percent (1 is 100 %), and a typed number is read as percent.
NString PhasePercentText(NParameterDeclaration& declaration, const NString& text) {
    if (text.IsEmpty())
        return NPercentsToText(declaration.number.value);
    const double value = text.ToDouble() * 0.01;
    if (std::isfinite(value))
        declaration.number.value = value;
    return NString();
}

NString ShapeHoverText(const void* context, double x, double y) {
    return static_cast<const NPlotShaperAudioEffectPlugin*>(context)->ShapeTooltipText(x, y);
}

std::atomic<NEqualizerEditorBuilder*> gEditorBuilder{nullptr};

} // namespace

void NSetEqualizerEditorBuilder(NEqualizerEditorBuilder* builder) noexcept {
    gEditorBuilder.store(builder);
}

NEqualizerEditorBuilder* NGetEqualizerEditorBuilder() noexcept {
    return gEditorBuilder.load();
}

void NPlotShaperAudioEffectPlugin::FFTProcessorClass::ProcessSpectrum(int size, float* spectrum) {
    if (filter_ != nullptr)
        filter_->Apply(size, spectrum);
}

NPlotShaperAudioEffectPlugin::NPlotShaperAudioEffectPlugin() {
    DeclareParameters();
    NPluginInfo& info = GetInfo();
    info.declarations = declarations_.data();
    info.declarationCount = kParameterCount;
    info.specialDeclarations = &shapeDeclaration_;
    info.specialDeclarationCount = 1;

    shapeDeclaration_.kind = NSpecialParameterKind::EnvelopeGraph;
    shapeDeclaration_.name = "Shape";
    shapeDeclaration_.object = static_cast<NEnvelopeGraphLink*>(&shapeGraph_);
    shapeDeclaration_.editorReference = &graphEditor_;
    // The curve's values come after the four numbers among the host's parameters.
    shapeDeclaration_.orderKey = kShapeOrderKey;

    LendLock();
    shapeGraph_.SetEnvelope(*shape_);
    shape_->SetStoreRanges(true);
    shapeGraph_.OnChange.AddHandler(this, &NPlotShaperAudioEffectPlugin::OnShapeChanged);
    shapeGraph_.SetChangeObserver(
        [](void* context) { static_cast<NPlotShaperAudioEffectPlugin*>(context)->OnShapeEdited(); }, this);
    SetDefaultShape();
    // The filter keeps the curve it was built from; room for the largest curve now, so that no rebuild
    // allocates, on whatever thread it runs.
    shapeGraph_.SetPointCountLimits(0, kMaxCurvePoints);
    filter_.Reserve(kMaxCurvePoints);
    ConfigureAnalyzerDefaults();
    UpdateGainAxis();
}

NPlotShaperAudioEffectPlugin::~NPlotShaperAudioEffectPlugin() = default;

void NPlotShaperAudioEffectPlugin::DeclareParameters() {
    NParameterDeclaration& range = GetDeclaration(kRange);
    NDeclareNumberParameter(range, "Range", "Range",
                            "<name>Range</name> defines range of the equalizer in dB.", 0.0, 64.0, 24.0,
                            "{+0.2} dB", nullptr);
    range.SetFlag(NParameterFlag::kBoldLabel, true);
    // One row of the four above the curve editor; trackers need their width, so two rows of two.
    range.panel.columns = {kSlidersColumns, kKnobsColumns, kButtonsColumns};

    NParameterDeclaration& gain = GetDeclaration(kGain);
    NDeclareNumberParameter(gain, "Gain", "gain",
                            "<name>Gain</name> defines power modification applied on the outcoming signal.",
                            -24.0, 24.0, 0.0, "{+0.2} dB", nullptr);
    // The output gain ramps inside `Process`; it needs no rebuild.
    gain.SetFlag(NParameterFlag::kNeedsUpdate, false);
    gain.SetFlag(NParameterFlag::kBoldLabel, true);
    gain.SetFlag(NParameterFlag::kGain, true);

    NDeclareNumberParameter(
        GetDeclaration(kPhase), "Phase", "phase",
        "<name>Phase</name> defines phase change. 0% means linear-phase, 100% approximates "
        "minimum phase.",
        0.0, 2.0, 0.0, NString(), PhasePercentText);

    NDeclareListParameter(
        GetDeclaration(kQuality), "Quality", "quality",
        "<name>Quality</name> defines size of the FFT kernel, which hugely affects CPU "
        "consumption and audio processing accuracy. Note that only in high quality or better the "
        "latency is correctly compensated (depending on the host).",
        kQualityNames, kEqualizerQualityCount, kDefaultQuality);
}

void NPlotShaperAudioEffectPlugin::ConfigureAnalyzerDefaults() {
    NSpectralAnalyzerSettings& settings = analyser_.Settings();
    settings.alpha = 0.5;
    settings.processors[0].overrideColor = true;
    if (settings.enabled) {
        settings.enabled = false;
        analyser_.Configure(analyser_.GetSampleRate(), true);
    }
}

// Set-up and processing.

int32_t NPlotShaperAudioEffectPlugin::InitProcessing(int32_t channels, double sampleRate) {
    NPluginLockGuard lock(*this);
    sampleRate_ = sampleRate;
    channels_ = std::clamp(channels, 0, kMaxChannels);
    PrepareProcessors();
    analyser_.SetControlKind(GetInfo().context->editorMode);
    if (sampleRate > 0.0)
        analyser_.Configure(sampleRate, true);
    return 0;
}

void NPlotShaperAudioEffectPlugin::OnLockReferenceChanged() noexcept {
    LendLock();
}

void NPlotShaperAudioEffectPlugin::LendLock() noexcept {
    NSynchronizer* pluginLock = &GetLock();
    if (shapeGraph_.GetLock() != pluginLock)
        shapeGraph_.SetLock(pluginLock);
    if (shape_->GetLock() != pluginLock)
        shape_->SetLock(pluginLock);
    if (analyser_.GetLock() != pluginLock)
        analyser_.SetLock(pluginLock);
}

int32_t NPlotShaperAudioEffectPlugin::SlotOf(int32_t frameSize) noexcept {
    for (int32_t slot = 0; slot < kFrameSizeCount; ++slot) {
        if (kFrameSizes[static_cast<size_t>(slot)] == frameSize)
            return slot;
    }
    return kFrameSizeCount - 1;
}

void NPlotShaperAudioEffectPlugin::PrepareProcessors() {
    for (int32_t c = 0; c < std::max(channels_, 1); ++c) {
        for (int32_t slot = 0; slot < kFrameSizeCount; ++slot) {
            FFTProcessorClass& processor = processors_[static_cast<size_t>(c)][static_cast<size_t>(slot)];
            processor.SetOwner(&filter_);
            processor.SetSize(kFrameSizes[static_cast<size_t>(slot)]);
            processor.ApplySize();
            processor.Reset();
        }
    }
    latency_.store(GetProcessor(0).AppliedSize());
}

void NPlotShaperAudioEffectPlugin::SelectProcessors() noexcept {
    const NEqualizerFraming framing = NEqualizerFramingFor(GetDeclaration(kQuality).list.index);
    const int32_t wanted = SlotOf(framing.size);
    const int32_t channels = std::max(channels_, 1);
    bool prepared = true;
    for (int32_t c = 0; c < channels; ++c)
        prepared =
            prepared &&
            processors_[static_cast<size_t>(c)][static_cast<size_t>(wanted)].AppliedSize() == framing.size;
    int32_t slot = activeSlot_.load();
    // Processors that were not in use hold audio of long ago: they start empty.
    if (wanted != slot && prepared) {
        for (int32_t c = 0; c < channels; ++c)
            processors_[static_cast<size_t>(c)][static_cast<size_t>(wanted)].Reset();
        slot = wanted;
        activeSlot_.store(slot);
        latency_.store(framing.size);
    }
    for (auto& channel : processors_)
        channel[static_cast<size_t>(slot)].SetOverlap(framing.overlap);
}

void NPlotShaperAudioEffectPlugin::RebuildFilter() {
    if (!(sampleRate_ > 0.0))
        return;
    NSynchronizerTryLocker staging(stagingLock_);
    if (!staging.Owns() ||
        processingThread_.load(std::memory_order_relaxed) == nt::platform::CurrentThreadId()) {
        NPluginLockGuard lock(*this);
        ++curveTakes_;
        SelectProcessors();
        filter_.Rebuild(*shape_, sampleRate_, GetLatency(), GetEffectiveRange(),
                        GetDeclaration(kPhase).number.value);
        return;
    }
    uint64_t take = 0;
    int32_t room = 0;
    {
        NPluginLockGuard lock(*this);
        take = ++curveTakes_;
        SelectProcessors();
        stagedCurve_.CopyFrom(*shape_);
        room = filter_.GetCurveRoom();
    }
    preparedCurve_.Build(stagedCurve_, room);
    NPluginLockGuard lock(*this);
    if (take != curveTakes_)
        return;
    SelectProcessors();
    filter_.Rebuild(preparedCurve_, sampleRate_, GetLatency(), GetEffectiveRange(),
                    GetDeclaration(kPhase).number.value);
}

void NPlotShaperAudioEffectPlugin::Process(const NEffectTransport* transport, const float* const* inputs,
                                           float* const* outputs, int32_t frames) {
    (void)transport;
    if (inputs == nullptr || outputs == nullptr || frames <= 0)
        return;
    processingThread_.store(nt::platform::CurrentThreadId(), std::memory_order_relaxed);
    const bool editorOpen = GetInfo().context->editorOpen.load(std::memory_order_relaxed);
    analyser_.FeedTap(NSpectralAnalyzerTap::Input, inputs, frames, channels_, editorOpen);
    {
        NPluginLockGuard lock(*this);
        const int32_t slot = activeSlot_.load();
        for (int32_t c = 0; c < channels_; ++c) {
            if (inputs[c] != nullptr && outputs[c] != nullptr)
                processors_[static_cast<size_t>(c)][static_cast<size_t>(slot)].Process(outputs[c], inputs[c],
                                                                                       frames);
        }
    }
    NApplyOutputGain(GetDeclaration(kGain), NGainForm::Decibels, outputs, channels_, frames, 1.0);
    analyser_.FeedTap(NSpectralAnalyzerTap::Output, outputs, frames, channels_, editorOpen);
}

void NPlotShaperAudioEffectPlugin::ProcessSilence(int32_t frames) {
    NPluginLockGuard lock(*this);
    analyser_.FeedSilence(frames);
}

void NPlotShaperAudioEffectPlugin::ProcessUpdate() {
    NCatchAll("NPlotShaperAudioEffectPlugin::ProcessUpdate", [this] {
        analyser_.UpdateDisplay();
        if (gainAxisChanged_.exchange(false, std::memory_order_acq_rel)) {
            NPluginLockGuard lock(*this);
            RepaintGraphEditor();
        }
    });
}

int32_t NPlotShaperAudioEffectPlugin::GetLatency() {
    return latency_.load();
}

// Parameters and the curve.

void NPlotShaperAudioEffectPlugin::OnParameterChanged(int32_t index) {
    NAudioEffectPlugin::OnParameterChanged(index);
    UpdateGainAxis();
}

void NPlotShaperAudioEffectPlugin::UpdateFromParameters() {
    RebuildFilter();
}

void NPlotShaperAudioEffectPlugin::OnLoaded() {
    UpdateGainAxis();
}

void NPlotShaperAudioEffectPlugin::OnShapeChanged(NOnNotifyParams& params) {
    (void)params;
    OnShapeEdited();
}

void NPlotShaperAudioEffectPlugin::OnShapeEdited() {
    NotifyHostStateChanged();
    UpdateFromParameters();
}

void NPlotShaperAudioEffectPlugin::UpdateGainAxis() {
    NPluginLockGuard lock(*this);
    // The processing call gets here too: it only marks the editor, whose repaint request (a GUI lock) the
    // next periodic update makes.
    const double range = GetEffectiveRange();
    if (gainAxisMaximum_.exchange(range) != range)
        gainAxisChanged_.store(true, std::memory_order_release);
}

void NPlotShaperAudioEffectPlugin::RepaintGraphEditor() {
    if (auto* editor = dynamic_cast<NSpecialParameterEditor*>(graphEditor_))
        editor->Invalidate();
}

void NPlotShaperAudioEffectPlugin::MakeDefaultShape(NEnvelope& curve) {
    curve.ClearPoints();
    curve.SetRangeX(kMinX, kMaxX);
    curve.SetRangeY(-1.0, 1.0);
    curve.AddEndPoints(0.0, 0.0);
    curve.SetDrawingMode(1);
}

void NPlotShaperAudioEffectPlugin::SetDefaultShape() {
    NPluginLockGuard lock(*this);
    shapeGraph_.SetHoverText(ShapeHoverText, this);
    MakeDefaultShape(*shape_);
}

void NPlotShaperAudioEffectPlugin::OnResetShape() {
    {
        NPluginLockGuard lock(*this);
        shape_->ClearPoints();
        shape_->AddEndPoints(0.0, 0.0);
        RepaintGraphEditor();
    }
    // As after a drawn edit: the curve's change notice tells the host that the state changed and rebuilds
    // the filter (`OnShapeChanged`), and its parameter notice sends the "Shape" parameters' new values, so
    // that the host's next automation pass does not write the old curve back.
    shapeGraph_.NotifyChanged();
}

double NPlotShaperAudioEffectPlugin::GetEffectiveRange() const noexcept {
    const NParameterDeclaration& range = declarations_[kRange];
    return range.HasFlag(NParameterFlag::kInterpolating) ? range.number.interpolationValue
                                                         : range.number.value;
}

NString NPlotShaperAudioEffectPlugin::ShapeTooltipText(double x, double y) const {
    return NFormatter("Frequency : {0}\nGain : {1;02} dB")
        .Arg(NLog10FrequencyToText(x))
        .Arg(y * GetGainAxisMaximum())
        .GetText();
}

bool NPlotShaperAudioEffectPlugin::CreateEditor(NPluginEditorParents* parents) {
    NEqualizerEditorBuilder* builder = NGetEqualizerEditorBuilder();
    if (builder == nullptr || parents == nullptr || parents->userContainer == nullptr)
        return true;
    // An editor without its curve editor is no editor: the failure is reported here, where its message is
    // known, and answered, since no exception may reach the host through the interface function.
    bool built = false;
    NCatchAll(
        kCreateEditorContext,
        [&] {
            builder->BuildEditor(*this, *parents);
            built = true;
        },
        &ReportEditorBuildFailure);
    if (!built)
        return false;
    // The curve's parameters listen to the curve's edits only while an editor exists.
    SendHostRequest(NPluginRequest::ReconnectParameters, nullptr);
    return true;
}

void NPlotShaperAudioEffectPlugin::PublishGraphEditor(NObject* editor) {
    {
        NPluginLockGuard lock(*this);
        graphEditor_ = editor;
    }
    UpdateGainAxis();
    gainAxisChanged_.store(true, std::memory_order_release);
}

void NPlotShaperAudioEffectPlugin::ForgetGraphEditor(const NObject* editor) noexcept {
    NCatchAll("NPlotShaperAudioEffectPlugin::ForgetGraphEditor", [&] {
        {
            NPluginLockGuard lock(*this);
            if (graphEditor_ != editor)
                return;
            graphEditor_ = nullptr;
        }
        SendHostRequest(NPluginRequest::ReconnectParameters, nullptr);
    });
}

void NPlotShaperAudioEffectPlugin::DestroyEditor(NPluginEditorParents* parents) {
    (void)parents;
    {
        NPluginLockGuard lock(*this);
        graphEditor_ = nullptr;
        analyser_.SetDisplay(nullptr);
    }
    // Without its editor, the curve's parameters stop listening to the curve's edits.
    SendHostRequest(NPluginRequest::ReconnectParameters, nullptr);
}

// The custom state.

void NPlotShaperAudioEffectPlugin::StoreCustomState(NStoreContext& context) {
    // No lock across: the XML is written and read aside, and the plug-in lock, which the audio thread
    // meets, is held only to copy the live state or to swap a read one in.
    if (context.IsStoring())
        StoreCustomStateItems(context.GetItem());
    else
        LoadCustomState(context.GetItem());
}

namespace {

/// The custom state of a load, read and checked aside. Once committed it holds the state it replaced.
struct EqualizerCustomLoad : NPluginCustomLoad {
    std::unique_ptr<NFrequencyAreas> areas = std::make_unique<NFrequencyAreas>();
    std::unique_ptr<NEnvelope> curve;
    NSpectralAnalyzerSettings analyser;
    /// Whether the analyser settings read differ from the live ones they were read over.
    bool analyserChanged = true;
    /// The analyser's set-up count when the live settings were copied.
    uint64_t analyserSetups = 0;
    /// The analyser's set-up for the settings read, made aside when they differ from the live ones; spent
    /// once committed (it then holds the set-up it replaced).
    std::unique_ptr<NSpectralAnalyzerAdvanced::PreparedSetUp> analyserSetUp;
    bool analyserSetUpSpent = false;
    /// The smoothing kernel for the settings read; once committed, the one it replaced.
    NGaussianKernel kernel;
};

/// The sub-item `name` of `item`, or an empty item read as defaults.
const NXMLItem& SubItemOrEmpty(const NXMLItem& item, const char* name) {
    static const NXMLItem empty;
    const NXMLItem* found = item.FindSubItem(name);
    return found != nullptr ? *found : empty;
}

/// The stored form of analyser settings, as bytes to compare.
std::vector<uint8_t> StoredBytes(NSpectralAnalyzerSettings settings) {
    NXMLItem item(kAnalyzerItem);
    NStoreContext context(NStoreContext::Direction::Store, item);
    settings.Store(context);
    NMemoryStream stream;
    item.WriteDocument(stream, true, "UTF-8");
    std::vector<uint8_t> bytes(static_cast<size_t>(stream.GetSize()));
    stream.Seek(0, NSeekOrigin::Start);
    if (!bytes.empty())
        stream.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

} // namespace

void NPlotShaperAudioEffectPlugin::PrepareCustomState(const NXMLItem& item, NPluginLoad& load) {
    auto custom = std::make_unique<EqualizerCustomLoad>();
    NXMLItem areasItem = SubItemOrEmpty(item, kAreasItem);
    NXMLItem graphItem = SubItemOrEmpty(item, kGraphItem);
    NXMLItem analyserItem = SubItemOrEmpty(item, kAnalyzerItem);
    double sampleRate = 0.0;
    {
        NPluginLockGuard lock(*this);
        custom->curve = std::make_unique<NEnvelope>(*shape_);
        custom->analyser = analyser_.Settings();
        custom->analyserSetups = analyser_.GetConfigureCount();
        sampleRate = sampleRate_;
    }
    const std::vector<uint8_t> liveAnalyser = StoredBytes(custom->analyser);
    // Each part is read where a failure changes nothing.
    {
        NStoreContext context(NStoreContext::Direction::Load, areasItem);
        custom->areas->Store(context);
    }
    {
        NStoreContext context(NStoreContext::Direction::Load, graphItem);
        custom->curve->Store(context);
    }
    {
        NStoreContext context(NStoreContext::Direction::Load, analyserItem);
        custom->analyser.Store(context);
    }
    custom->analyserChanged = StoredBytes(custom->analyser) != liveAnalyser;
    // The analyser's new set-up is made here, with no lock held, so that the commit only swaps it in; an
    // instance that only reads settings analyses nothing and needs none.
    custom->kernel = NSpectralAnalyzerAdvanced::KernelFor(custom->analyser);
    if (custom->analyserChanged && !GetInfo().context->settingsOnly) {
        custom->analyserSetUp = std::make_unique<NSpectralAnalyzerAdvanced::PreparedSetUp>();
        custom->analyserSetUp->settings = custom->analyser;
        analyser_.PrepareSetUp(*custom->analyserSetUp, sampleRate, true);
    }
    // The curve keeps the ranges it was stored with (the filter takes its values within ±1 whatever
    // they are); one of fewer than two points is the default flat curve over the default ranges.
    if (custom->curve->GetPointCount() < 2)
        MakeDefaultShape(*custom->curve);
    load.custom = std::move(custom);
}

void NPlotShaperAudioEffectPlugin::CommitCustomState(NPluginLoad& load) {
    auto* custom = dynamic_cast<EqualizerCustomLoad*>(load.custom.get());
    if (custom == nullptr)
        return;
    NPluginLockGuard lock(*this);
    // Only swaps: nothing here allocates, and a set-up that the prepared one does not stand for is left to
    // `CompleteLoad`, after the lock.
    areas_.Swap(*custom->areas);
    custom->curve->SetLock(shape_->GetLock());
    std::swap(shape_, custom->curve);
    shapeGraph_.SetEnvelope(*shape_);
    // The analyser was set up for the settings the load was read over, unless it was set up since.
    const bool changed = custom->analyserChanged;
    if (!changed && analyser_.GetConfigureCount() == custom->analyserSetups)
        return;
    std::swap(analyser_.Settings(), custom->analyser);
    analyser_.SwapSmoothingKernel(custom->kernel);
    // Committing the load again puts the settings from before back, to be set up for them again.
    custom->analyserChanged = true;
    if (GetInfo().context->settingsOnly)
        return;
    // Also before processing starts (at the analyser's own rate then): an open editor shows the loaded
    // settings.
    const double rate = sampleRate_ > 0.0 ? sampleRate_ : analyser_.GetSampleRate();
    NSpectralAnalyzerAdvanced::PreparedSetUp* prepared = custom->analyserSetUp.get();
    if (prepared == nullptr || custom->analyserSetUpSpent || prepared->sampleRate != rate) {
        // The rate changed since the set-up was made, or the settings from before come back.
        analyserSetUpPending_ = true;
        return;
    }
    custom->analyserSetUpSpent = true;
    try {
        analyser_.ApplySetUp(*prepared);
    } catch (...) {
        // Only the display's notice throws, after the set-up was taken over. All or nothing: the curve,
        // the areas and the settings from before go back, and are set up again after the lock.
        std::swap(analyser_.Settings(), custom->analyser);
        analyser_.SwapSmoothingKernel(custom->kernel);
        std::swap(shape_, custom->curve);
        shapeGraph_.SetEnvelope(*shape_);
        areas_.Swap(*custom->areas);
        custom->analyserChanged = changed;
        analyserSetUpPending_ = true;
        throw;
    }
}

void NPlotShaperAudioEffectPlugin::CompleteLoad() {
    {
        NPluginLockGuard lock(*this);
        if (!analyserSetUpPending_)
            return;
        analyserSetUpPending_ = false;
    }
    analyser_.Configure(NSpectralAnalyzerAdvanced::kCurrentRate, true);
}

void NPlotShaperAudioEffectPlugin::StoreReplacedCustomState(const NPluginLoad& load, NXMLItem& item) {
    const auto* custom = dynamic_cast<const EqualizerCustomLoad*>(load.custom.get());
    if (custom == nullptr)
        return;
    NStoreContext areas(NStoreContext::Direction::Store, *item.GetOrCreateSubItem(kAreasItem));
    custom->areas->Store(areas);
    NStoreContext graph(NStoreContext::Direction::Store, *item.GetOrCreateSubItem(kGraphItem));
    custom->curve->Store(graph);
    NSpectralAnalyzerSettings analyser = custom->analyser;
    NStoreContext analyserContext(NStoreContext::Direction::Store, *item.GetOrCreateSubItem(kAnalyzerItem));
    analyser.Store(analyserContext);
}

void NPlotShaperAudioEffectPlugin::StoreCustomStateItems(NXMLItem& item) {
    std::optional<NEnvelope> curve;
    NSpectralAnalyzerSettings analyser;
    {
        NPluginLockGuard lock(*this);
        curve.emplace(*shape_);
        analyser = analyser_.Settings();
    }
    // The areas have a lock of their own, which their store takes.
    NStoreContext areasContext(NStoreContext::Direction::Store, *item.GetOrCreateSubItem(kAreasItem));
    areas_.Store(areasContext);
    NStoreContext graph(NStoreContext::Direction::Store, *item.GetOrCreateSubItem(kGraphItem));
    curve->Store(graph);
    NStoreContext analyserContext(NStoreContext::Direction::Store, *item.GetOrCreateSubItem(kAnalyzerItem));
    analyser.Store(analyserContext);
}

void NPlotShaperAudioEffectPlugin::LoadCustomState(NXMLItem& item) {
    NPluginLoad load;
    PrepareCustomState(item, load);
    try {
        CommitCustomState(load);
    } catch (...) {
        CompleteLoad();
        throw;
    }
    CompleteLoad();
}
