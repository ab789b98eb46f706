/*
 * Lets the user edit a step sequence in place: the count and values belong to the caller, the step
 * types and the base setting to the generator, and the window works on them directly under the
 * generator's lock. A snapshot taken in the constructor is what Cancel writes back. Handlers
 * change the data in a short locked block, then refresh the axes and controls and post the change
 * with the lock released. Without a generator the graph falls back to its plain drawing, and the
 * palette, the random buttons and the base switch are not built. Presets are read into local
 * copies first and stored from local copies.
 */
#include "gui/graphs/NStepSequencerEditor.h"

#include "data/xml/NXMLItem.h"
#include "dsp/siggen/NSignalGenerator.h"
#include "dsp/siggen/NSignalGeneratorTables.h"
#include "dsp/siggen/NStepSequence.h"
#include "dsp/siggen/NStoreLists.h"
#include "foundation/NTranslate.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/text/NFormatter.h"
#include "foundation/threads/NSynchronizer.h"
#include "foundation/time/NRandom.h"
#include "graphics/NBitmap.h"
#include "graphics/NDrawerClipGuard.h"
#include "graphics/NDrawerToNBitmap.h"
#include "gui/controls/NCaptionButton.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NControlValue.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/graphs/NLockedValue.h"
#include "gui/graphs/NSignalGeneratorEditor.h"
#include "gui/layout/NLayoutGrid.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/presets/NPresetBar.h"
#include "gui/presets/NPresetView.h"
#include "gui/widgets/NStatic.h"
#include "gui/widgets/NTracker.h"
#include "presets/NPresetNamePrompt.h"
#include "values/NStoreContext.h"
#include "values/NValueNumber.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

namespace {

/// Samples the generator renders one period of steps into.
constexpr int32_t kRenderedSamples = 8192;
/// The percent axis's label step.
constexpr int32_t kPercentStep = 20;

/// r(v): rounded half up, saturated; none for a value that is not finite.
std::optional<int32_t> Round(double value) noexcept {
    // An empty result makes the callers skip the pixel, or the whole drawing when it is the base
    // line that has no row.
    return NGraphPixelRounded(value);
}

NColor WithAlpha(NColor color, int32_t factor) noexcept {
    color.alpha = static_cast<uint8_t>(((color.alpha + 1) * factor) >> 8);
    return color;
}

} // namespace

// ---- The graph.

void NStepSequencerEditorGraph::Paint(NGraphEditor& editor, NDrawer& drawer) {
    // Draws what the generator makes of the steps, shapes included, instead of plain bars. One
    // period is rendered into a buffer, and each pixel column then picks one sample from it.
    NSignalGenerator* generator = GetGenerator();
    if (generator == nullptr) {
        NStepSequencerGraph::Paint(editor, drawer);
        return;
    }
    const NRect plot = editor.GetPlotRectangle();
    const double ys = editor.GetViewYStart();
    const double ye = editor.GetViewYEnd();
    // Written as a negated comparison so that a NaN view range is turned away together with an
    // empty or reversed one; toPixel divides by this difference.
    if (plot.right < plot.left || plot.bottom < plot.top || !(ye - ys > 0.0))
        return;
    rendered_.resize(static_cast<size_t>(kRenderedSamples));
    {
        // Only the rendering needs the steps, so the lock is dropped before the slower drawing,
        // which reads nothing but the buffer.
        const NSynchronizerLocker locker(generator->GetLock());
        NRenderStepSequence(generator->steps, rendered_.data(), 1.0);
    }
    const NDrawerClipGuard clip(drawer, plot, NClipMode::Intersect);
    // The loop covers the clipped area rather than the whole plot, so a partial repaint visits
    // only the columns it needs.
    const NRect area = drawer.GetClipRect();
    const NColor line = GetColor(editor, drawer);
    const NColor fill = WithAlpha(line, 100);
    const double height = static_cast<double>(plot.bottom - plot.top);
    const auto toPixel = [&](double position) {
        // The start of the view lies on the bottom row and its end on the top row. With rows 0 to
        // 200 and a view from 0 to 1, position 0.25 gives row 150.
        return Round(plot.bottom - height * (position - ys) / (ye - ys));
    };
    const std::optional<int32_t> base = toPixel(GetResetValue());
    if (!base)
        return;
    const int64_t width = static_cast<int64_t>(plot.right) - plot.left + 1;
    std::optional<int32_t> previous;
    for (int32_t x = area.left; x <= area.right; ++x) {
        // Scales the column to a sample, in 64 bits so that the product cannot overflow. In a plot
        // 512 columns wide, column 3 takes sample 3 * 8192 / 512 = 48.
        const int64_t index = (static_cast<int64_t>(x) - plot.left) * kRenderedSamples / width;
        if (index < 0 || index >= kRenderedSamples)
            continue;
        const double sample =
            std::clamp(static_cast<double>(rendered_[static_cast<size_t>(index)]), -1.0, 1.0);
        // Brings a sample from -1..1 to a position in 0..1: -1 gives 0, 0 gives 0.5 and 1 gives 1.
        const std::optional<int32_t> y = toPixel((sample + 1.0) * 0.5);
        if (!y)
            continue;
        drawer.FillRectangle(x, std::min(*base, *y), x, std::max(*base, *y), fill, NColorOp::Alphablend);
        // The first column drawn has no left neighbour, so it gets its fill but no line segment.
        if (previous) {
            drawer.MoveToF(x - 1, *previous);
            drawer.LineToF(x, *y, line, NColorOp::Alphablend);
        }
        previous = y;
    }
}

