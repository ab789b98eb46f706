/*
 * Connects the spectrum analyser to its graphs on the GUI thread and converts a spectrum to and
 * from its clipboard form. A configuration only marks the editor. The next paint that does not
 * cover its background copies the new look onto the graphs, and every paint then refreshes their
 * values before drawing. Both steps copy from the analyser under its lock into the view's own
 * settings and context, to which the graphs hold pointers, and do the costly work after releasing
 * it. View and editor point at each other, and whichever goes first cuts both links. The button
 * operations change settings under the lock and then reconfigure the analyser, which leads back to
 * the marking.
 */
#include "editor/equalizer/NSpectralAnalyzerView.h"

#include "editor/equalizer/NSpectralAnalyzerSettingsWindow.h"
#include "editor/equalizer/NSpectralAnalyzerToolbar.h"

#include "data/streams/NMemoryStream.h"
#include "data/streams/NTextWriter.h"
#include "data/xml/NXMLEntities.h"
#include "data/xml/NXMLItem.h"
#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/threads/NSynchronizer.h"
#include "gui/controls/NModalLoops.h"
#include "gui/system/NClipboard.h"
#include "values/NStoreContext.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using Graphs = NSpectralAnalyzerGraphs;
constexpr int32_t kPoints = Graphs::kPoints;

/// A clipboard block larger than the largest state is not read.
constexpr size_t kMaxClipboardBytes = size_t{64} << 20;
/// The editor's least client height, style units.
constexpr int32_t kMinimalEditorHeight = 300;
/// dB between the level labels.
constexpr int32_t kLevelStep = 10;

// The finite test has to come first, because std::clamp hands a NaN through unchanged. An infinity
// also gives the fallback and not the nearer bound: in the range 0 to 1, 1.7 becomes 1, while
// infinity becomes `fallback`.
double Finite(double value, double fallback, double low, double high) noexcept {
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

/// The chain-B graph's colour of a processor: the paler default shade while the processor has its
/// default colour, else its own colour's value moved toward the middle.
NColor ChainBColorOf(const NSpectralGraphSettings& look, int32_t kind) noexcept {
    if (look.color == NSpectralAnalyzerSettings::kDefaultColors[kind])
        return NSpectralAnalyzerSettings::kDefaultChainBColors[kind];
    return Graphs::ChainBColor(look.color);
}

/// `kind` is the processor's; chain B only for a processor's second graph.
void ApplyGraphLook(Graphs::GraphFunctionBase& graph, const NSpectralGraphSettings& look, int32_t kind,
                    bool chainB, float alpha) {
    graph.SetFlag(Graphs::GraphBase::Fill, look.fill);
    graph.SetOpacity(alpha);
    graph.peaks = look.peaks;
    graph.showColorValues = look.showColorValues;
    graph.showColorValuesFill = look.showColorValuesFill;
    if (look.overrideColor) {
        graph.SetOwnColor(chainB ? ChainBColorOf(look, kind) : look.color);
    } else {
        // Undoes an earlier override: the palette index is set again and the own colour loses its
        // alpha, while its red, green and blue stay as they were.
        graph.SetColorIndex(NStdColor::Shape);
        NColor none = graph.GetOwnColor();
        none.alpha = 0;
        graph.SetOwnColor(none);
    }
}

} // namespace

// ---- Clipboard format.

std::optional<Graphs::Values> NParseAnalyzerResults(const std::vector<uint8_t>& block) {
    if (block.size() > kMaxClipboardBytes)
        return std::nullopt;
    // Without a zero byte the whole block counts as text. The size test above keeps the length
    // within int32_t. A block of "<a/>", a zero and more bytes gives 4, so whatever follows the
    // zero is ignored.
    const auto length =
        static_cast<int32_t>(std::find(block.begin(), block.end(), uint8_t{0}) - block.begin());
    if (length == 0)
        return std::nullopt;
    NMemoryStream stream;
    stream.Write(block.data(), length);
    // Writing left the position at the end, so loading from there would find no text.
    stream.Seek(0, NSeekOrigin::Start);
    NXMLItem item;
    // Text that does not load may show up as a false result or as an NException, and both mean no
    // spectrum. Other exceptions pass on to the caller.
    try {
        if (!item.LoadFromStream(stream))
            return std::nullopt;
    } catch (const NException&) {
        return std::nullopt;
    }
    Graphs::Values values{};
    NStoreContext context(NStoreContext::Direction::Load, item);
    // The same function loads and stores; the direction given to the context decides which. The
    // formatter below therefore uses the same layout as this reader.
    NSpectralAnalyzerAdvanced::StoreSpectrum(values.data(), context);
    return values;
}

