/*
 * Turns parameter declarations into editing controls and moves values between the two. Creation
 * builds a value object from the declaration, wraps it in a position scale where needed, and gives
 * it to a control chosen by type and editor mode. The `NParameterControl` result keeps a plain
 * pointer to the inner value, through which showing and reading work later. `NParameterValue` is
 * the carrier: one pair of functions copies it out of and into a declaration, the other into and
 * out of a control. The two sides never touch each other directly, so the caller can hold the
 * plug-in lock for the declaration's half alone.
 */
#include "editor/framework/NParameterControl.h"

#include "foundation/text/NFormatter.h"
#include "gui/controls/NContentData.h"
#include "gui/widgets/NButton.h"
#include "gui/widgets/NCheckBox.h"
#include "gui/widgets/NEdit.h"
#include "gui/widgets/NKnob.h"
#include "gui/widgets/NSelector.h"
#include "gui/widgets/NSwitcher.h"
#include "gui/widgets/NTracker.h"
#include "gui/widgets/NValueButton.h"
#include "plugin/NAudioPluginConfiguration.h"
#include "plugin/effect/NParameterDeclaration.h"
#include "values/NValueList.h"
#include "values/NValueNumber.h"
#include "values/NValueScale.h"

#include <algorithm>
#include <memory>

namespace {

using Kind = NDeclarationType;

/// The text shown for, and read into, a value through the declaration's text function, working on a copy
/// of the declaration made when the control was: the live declaration is never touched.
template <class Number> void InstallTextFunction(Number& value, const NParameterDeclaration& declaration) {
    if (declaration.textFunction == nullptr)
        return;
    // The copy is shared, so copies of the callback work on one scratch declaration, which lives
    // as long as the last of them.
    auto copy = std::make_shared<NParameterDeclaration>(declaration);
    // `value` is captured by reference, so its address must not change. Callers hold it in a
    // `unique_ptr`, and moving that pointer into a scale or control leaves the object where it is.
    value.SetTextCallback([copy, &value](const NString& input) {
        NParameterDeclaration& scratch = *copy;
        if constexpr (Number::kIsInteger)
            scratch.integer.value = value.Get();
        else
            scratch.number.value = value.Get();
        // One call serves both directions. With empty input the function returns the text for the
        // value just stored in the scratch. With other input it leaves the number it read in the
        // scratch, from where it is set into `value`, and the callback answers an empty string.
        const NString text = scratch.textFunction(scratch, input);
        if (input.IsEmpty())
            return text;
        if constexpr (Number::kIsInteger)
            value.Set(scratch.integer.value);
        else
            value.Set(scratch.number.value);
        return NString();
    });
}

NString RangeHelp(const NParameterDeclaration& declaration, double minimum, double maximum, double initial) {
    // A parameter without help text stays without any help; the range alone is not shown.
    if (declaration.help.IsEmpty())
        return NString();
    return declaration.help + NFormatter("<p><range>Range: {0} to {1}, default {2}</range>")
                                  .Arg(NParameterValueText(declaration, minimum))
                                  .Arg(NParameterValueText(declaration, maximum))
                                  .Arg(NParameterValueText(declaration, initial))
                                  .GetText();
}

std::unique_ptr<NValueNumber<double>> MakeNumber(const NParameterDeclaration& declaration) {
    const auto& number = declaration.number;
    auto value = std::make_unique<NValueNumber<double>>(NValueRef<double>(), number.minimum, number.maximum);
    const double range = number.maximum - number.minimum;
    // Steps follow the width of the range, not its position: for 0 to 100, as for -50 to 50, the
    // fine step is 0.05 and the coarse step 0.5.
    double fine = 0.0005 * range;
    double coarse = std::max(fine, 0.005 * range);
    if (0.01 * range < fine) {
        fine = 0.01 * range;
        coarse = 10.0 * fine;
    }
    value->SetFineStep(fine);
    value->SetCoarseStep(coarse);
    value->SetDefaultValue(number.defaultValue);
    value->Set(number.value);
    if (!declaration.displayFormat.IsEmpty())
        value->SetFormat(declaration.displayFormat);
    // Installed after the value is set, and on the heap object itself, because the callback keeps
    // a reference to it.
    InstallTextFunction(*value, declaration);
    return value;
}

std::unique_ptr<NValueNumber<int>> MakeInteger(const NParameterDeclaration& declaration) {
    const auto& integer = declaration.integer;
    // Built like a number but without step sizes, so the integer value keeps its own.
    auto value = std::make_unique<NValueNumber<int>>(NValueRef<int>(), integer.minimum, integer.maximum);
    value->SetDefaultValue(integer.defaultValue);
    value->Set(integer.value);
    if (!declaration.displayFormat.IsEmpty())
        value->SetFormat(declaration.displayFormat);
    InstallTextFunction(*value, declaration);
    return value;
}

/// A number's position: linear, or curved as the declaration maps it for the host.
NOwnedPointer<NValue> Scaled(std::unique_ptr<NValueNumber<double>> value, NValueMapping mapping) {
    // The scale takes ownership of the number and is itself handed to the control. A caller that
    // needs the plain number later must take its pointer before this call. A mapping without a
    // case of its own is treated as linear.
    switch (mapping) {
    case NValueMapping::Square:
        return NOwnedPointer<NValue>(std::make_unique<NValueScalePower<2>>(std::move(value)));
    case NValueMapping::FourthPower:
        return NOwnedPointer<NValue>(std::make_unique<NValueScalePower<4>>(std::move(value)));
    case NValueMapping::Linear:
    default:
        return NOwnedPointer<NValue>(std::move(value));
    }
}

/// The value control of a number or integer by the editor mode.
NParameterControl MakeByMode(const NParameterDeclaration& declaration, NControl& parent, int32_t editorMode,
                             NOwnedPointer<NValue> value, NValue* inner) {
    NParameterControl made;
    // `inner` is the unscaled number, while `value` may be a scale around it. Keeping `inner` lets
    // `NShowParameterValue` and `NReadParameterControl` cast to `NValueNumber` and work in the
    // parameter's own units, whatever the mapping.
    made.value = inner;
    // A mode outside the known ones gives a tracker: mode 7, for instance, ends in the default
    // branch.
    switch (static_cast<NEditorMode>(editorMode)) {
    case NEditorMode::Knobs: {
        auto& knob = parent.AddChild<NKnob>(declaration.identifier, std::move(value));
        knob.SetLabel(NMakeTextContent(declaration.name));
        // The knob fills its cell, so that the knobs of a row, whose names and values differ in width,
        // stand in boxes of one width.
        made.control = &knob;
        made.wantsLabel = false;
        break;
    }
    case NEditorMode::Buttons:
        made.control = &parent.AddChild<NValueButton>(declaration.identifier, std::move(value));
        break;
    case NEditorMode::Sliders:
    default:
        made.control = &parent.AddChild<NTracker>(declaration.identifier, std::move(value));
        break;
    }
    return made;
}

} // namespace