// ---- The window.

NStepSequencerEditor::NStepSequencerEditor(NString id, const NString& title, int32_t& count, float* values,
                                           NSignalGenerator* generator, NSignalGeneratorEditor* opener)
    : NWindow(nullptr, std::move(id), title, false), count_(count), values_(values), generator_(generator),
      opener_(opener), graph_(values, &count), percentAxis_(-100, 100, kPercentStep) {
    if (opener != nullptr)
        openerWatch_ = opener->Watch();
    NSynchronizer* lock = generator_ != nullptr ? generator_->GetLock() : nullptr;
    SetCaptionType(NCaptionType::Normal);
    SetCaptionFlags(GetCaptionFlags() | kCaptionHelp);
    // Count, values and types are the caller's: only the placement belongs to the window's state.
    EditState().saveSubcontrolState = false;

    graph_.SetGenerator(generator_);
    graph_.SetRange(-1.0, 1.0);
    graph_.SetResetValue(0.0);
    // Here and in the palette, -1 stands for no selected type.
    graph_.SetSelectedType(-1);
    if (opener_ != nullptr)
        graph_.SetStepTypesEvent(&stepTypesEvent_);
    graph_.itemEvent.AddHandler(this, &NStepSequencerEditor::OnBarChange);
    stepTypesEvent_.AddHandler(this, &NStepSequencerEditor::OnStepTypeChange);

    // The count value clamps the caller's count into 2 .. 32 as it binds: a write like any other.
    std::unique_ptr<NValueInt> countValue;
    {
        // The snapshot comes after the binding, so it holds the clamped count: a caller's count of
        // 1 is saved, and later restored, as 2. All kMaxSteps values are copied whatever the count
        // is, so the caller's array must have that many entries.
        const NSynchronizerLocker locker(lock);
        countValue = std::make_unique<NValueInt>(NValueRef<int>::Bind(count_), kMinCount, kMaxSteps);
        saved_.count = count_;
        std::copy_n(values_, kMaxSteps, saved_.values.begin());
        if (generator_ != nullptr)
            saved_.types = generator_->steps.types;
    }
    // The tracker edits the caller's count itself through the value bound above. When
    // OnCountChange runs, the count is already stored, and only what depends on it needs a
    // refresh.
    auto& countTracker =
        AddChild<NTracker>("Count", NOwnedPointer<NValue>(std::make_unique<NLockedValue>(
                                        std::unique_ptr<NValue>(std::move(countValue)), lock)));
    countTracker.EditState().enableSaveState = false;
    AddLabeledControl(NTranslate("Number of steps"), &countTracker);
    countTracker.changeEvent.AddHandler(this, &NStepSequencerEditor::OnCountChange);
    countControl_ = &countTracker;

    if (generator_ != nullptr) {
        {
            const NSynchronizerLocker locker(lock);
            baseLowest_ = generator_->steps.baseLowest;
        }
        // The button switches the window's own baseLowest_, not the generator's field.
        // OnBaseChange carries it to the generator under the lock, and Actualise brings it back
        // the other way.
        auto base = std::make_unique<NCaptionButton>(
            "StepBaseLowest", NMakeTextContent(NTranslate("Base on 0%")), true, &baseLowest_);
        baseSwitch_ = base.get();
        baseSwitch_->clickEvent.AddHandler(this, &NStepSequencerEditor::OnBaseChange);
        AddCaptionButton(std::move(base));
    }

    graphEditor_ = &AddChild<NGraphEditor>("graph");
    graphEditor_->AddGraph(graph_, true);
    graphEditor_->SetMinimalClientSize(kGraphWidth, kGraphHeight);
    graphEditor_->SetOption(NGraphEditor::ZoomX, false);
    graphEditor_->SetOption(NGraphEditor::ZoomY, false);
    graphEditor_->EditState().enableSaveState = false;
    SetLinkedControl(graphEditor_);

    buttonBar_ = NMakeOkCancelButtonBar(*this, true);
    buttonBar_.cancel->clickEvent.AddHandler(this, &NStepSequencerEditor::OnCancel);

    presetManager_.SetLibraryName("NStepSequence");
    presetManager_.SetManagedObject(this);
    presetManager_.SetDisplay(this);
    NPresetView::Of(presetManager_).ShowByName();
    NAddRandomButton(presetManager_, *this);
    NAddPresetButtons(presetManager_, *this, true, false);

    // The step types live in the generator, so there is nothing for these controls to work on
    // without one.
    if (generator_ != nullptr) {
        BuildPalette();
        BuildRandomButtons();
    }
    // These two attach the axes for the first time, so they must come after the graph editor has
    // been created.
    UpdateStepLabels();
    UpdateBase();
}