std::vector<uint8_t> NFormatAnalyzerResults(const Graphs::Values& values) {
    NXMLItem item(u"NAnalyzerSpectrum");
    // StoreSpectrum works through a pointer to mutable values in both directions, so storing needs
    // a copy of the const input.
    Graphs::Values copy = values;
    NStoreContext context(NStoreContext::Direction::Store, item);
    NSpectralAnalyzerAdvanced::StoreSpectrum(copy.data(), context);
    NMemoryStream stream;
    {
        // The inner scope closes and destroys the writer before the stream's bytes are taken, so
        // that no text is still on its way when the size is read.
        NTextWriter writer(&stream, "utf-8");
        NXMLEntities entities;
        entities.BuildLookup();
        item.WriteCompact(writer, entities, 0);
        entities.ReleaseLookup();
        writer.Close();
    }
    const NSharedBytes data = stream.GetData();
    // The shared buffer and the stream's size may differ, so the smaller one counts: a size of 500
    // in a buffer of 4096 copies 500 bytes, and a negative size copies none.
    const auto size = static_cast<size_t>(std::clamp<int64_t>(stream.GetSize(), 0, data.Size()));
    std::vector<uint8_t> bytes(data.Data(), data.Data() + size);
    // This is the terminator at which the parser ends the text.
    bytes.push_back(0);
    return bytes;
}

// ---- The graph editor.

NSpectralAnalyzerCustomGraphEditor::NSpectralAnalyzerCustomGraphEditor(NControl* owner, NString id,
                                                                       NSpectralAnalyzerView& view)
    : NGraphEditor(owner, std::move(id)), view_(&view) {}

NSpectralAnalyzerCustomGraphEditor::~NSpectralAnalyzerCustomGraphEditor() {
    NCatchAll("NSpectralAnalyzerCustomGraphEditor::~NSpectralAnalyzerCustomGraphEditor", [&] {
        // The pointer is null when the view went first; there is then nothing left to tell.
        if (view_ != nullptr)
            view_->OnEditorGone();
    });
}

void NSpectralAnalyzerCustomGraphEditor::Paint(NDrawer& drawer) {
    // Read before the request is touched: TakeAppearanceRequest clears the flag, so the condition
    // below must fail on a covering paint before it gets that far, or the request would be lost.
    const bool covering = IsCoveringPaint();
    NCatchAll("NSpectralAnalyzerCustomGraphEditor::Paint", [&] {
        if (view_ == nullptr)
            return;
        // A request left here asked for a repaint after this one.
        if (!covering && TakeAppearanceRequest())
            view_->UpdateGraphAppearance();
        // Runs at every paint, and after the appearance, because the graphs' visibility flags
        // decide which of them are captured.
        view_->UpdateNormalization();
    });
    // Stands outside the guarded block, so the editor still draws when bringing the graphs up to
    // date has failed.
    NGraphEditor::Paint(drawer);
}

void NSpectralAnalyzerCustomGraphEditor::OnAnalyzerConfigured() {
    // The analyser's lock is held: its running flags are those of this configuration.
    if (view_ != nullptr && !view_->GetAnalyzer().IsSonogramRunning())
        sonogramStopped_ = true;
    // Set after the sonogram mark: a GUI thread that sees this request then also finds the stop
    // that belongs to it. The repaint is asked for last, so that it finds both marks.
    appearanceRequested_ = true;
    GetInvalidator().InvalidateAll();
}

// New spectra need a repaint only. No appearance request is left, so the static layers' cache may
// still cover the background.
void NSpectralAnalyzerCustomGraphEditor::InvalidateAnalyzer() {
    GetInvalidator().InvalidateAll();
}

void NSpectralAnalyzerCustomGraphEditor::ReleaseImagesWhileHidden() noexcept {
    ReleaseImages();
    if (view_ != nullptr)
        view_->ReleaseImages();
}

// ---- The view.

