#include "hosts/shell/NABCDEditor.h"

#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/events/NEventProcessor.h"
#include "foundation/text/NFormatter.h"
#include "graphics/NDrawer.h"
#include "graphics/NTextLayout.h"
#include "gui/controls/NContentData.h"
#include "gui/dialogs/NMessageBoxes.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/richtext/NSTML.h"
#include "gui/widgets/NButton.h"
#include "plugin/audio/NAudioPluginAutomationAdapter.h"
#include "plugin/effect/NAudioEffectPlugin.h"
#include "values/NStoreContext.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

double Clamp01(double value) noexcept {
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.5;
}

NColor WithAlpha(NColor color, int32_t alpha) noexcept {
    color.alpha = static_cast<uint8_t>(std::clamp(alpha, 0, 255));
    return color;
}

/// The style's colours that the pad is drawn in.
constexpr int32_t kPadColor = 7;
constexpr int32_t kHandleColor = 1;

} // namespace

/// The square on which the handle moves: paints the corners, the guides and the handle, and turns presses
/// and drags into handle moves of its editor.
class NNimbrelAudioEffectPlugin::ABCDEditor::Pad : public NControl {
public:
    Pad(NControl* parent, ABCDEditor& editor) : NControl(parent, "ABCDPad"), editor_(editor) {
        StoreMinimalSize(300, 300);
    }

    NRect Own() const noexcept { return {0, 0, GetWidth(), GetHeight()}; }
    /// The inset, and the handle's radius, at the style's size.
    int32_t Inset() { return std::max(kPadInset, NStyleConvertSizeX(this, kPadInset)); }

    void GetMinimalContentSize(int32_t& width, int32_t& height) override {
        width = NStyleConvertSizeX(this, 240);
        height = NStyleConvertSizeY(this, 240);
    }

    void Paint(NDrawer& drawer) override {
        const NRect r = Own();
        const int32_t l = r.left;
        const int32_t t = r.top;
        const int32_t right = r.right - 1;
        const int32_t b = r.bottom - 1;
        const int32_t cx = (l + right) / 2;
        const int32_t cy = (t + b) / 2;
        const NColor padColor = drawer.GetStyleColor(kPadColor);
        const NColor line = WithAlpha(padColor, ((padColor.alpha + 1) * 5) / 16);
        const std::array<std::array<int32_t, 4>, 4> guides{
            {{l, t, right, b}, {right, t, l, b}, {cx, t, cx, b}, {right, cy, l, cy}}};
        for (const auto& g : guides) {
            drawer.MoveTo(g[0], g[1]);
            drawer.LineTo(g[2], g[3], line, NColorOp::Alphablend);
        }
        drawer.FillCircle(cx, cy, std::max(3, Inset() * 3 / 8), padColor, NColorOp::Alphablend);

        const int32_t inset = Inset();
        const int32_t s = 2 * inset;
        const std::array<NRect, 4> corners{{{l, t, l + s, t + s},
                                            {right - s, t, right, t + s},
                                            {l, b - s, l + s, b},
                                            {right - s, b - s, right, b}}};
        // A handle that reaches into a corner's square rings it, wide enough to show around the square,
        // which is painted over it with its letter: at rest on a slot the handle and the letter both show.
        const NPoint h = HandleCentre(Own(), editor_.GetX(), editor_.GetY(), inset);
        const NRect reach{h.x - inset, h.y - inset, h.x + inset, h.y + inset};
        const bool onCorner = std::any_of(corners.begin(), corners.end(), [&](const NRect& c) {
            return reach.left < c.right && c.left < reach.right && reach.top < c.bottom &&
                   c.top < reach.bottom;
        });
        const int32_t radius = onCorner ? inset + inset / 2 : inset;
        const NColor handle = drawer.GetStyleColor(kHandleColor);
        drawer.FillCircle(h.x, h.y, radius, WithAlpha(handle, ((handle.alpha + 1) * 60) / 256),
                          NColorOp::Alphablend);
        drawer.Circle(h.x, h.y, radius, handle, NColorOp::Alphablend);
        if (onCorner)
            drawer.Circle(h.x, h.y, radius - 1, handle,
                          NColorOp::Alphablend); // two pixels wide beside the badge
        drawer.FillCircle(h.x, h.y, std::max(2, inset / 4), handle, NColorOp::Alphablend);

        for (const NRect& c : corners)
            drawer.FillRoundRectangle(c.left, c.top, c.right, c.bottom, 3, padColor, NColorOp::Alphablend);
        const NColor text = drawer.GetStyleColor(static_cast<int32_t>(NStdColor::Light));
        NFont* font = drawer.GetStdFont(static_cast<int32_t>(NStdFont::Bold));
        for (size_t i = 0; i < corners.size(); ++i) {
            const NRect& c = corners[i];
            const char16_t letter[2] = {static_cast<char16_t>(u'A' + i), 0};
            drawer.AlignedTextOut(font, c.left, c.top, c.right, c.bottom, NString(letter),
                                  NTextAlign::kCenter | NTextAlign::kVerticalCenter | NTextAlign::kSingleLine,
                                  text, NColorOp::Alphablend);
        }
    }

