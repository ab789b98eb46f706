#include "gui/presets/NPresetBar.h"

#include "foundation/NException.h"
#include "foundation/NTranslate.h"
#include "foundation/events/NEventParams.h"
#include "gui/controls/NCaptionButton.h"
#include "gui/controls/NContentData.h"
#include "gui/controls/NControl.h"
#include "gui/presets/NPresetMenu.h"
#include "gui/presets/NPresetView.h"
#include "gui/presets/NShowPresetWindow.h"
#include "gui/system/NSystemEvent.h"
#include "gui/system/NWindows.h"
#include "presets/NPresetManager.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace {

/// What a button of the bar does with its manager.
enum class BarAction : uint8_t { PresetWindow, PresetMenu, Previous, Next, Random };

constexpr const char* kPresetsHelp =
    "<name>Presets button</name> displays a window where you can load and manage available presets. Hold "
    "<control>Ctrl</control> to load a random preset instead.";
constexpr const char* kPreviousHelp = "<name><img icon=left> button</name> loads previous preset.";
constexpr const char* kNextHelp = "<name><img icon=right> button</name> loads next preset.";
constexpr const char* kRandomHelp =
    "<name>Random button</name> generates random settings using existing presets.";

/// A caption button of the bar: the record its owner control keeps, which runs its action on the manager
/// when clicked. The manager may go before the control: the button watches it through its view.
class PresetBarButton final : public NCaptionButton {
public:
    PresetBarButton(const char* id, NContentRef content, const char* help, NPresetManagerBase& manager,
                    BarAction action)
        : NCaptionButton(NString(id), std::move(content), false), manager_(manager),
          managerLife_(NPresetView::Of(manager).Watch()), action_(action) {
        SetText(NTranslate(help));
        clickEvent.AddHandler(this, &PresetBarButton::OnClick);
    }
    /// The caption's buttons may go before their control (a rebuilt caption): the view must not keep this
    /// one.
    ~PresetBarButton() override {
        if (!managerLife_.expired())
            if (NPresetView* view = NPresetView::Find(manager_))
                view->ForgetPresetButton(*this);
    }
    PresetBarButton(const PresetBarButton&) = delete;
    PresetBarButton& operator=(const PresetBarButton&) = delete;

private:
    void OnClick(NOnItemParams<NCaptionButton*>& params);

    NPresetManagerBase& manager_;
    std::weak_ptr<const void> managerLife_;
    BarAction action_;
};

/// Runs `action` for a click on `control`'s caption. A modal step (the menu, its name prompt, the
/// exchange's progress window) may take the control, and with it the button, or the manager away: what
/// follows such a step works from the copies made here.
void RunAction(BarAction action, NPresetManagerBase& manager, const std::weak_ptr<const void>& managerLife,
               NControl* control) {
    const NControlWatch controlWatch = control != nullptr ? control->Watch() : NControlWatch();
    try {
        switch (action) {
        case BarAction::PresetWindow:
            if ((NGetMouseKeyState() & kModCtrl) != 0)
                manager.SelectRandomPreset(control);
            else
                NShowPresetWindow(manager, control);
            break;
        case BarAction::PresetMenu: {
            if (control == nullptr)
                break;
            const bool edit = NShowPresetMenu(
                manager, *control, NTranslate("Shows a preset editor providing additional features."),
                NTranslate("Closes this menu."));
            if (edit && !managerLife.expired() && controlWatch.IsAlive())
                NShowPresetWindow(manager, control);
            break;
        }
        case BarAction::Previous:
            manager.StepPreset(control, -1);
            break;
        case BarAction::Next:
            manager.StepPreset(control, 1);
            break;
        case BarAction::Random:
            manager.LoadRandomPreset();
            break;
        }
    } catch (const NException& error) {
        // Nobody is left to tell once the control went.
        if (controlWatch.IsAlive())
            NShowPresetFailure(error, control);
    }
}

void PresetBarButton::OnClick(NOnItemParams<NCaptionButton*>& params) {
    const std::weak_ptr<const void> managerLife = managerLife_;
    if (managerLife.expired())
        return;
    RunAction(action_, manager_, managerLife, dynamic_cast<NControl*>(params.sender));
}

NCaptionButton& AddButton(NControl& control, NPresetManagerBase& manager, const char* id, NContentRef content,
                          const char* help, BarAction action) {
    auto button = std::make_unique<PresetBarButton>(id, std::move(content), help, manager, action);
    NCaptionButton& added = *button;
    control.AddCaptionButton(std::move(button));
    return added;
}

/// The caption leaves a gap after the last button of a group.
void EndGroup(NCaptionButton& button) {
    button.GetFlags().SetFlag(NCaptionButton::kSeparatorBefore, true);
}

} // namespace

NCaptionButton& NAddPresetButtons(NPresetManagerBase& manager, NControl& control, bool full, bool menuMode) {
    NContentRef content =
        full ? NMakeTextIconContent(NTranslate("Presets"), NStdIcon::Process, NContentLayout::ImageLeft)
             : NMakeStdIconContent(NStdIcon::Process);
    NCaptionButton& presets = AddButton(control, manager, "presetbutton", std::move(content), kPresetsHelp,
                                        menuMode ? BarAction::PresetMenu : BarAction::PresetWindow);
    NCaptionButton* last = &presets;
    if (full) {
        AddButton(control, manager, "presetprevious", NMakeStdIconContent(NStdIcon::Left), kPreviousHelp,
                  BarAction::Previous);
        last = &AddButton(control, manager, "presetnext", NMakeStdIconContent(NStdIcon::Right), kNextHelp,
                          BarAction::Next);
    }
    EndGroup(*last);
    NPresetView::Of(manager).SetPresetButton(&presets, &control);
    return presets;
}

void NAddRandomButton(NPresetManagerBase& manager, NControl& control) {
    NCaptionButton& random = AddButton(control, manager, "Random", NMakeTextContent(NTranslate("Random")),
                                       kRandomHelp, BarAction::Random);
    EndGroup(random);
    NPresetView::Of(manager).SetPresetButton(&random, &control);
}