NParameterValue NReadDeclarationValue(const NParameterDeclaration& declaration) {
    NParameterValue value;
    // Numbers are read from `value`, also for interpolating parameters. A read straight after
    // `NWriteDeclarationValue` on such a parameter therefore does not show the new target, which
    // went to `interpolationValue`.
    value.number = declaration.number.value;
    value.integer = declaration.integer.value;
    value.index = declaration.list.index;
    value.toggle = declaration.toggle.value;
    // The text is copied only for text declarations, which spares the other types a string copy
    // under the lock.
    if (declaration.type == Kind::Text)
        value.text = declaration.textValue;
    return value;
}

void NWriteDeclarationValue(NParameterDeclaration& declaration, const NParameterValue& value) {
    // The flag redirects only numbers and integers; lists, switches and texts have no
    // interpolation value and change at once.
    const bool interpolating = declaration.HasFlag(NParameterFlag::kInterpolating);
    switch (declaration.type) {
    case Kind::Number: {
        auto& number = declaration.number;
        // With a range of 0 to 10, 12 becomes 10 and -3 becomes 0. Unlike `std::clamp`, this
        // nesting is also defined when the minimum is above the maximum: the result is then the
        // minimum.
        const double clamped = std::max(number.minimum, std::min(number.maximum, value.number));
        (interpolating ? number.interpolationValue : number.value) = clamped;
        break;
    }
    case Kind::Integer: {
        auto& integer = declaration.integer;
        const int32_t clamped = std::max(integer.minimum, std::min(integer.maximum, value.integer));
        (interpolating ? integer.interpolationValue : integer.value) = clamped;
        break;
    }
    case Kind::List:
        // The inner `max` keeps the upper bound from falling below 0, which `std::clamp` does not
        // allow. With 4 entries, index 9 becomes 3; with none, the bounds are 0 and 0 and the
        // index becomes 0.
        declaration.list.index = std::clamp(value.index, 0, std::max(0, declaration.list.count - 1));
        break;
    case Kind::Switch:
        declaration.toggle.value = value.toggle;
        break;
    case Kind::Text:
        declaration.textValue = value.text;
        break;
    default:
        break;
    }
}