    bool ProcessKeyboardEvent(const NSystemEvent& event) override {
        const int32_t px = event.x - GetWindowX();
        const int32_t py = event.y - GetWindowY();
        switch (event.type) {
        case NSystemEventType::LeftButtonDown:
        case NSystemEventType::LeftDoubleClick: {
            const NRect handle = HandleRect(Own(), editor_.GetX(), editor_.GetY(), Inset());
            const bool onHandle =
                px >= handle.left && px < handle.right && py >= handle.top && py < handle.bottom;
            if (!onHandle) {
                const auto p = PositionAt(Own(), px, py, 0, 0, Inset());
                editor_.MoveHandle(p[0], p[1]);
            }
            const NPoint centre = HandleCentre(Own(), editor_.GetX(), editor_.GetY(), Inset());
            offsetX_ = px - centre.x;
            offsetY_ = py - centre.y;
            dragging_ = true;
            CaptureMouse();
            return true;
        }
        case NSystemEventType::MouseMove:
            if (!dragging_)
                break;
            // A move without the button: the release went elsewhere.
            if ((event.modifiers & kModLeftButton) == 0) {
                EndDrag();
                break;
            }
            {
                const auto p = PositionAt(Own(), px, py, offsetX_, offsetY_, Inset());
                editor_.MoveHandle(p[0], p[1]);
            }
            return true;
        case NSystemEventType::LeftButtonUp:
            if (!dragging_)
                break;
            EndDrag();
            return true;
        case NSystemEventType::FocusLost:
        case NSystemEventType::Hiding:
            EndDrag();
            break;
        default:
            break;
        }
        return NControl::ProcessKeyboardEvent(event);
    }

    NStdCursor GetCursorAt(int32_t x, int32_t y, NCursor*& cursor) override {
        if (dragging_)
            return NStdCursor::Hollow;
        const NRect handle = HandleRect(Own(), editor_.GetX(), editor_.GetY(), Inset());
        if (x >= handle.left && x < handle.right && y >= handle.top && y < handle.bottom)
            return NStdCursor::Move;
        return NControl::GetCursorAt(x, y, cursor);
    }

private:
    void EndDrag() {
        if (!dragging_)
            return;
        dragging_ = false;
        ReleaseMouse();
    }

    ABCDEditor& editor_;
    bool dragging_ = false;
    int32_t offsetX_ = 0;
    int32_t offsetY_ = 0;
};

double NNimbrelAudioEffectPlugin::ABCDEditor::Blend(const Corners& v, double x, double y) noexcept {
    return ((1.0 - y) * v[0] + y * v[2]) * (1.0 - x) + x * ((1.0 - y) * v[1] + y * v[3]);
}

NNimbrelAudioEffectPlugin::ABCDEditor::Corners
NNimbrelAudioEffectPlugin::ABCDEditor::Weights(double x, double y) noexcept {
    return {(1.0 - y) * (1.0 - x), (1.0 - y) * x, y * (1.0 - x), y * x};
}

