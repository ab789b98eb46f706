// Reads arbitrary bytes as a window-state document and loads it into a window holding one of every widget
// (built once, as an editor window lives across many loads), which is then painted and given a few input
// events (clicks, a drag, the wheel, keys and typing at controls chosen from the input). Whatever the
// document holds, every widget stays in range and usable: scroll bars keep their invariants, tab sets and
// check boxes hold valid states, zoomers and vector editors hold finite numbers, and the window saves a state
// again.

#include "../GuiFuzz.h"
#include "../XmlSettingsFuzz.h"
#include "data/module/NModule.h"
#include "data/xml/NXMLItem.h"
#include "gui/system/NWindowServices.h"
#include "gui/system/NWindows.h"
#include "gui/system/windowless/NWindowSystemWindowless.h"
#include "gui/widgets/NCheckBox.h"
#include "gui/widgets/NScrollBar.h"
#include "gui/widgets/NTabSet.h"
#include "gui/widgets/NVector2DEditor.h"
#include "gui/widgets/NZoomer.h"
#include "support/NTestStyle.h"
#include "widgets/every/EveryWidget.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using guifuzz::Check;

/// The window under test, built once and shown, as an editor window lives across many state loads.
struct Desktop : guifuzz::FuzzDesktop {
    Desktop() : guifuzz::FuzzDesktop("widgetstate fuzz") {
        window = guifuzz::MakeWindow("fuzzwindow", "Fuzz", {20, 20, 219, 119});
        widgets = std::make_unique<EveryWidget>(*window);
        window->ComputeMinimalSizes();
        window->ShowWindow();
        system->ActivateWindow(*window);
        Pump();
    }

    std::unique_ptr<NWindow> window;
    std::unique_ptr<EveryWidget> widgets;
};

Desktop& TheDesktop() {
    static Desktop* const desktop = new Desktop;
    return *desktop;
}

/// The widgets' own invariants, whatever was loaded.
void CheckWidget(NControl& control) {
    if (auto* bar = dynamic_cast<NScrollBar*>(&control)) {
        const int64_t range = int64_t{bar->GetMaximum()} - bar->GetMinimum() + 1;
        if (range <= 0) {
            Check(bar->GetPosition() == bar->GetMinimum());
        } else {
            Check(bar->GetPageSize() >= 0 && bar->GetPageSize() <= range);
            Check(bar->GetPosition() >= bar->GetMinimum());
            Check(int64_t{bar->GetPosition()} <= int64_t{bar->GetMaximum()} - bar->GetPageSize() + 1);
        }
    } else if (auto* tabs = dynamic_cast<NTabSet*>(&control)) {
        Check(tabs->GetSelected() >= 0 &&
              (tabs->GetTabCount() == 0 || tabs->GetSelected() < tabs->GetTabCount()));
    } else if (auto* box = dynamic_cast<NCheckBox*>(&control)) {
        const auto state = static_cast<int32_t>(box->GetCheck());
        Check(state >= 0 && state <= 2);
    } else if (auto* zoomer = dynamic_cast<NZoomer*>(&control)) {
        Check(std::isfinite(zoomer->GetStart()) && std::isfinite(zoomer->GetSize()));
    } else if (auto* vector = dynamic_cast<NVector2DEditor*>(&control)) {
        Check(std::isfinite(vector->GetVector().x) && std::isfinite(vector->GetVector().y));
    }
    for (NControl* child : control.GetChildren())
        CheckWidget(*child);
}

/// A few events at controls the input's bytes choose.
void GiveInput(Desktop& desktop, NControl& window, const uint8_t* data, size_t size) {
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 16777619u;
    NWindowSystemWindowless& system = *desktop.system;
    const NRect place = system.GetWindowRect(window);
    for (int event = 0; event < 8; ++event) {
        std::vector<NControl*> shown;
        guifuzz::CollectShown(window, shown);
        if (shown.empty())
            return;
        hash = hash * 1103515245u + 12345u;
        NControl& target = *shown[(hash >> 8) % shown.size()];
        const int32_t x = place.left + target.GetWindowX() + target.GetWidth() / 2;
        const int32_t y = place.top + target.GetWindowY() + target.GetHeight() / 2;
        system.MovePointer(x, y);
        switch (hash >> 29) {
        case 0:
        case 1:
            system.Click(kModLeftButton);
            break;
        case 2:
            system.PressButton(kModLeftButton);
            system.MovePointer(x + 7, y - 5);
            system.ReleaseButton(kModLeftButton);
            break;
        case 3:
            system.TurnWheel(-120);
            break;
        case 4:
            target.SetFocus();
            system.TypeText("x");
            break;
        case 5:
            system.KeyDown(kKeyRight);
            system.KeyUp(kKeyRight);
            break;
        case 6:
            system.Click(kModRightButton);
            break;
        default:
            system.DoubleClick(kModLeftButton);
            break;
        }
        desktop.Pump();
        guifuzz::KeepShown(window);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NXMLItem state;
    if (!NFuzzReadSettingsXml(data, size, state))
        return 0;
    Desktop& desktop = TheDesktop();
    NControl& window = *desktop.window;
    guifuzz::KeepShown(window);
    window.LoadState(state);
    desktop.Pump();
    CheckWidget(window);
    GiveInput(desktop, window, data, size);
    CheckWidget(window);
    NXMLItem saved("ControlState");
    window.SaveState(saved);
    return 0;
}