NParameterControl NCreateParameterControl(const NParameterDeclaration& declaration, NControl& parent,
                                          int32_t editorMode) {
    NParameterControl made;
    switch (declaration.type) {
    case Kind::Number: {
        auto value = MakeNumber(declaration);
        // Taken before `value` is moved away below; afterwards the `unique_ptr` is empty. The
        // pointer stays good for as long as the control that receives the value.
        NValue* inner = value.get();
        const auto& number = declaration.number;
        const NString help = RangeHelp(declaration, number.minimum, number.maximum, number.defaultValue);
        made = MakeByMode(declaration, parent, editorMode, Scaled(std::move(value), number.mapping), inner);
        made.control->SetHelpText(help);
        break;
    }
    case Kind::Integer: {
        auto value = MakeInteger(declaration);
        NValue* inner = value.get();
        const auto& integer = declaration.integer;
        const NString help = RangeHelp(declaration, integer.minimum, integer.maximum, integer.defaultValue);
        // The switcher ignores the editor mode, so `made.value` is filled in here instead of by
        // `MakeByMode`. The label is still wanted, because `wantsLabel` keeps its default.
        if (integer.asSwitcher) {
            made.control =
                &parent.AddChild<NSwitcher>(declaration.identifier, NOwnedPointer<NValue>(std::move(value)));
            made.value = inner;
        } else {
            made =
                MakeByMode(declaration, parent, editorMode, NOwnedPointer<NValue>(std::move(value)), inner);
        }
        made.control->SetHelpText(help);
        break;
    }
    case Kind::List: {
        const auto& list = declaration.list;
        // A negative count is treated as an empty list.
        auto value =
            std::make_unique<NValueList<const char*>>(NValueRef<int>(), list.names, std::max(0, list.count));
        value->SetDefaultValue(list.defaultIndex);
        value->SetStep(list.index);
        made.value = value.get();
        if (list.asSelector) {
            auto& selector =
                parent.AddChild<NSelector>(declaration.identifier, NOwnedPointer<NValue>(std::move(value)));
            // Only the height is set to 24; the width is the selector's own minimum, passed back
            // unchanged.
            selector.SetMinimalClientSize(selector.GetMinimalClientSize().width, 24);
            made.control = &selector;
        } else {
            made.control =
                &parent.AddChild<NSwitcher>(declaration.identifier, NOwnedPointer<NValue>(std::move(value)));
        }
        made.control->SetHelpText(declaration.help);
        break;
    }
    case Kind::Switch:
        // A switch keeps its state in the button or check box, so `made.value` stays null and
        // later calls must go through `made.control`.
        if (declaration.toggle.asButton) {
            auto& button =
                parent.AddChild<NButton>(declaration.identifier, NMakeTextContent(declaration.name));
            button.SetSwitchable(true);
            button.SetMaySwitchOff(true);
            button.SetSwitched(declaration.toggle.value);
            made.control = &button;
        } else {
            made.control =
                &parent.AddChild<NCheckBox>(declaration.identifier, NMakeTextContent(declaration.name),
                                            NValueOrReference<char>(declaration.toggle.value ? 1 : 0));
        }
        made.wantsLabel = false;
        made.control->SetHelpText(declaration.help);
        break;
    case Kind::Text:
        made.control = &parent.AddChild<NEdit>(declaration.identifier, declaration.textValue);
        made.control->SetHelpText(declaration.help);
        break;
    // Types without a case return an `NParameterControl` with a null control, which showing and
    // reading test for first.
    default:
        break;
    }
    return made;
}