NRect NNimbrelAudioEffectPlugin::ABCDEditor::HandleRect(const NRect& c, double x, double y,
                                                        int32_t inset) noexcept {
    const NPoint centre = HandleCentre(c, x, y, inset);
    return {centre.x - inset, centre.y - inset, centre.x + inset, centre.y + inset};
}

NRect NNimbrelAudioEffectPlugin::ABCDEditor::PadRect(const NRect& c, int32_t inset) noexcept {
    return {c.left + inset, c.top + inset, c.right - inset, c.bottom - inset};
}

namespace {

/// The distance the handle's centre travels across the pad: from its first pixel to its last, so that
/// the handle's circle (the inset's radius) stays on the control at every corner.
std::array<int32_t, 2> PadSpan(const NRect& pad) noexcept {
    return {std::max(0, pad.right - pad.left - 1), std::max(0, pad.bottom - pad.top - 1)};
}

} // namespace

NPoint NNimbrelAudioEffectPlugin::ABCDEditor::HandleCentre(const NRect& c, double x, double y,
                                                           int32_t inset) noexcept {
    const NRect pad = PadRect(c, inset);
    const auto span = PadSpan(pad);
    return {pad.left + static_cast<int32_t>(std::lround(span[0] * Clamp01(x))),
            pad.top + static_cast<int32_t>(std::lround(span[1] * Clamp01(y)))};
}

std::array<double, 2> NNimbrelAudioEffectPlugin::ABCDEditor::PositionAt(const NRect& c, int32_t px,
                                                                        int32_t py, int32_t offsetX,
                                                                        int32_t offsetY,
                                                                        int32_t inset) noexcept {
    const NRect pad = PadRect(c, inset);
    const auto span = PadSpan(pad);
    const double width = std::max(1, span[0]);
    const double height = std::max(1, span[1]);
    return {Clamp01((px - offsetX - pad.left) / width), Clamp01((py - offsetY - pad.top) / height)};
}

NNimbrelAudioEffectPlugin::ABCDEditor::ABCDEditor(NControl* owner, NNimbrelAudioEffectPlugin& shell)
    : NWindow(owner, "ABCDEditor", NTranslate("ABCD morphing"), false), shell_(shell),
      shellLife_(shell.WatchLife()) {
    EditState().saveSubcontrolState = false;
    const NCloseButtonBar bar = NMakeCloseButtonBar(*this);
    close_ = bar.close;
    // Close keeps the morph; Escape and the close box cancel it.
    close_->SetModalValue(kModalAccepted);
    auto& column = MakeLayout<NLayoutTop>();
    pad_ = &AddChild<Pad>(*this);
    pad_->SetLayoutRatio(100, 100);
    column.AddControl(*pad_);

    switch (shell_.GetCurrentPresetIndex()) {
    case 0:
        x_ = 0.0, y_ = 0.0;
        break;
    case 1:
        x_ = 1.0, y_ = 0.0;
        break;
    case 2:
        x_ = 0.0, y_ = 1.0;
        break;
    case 3:
        x_ = 1.0, y_ = 1.0;
        break;
    default:
        break;
    }
    if (shell_.effectFunction_ != nullptr) {
        // Never prepared for audio: the live instance plays on untouched while the slots are read.
        scratch_ = std::make_unique<NNimbrelAudioEffectPlugin>();
        scratch_->GetProcessingContext().settingsOnly = true;
        scratch_->Initialize(shell_.GetProductName(), shell_.GetMakerName(), shell_.effectFunction_,
                             shell_.effectEditorSize_);
    }
    TakeLiveSettings();
}

NNimbrelAudioEffectPlugin::ABCDEditor::~ABCDEditor() {
    // A shell deleted during the window's loop took its slots with it.
    if (shellLife_.expired())
        return;
    NSynchronizerLocker slots(shell_.slotLock_);
    shell_.morphOrigin_.reset();
}

NControl& NNimbrelAudioEffectPlugin::ABCDEditor::GetPad() const noexcept {
    return *pad_;
}