NSpectralAnalyzerView::NSpectralAnalyzerView(NSpectralAnalyzerAdvanced& analyzer)
    : analyzer_(analyzer), frequencyAxis_(kAnalyzerLog10MinFrequency, kAnalyzerLog10MaxFrequency),
      levelAxis_(-30.0, 0.0, kLevelStep, true) {
    for (int32_t kind = 0; kind < kSpectralProcessorKinds; ++kind)
        for (int32_t chain = 0; chain < kChains; ++chain) {
            // The indices and the graph's own `kind` and `chain` have to agree, since
            // UpdateNormalization looks graphs up both ways.
            ProcessorGraph& graph = processors_[kind][chain];
            SetUpGraph(graph);
            graph.analyzer = &analyzer_;
            graph.chain = chain;
            graph.kind = static_cast<NSpectralProcessorKind>(kind);
        }
    SetUpGraph(comparison_);
    // The comparison draws from the view's copy, which CopyDisplaySettings refreshes under the
    // lock, so that processing it needs no lock.
    comparison_.spectrum = &comparisonSpectrum_;
    SetUpGraph(sonogram_);
    sonogram_.analyzer = &analyzer_;
    sonogram_.chain = NSpectralAnalyzer::kChainA;
    sonogram_.kind = NSpectralProcessorKind::Average;
    // There is no editor and no toolbar yet, so this sets up just the graphs and the context;
    // CreateGraphEditor runs it again for the level axis.
    UpdateGraphAppearance();
    // Comes last, when the sonogram has its analyser, context and settings pointers and can deal
    // with what the chain delivers.
    sonogram_.ListenTo(analyzer_.GetChain(NSpectralAnalyzer::kChainA));
}

NSpectralAnalyzerView::~NSpectralAnalyzerView() {
    // The window was built with a reference to this view, so it goes while the view is still
    // whole.
    settingsWindow_.reset();
    Detach();
}

NSpectralAnalyzerToolbar& NSpectralAnalyzerView::CreateToolbar(NControl& container, bool fullSettings,
                                                               bool sideChainButton, bool preButton) {
    // A later call returns the existing toolbar and ignores its arguments.
    if (toolbar_ == nullptr)
        toolbar_ = std::make_unique<NSpectralAnalyzerToolbar>(*this, container, fullSettings, sideChainButton,
                                                              preButton);
    return *toolbar_;
}

void NSpectralAnalyzerView::Detach() noexcept {
    // Listening ends before anything else is taken apart, so the chain no longer reaches a
    // sonogram about to be destroyed.
    sonogram_.StopListeningAll();
    // An editor that stays (the view goes first) keeps no renderer of the view's; the graphs leave it
    // by themselves.
    if (NSpectralAnalyzerCustomGraphEditor* editor = GetGraphEditor()) {
        // This has to precede OnEditorGone, which forgets the editor. The axis renderers are
        // members of the view and would dangle in an editor that lives on; a renderer that
        // somebody else has set there is left alone.
        NCatchAll("NSpectralAnalyzerView::Detach", [&] {
            for (const auto& [axis, renderer] :
                 {std::pair<NGraphEditor::Axis, NAxisRenderer*>{NGraphEditor::Axis::X, &frequencyAxis_},
                  std::pair<NGraphEditor::Axis, NAxisRenderer*>{NGraphEditor::Axis::Y2, &levelAxis_}})
                if (editor->GetBaseAxisRenderer(axis) == renderer)
                    editor->SetAxisRenderer(axis, nullptr);
        });
    }
    OnEditorGone();
}

// Reached from the editor's destructor and from Detach. Whichever comes second finds no editor and
// returns, so either order of destruction works.
void NSpectralAnalyzerView::OnEditorGone() noexcept {
    NSpectralAnalyzerCustomGraphEditor* editor = GetGraphEditor();
    if (editor == nullptr)
        return;
    NCatchAll("NSpectralAnalyzerView::OnEditorGone", [&] {
        // The analyser calls its display while holding this lock, so once it is released no call
        // to this editor is under way. A different display set meanwhile stays in place.
        NSynchronizerLocker locker(analyzer_.GetLock());
        if (analyzer_.GetDisplay() == editor)
            analyzer_.SetDisplay(nullptr);
    });
    // Clears the link back, so that a surviving editor's paint and destructor leave the view
    // alone.
    editor->view_ = nullptr;
    editor_ = NControlWatch();
    editorPointer_ = nullptr;
}

