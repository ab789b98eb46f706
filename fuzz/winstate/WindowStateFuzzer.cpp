// Reads arbitrary bytes as a window-state file and restores a window from it, on a desktop of three
// monitors (one left of and one beside the primary, above its top): whatever the file holds, the window
// either stays where it was or lands on a monitor, never smaller than its minimal size and cut to the
// monitor where that allows, the system window agrees with the control, and the state saved then
// restores to the same place.

#include "../XmlSettingsFuzz.h"
#include "data/module/NModule.h"
#include "data/xml/NXMLItem.h"
#include "gui/controls/NCaptionButton.h"
#include "gui/controls/NControl.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"
#include "support/NTestStyle.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

constexpr NRect kStartPlace{100, 100, 499, 399};
constexpr NSize kMinimalSize{120, 80};
const std::vector<NRect> kWorkAreas{{0, 0, 1919, 1039}, {-1280, 0, -1, 1023}, {1920, -200, 3839, 879}};

/// The window under test, shown, with a collapsable panel holding a control with a switchable caption
/// button, and a caption button of its own. Made once, as an editor window lives across many state loads.
struct Desktop {
    Desktop() {
        auto style = std::make_unique<NTestStyle>();
        auto backend = std::make_unique<NWindowSystemWindowless>();
        system = backend.get();
        system->SetWorkAreas(kWorkAreas);
        module.SetName("winstate fuzz");
        NCreateWindowManager(&module, std::move(style), std::move(backend));
        window = std::make_unique<NWindow>(nullptr, "fuzzwindow", "Fuzz", true);
        window->EditState().collapsable = true;
        window->AddCaptionButton(std::make_unique<NCaptionButton>("lock", NMakeTextContent("L"), true));
        auto& panel = window->AddChild<NControl>("panel");
        panel.EditState().collapsable = true;
        auto& inner = panel.AddChild<NControl>("inner");
        inner.AddCaptionButton(std::make_unique<NCaptionButton>("pin", NMakeTextContent("P"), true));
        window->StoreMinimalSize(kMinimalSize.width, kMinimalSize.height);
        NControlState& state = window->EditState();
        state.minimalSizeDetected = true;
        state.autoDetectMinimalSize = false;
        state.autoSaveState = false;
        state.moveToScreenCenter = false;
        window->ShowWindow();
    }

    /// The window as built: restored, expanded, at `kStartPlace`.
    void Reset() {
        window->RestoreWindow();
        window->SetCollapsed(false);
        window->SetWindowRectangle(kStartPlace);
        window->EditState().positionRestored = false;
    }

    NModule module;
    NWindowSystemWindowless* system = nullptr;
    std::unique_ptr<NWindow> window;
};

Desktop& TheDesktop() {
    static Desktop* const desktop = new Desktop;
    return *desktop;
}

NRect ControlRectangle(const NControl& window) {
    const NSize size = window.GetEffectiveSize();
    return {window.GetX(), window.GetY(), window.GetX() + size.width - 1, window.GetY() + size.height - 1};
}

/// The window's place after a load: the system window agrees with the control, and a restored place lies
/// on the monitor nearest its corner.
void CheckPlace(Desktop& desktop) {
    NControl& window = *desktop.window;
    const NRect place = desktop.system->GetWindowRect(window);
    if (window.IsMaximized())
        return;
    Check(place == ControlRectangle(window));
    if (!window.GetState().positionRestored) {
        Check(place.left == kStartPlace.left && place.top == kStartPlace.top);
        return;
    }
    const NPoint corner{place.left, place.top};
    const NRect area = desktop.system->GetWorkArea(&corner);
    Check(window.GetWidth() >= kMinimalSize.width && window.GetHeight() >= kMinimalSize.height);
    Check(place.left >= area.left && place.top >= area.top);
    Check(window.GetWidth() <= area.right - area.left + 1 && place.right <= area.right);
    Check(window.GetHeight() <= area.bottom - area.top + 1 && place.bottom <= area.bottom);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NXMLItem state;
    if (!NFuzzReadSettingsXml(data, size, state))
        return 0;
    Desktop& desktop = TheDesktop();
    NControl& window = *desktop.window;
    desktop.Reset();
    window.LoadState(state);
    CheckPlace(desktop);

    const bool maximized = window.IsMaximized();
    const bool restored = window.GetState().positionRestored;
    const NRect place = desktop.system->GetWindowRect(window);
    NXMLItem saved("ControlState");
    window.SaveState(saved);
    desktop.Reset();
    window.LoadState(saved);
    CheckPlace(desktop);
    Check(window.IsMaximized() == maximized);
    if (!maximized && restored)
        Check(desktop.system->GetWindowRect(window) == place);
    return 0;
}