void NNimbrelAudioEffectPlugin::ABCDEditor::TakeLiveSettings() {
    {
        // The count and the settings together: no switch or load may come between.
        NSynchronizerLocker slots(shell_.slotLock_);
        loadsSeen_ = shell_.GetSettingsLoadCount();
        savedSettings_ = NXMLItem();
        NStoreContext store(NStoreContext::Direction::Store, savedSettings_);
        shell_.StoreSettings(store);
        shell_.morphOrigin_ = MorphOrigin{savedSettings_, loadsSeen_};
    }
    ReadSlots();
}

void NNimbrelAudioEffectPlugin::ABCDEditor::ReadSlots() {
    const int32_t count = shell_.GetTotalParameterCount();
    values_.assign(static_cast<size_t>(count), Corners{});
    for (int32_t i = 0; i < count; ++i)
        values_[static_cast<size_t>(i)].fill(shell_.GetParameter(i));
    // Until a slot says otherwise, each holds the live object.
    wholes_.clear();
    for (int32_t p = 0; p < shell_.GetAutomationAdapterCount(); ++p) {
        const AutomationAdapter* adapter = shell_.GetAutomationAdapter(p);
        if (adapter == nullptr || adapter->GetParameterCount() == 0 || adapter->GetFirstIndex() >= count)
            continue;
        std::unique_ptr<AutomationAdapter::MorphSource> live = adapter->TakeMorphSource();
        if (live == nullptr)
            continue;
        WholeBlend& whole = wholes_.emplace_back();
        whole.firstIndex = adapter->GetFirstIndex();
        whole.count = adapter->GetParameterCount();
        whole.id = shell_.GetParameterID(whole.firstIndex);
        whole.sources[0] = std::move(live);
        for (size_t slot = 1; slot < whole.sources.size(); ++slot)
            whole.sources[slot] = adapter->TakeMorphSource();
    }
    if (scratch_ == nullptr)
        return;
    NNimbrelAudioEffectPlugin& scratch = *scratch_;
    std::vector<NString> ids;
    ids.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        ids.push_back(shell_.GetParameterID(i));
    for (int32_t slot = 0; slot < 4; ++slot) {
        NXMLItem item = slot == shell_.GetCurrentPresetIndex() ? savedSettings_ : shell_.GetPresetSlot(slot);
        NStoreContext load(NStoreContext::Direction::Load, item);
        scratch.StoreSettings(load);
        // Parameters are matched by their identifiers: a slot may hold a curve of other points.
        const int32_t scratchCount = scratch.GetTotalParameterCount();
        for (int32_t i = 0, j = 0; i < count; ++i) {
            // Both list the same effect's parameters in order: look ahead from where the last one matched.
            for (int32_t probe = 0; probe < scratchCount; ++probe) {
                const int32_t k = (j + probe) % scratchCount;
                if (scratch.GetParameterID(k) == ids[static_cast<size_t>(i)]) {
                    values_[static_cast<size_t>(i)][static_cast<size_t>(slot)] = scratch.GetParameter(k);
                    j = k + 1;
                    break;
                }
            }
        }
        for (WholeBlend& whole : wholes_)
            for (int32_t k = 0; k < scratchCount; ++k) {
                if (scratch.GetParameterID(k) != whole.id)
                    continue;
                const AutomationAdapter* adapter =
                    scratch.GetAutomationAdapter(scratch.FindAutomationAdapter(k));
                if (adapter != nullptr && adapter->GetFirstIndex() == k)
                    if (auto source = adapter->TakeMorphSource())
                        whole.sources[static_cast<size_t>(slot)] = std::move(source);
                break;
            }
    }
}

NAudioPlugin::AutomationAdapter*
NNimbrelAudioEffectPlugin::ABCDEditor::FindLiveAdapter(const WholeBlend& whole) const {
    AutomationAdapter* adapter = shell_.GetAutomationAdapter(shell_.FindAutomationAdapter(whole.firstIndex));
    if (adapter == nullptr || adapter->GetFirstIndex() != whole.firstIndex ||
        adapter->GetParameterCount() != whole.count || shell_.GetParameterID(whole.firstIndex) != whole.id)
        return nullptr;
    return adapter;
}

void NNimbrelAudioEffectPlugin::ABCDEditor::MoveHandle(double x, double y) {
    x_ = Clamp01(x);
    y_ = Clamp01(y);
    pad_->InvalidateInWindow();
    ApplyMorph();
}