// The graph and the axes are members, destroyed before the base class and its child controls.
// Detaching them keeps the graph editor from holding pointers to objects that are already gone.
NStepSequencerEditor::~NStepSequencerEditor() {
    // The graph and the axes go before the graph editor, which the control tree deletes afterwards.
    graphEditor_->SetAxisRenderer(NGraphEditor::Axis::X, nullptr);
    graphEditor_->SetAxisRenderer(NGraphEditor::Axis::Y, nullptr);
    graphEditor_->RemoveGraph(graph_);
}

void NStepSequencerEditor::BuildPalette() {
    palette_ = &AddChild<NContainer>("Types");
    MakeLayout<NLayoutLeft>().AddControl(*palette_);
    auto& top = palette_->MakeLayout<NLayoutTop>();
    auto& grid = palette_->MakeLayout<NLayoutGrid>(kPaletteColumns);
    selectedType_ = -1;
    graph_.SetSelectedType(-1);
    for (int32_t type = 0; type < kTypeCount; ++type) {
        // Must come before the button, whose content is made from the slot's bitmap pointer.
        DrawThumbnail(type);
        auto& button =
            palette_->AddChild<NButton>("Type" + NIntegerToString(type),
                                        NMakeBitmapContent(thumbnails_[static_cast<size_t>(type)].get()));
        button.SetSwitchable(true);
        button.SetMaySwitchOff(true);
        // The buttons share selectedType_ as their radio group. Pressing type 3 makes it 3, and
        // switching that button off again makes it -1, so having no type selected is a valid
        // state.
        button.SetRadioGroup(&selectedType_);
        button.SetRadioValue(type);
        button.SetRadioOffValue(-1);
        button.SetHelpText(NStepTypeName(type));
        button.EditState().enableSaveState = false;
        button.changeEvent.AddHandler(this, &NStepSequencerEditor::OnTypeButton);
        typeButtons_[static_cast<size_t>(type)] = &button;
        // Type 0 gets a row of its own above the grid that holds the others.
        if (type == 0)
            top.AddControl(button);
        else
            grid.AddControl(button);
    }
}

void NStepSequencerEditor::BuildRandomButtons() {
    auto& row = MakeLayout<NLayoutTop>();
    randomValues_ = &AddChild<NButton>("RandomValues", NMakeTextContent(NTranslate("Random values")), this,
                                       &NStepSequencerEditor::OnRandomValues);
    randomShapes_ = &AddChild<NButton>("RandomShapes", NMakeTextContent(NTranslate("Random shapes")), this,
                                       &NStepSequencerEditor::OnRandomShapes);
    row.AddControl(*randomValues_);
    row.AddControl(*randomShapes_);
}