// The graphs get pointers to members of the view, not values: one CopyDisplaySettings reaches all
// of them at once. This relies on the view staying at its address, which its deleted copy
// operations ensure.
void NSpectralAnalyzerView::SetUpGraph(GraphBase& graph) {
    graph.context = &context_;
    graph.slope = &settings_.slope;
    graph.gain = &settings_.gain;
    graph.deharmonize = &settings_.deharmonize;
    graph.kernel = &kernel_;
    graph.viewType = &settings_.viewType;
    graph.maximizedSmoothing = &settings_.maximizedSmoothing;
    graph.normalize = &settings_.normalize;
    graph.commonMaximum = &context_.commonMaximum;
    // Decay exists only in graphs with a release; for others the cast gives null and nothing is
    // set.
    if (auto* release = dynamic_cast<Graphs::GraphBaseWithRelease*>(&graph))
        release->decay = &settings_.decay;
}

NSpectralAnalyzerCustomGraphEditor* NSpectralAnalyzerView::GetGraphEditor() const noexcept {
    // The control tree owns the editor and may delete it at any time, so the raw pointer counts
    // only while the watch says the control is alive.
    return editor_.IsAlive() ? editorPointer_ : nullptr;
}

NSpectralAnalyzerCustomGraphEditor& NSpectralAnalyzerView::CreateGraphEditor(NControl* parent) {
    if (NSpectralAnalyzerCustomGraphEditor* existing = GetGraphEditor())
        return *existing;
    auto* editor = new NSpectralAnalyzerCustomGraphEditor(parent, u"Graph", *this);
    editorPointer_ = editor;
    // The watch must be set before UpdateGraphAppearance below, which finds the editor through
    // GetGraphEditor and would otherwise skip its level range and axis.
    editor_ = editor->Watch();
    editor->SetMinimalClientSize(0, kMinimalEditorHeight);
    // Painted from the last added to the first: the sonogram at the back, the comparison in front.
    editor->AddGraph(comparison_, true);
    for (auto& pair : processors_)
        for (ProcessorGraph& graph : pair)
            editor->AddGraph(graph);
    editor->AddGraph(sonogram_);
    editor->SetXRange(kAnalyzerLog10MinFrequency, kAnalyzerLog10MaxFrequency);
    editor->SetAxisRenderer(NGraphEditor::Axis::X, &frequencyAxis_);
    editor->SetXValueToText(&NLog10FrequencyValueToText);
    editor->SetOption(NGraphEditor::RightLabels, true);
    editor->SetY2ValueToText(&NDBValueToText);
    editor->SetOption(NGraphEditor::CacheStaticLayers, true);
    // Makes the next update build the level axis for the new editor: a floor of -60 differs from
    // 0, even if the same floor had been applied to an earlier editor.
    appliedFloor_ = 0;
    UpdateGraphAppearance();
    // The editor becomes the display after its graphs, axes and range are complete, because the
    // analyser may call it from another thread from then on.
    analyzer_.SetDisplay(editor);
    return *editor;
}

// The caller holds the plug-in lock. This runs at every paint, so it must stay a plain copy.
void NSpectralAnalyzerView::CopyDisplaySettings() {
    const NSpectralAnalyzerSettings& s = analyzer_.Settings();
    // As stored, also beyond what the window offers; only a number that is not finite gives way.
    settings_.slope = std::isfinite(s.slope) ? s.slope : 3.0;
    settings_.gain = std::isfinite(s.gain) ? s.gain : 0.0;
    settings_.deharmonize = s.AppliedDeharmonize();
    settings_.decay = s.AppliedDecay();
    settings_.viewType = s.AppliedViewType();
    settings_.maximizedSmoothing = s.maximizedSmoothing;
    settings_.normalize = s.normalize;
    settings_.smoothness = s.AppliedSmoothness();
    settings_.visibility = analyzer_.GetGraphVisibility();
    settings_.leftAndRight =
        analyzer_.GetAppliedChannelMode() == static_cast<int32_t>(NSpectralAnalyzerChannelMode::LeftAndRight);
    // The prefilter counts only while an analysis runs. Otherwise the factors below keep their
    // last values, so readers have to test this flag first.
    context_.prefilterInUse =
        analyzer_.IsPrefilterInUse() && (analyzer_.IsAnalyzerRunning() || analyzer_.IsSonogramRunning());
    if (context_.prefilterInUse)
        context_.prefilter = analyzer_.PrefilterFactors();
    context_.displayFloor = analyzer_.GetDisplayFloor();
    // The 1024 values are copied only when they are shown, which shortens the time under the lock;
    // for a hidden comparison the view's copy may be out of date.
    if (settings_.visibility.comparison)
        comparisonSpectrum_ = s.comparisonSpectrum;
}