void NNimbrelAudioEffectPlugin::ABCDEditor::ApplyMorph() {
    std::vector<Change> changed;
    std::vector<AutomationAdapter*> touched;
    SetResult result = SetResult::LoadCameIn;
    // A load that comes in while the blend is prepared is taken over, and the blend prepared again; loads
    // that keep coming leave this move to the next one.
    for (int32_t attempt = 0; attempt < kSetAttempts && result == SetResult::LoadCameIn; ++attempt) {
        if (shell_.GetSettingsLoadCount() != loadsSeen_)
            TakeLiveSettings();
        result = SetBlend(changed, touched);
    }
    if (result != SetResult::Changed)
        return;
    // After the lock: the filter's rebuild takes it only for its own short steps, building the curve's
    // response outside it, so that the audio thread never waits for a whole rebuild of a morph step.
    shell_.UpdateFromParameters();
    if (NAudioEffectPlugin* effect = shell_.GetEffect()) {
        NSynchronizerLocker lock(shell_.GetPluginLock());
        effect->OnParameterChanged(-1);
    }
    // The controls show the new values without posting a change: a host hears of them once, here.
    for (AutomationAdapter* adapter : touched)
        NCatchAll("ABCDEditor::ApplyMorph", [adapter] { adapter->UpdateControl(); });
    for (const Change& change : changed)
        if (change.known)
            shell_.SendAutomationToHost(change.index, change.value);
    shell_.RefreshEditor();
}

NNimbrelAudioEffectPlugin::ABCDEditor::SetResult
NNimbrelAudioEffectPlugin::ABCDEditor::SetBlend(std::vector<Change>& changed,
                                                std::vector<AutomationAdapter*>& touched) {
    changed.clear();
    touched.clear();
    const auto count = std::min<size_t>(values_.size(), static_cast<size_t>(shell_.GetTotalParameterCount()));
    // The wholes are blended before the lock is taken; their parameters are not blended one by one.
    const Corners weights = Weights(x_, y_);
    struct Prepared {
        AutomationAdapter* adapter;
        std::unique_ptr<AutomationAdapter::MorphSource> blend;
        /// The adapter's values before the blend is set.
        std::vector<double> before;
    };
    std::vector<Prepared> blends;
    std::vector<bool> blendedWhole(count, false);
    for (const WholeBlend& whole : wholes_) {
        AutomationAdapter* adapter = FindLiveAdapter(whole);
        if (adapter == nullptr)
            continue;
        std::array<const AutomationAdapter::MorphSource*, 4> sources{};
        for (size_t slot = 0; slot < sources.size(); ++slot)
            sources[slot] = whole.sources[slot].get();
        auto blend = adapter->BlendMorphSources(sources, weights);
        if (blend == nullptr)
            continue;
        const auto first = static_cast<size_t>(whole.firstIndex);
        for (size_t i = first; i < std::min(count, first + static_cast<size_t>(whole.count)); ++i)
            blendedWhole[i] = true;
        blends.push_back({adapter, std::move(blend), std::vector<double>(static_cast<size_t>(whole.count))});
    }
    changed.reserve(count);
    touched.reserve(count);
    bool updated = false;
    // Under the slot lock, and only over the settings the blend was made for: a switch made meanwhile
    // must find them unmorphed, or it would keep the blend in the slot it leaves.
    NSynchronizerLocker slots(shell_.slotLock_);
    if (shell_.GetSettingsLoadCount() != loadsSeen_)
        return SetResult::LoadCameIn;
    NSynchronizerLocker lock(shell_.GetPluginLock());
    for (auto& [adapter, blend, before] : blends) {
        const int32_t first = adapter->GetFirstIndex();
        for (size_t k = 0; k < before.size(); ++k)
            before[k] = shell_.GetParameter(first + static_cast<int32_t>(k));
        if (!adapter->SetFromMorphSource(*blend))
            continue;
        updated = true;
        touched.push_back(adapter);
        for (size_t k = 0; k < before.size(); ++k) {
            const int32_t index = first + static_cast<int32_t>(k);
            const double now = shell_.GetParameter(index);
            if (std::fabs(now - before[k]) > kChangeThreshold)
                changed.push_back({index, now, !adapter->IsTemporary()});
        }
    }
    for (size_t i = 0; i < count; ++i) {
        if (blendedWhole[i])
            continue;
        const auto index = static_cast<int32_t>(i);
        const double v = Blend(values_[i], x_, y_);
        if (!(std::fabs(v - shell_.GetParameter(index)) > kChangeThreshold))
            continue;
        // Silently, so that no parameter marks a second update for the next block.
        shell_.SetParameter(index, v, true);
        updated = true;
        AutomationAdapter* adapter = shell_.GetAutomationAdapter(shell_.FindAutomationAdapter(index));
        if (adapter == nullptr)
            continue;
        changed.push_back({index, shell_.GetParameter(index), !adapter->IsTemporary()});
        if (std::find(touched.begin(), touched.end(), adapter) == touched.end())
            touched.push_back(adapter);
    }
    return updated ? SetResult::Changed : SetResult::Unchanged;
}