void NStepSequencerEditor::DrawThumbnail(int32_t type) {
    auto& slot = thumbnails_[static_cast<size_t>(type)];
    // A thumbnail is drawn once and then kept, so later changes of the style colour do not reach
    // it.
    if (slot)
        return;
    const NColor shape = GetStyleColor(NStdColor::Shape);
    auto bitmap = std::make_unique<NBitmap>(kThumbnailSize, kThumbnailSize);
    // The background carries the shape colour with alpha 0, so it starts fully transparent.
    bitmap->Fill(NColor{shape.blue, shape.green, shape.red, 0});
    const NColor fill{static_cast<uint8_t>(255 - shape.blue), static_cast<uint8_t>(255 - shape.green),
                      static_cast<uint8_t>(255 - shape.red), shape.alpha};
    const NColor line{shape.blue, shape.green, shape.red, 255};
    const NStepShape& table = NInitSignalGeneratorTables().stepShapes[static_cast<size_t>(type)];
    NDrawerToNBitmap drawer(bitmap.get());
    constexpr int32_t kBottom = kThumbnailSize - 1;
    for (int32_t k = 0; k < kThumbnailSize; ++k) {
        // Takes every kThumbnailSize-th table entry, so the highest index read is kThumbnailSize *
        // (kThumbnailSize - 1), and scales its value to pixels.
        const double v = table[static_cast<size_t>(kThumbnailSize * k)] * static_cast<double>(kThumbnailSize);
        // A value of 1 would land one row above the bitmap, at kBottom - kThumbnailSize = -1, and
        // is held at row 0. A value of 0 still fills the bottom row.
        const int32_t top = std::clamp(kBottom - static_cast<int32_t>(v), 0, kBottom);
        drawer.FillRectangle(k, top, k, kBottom, fill, NColorOp::Overlay);
        if (k == 0)
            drawer.MoveToF(k, kBottom - v);
        else
            drawer.LineToF(k, kBottom - v, line, NColorOp::Overlay);
    }
    slot = std::move(bitmap);
}

NButton* NStepSequencerEditor::GetTypeButton(int32_t type) const noexcept {
    return type >= 0 && type < kTypeCount ? typeButtons_[static_cast<size_t>(type)] : nullptr;
}

const NBitmap* NStepSequencerEditor::GetThumbnail(int32_t type) const noexcept {
    return type >= 0 && type < kTypeCount ? thumbnails_[static_cast<size_t>(type)].get() : nullptr;
}

// The clamp keeps the result at 2 or more, which UpdateStepLabels relies on when it divides by it.
// Methods that go on to use the steps repeat the clamp inside their own locked block, so that
// count and steps are read together.
int32_t NStepSequencerEditor::StepCount() const noexcept {
    const NSynchronizerLocker locker(generator_ != nullptr ? generator_->GetLock() : nullptr);
    return std::clamp(count_, kMinCount, kMaxSteps);
}

void NStepSequencerEditor::UpdateStepLabels() {
    const int32_t n = StepCount();
    // The axis is taken off the editor while its marks are rebuilt and attached again when the
    // list is complete.
    graphEditor_->SetAxisRenderer(NGraphEditor::Axis::X, nullptr);
    stepAxis_.ClearMarks();
    // Marks the borders of the steps, not their centres, so n steps get n + 1 labels: 4 steps give
    // 0 to 4 at 0, 0.25, 0.5, 0.75 and 1.
    for (int32_t i = 0; i <= n; ++i)
        stepAxis_.AddMark(static_cast<double>(i) / n,
                          NMakeTextContent(NIntegerToString(i), NAxisRendererList::kLabelTextFormat));
    graphEditor_->SetAxisRenderer(NGraphEditor::Axis::X, &stepAxis_);
}

