// One live change of a main colour in the style configuration window while three windows of the style are
// open (the configuration window and two editor-sized windows of captioned panels): the colour goes into
// the definition, the style reads it again, and every window is measured again and repainted. Against
// reading the style's definition again alone, which the change cannot avoid: the refresh of the windows
// must stay a fraction of it.

#include "NBench.h"
#include "NGuiBench.h"

#include "data/module/NModule.h"
#include "data/xml/NXMLItem.h"
#include "gui/controls/NContentData.h"
#include "gui/layout/NLayoutGrid.h"
#include "gui/styles/NStyleConfiguration.h"
#include "gui/styles/NTexturedStyle.h"
#include "gui/styles/NTexturedStyleConfiguration.h"
#include "gui/system/NWindows.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NCheckBox.h"
#include "gui/widgets/NStatic.h"
#include "gui/widgets/NTracker.h"
#include "values/NValueNumber.h"
#include "vectorkit/dispatch/vkCpu.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kScreenWidth = 1920;
constexpr int32_t kScreenHeight = 1080;

/// A window as an editor's: six captioned panels of buttons, check boxes and trackers, sized by them.
std::unique_ptr<NWindow> MakeEditorWindow(const char* id, NPoint position,
                                          std::vector<std::unique_ptr<NValue>>& values) {
    auto window = std::make_unique<NWindow>(nullptr, id, id, false);
    window->SetCaption(NString::FromNarrow(id), NCaptionType::Normal);
    window->EditState().autoSaveState = false;
    window->EditState().moveToScreenCenter = false;
    auto& grid = window->MakeLayout<NLayoutGrid>(3);
    for (int32_t p = 0; p < 6; ++p) {
        auto& panel = window->AddChild<NPanel>("panel", true);
        panel.SetCaption(NString("Section"), NCaptionType::Normal);
        grid.AddControl(panel);
        for (int32_t row = 0; row < 3; ++row) {
            panel.AddLabeledControl(NString("Apply"),
                                    &panel.AddChild<NButton>("button", NMakeTextContent(NString("Apply"))));
            panel.AddLabeledControl(NString("Bypass"),
                                    &panel.AddChild<NCheckBox>("box", NMakeTextContent(NString("On"))));
            values.push_back(std::make_unique<NValueDouble>(NValueRef<double>(0.4), 0.0, 1.0));
            panel.AddLabeledControl(NString("Amount"),
                                    &panel.AddChild<NTracker>("tracker", values.back().get()));
        }
    }
    window->SetWindowPosition(position);
    return window;
}

} // namespace

int main() {
    // The library's entry chooses the processor's routines; a benchmark does it itself.
    vkInit();
    NModule module;
    module.SetName("style colour change bench");
    auto made = std::make_unique<NTexturedStyle>();
    NXMLItem settings;
    NMakeDefaultStyleConfiguration(settings);
    made->LoadSettings(settings);
    NTexturedStyle& style = *made;
    NWindowSystemWindowless& desktop =
        nt::bench::MakeDesktop(module, std::move(made), kScreenWidth, kScreenHeight);
    int status = 0;
    {
        std::vector<std::unique_ptr<NValue>> values;
        auto first = MakeEditorWindow("first", {500, 0}, values);
        auto second = MakeEditorWindow("second", {500, 540}, values);
        auto window = std::make_unique<NTexturedStyleConfiguration>(nullptr, style);
        window->EditState().autoSaveState = false;
        window->EditState().moveToScreenCenter = false;
        for (NControl* shown : {static_cast<NControl*>(first.get()), static_cast<NControl*>(second.get()),
                                static_cast<NControl*>(window.get())}) {
            shown->ShowWindow();
            nt::bench::Settle(desktop);
        }

        uint8_t shade = 0;
        const auto changeColour = [&] {
            shade = static_cast<uint8_t>(shade + 17);
            style.MainColorVariable(2) = NColor{shade, 0x80, 0xC0, 0xFF};
            window->ApplyMainColors();
            nt::bench::Settle(desktop);
        };
        const auto readStyle = [&] {
            style.ApplyMainColors();
            style.Initialize(*NGetWindowManager());
        };
        changeColour();
        if (desktop.GetPaintCount(*first) < 2 || desktop.GetPaintCount(*second) < 2) {
            std::fprintf(stderr, "style_colour_change: the other windows were not repainted\n");
            status = 1;
        }
        nt::bench::Compare("style_colour_change", 0.4, changeColour, readStyle);
        window.reset();
        first.reset();
        second.reset();
    }
    NDestroyWindowManager();
    return status;
}