void NNimbrelAudioEffectPlugin::ABCDEditor::RestoreSettings() {
    {
        // A host's latency or set-up call may wait for a thread of its own that asks for the state, which
        // reads the slots: declared before the slot lock, this reports after it.
        AfterLoadReports reports(shell_);
        // The check and the load together: a switch between them would load the slot it left into the
        // slot it entered.
        NSynchronizerLocker slots(shell_.slotLock_);
        shell_.morphOrigin_.reset();
        if (shell_.GetSettingsLoadCount() != loadsSeen_)
            return;
        NStoreContext load(NStoreContext::Direction::Load, savedSettings_);
        shell_.LoadSettings(load);
    }
    shell_.SendAllParametersToHost();
    shell_.RefreshEditor();
}

void NNimbrelAudioEffectPlugin::OnPresetMorph(NControl& editor) {
    NCatchAll("OnPresetMorph", [&] {
        const std::weak_ptr<const void> life = WatchLife();
        const NControlWatch editorWatch = editor.Watch();
        {
            NSynchronizerLocker lock(slotLock_);
            NXMLItem& slot = slots_[static_cast<size_t>(currentPreset_.load())];
            slot = NXMLItem();
            NStoreContext store(NStoreContext::Direction::Store, slot);
            StoreSettings(store);
        }
        auto morph = std::make_unique<ABCDEditor>(&editor, *this);
        morph->SetSize(NStyleConvertSizeX(&editor, 300), NStyleConvertSizeY(&editor, 300));
        const int32_t result = RunModal(*morph, &editor);
        if (life.expired())
            return;
        if (result != kModalAccepted) {
            morph->RestoreSettings();
            return;
        }
        {
            // Kept: the morphed settings are the current slot's from now on.
            NSynchronizerLocker lock(slotLock_);
            morphOrigin_.reset();
        }
        SendAllParametersToHost();
        const int32_t current = currentPreset_;
        if (current >= 4 || !editorWatch.IsAlive())
            return;
        const NString letter = GetPresetSlotName(current);
        const NString question =
            NFormatter(
                NTranslate(
                    "Preset {0} is currently selected, which means that the changes you have made using ABCD "
                    "morphing will replace it. ABCD morphing uses presets A,B,C and D, so next time you use "
                    "it "
                    "you would be morphing different presets, because you are going to change one of them."
                    "<p><p><b>Would you like to select preset E, so that the ABCD settings will be "
                    "preseved?"))
                .Arg(letter)
                .GetText();
        auto document = std::make_unique<NSTML>();
        document->SetText(question);
        const bool yes = NShowQuestionMessage(NMakeContentFromSTML(std::move(document)), &editor, true);
        if (life.expired() || !yes)
            return;
        // Without loading: slots A to D and the A/B partner stay as they are.
        NSynchronizerLocker lock(slotLock_);
        currentPreset_ = 4;
        requestedPreset_ = 4;
        presetSelectionEvent_.Post(&gEventProcessor, {nullptr, this, 4});
    });
}