// Brings everything that depends on the base setting into line: the graph's reset value, the lower
// end of the Y range and the percent axis, which runs from 0 to 100 or from -100 to 100. The upper
// end of the range is kept. The setting is read from the generator, so a handler has to store it
// there before calling this.
void NStepSequencerEditor::UpdateBase() {
    bool lowest = false;
    if (generator_ != nullptr) {
        const NSynchronizerLocker locker(generator_->GetLock());
        lowest = generator_->steps.baseLowest;
    }
    graph_.SetResetValue(lowest ? -1.0 : 0.0);
    graphEditor_->SetYRange(lowest ? 0.0 : -1.0, graphEditor_->GetMaxY());
    graphEditor_->SetAxisRenderer(NGraphEditor::Axis::Y, nullptr);
    percentAxis_.Build(lowest ? 0 : -100, 100, kPercentStep);
    graphEditor_->SetAxisRenderer(NGraphEditor::Axis::Y, &percentAxis_);
    graphEditor_->InvalidateInWindow();
}

void NStepSequencerEditor::Actualise() {
    if (generator_ != nullptr) {
        const NSynchronizerLocker locker(generator_->GetLock());
        // Fetched before the base class refreshes the window, so that the caption button shows the
        // generator's current setting.
        baseLowest_ = generator_->steps.baseLowest;
    }
    NWindow::Actualise();
    countControl_->Actualise();
    UpdateStepLabels();
    UpdateBase();
}

// The common end of an edit. The callers leave their locked block first, so handlers of the change
// event do not run under the lock taken here.
void NStepSequencerEditor::AfterEdit() {
    graphEditor_->InvalidateInWindow();
    PostChange();
}

void NStepSequencerEditor::OnCountChange(NOnNotifyParams&) {
    UpdateStepLabels();
    AfterEdit();
}

void NStepSequencerEditor::OnBaseChange(NOnItemParams<NCaptionButton*>&) {
    {
        // The generator needs no null check, because the switch that leads here is created only
        // when there is one.
        const NSynchronizerLocker locker(generator_->GetLock());
        generator_->steps.baseLowest = baseLowest_;
    }
    UpdateBase();
    AfterEdit();
}

void NStepSequencerEditor::OnCancel(NOnClickParams&) {
    {
        const NSynchronizerLocker locker(generator_ != nullptr ? generator_->GetLock() : nullptr);
        // Restores all kMaxSteps values, also those beyond the count, since the count may have
        // been raised and further steps edited.
        std::copy(saved_.values.begin(), saved_.values.end(), values_);
        count_ = saved_.count;
        if (generator_ != nullptr)
            generator_->steps.types = saved_.types;
    }
    // The count was written behind the tracker's back, so the tracker has to read it again.
    countControl_->Actualise();
    UpdateStepLabels();
    AfterEdit();
}

void NStepSequencerEditor::OnRandomValues(NOnClickParams&) {
    {
        const NSynchronizerLocker locker(generator_ != nullptr ? generator_->GetLock() : nullptr);
        // Only the steps in use are drawn anew; the clamp also keeps the loop inside the arrays,
        // and later steps keep their values.
        const int32_t n = std::clamp(count_, kMinCount, kMaxSteps);
        for (int32_t i = 0; i < n; ++i)
            values_[i] = static_cast<float>(std::ldexp(NRandomValue(NRandom32()) - 16383, -14));
    }
    AfterEdit();
}

void NStepSequencerEditor::OnRandomShapes(NOnClickParams&) {
    if (generator_ == nullptr)
        return;
    {
        const NSynchronizerLocker locker(generator_->GetLock());
        const int32_t n = std::clamp(count_, kMinCount, kMaxSteps);
        // Uses the bits from 16 upward of each draw; the remainder keeps the type below
        // kTypeCount.
        for (int32_t i = 0; i < n; ++i)
            generator_->steps.types[static_cast<size_t>(i)] =
                static_cast<int8_t>((NRandom32() >> 16) % kTypeCount);
    }
    AfterEdit();
}

void NStepSequencerEditor::OnBarChange(NOnItemParams<int32_t>& params) {
    // The opener is looked up through its watch after this post, not through opener_, because it
    // may be gone by then.
    PostChange();
    if (auto* opener = static_cast<NSignalGeneratorEditor*>(openerWatch_.Get()))
        opener->PostEditorEvent(NSpecialEditorEvent::Step, params.item);
}

// The constructor hands the graph this event only when there is an opener, the one receiver of the
// news.
void NStepSequencerEditor::OnStepTypeChange(NOnItemParams<int32_t>& params) {
    if (auto* opener = static_cast<NSignalGeneratorEditor*>(openerWatch_.Get()))
        opener->PostEditorEvent(NSpecialEditorEvent::StepType, params.item);
}

