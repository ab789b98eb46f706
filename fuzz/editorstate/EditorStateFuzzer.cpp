// Reads arbitrary bytes as a plug-in state ("settings") and loads it into the equalizer, inside its
// adapter, while its editor is open in a window (built once, as a host keeps an editor open across many
// loads). The editor is then laid out at a size taken from the input, painted, given one curve drag (left
// or right button, with or without Ctrl or Shift, from and to points taken from the input, leaving the
// plot when they say so) and made to open and close each of its windows: the areas' quick menu, the area
// settings window through its "Edit", the curve's menu, and the analyser's settings window in the form the
// input picks, refreshed from the loaded state and closed by the user. Whatever the state holds, a load
// either succeeds or is refused, the curve keeps a valid envelope with at least two points, the published
// graph editor stays the one shown, blocks come out finite, and no window outlives its loop.

#include "../EnvelopeFuzz.h"
#include "../GuiFuzz.h"
#include "../PluginFuzz.h"
#include "../XmlSettingsFuzz.h"
#include "EqualizerTestSupport.h"
#include "editor/equalizer/NEqualizerEditor.h"
#include "editor/equalizer/NSpectralAnalyzerSettingsWindow.h"
#include "editor/equalizer/NSpectralAnalyzerView.h"
#include "foundation/threads/NSynchronizer.h"
#include "gui/graphs/NAreasEditor.h"
#include "gui/graphs/NGraphEditor.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/presets/NPresetMenu.h"
#include "gui/widgets/NMenu.h"
#include "plugin/adapter/NAudioEffectPluginToAudioPluginAdapter.h"
#include "plugin/host/NAudioEffectPluginHost.h"
#include "values/NStoreContext.h"
#include "vectorkit/dispatch/vkCpu.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using eqtest::Effect;
using guifuzz::Check;