void NSpectralAnalyzerView::UpdateGraphAppearance() {
    // These locals carry the settings out of the locked block, so that the graphs, the toolbar and
    // the editor are changed after the lock is released.
    std::array<NSpectralGraphSettings, kSpectralProcessorKinds> looks;
    NSpectralGraphSettings comparisonLook;
    float alpha = 1.0f;
    float sonogramAlpha = 1.0f;
    bool sonogramOn = false;
    int32_t floor = -60;
    {
        NSynchronizerLocker locker(analyzer_.GetLock());
        const NSpectralAnalyzerSettings& s = analyzer_.Settings();
        // A new resolution reaches the analyser's floor here too, so that every paint's copy keeps it.
        analyzer_.ApplyDisplayFloor();
        CopyDisplaySettings();
        looks = s.processors;
        comparisonLook = s.comparison;
        alpha = static_cast<float>(Finite(s.alpha, 1.0, 0.0, 1.0));
        sonogramAlpha = static_cast<float>(Finite(s.sonogramAlpha, 1.0, 0.0, 1.0));
        sonogramOn = s.sonogramEnabled;
        floor = s.AppliedResolutionDb();
        context_.colors = s.sonogramColors;
        const NLogFrequencyMap& map = analyzer_.GetMainMap();
        // A map of another size is ignored, since the context has exactly kPoints entries. A
        // frequency that is not finite or not above zero leaves the earlier entry in place.
        if (map.Points() == kPoints)
            for (int32_t i = 0; i < kPoints; ++i)
                if (std::isfinite(map.Frequency(i)) && map.Frequency(i) > 0.0f)
                    context_.frequencies[i] = map.Frequency(i);
    }
    const NSpectralAnalyzerAdvanced::GraphVisibility& visible = settings_.visibility;
    int32_t strip = 0;
    // Only a visible graph with a strip of its own uses up a number. If a processor's chain A and
    // the comparison qualify and nothing else does, they get 0 and 1. The order of the calls below
    // is therefore the order of the strips.
    const auto nextStrip = [&](GraphBase& graph) {
        if (graph.GetFlag(NGraph::Visible) && graph.showColorValues && !graph.showColorValuesFill)
            graph.stripNumber = strip++;
    };
    for (int32_t kind = 0; kind < kSpectralProcessorKinds; ++kind)
        for (int32_t chain = 0; chain < kChains; ++chain) {
            ProcessorGraph& graph = processors_[kind][chain];
            ApplyGraphLook(graph, looks[kind], kind, chain == NSpectralAnalyzer::kChainB, alpha);
            graph.SetFlag(NGraph::Visible, visible.processors[kind][chain]);
            nextStrip(graph);
        }
    sonogram_.SetFlag(NGraph::Visible, visible.sonogram);
    nextStrip(sonogram_);
    ApplyGraphLook(comparison_, comparisonLook, 0, false, alpha);
    comparison_.SetFlag(NGraph::Visible, visible.comparison);
    nextStrip(comparison_);
    // The general opacity applies on top of the sonogram's own: 0.5 and 0.5 give 0.25.
    sonogram_.SetOpacity(sonogramAlpha * alpha);
    // Must follow the flags set above, because it counts the graphs that are both visible and
    // filled.
    ShareFill();
    // Switched off, also when switched on again since: a sonogram starts empty.
    NSpectralAnalyzerCustomGraphEditor* shown = GetGraphEditor();
    // Clearing comes before PreparePending, so a sonogram switched off and on again between two
    // paints drops its old rows first. Without an editor the mark is not taken.
    if (shown != nullptr && shown->TakeSonogramStop())
        sonogram_.ClearRows();
    if (sonogramOn)
        sonogram_.PreparePending();
    else
        sonogram_.ClearRows();

    // Puts the settings' resolution in place of the floor copied from the analyser, so the context
    // agrees with the range given to the axis below.
    context_.displayFloor = floor;
    // A configuration follows every change of the settings made elsewhere (a state load, a preset).
    if (toolbar_ != nullptr)
        toolbar_->Refresh();
    if (NSpectralAnalyzerCustomGraphEditor* editor = GetGraphEditor()) {
        editor->SetY2Range(floor, 0.0);
        // Rebuilding is limited to a changed floor, as this runs after every configuration,
        // whatever it changed.
        if (floor != appliedFloor_)
            levelAxis_.Build(floor, 0.0, kLevelStep, true);
        editor->SetAxisRenderer(NGraphEditor::Axis::Y2, &levelAxis_);
        appliedFloor_ = floor;
        editor->Invalidate();
    }
}