void NStepSequencerEditor::OnTypeButton(NOnNotifyParams&) {
    // The radio group has already updated selectedType_, to -1 after a switch-off, so it only has
    // to be passed on to the graph.
    graph_.SetSelectedType(selectedType_);
    Actualise();
}

bool NStepSequencerEditor::LoadPreset(NXMLItem& item, NObject*) {
    {
        // Held over the whole reading. If an entry throws, the locker releases the lock on the way
        // out, with only local copies touched.
        const NSynchronizerLocker locker(generator_ != nullptr ? generator_->GetLock() : nullptr);
        // Read everything first and take it over at the end: a damaged entry throws half-way and must
        // leave count, values and types as they were.
        NStoreContext context(NStoreContext::Direction::Load, item);
        // Starting value for a preset without a usable count. A stored 100 becomes 32 and a stored
        // 0 becomes 2.
        int32_t count = std::clamp(count_, kMinCount, kMaxSteps);
        if (item.HasAttribute("Count")) {
            // Outside data: any text, any number; the steps hold 32 entries. A text without a number keeps
            // the count.
            int32_t used = 0;
            const int64_t stored = item.GetAttribute().ToInteger(10, &used);
            if (used > 0)
                count = static_cast<int32_t>(std::clamp<int64_t>(stored, kMinCount, kMaxSteps));
        }
        std::array<float, kMaxSteps> values{};
        NStoreFloatArray32(context, values.data(), "Item", 0);
        // std::clamp needs its bounds in order, so they are sorted first in case the graph's range
        // is reversed.
        const auto low = static_cast<float>(std::min(graph_.GetMinimum(), graph_.GetMaximum()));
        const auto high = static_cast<float>(std::max(graph_.GetMinimum(), graph_.GetMaximum()));
        for (float& value : values)
            value = std::clamp(value, low, high);
        std::array<int8_t, kMaxSteps> types{};
        if (generator_ != nullptr) {
            // The types of the first count steps, 0 where the preset has none; the others stay.
            types = generator_->steps.types;
            NStoreByteList(context, types.data(), count, "Types", 0, 0);
            for (int8_t& type : types)
                type = static_cast<int8_t>(std::clamp<int32_t>(type, 0, kTypeCount - 1));
        }
        // Only plain numbers are copied from here on, so nothing can fail between the three. Under
        // the one lock, a reader that takes it too sees either the old sequence or the whole new
        // one.
        count_ = count;
        std::copy(values.begin(), values.end(), values_);
        if (generator_ != nullptr)
            generator_->steps.types = types;
    }
    PostChange();
    countControl_->Actualise();
    UpdateStepLabels();
    graphEditor_->InvalidateInWindow();
    return true;
}

bool NStepSequencerEditor::StoreNewPreset(NXMLItem& item, int32_t presetCount, NObject* parent,
                                          bool keepName) {
    // The name dialog is modal: a host may close the window meanwhile.
    const NControlWatch watch = Watch();
    // When the window is gone, no member may be touched any more, so this check has to come before
    // the lock, which is reached through generator_.
    if (!NPromptNewPresetName(item, presetCount, parent, keepName) || !watch.IsAlive())
        return false;
    const NSynchronizerLocker locker(generator_ != nullptr ? generator_->GetLock() : nullptr);
    const int32_t n = std::clamp(count_, kMinCount, kMaxSteps);
    item.SetAttributeInt("Count", n);
    NStoreContext context(NStoreContext::Direction::Store, item);
    std::array<float, kMaxSteps> values{};
    // The store functions serve loading as well and take a writable pointer, so they are given
    // local copies instead of the caller's data.
    std::copy_n(values_, kMaxSteps, values.begin());
    NStoreFloatArray32(context, values.data(), "Item", 0);
    if (generator_ != nullptr) {
        std::array<int8_t, kMaxSteps> types = generator_->steps.types;
        // Writes the types of the first n steps only, while all kMaxSteps values were stored
        // above. LoadPreset therefore has to know the count before it reads the types.
        NStoreByteList(context, types.data(), n, "Types", 0, 0);
    }
    return true;
}

void NStepSequencerEditor::RepaintAfterPreset() {
    Repaint();
}
