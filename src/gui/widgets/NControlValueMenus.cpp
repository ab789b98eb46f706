// The step menus of value controls: they need the menu and the button, which the control layer cannot
// include, so they are defined here with the widgets.
#include "foundation/text/NBaseLetter.h"
#include "foundation/text/NFormatter.h"
#include "foundation/threads/NERWLock.h"
#include "foundation/threads/NSynchronizationObject.h"
#include "gui/controls/NControlGuards.h"
#include "gui/controls/NControlValue.h"
#include "gui/controls/NModalLoops.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/system/NWindowSystem.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NMenu.h"
#include "gui/widgets/NWindowMenu.h"
#include "values/NValue.h"

#include <algorithm>
#include <memory>

namespace {

/// A value of this many steps or more may be shown as a grid of buttons.
constexpr size_t kMinStepsForGrid = 20;
/// The grid needs somewhere this many steps in a row beyond the first with the first one's key.
constexpr int32_t kGridRunLength = 4;
/// A step button closes the grid with its step index plus this; smaller results choose nothing.
constexpr int32_t kFirstStepResult = 100;

/// The word that groups a step: the text up to its first blank when it begins with a letter A-Z or a-z;
/// empty for any other text.
NString StepKey(const NString& text) {
    if (text.GetLength() == 0)
        return NString();
    const char16_t first = text[0];
    if (!((first >= u'A' && first <= u'Z') || (first >= u'a' && first <= u'z')))
        return NString();
    const int32_t blank = text.Find(u' ');
    return blank < 0 ? text : text.Mid(0, blank);
}

bool SameKey(const NString& a, const NString& b) noexcept {
    return NCompareNoCase(a, b) == 0;
}

/// Step `i` continues the run of the step before it: both have the same key, which is not empty.
bool ContinuesRun(const std::vector<NString>& keys, size_t i) noexcept {
    return i > 0 && keys[i].GetLength() != 0 && SameKey(keys[i], keys[i - 1]);
}

/// Whether the steps are long enough and somewhere five in a row share a key.
bool WantsGrid(const std::vector<NString>& keys) noexcept {
    if (keys.size() < kMinStepsForGrid)
        return false;
    int32_t run = 0;
    for (size_t i = 1; i < keys.size(); ++i) {
        run = ContinuesRun(keys, i) ? run + 1 : 0;
        if (run == kGridRunLength)
            return true;
    }
    return false;
}

/// Gives every child of `window` at least its minimal size: a step whose text is wider than the style's
/// default button keeps all of it.
void GrowToMinimalSizes(NControl& window) {
    for (NControl* child : window.GetChildren()) {
        const NSize minimal = child->GetMinimalSize();
        child->StoreSize(std::max(child->GetWidth(), minimal.width),
                         std::max(child->GetHeight(), minimal.height));
    }
}

} // namespace

int32_t NControlValue::GetCurrentStep() const {
    NSynchronizationObjectLocker lock(GetLock(), NERWLock::kRead);
    return value_.Get() != nullptr ? value_->GetDiscreteIndex() : 0;
}

void NControlValue::OpenValueMenu() {
    if ((options_ & kStepMenu) == 0)
        return;
    const std::vector<NString> texts = GetStepTexts();
    if (texts.empty())
        return;
    std::vector<NString> keys;
    keys.reserve(texts.size());
    for (const NString& text : texts)
        keys.push_back(StepKey(text));
    if (WantsGrid(keys))
        RunGroupedValueMenu(texts, keys);
    else
        ShowListValueMenu(texts, GetCurrentStep());
}

void NControlValue::RunGroupedValueMenu(const std::vector<NString>& texts, const std::vector<NString>& keys) {
    NWindowMenu window(GetID() + "Menu");
    window.UseStyleOf(this);
    {
        NControlWriteLock lock(window);
        NLayoutLeft* column = &window.MakeLayout<NLayoutLeft>();
        // A run of steps with one key fills a column; the steps between runs share the column after the
        // run before them. The last step has no successor and so begins no run.
        int32_t run = 0;
        for (size_t i = 0; i < texts.size(); ++i) {
            if (i == 0 || ContinuesRun(keys, i)) {
                ++run;
            } else {
                const bool runBegins = i + 1 < texts.size() && SameKey(keys[i], keys[i + 1]);
                if (run > 0 || runBegins)
                    column = &window.MakeLayout<NLayoutLeft>();
                run = 0;
            }
            const int32_t step = static_cast<int32_t>(i);
            auto& button = window.AddChild<NButton>(NIntToString(step), NMakeTextContent(texts[i]));
            button.SetModalValue(step + kFirstStepResult);
            // Fixed both ways: a short column does not stretch its buttons to the tallest one's height,
            // and the window is measured at the sizes its buttons are shown at.
            button.SetLayoutRatio(0, 0);
            column->AddControl(button);
        }
        window.ApplyDefaultSizes();
        window.ComputeMinimalSizes();
        GrowToMinimalSizes(window);
        window.ComputeMinimalSizes();
        const NSize size = window.GetMinimalSize();
        window.StoreSize(size.width, size.height);
    }
    if (NWindowSystem* system = NControlWindowSystem())
        window.MoveWithinWorkArea(system->GetCursorPos());

    // The modal loop works off posted events, whose handlers may delete this control.
    const NControlWatch self = Watch();
    const int32_t result = NRunModal(window, this);
    if (!self.IsAlive() || result < kFirstStepResult)
        return;
    NOnItemParams<int32_t> chosen{nullptr, this, result - kFirstStepResult};
    OnStepMenuItem(chosen);
}

void NControlValue::ShowListValueMenu(const std::vector<NString>& texts, int32_t current) {
    auto menu = std::make_unique<NMenu>(nullptr, NString());
    // Filled directly and actualised once: a value may have many steps.
    NMenuItemList& items = menu->EnsureItemList();
    for (size_t i = 0; i < texts.size(); ++i)
        items.Add(std::make_unique<NMenuItem>(NMakeTextContent(texts[i]), static_cast<int32_t>(i)));
    menu->Actualise();
    // The keys start from the value's step.
    menu->SetSelected(current, false);
    menu->closeEvent.AddHandler(this, &NControlValue::OnValueMenuClosed);
    NMenu& shown = *menu;
    // The previous menu goes with its handlers.
    SetStepMenu(std::move(menu));
    shown.Show(this);
}

void NControlValue::OnValueMenuClosed(NOnNotifyParams& params) {
    auto* menu = dynamic_cast<NMenu*>(stepMenu_.get());
    if (menu == nullptr || params.sender != menu)
        return;
    NOnItemParams<int32_t> chosen{nullptr, menu, menu->GetChosenId()};
    OnStepMenuItem(chosen);
}