void NSpectralAnalyzerView::ShareFill() noexcept {
    using Graph = Graphs::GraphFunctionBase;
    std::array<Graph*, kSpectralProcessorKinds * kChains + 1> graphs{};
    size_t count = 0;
    for (auto& pair : processors_)
        for (ProcessorGraph& graph : pair)
            graphs[count++] = &graph;
    graphs[count++] = &comparison_;
    int32_t filled = 0;
    // With three visible filled graphs each gets a third of kFillAlpha. With none, the divisor is
    // held at 1, which avoids a division by zero. Hidden graphs receive the same share but do not
    // count.
    for (const Graph* graph : graphs)
        filled += graph->GetFlag(NGraph::Visible) && graph->GetFlag(GraphBase::Fill) ? 1 : 0;
    for (Graph* graph : graphs)
        graph->look.fillAlpha = Graph::kFillAlpha / std::max(filled, 1);
}

void NSpectralAnalyzerView::UpdateNormalization() {
    context_.placedLabels.clear();
    // The copies get their room first, with no lock held; only deharmonizing copies the bins, and that in
    // steps after the shared capture (`CompleteCapture`), so that the audio thread never waits for all of
    // them at once.
    std::array<NSpectralAnalyzer::ReadSize, kChains> sizes{};
    double deharmonize = 0.0;
    {
        NSynchronizerLocker locker(analyzer_.GetLock());
        deharmonize = analyzer_.Settings().AppliedDeharmonize();
        // At or below this threshold the sizes stay zero, as no bins will be copied.
        if (deharmonize > NSpectralAnalyzer::kLeastDeharmonize)
            for (int32_t chain = 0; chain < kChains; ++chain)
                sizes[chain] = analyzer_.GetReadSize(chain);
    }
    // Any allocation for the copies belongs here, outside the lock, so that the capture below
    // holds it as briefly as possible.
    for (auto& pair : processors_)
        for (ProcessorGraph& graph : pair)
            if (graph.GetFlag(NGraph::Visible))
                graph.PrepareCapture(sizes[graph.chain], deharmonize);
    {
        NSynchronizerLocker locker(analyzer_.GetLock());
        // The lock was free in between, so the settings are read again, in the same locked section
        // as the spectra they will be applied to.
        CopyDisplaySettings();
        for (auto& pair : processors_)
            for (ProcessorGraph& graph : pair)
                if (graph.GetFlag(NGraph::Visible))
                    graph.Capture();
        if (comparison_.GetFlag(NGraph::Visible))
            comparison_.Capture();
    }
    // Runs between the capture and Process, which needs the complete copy.
    for (auto& pair : processors_)
        for (ProcessorGraph& graph : pair)
            if (graph.GetFlag(NGraph::Visible))
                graph.CompleteCapture();
    // Smoothness is a share of the 1024 points, rounded to whole points: 0.01 gives 10.24 and so a
    // width of 10. Widths of 2 or less become 1, and none exceeds the number of points.
    const double width = std::floor(settings_.smoothness * kPoints + 0.5);
    kernel_.Build(width > 2.0 ? std::min(width, static_cast<double>(kPoints)) : 1.0);

    float common = 0.0f;
    const NSpectralAnalyzerAdvanced::GraphVisibility& visible = settings_.visibility;
    for (int32_t kind = 0; kind < kSpectralProcessorKinds; ++kind) {
        if (visible.processors[kind][NSpectralAnalyzer::kChainA])
            common = std::max(common, processors_[kind][NSpectralAnalyzer::kChainA].Process());
        // Chain B counts only in left-and-right mode. A graph that is not processed adds nothing
        // to the maximum, so a hidden loud one cannot affect how the shown ones are scaled.
        if (settings_.leftAndRight && visible.processors[kind][NSpectralAnalyzer::kChainB])
            common = std::max(common, processors_[kind][NSpectralAnalyzer::kChainB].Process());
    }
    if (visible.comparison)
        common = std::max(common, comparison_.Process());
    // Every graph points at this field. It is written once all of them are processed, so they are
    // drawn against the same maximum.
    context_.commonMaximum = common;
}