/// The bytes after the state's markup, read one at a time; zeros once they run out.
class Choices {
public:
    Choices(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t Next() noexcept { return position_ < size_ ? data_[position_++] : 0; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

/// The instance with its editor open, made once for the process.
struct Instance : guifuzz::FuzzDesktop {
    Instance() : guifuzz::FuzzDesktop("editorstate fuzz") {
        // The image routines of this processor: the portable ones make every paint many times slower.
        vkInit();
        NSetEqualizerEditorBuilder(&NGetEqualizerEditorBuilderOfEditor());
        adapter.Initialize("EditorState", "Maker", &eqtest::EqualizerInterface, {550, 400});
        adapter.SetSampleRate(eqtest::kRate);
        adapter.SetChannelCounts(2, 2);
        adapter.InitProcessing();
        effect = dynamic_cast<Effect*>(adapter.GetEffect());
        Check(effect != nullptr);
        window = guifuzz::MakeWindow("editorstate", "Editor", {10, 10, 729, 469});
        user = &window->AddChild<NContainer>("user");
        window->MakeLayout<NLayoutVertical>().AddControl(*user);
        parents = {user, nullptr};
        adapter.GetEffectHost()->OpenEditor(&parents);
        Check(effect->GraphEditor() != nullptr);
        window->ComputeMinimalSizes();
        window->ShowWindow();
        system->ActivateWindow(*window);
        Pump();
    }

    NEqualizerEditor& Editor() const {
        NEqualizerEditor* editor = eqtest::FindEditor(*effect);
        Check(editor != nullptr);
        return *editor;
    }

    /// Posts a step that the next modal loop runs: it closes the first window shown but the editor's
    /// (menus cancelled), or with `chooseEdit` clicks "Edit" in the areas' quick menu. With nothing to
    /// close yet (a loop not yet started) it posts itself again, a few times.
    void PostClosing(bool chooseEdit, int32_t tries = 8) {
        system->Post([this, chooseEdit, tries] {
            system->AdvanceClock(1000);
            for (NControl* shown : NGetWindowManager()->GetTopLevelControls()) {
                if (shown == window.get() || !shown->IsWindowVisible())
                    continue;
                if (auto* menu = dynamic_cast<NMenu*>(shown)) {
                    if (chooseEdit)
                        for (int32_t i = 0; i < menu->GetItemCount(); ++i)
                            if (menu->GetItem(i)->id == kPresetMenuEdit) {
                                const NRect row = menu->GetItemRectangle(i);
                                const NRect place = system->GetWindowRect(*menu);
                                system->MovePointer(
                                    place.left + menu->GetWindowX() + (row.left + row.right) / 2,
                                    place.top + menu->GetWindowY() + (row.top + row.bottom) / 2);
                                system->Click(kModLeftButton);
                                return;
                            }
                    menu->Cancel();
                    return;
                }
                shown->CloseWindow(kModalCancelled);
                return;
            }
            if (tries > 0)
                PostClosing(chooseEdit, tries - 1);
        });
    }

    NAudioEffectPluginToAudioPluginAdapter adapter;
    Effect* effect = nullptr;
    std::unique_ptr<NWindow> window;
    NContainer* user = nullptr;
    NPluginEditorParents parents;
};

Instance& TheInstance() {
    static Instance* const instance = new Instance;
    return *instance;
}

void CheckCurve(Effect& effect) {
    NSynchronizerLocker lock(&effect.GetLock());
    const NEnvelope& curve = effect.GetShapeEnvelope();
    envelopefuzz::CheckEnvelope(curve);
    Check(curve.GetPointCount() >= 2);
}

void CheckBlockIsFinite(NAudioEffectPluginToAudioPluginAdapter& adapter) {
    static const std::vector<float> input = [] {
        std::vector<float> sine(256);
        for (size_t i = 0; i < sine.size(); ++i)
            sine[i] = 0.25f * static_cast<float>(std::sin(0.05 * static_cast<double>(i)));
        return sine;
    }();
    Check(NFuzzBlockIsFinite(adapter, input));
}

/// One drag over the plot from and to points of the input; a point byte of 255 lies outside the window.
void Drag(Instance& instance, Choices& choices) {
    NGraphEditor& graphs = instance.Editor().GetGraphEditor();
    const NRect plot = graphs.GetPlotRectangle();
    const NRect place = instance.system->GetWindowRect(*instance.window);
    const auto at = [&](uint8_t fx, uint8_t fy) {
        if (fx == 255)
            return NPoint{place.right + 40, place.top - 30};
        return NPoint{place.left + graphs.GetWindowX() + plot.left + (plot.right - plot.left) * fx / 254,
                      place.top + graphs.GetWindowY() + plot.top + (plot.bottom - plot.top) * fy / 255};
    };
    const uint8_t how = choices.Next();
    const NPoint from = at(choices.Next(), choices.Next());
    const NPoint to = at(choices.Next(), choices.Next());
    const uint8_t button = (how & 1) != 0 ? kModRightButton : kModLeftButton;
    uint8_t keys = 0;
    keys |= (how & 2) != 0 ? kModCtrl : 0;
    keys |= (how & 4) != 0 ? kModShift : 0;
    instance.system->SetHeldKeys(keys);
    instance.system->MovePointer(from.x, from.y);
    // A right release in editing mode opens the curve's menu: the posted step closes it.
    instance.PostClosing(false);
    instance.system->PressButton(button);
    instance.Pump();
    const int32_t steps = 1 + (how >> 5);
    for (int32_t step = 1; step <= steps; ++step) {
        instance.system->MovePointer(from.x + (to.x - from.x) * step / steps,
                                     from.y + (to.y - from.y) * step / steps);
        instance.Pump();
    }
    instance.system->ReleaseButton(button);
    instance.system->SetHeldKeys(0);
    instance.Pump();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The last 12 bytes steer the editor; the rest is the state.
    constexpr size_t kSteering = 12;
    const size_t stateSize = size > kSteering ? size - kSteering : 0;
    Choices choices(data + stateSize, size - stateSize);
    NXMLItem item;
    if (!NFuzzReadSettingsXml(data, stateSize, item))
        return 0;
    Instance& instance = TheInstance();
    NGraphEditor* const shown = &instance.Editor().GetGraphEditor();

    {
        NStoreContext context(NStoreContext::Direction::Load, item);
        try {
            instance.adapter.Store(context);
        } catch (const NException&) {
            // Refused: the instance goes on with what it holds.
        }
    }
    CheckCurve(*instance.effect);
    Check(instance.effect->GraphEditor() == shown);
    CheckBlockIsFinite(instance.adapter);

    // A layout at a size of the input, from far below the minimum up to twice the opening size, and a paint.
    const int32_t width = 40 + choices.Next() * 6;
    const int32_t height = 30 + choices.Next() * 4;
    instance.window->SetSize(width, height);
    guifuzz::KeepShown(*instance.window);
    instance.Pump();
    shown->InvalidateInWindow();
    instance.Pump();

    Drag(instance, choices);
    CheckCurve(*instance.effect);

    // The areas' quick menu, cancelled; then its "Edit", whose window the next step closes.
    NEqualizerEditor& editor = instance.Editor();
    instance.PostClosing(false);
    editor.OnAreasButton();
    Check(editor.GetOpenAreasEditor() == nullptr);
    instance.PostClosing(true);
    instance.PostClosing(false, 64);
    editor.OnAreasButton();
    Check(editor.GetOpenAreasEditor() == nullptr);

    // The analyser's settings window in the form the input picks, inside its modal loop: it takes up the
    // loaded state as its tick does, then is closed as the user closes it; the view deletes it after.
    // A closing step of the areas' windows still pending may end the loop first, as a user would.
    NSpectralAnalyzerView& view = editor.GetAnalyzerView();
    instance.Pump();
    instance.system->Post([&] {
        NSpectralAnalyzerSettingsWindow* settings = view.GetSettingsWindow();
        Check(settings != nullptr && settings->IsWindowVisible());
        instance.Pump();
        settings->Refresh();
        instance.Pump();
        settings->CloseWindow(kModalCancelled);
    });
    if ((choices.Next() & 1) != 0)
        view.ShowSettingsFull();
    else
        view.ShowSettings();
    Check(view.GetSettingsWindow() == nullptr);

    instance.Pump();
    CheckBlockIsFinite(instance.adapter);
    for (NControl* window : NGetWindowManager()->GetTopLevelControls())
        Check(window == instance.window.get() || !window->IsWindowVisible());
    Check(instance.effect->GraphEditor() == shown);
    // The next input starts from the opening size.
    instance.window->SetSize(720, 460);
    instance.Pump();
    return 0;
}