// `declaration` must have the type the control was made for, since the type alone picks the casts
// below. Numbers, integers and lists go through `made.value`, switches and texts through the
// control itself.
void NShowParameterValue(const NParameterDeclaration& declaration, const NParameterControl& made,
                         const NParameterValue& value) {
    if (made.control == nullptr)
        return;
    switch (declaration.type) {
    case Kind::Number:
        // An unchecked cast: it holds because creation stored an `NValueNumber<double>` for this
        // type and an `NValueNumber<int>` for integers. The value goes in below any scale, so no
        // mapping is applied here.
        static_cast<NValueNumber<double>*>(made.value)->Set(value.number);
        break;
    case Kind::Integer:
        static_cast<NValueNumber<int>*>(made.value)->Set(value.integer);
        break;
    case Kind::List:
        // Lists need no cast, because the step is set through the `NValue` interface; reading uses
        // `GetDiscreteIndex` as the counterpart.
        made.value->SetStep(value.index);
        break;
    case Kind::Switch:
        // The control's real class decides, not `asButton`, so this works from what was actually
        // built.
        if (auto* button = dynamic_cast<NButton*>(made.control))
            button->SetSwitched(value.toggle);
        else if (auto* box = dynamic_cast<NCheckBox*>(made.control))
            box->SetCheck(value.toggle ? NCheckBoxState::On : NCheckBoxState::Off);
        return;
    case Kind::Text:
        // An edit that already shows this text is left alone, so repeated refreshes do not set it
        // again.
        if (auto* edit = dynamic_cast<NEdit*>(made.control); edit != nullptr && edit->GetText() != value.text)
            edit->SetText(value.text);
        return;
    default:
        return;
    }
    // Reached only by numbers, integers and lists. Their value was changed behind the control,
    // which therefore has to be brought up to date; switches and texts were set on the control and
    // have returned already.
    made.control->Actualise();
}

NParameterValue NReadParameterControl(const NParameterDeclaration& declaration,
                                      const NParameterControl& made) {
    NParameterValue value;
    // Without a control the result holds the defaults: zeros, false and an empty text.
    if (made.control == nullptr)
        return value;
    switch (declaration.type) {
    case Kind::Number:
        // Read below any scale, so the result is in the parameter's units and not a slider
        // position.
        value.number = static_cast<NValueNumber<double>*>(made.value)->Get();
        break;
    case Kind::Integer:
        value.integer = static_cast<NValueNumber<int>*>(made.value)->Get();
        break;
    case Kind::List:
        value.index = made.value->GetDiscreteIndex();
        break;
    case Kind::Switch:
        // Only `On` counts as true for a check box; any other state reads as false.
        if (auto* button = dynamic_cast<NButton*>(made.control))
            value.toggle = button->IsSwitched();
        else if (auto* box = dynamic_cast<NCheckBox*>(made.control))
            value.toggle = box->GetCheck() == NCheckBoxState::On;
        break;
    case Kind::Text:
        if (auto* edit = dynamic_cast<NEdit*>(made.control))
            value.text = edit->GetText();
        break;
    default:
        break;
    }
    return value;
}

// The sources are tried in a fixed order: text function, display format, plain number. `RangeHelp`
// uses this for the limits and the default, so the help shows them in the parameter's own
// notation.
NString NParameterValueText(const NParameterDeclaration& declaration, double x) {
    const bool integer = declaration.type == Kind::Integer;
    if (declaration.textFunction != nullptr) {
        // The function reads its value from the declaration, so `x` is placed in a copy and the
        // live value is untouched. The empty input asks it for text instead of parsing.
        NParameterDeclaration copy(declaration);
        // The cast cuts off the fraction, so 2.9 gives 2 and -2.9 gives -2. Limits that come from
        // an integer declaration pass through `double` without loss.
        if (integer)
            copy.integer.value = static_cast<int32_t>(x);
        else
            copy.number.value = x;
        return copy.textFunction(copy, NString());
    }
    if (!declaration.displayFormat.IsEmpty()) {
        NFormatter formatter(declaration.displayFormat);
        // The integer is passed to the formatter as an integer type, so the format sees a whole
        // number and not a `double`.
        if (integer)
            formatter.Arg(static_cast<long long>(x));
        else
            formatter.Arg(x);
        return formatter.GetText();
    }
    // An integer declaration with `x` = 7.0 gives "7", without a decimal part.
    return integer ? NIntegerToString(static_cast<int64_t>(x), 10, 0, u'0') : NDoubleToString(x, 6);
}