// ---- Operations.

void NSpectralAnalyzerView::OnEnable() {
    NCatchAll("OnEnable", [&] { analyzer_.Configure(NSpectralAnalyzerAdvanced::kCurrentRate, true); });
}

void NSpectralAnalyzerView::OnEnableMicroSonogram() {
    NCatchAll("OnEnableMicroSonogram", [&] {
        {
            // The inner block releases the lock before Configure, which takes it itself.
            NSynchronizerLocker locker(analyzer_.GetLock());
            analyzer_.Settings().enabled = true;
        }
        analyzer_.Configure(NSpectralAnalyzerAdvanced::kCurrentRate, true);
    });
}

void NSpectralAnalyzerView::OnSonogramEnable() {
    NCatchAll("OnSonogramEnable",
              [&] { analyzer_.Configure(NSpectralAnalyzerAdvanced::kCurrentRate, true); });
}

void NSpectralAnalyzerView::OnShowSettings() {
    NCatchAll("OnShowSettings", [&] { ShowSettings(); });
}

void NSpectralAnalyzerView::OnShowSettingsFull() {
    NCatchAll("OnShowSettingsFull", [&] { ShowSettingsFull(); });
}

void NSpectralAnalyzerView::ShowSettings(NControl* owner) {
    ShowSettingsWindow(owner, false);
}

void NSpectralAnalyzerView::ShowSettingsFull(NControl* owner) {
    ShowSettingsWindow(owner, true);
}

void NSpectralAnalyzerView::ShowSettingsWindow(NControl* owner, bool full) {
    // The pointer stays set while the modal loop runs, so a second click during that time does
    // nothing.
    if (settingsWindow_ != nullptr)
        return;
    if (owner == nullptr)
        owner = GetGraphEditor();
    // Kept on the stack and not read through `this`, because the view may be destroyed inside the
    // modal loop. It expires with the view, and `afterLoop` tests it before touching a member.
    const std::weak_ptr<const int> life = life_;
    // The window goes after its loop, however it ends (also when it cannot be built), never from its own
    // handlers; a view that went meanwhile took it along.
    struct AfterLoop {
        NSpectralAnalyzerView& view;
        const std::weak_ptr<const int>& life;
        ~AfterLoop() {
            if (!life.expired())
                view.settingsWindow_.reset();
        }
    } afterLoop{*this, life};
    settingsWindow_ = std::make_unique<NSpectralAnalyzerSettingsWindow>(*this, full);
    // A screen too low for the window as laid out gets the denser layout.
    if (!settingsWindow_->FitsWorkAreaOf(owner)) {
        // The first window is destroyed before the second is built; assigning alone would have
        // both exist for a moment.
        settingsWindow_.reset();
        settingsWindow_ = std::make_unique<NSpectralAnalyzerSettingsWindow>(
            *this, full, NSpectralAnalyzerSettingsWindow::Density::Dense);
    }
    // The view may be gone when this returns, so nothing after it may use a member without testing
    // `life` first.
    NRunModal(*settingsWindow_, owner);
}

void NSpectralAnalyzerView::ConfigureAnalyzer(bool rebuildChains) {
    analyzer_.Configure(NSpectralAnalyzerAdvanced::kCurrentRate, rebuildChains);
}

void NSpectralAnalyzerView::OnReset() {
    NCatchAll("OnReset", [&] { ResetAnalysis(); });
}

void NSpectralAnalyzerView::ResetAnalysis() {
    // One lock spans all chains, so no analysis can run between the reset of one and the next.
    NSynchronizerLocker locker(analyzer_.GetLock());
    for (int32_t chain = 0; chain < kChains; ++chain)
        analyzer_.ResetChain(chain);
}

