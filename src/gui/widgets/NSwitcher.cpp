/*
 * Lets the user step a value with two repeat buttons, the arrow keys or the wheel, and pick a step
 * from a menu when the value is discrete. Button clicks and arrow keys meet in `StepAccelerated`,
 * which moves the value and then refreshes the control and posts the change. The wheel and the
 * menu go through the base class instead. Input that is not taken here falls through to the base,
 * as does everything while there is no value.
 */
#include "gui/widgets/NSwitcher.h"

#include "gui/controls/NControlGuards.h"
#include "gui/layout/NLayoutSide.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NUsageHelp.h"
#include "gui/widgets/NValueDragGesture.h"
#include "values/NValue.h"

#include <array>

namespace {

constexpr std::array<NUsageLine, 2> kHelp = {{
    {"<control>Left mouse button</control> shows a menu with list of all possible values. This function "
     "might be unavailable in certain cases when the number of possible values is too high."},
    {"<control>Up</control> and <control>down</control> arrow keys, <control>buttons</control> in the "
     "control "
     "and <control>mouse-wheel</control> increase or decrease the value."},
}};

/// One of the two repeat buttons, placed at the switcher's right by a layout of its own.
NRepeaterButton& MakeStepButton(NSwitcher& switcher, const char* id, NStdIcon icon,
                                void (NSwitcher::*handler)(NOnClickParams&)) {
    auto& button = switcher.AddChild<NRepeaterButton>(id, NMakeStdIconContent(icon));
    button.SetControlType(NControlType::NoBackground);
    // The switcher's own keys step the value: its buttons are for the pointer, and the focus walk passes
    // them by.
    button.EditState().tabStop = false;
    button.EditState().useParentHelp = true;
    // As wide as its arrow needs, not a push button's default width, so that the value keeps its room;
    // the size computation grows it to its minimal size.
    button.EditState().takesDefaultSize = false;
    button.StoreSize(1, 1);
    switcher.MakeLayout<NLayoutRight>().AddControl(button);
    button.clickEvent.AddHandler(&switcher, handler);
    return button;
}

} // namespace

NSwitcher::NSwitcher(NControl* parent, NString id, NValue* value)
    : NControlValue(parent, std::move(id), value) {
    Initialize();
}

NSwitcher::NSwitcher(NControl* parent, NString id, NOwnedPointer<NValue> value)
    : NControlValue(parent, std::move(id), std::move(value)) {
    Initialize();
}

// Shared by both constructors, which differ only in how the value is handed over.
void NSwitcher::Initialize() {
    EditState().tabStop = true;
    NSetUpValueControl(*this, NControlType::Switcher, 100, 0);
    // The steps are up and down, but the arrows lie sideways: right raises the value, left lowers
    // it.
    up_ = &MakeStepButton(*this, "Up", NStdIcon::Right, &NSwitcher::OnUpClick);
    down_ = &MakeStepButton(*this, "Down", NStdIcon::Left, &NSwitcher::OnDownClick);
}

// Refreshes and posts only when the value reports that it moved, so a step without effect sends no
// event. Without a value nothing happens.
void NSwitcher::StepAccelerated(int32_t direction) {
    NControlWriteLock lock(*this);
    NValue* value = GetValue();
    if (value != nullptr && value->StepAccelerated(direction, 0)) {
        Actualise();
        PostChange();
    }
}

void NSwitcher::OnUpClick(NOnClickParams&) {
    StepAccelerated(1);
}

void NSwitcher::OnDownClick(NOnClickParams&) {
    StepAccelerated(-1);
}

bool NSwitcher::ProcessKeyboardEvent(const NSystemEvent& event) {
    if (GetValue() == nullptr)
        return NControlValue::ProcessKeyboardEvent(event);
    const bool down = event.type == NSystemEventType::KeyDown;
    switch (event.type) {
    case NSystemEventType::LeftButtonDown:
        // Taken without acting: the menu waits for the release, and the base must not start
        // anything of its own on the press.
        if (IsDiscrete())
            return true;
        break;
    case NSystemEventType::LeftButtonUp:
        // A release outside the client area opens no menu and goes to the base, so the user can
        // still back out after pressing.
        if (IsDiscrete() && NRectContainsPoint(GetClientRectangle(), NEventPointIn(*this, event))) {
            OpenValueMenu();
            return true;
        }
        break;
    case NSystemEventType::MouseWheel:
        StepValue(event.GetWheelSteps(), false);
        return true;
    case NSystemEventType::KeyDown:
    case NSystemEventType::KeyUp:
        if (event.key == kKeyEnter && IsDiscrete()) {
            // Press and release are both taken, but only the press acts; otherwise one stroke
            // would open the menu twice.
            if (down)
                OpenValueMenu();
            return true;
        }
        if (event.key == kKeyUp || event.key == kKeyDown) {
            // As with Return, the release is swallowed without a second step.
            if (down)
                StepAccelerated(event.key == kKeyUp ? 1 : -1);
            return true;
        }
        break;
    default:
        break;
    }
    return NControlValue::ProcessKeyboardEvent(event);
}

NStdCursor NSwitcher::GetCursorAt(int32_t x, int32_t y, NCursor*& cursor) {
    // Follows the value alone, not the position; `cursor` is left untouched here.
    if (IsDiscrete())
        return NStdCursor::Link;
    return NControlValue::GetCursorAt(x, y, cursor);
}

void NSwitcher::GetHelpText(NXMLItem& item) {
    NControlValue::GetHelpText(item);
    NWriteUsageHelp(
        item, "Switcher",
        "Switcher is an alternative to tracker or knob controls, but it has only a limited set of values.",
        kHelp, false);
}

uint8_t NSwitcher::GetPlasticDirections() {
    return kPlasticWidth;
}

bool NSwitcher::HasItemHints() {
    return true;
}