void NSpectralAnalyzerView::OnCompareCopy(std::optional<int32_t> processor) {
    NCatchAll("OnCompareCopy", [&] {
        // The spectrum is copied under the locks, in steps where deharmonizing reads every bin, and turned
        // into display values after them: the audio thread must not wait for that work.
        auto copy = std::make_unique<NSpectralAnalyzerAdvanced::SpectrumCopy>();
        // The number of kinds, one past the last valid index, stands for no processor found.
        int32_t kind = kSpectralProcessorKinds;
        double deharmonize = 0.0;
        bool copied = false;
        // A set-up that grew between the room's reservation and the copy asks again; one more set-up
        // meanwhile gives up.
        for (int32_t attempt = 0; attempt < 2 && !copied; ++attempt) {
            NSpectralAnalyzer::ReadSize size;
            {
                NSynchronizerLocker locker(analyzer_.GetLock());
                const NSpectralAnalyzerSettings& s = analyzer_.Settings();
                kind = processor.value_or(kSpectralProcessorKinds);
                // Counts down so that the lowest enabled index is assigned last and wins: with 1
                // and 3 enabled, `kind` becomes 3 and then 1.
                if (!processor)
                    for (int32_t k = kSpectralProcessorKinds - 1; k >= 0; --k)
                        if (s.processors[k].enabled)
                            kind = k;
                // The range is tested before the index is used, which also catches the case of no
                // enabled processor. The return leaves the whole operation, and the clipboard
                // keeps its content.
                if (kind < 0 || kind >= kSpectralProcessorKinds || !s.processors[kind].enabled)
                    return;
                deharmonize = s.AppliedDeharmonize();
                size = analyzer_.GetReadSize(NSpectralAnalyzer::kChainA);
            }
            // Reserved with the lock released, from the size read above. If the set-up outgrows it
            // before the copy, the copy reports failure and the loop reads the size again.
            if (deharmonize > NSpectralAnalyzer::kLeastDeharmonize)
                copy->Reserve(size.bins, size.levels);
            copied = analyzer_.CopySpectrumInSteps(
                NSpectralAnalyzer::kChainA, static_cast<NSpectralProcessorKind>(kind), deharmonize, *copy);
        }
        if (!copied)
            return;
        Graphs::Values values{};
        NSpectralAnalyzerAdvanced::MakeDisplayValues(*copy, deharmonize, values.data());
        // The system clipboard may be held by another program: never with the plug-in lock.
        CopySpectrumToClipboard(values);
    });
}

void NSpectralAnalyzerView::OnComparePaste() {
    NCatchAll("OnComparePaste", [&] { PasteSpectrumFromClipboard(); });
}

void NSpectralAnalyzerView::CopySpectrumToClipboard(const Graphs::Values& values) {
    NSetClipboardData(NRegisterClipboardFormat(kAnalyzerResultsFormat), NFormatAnalyzerResults(values));
}

void NSpectralAnalyzerView::PasteSpectrumFromClipboard() {
    // One byte over the limit is enough to refuse a block: another program's huge one is never copied whole.
    const std::optional<Graphs::Values> values = NParseAnalyzerResults(
        NGetClipboardData(NRegisterClipboardFormat(kAnalyzerResultsFormat), kMaxClipboardBytes + 1));
    // Thrown before any setting is touched, so the former comparison and its switch stay as they
    // were. OnComparePaste catches it; direct callers have to do so themselves.
    if (!values)
        throw NException(NTranslate("No data present in clipboard. "));
    {
        // Spectrum and switch change under one lock, so a reader never sees the comparison enabled
        // with the old values.
        NSynchronizerLocker locker(analyzer_.GetLock());
        NSpectralAnalyzerSettings& s = analyzer_.Settings();
        s.comparisonSpectrum = *values;
        s.comparisonEnable = true;
    }
    // Called after the lock is released. The chains are not rebuilt, since a new comparison
    // changes what is shown and not how the signal is analysed.
    analyzer_.Configure(NSpectralAnalyzerAdvanced::kCurrentRate, false);
}

void NSpectralAnalyzerView::ReleaseImages() noexcept {
    // Releases only the sonogram's share; the editor frees its own static layers before it calls
    // this.
    sonogram_.ReleaseWhileHidden();
}
