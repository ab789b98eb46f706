/*
 * Converts between the host's normalised values and the typed values in a declaration, for
 * numbers, integers, lists, switches and group switches. A set checks the index and value,
 * converts, writes into the declaration and then calls the base's `NotifyChanged`; reads, texts
 * and defaults go the other way. The wrappers keep no value of their own, so what the effect
 * writes into its declaration is what the next read returns. Texts for values that are not
 * current, and parsing through a text function, work on a copy so that the live declaration stays
 * untouched. The templates are instantiated at the end for both wrapper families.
 */
#include "plugin/params/NParameterTypes.h"

#include "foundation/text/NFormatter.h"
#include "plugin/audio/NAudioPluginAutomation.h"
#include "plugin/effect/NParameterDeclaration.h"
#include "plugin/params/NParameterPanel.h"

#include <algorithm>
#include <cmath>

namespace {

/// Whether a set of `value` at `index` applies; brings the value into 0 ... 1.
bool AcceptSet(int32_t index, double& value) noexcept {
    // NaN is refused here because a clamp would let it through into the declaration. Infinities
    // pass and end at 0 or 1.
    if (index != 0 || std::isnan(value))
        return false;
    value = std::clamp(value, 0.0, 1.0);
    return true;
}

/// The normalised value of a text's parse or of a formatting argument: 0 ... 1, NaN as 0.
double Normalised(double value) noexcept {
    return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
}

/// Where `value` stands in [minimum, maximum], 0 ... 1; 0 for an empty range.
double Share(double value, double minimum, double maximum) noexcept {
    // The span may be negative: in a range from 10 down to 0 the value 2 gives (2 - 10) / -10 =
    // 0.8.
    const double span = maximum - minimum;
    return span != 0.0 ? Normalised((value - minimum) / span) : 0.0;
}

// Only `text` is lowered, so `lowerName` must already be in lower case or nothing matches.
bool IsNoCase(const NString& text, const char* lowerName) {
    return text.ToLower() == NString(lowerName);
}

NString NumberText(const NParameterDeclaration& declaration, double value) {
    if (declaration.displayFormat.IsEmpty())
        return NDoubleToString(value, 6);
    return NFormatter(declaration.displayFormat).Arg(value).GetText();
}

NString IntegerText(const NParameterDeclaration& declaration, int32_t value) {
    if (declaration.displayFormat.IsEmpty())
        return NIntToString(value);
    return NFormatter(declaration.displayFormat).Arg(static_cast<long long>(value)).GetText();
}

/// The declaration's text function applied to `declaration` (a copy, when the value is not its own).
NString FunctionText(NParameterDeclaration& declaration) {
    // One function serves both directions: here its returned text counts, while `ParsedCopy` drops
    // that text and its callers read the value field the function wrote.
    return declaration.textFunction(declaration, NString());
}

/// A copy that `text` was parsed into by the text function.
NParameterDeclaration ParsedCopy(const NParameterDeclaration& declaration, const NString& text) {
    // When the function writes nothing for a text, the copy still holds the current value, and
    // that becomes the result of the parse.
    NParameterDeclaration copy(declaration);
    copy.textFunction(copy, text);
    return copy;
}

NString SwitchText(bool on) {
    return on ? NString("On") : NString("Off");
}

/// "On" and "Off" by name, then the leading number.
double ParseSwitch(const NString& text) {
    // The result is not snapped to 0 or 1: "0.3" gives 0.3 and "50" is held at 1. The threshold of
    // 0.5 is applied only when the value is set or shown.
    const NString trimmed = text.Trimmed();
    if (IsNoCase(trimmed, "on"))
        return 1.0;
    if (IsNoCase(trimmed, "off"))
        return 0.0;
    return Normalised(trimmed.ToDouble());
}

// The mapping bends the position before the range is applied. From 20 to 220, if the mapping turns
// 0.5 into 0.25, the value is 20 + 0.25 * 200 = 70.
double NumberFromNormalised(const NParameterDeclaration::NumberPart& number, double x) noexcept {
    return number.minimum + NMapNormalised(number.mapping, x) * (number.maximum - number.minimum);
}

// The steps of `NumberFromNormalised` in reverse order: 70 in 20 to 220 is the share 0.25, which
// is then unmapped. Values outside the range count as its nearer end.
double NumberToNormalised(const NParameterDeclaration::NumberPart& number, double value) noexcept {
    return NUnmapNormalised(number.mapping, Share(value, number.minimum, number.maximum));
}

int32_t IntegerFromNormalised(const NParameterDeclaration::IntegerPart& integer, double x) noexcept {
    // The subtraction is done in double because the span of two 32-bit limits can overflow an
    // integer. From -5 to 5, 0.26 gives -2.4, rounded to -2.
    const double value =
        NRoundHalfUp(integer.minimum + (static_cast<double>(integer.maximum) - integer.minimum) * x);
    // `std::clamp` needs its limits in order, and a declaration may give them in descending order.
    // The bounds also keep the cast within 32 bits.
    return static_cast<int32_t>(std::clamp(value,
                                           static_cast<double>(std::min(integer.minimum, integer.maximum)),
                                           static_cast<double>(std::max(integer.minimum, integer.maximum))));
}

double IntegerToNormalised(const NParameterDeclaration::IntegerPart& integer, double value) noexcept {
    return Share(value, integer.minimum, integer.maximum);
}

// Divides 0 to 1 into equal shares, one per entry. With 4 entries, 0.3 gives 1.2 - 0.5 = 0.7,
// rounded to entry 1; 1.0 gives 4, held at the last entry, 3. The lower limit is applied last, so
// an empty list yields 0 and not -1.
int32_t ListIndexFromNormalised(const NParameterDeclaration::ListPart& list, double x) noexcept {
    const double index = NRoundHalfUp(list.count * x - 0.5);
    return static_cast<int32_t>(std::max(std::min(index, static_cast<double>(list.count - 1)), 0.0));
}

// Spreads the entries so that the first is 0 and the last is 1; a single entry would divide by
// zero and answers 0. Entry 1 of 4 becomes 1/3, which `ListIndexFromNormalised` turns back into 1.
double ListIndexToNormalised(const NParameterDeclaration::ListPart& list, double index) noexcept {
    return list.count > 1 ? Normalised(index / (list.count - 1)) : 0.0;
}

// The adapter interface reports types as plain integers, so the enumeration's numeric values are
// what callers see.
constexpr int32_t TypeCode(NParameterType type) noexcept {
    return static_cast<int32_t>(type);
}

} // namespace

// Numbers.

template <class Base> void ParameterFloatT<Base>::SetParameter(int32_t index, double value, bool silent) {
    if (!AcceptSet(index, value))
        return;
    NParameterDeclaration& declaration = this->GetDeclaration();
    const double target = NumberFromNormalised(declaration.number, value);
    // While interpolation is on, a set moves only the interpolation target. `GetParameter` and the
    // value text keep reading `value`, so they do not show the new target yet.
    if (declaration.HasFlag(NParameterFlag::kInterpolating))
        declaration.number.interpolationValue = target;
    else
        declaration.number.value = target;
    this->NotifyChanged(silent);
}

template <class Base> double ParameterFloatT<Base>::GetParameter(int32_t index) const {
    if (index != 0)
        return Base::GetParameter(index);
    const auto& number = this->GetDeclaration().number;
    return NumberToNormalised(number, number.value);
}

template <class Base> NString ParameterFloatT<Base>::GetParameterValueName(int32_t index) const {
    if (index != 0)
        return NString();
    NParameterDeclaration& declaration = this->GetDeclaration();
    // The text function gets the live declaration by non-constant reference, so anything it writes
    // there stays.
    if (declaration.textFunction != nullptr)
        return FunctionText(declaration);
    return NumberText(declaration, declaration.number.value);
}

template <class Base>
NString ParameterFloatT<Base>::GetParameterValueNameFrom01(int32_t index, double value) const {
    if (index != 0)
        return NString();
    const NParameterDeclaration& declaration = this->GetDeclaration();
    // NaN counts as 0 here, whereas `SetParameter` ignores it: a text must be given for any
    // argument.
    const double number = NumberFromNormalised(declaration.number, Normalised(value));
    if (declaration.textFunction == nullptr)
        return NumberText(declaration, number);
    NParameterDeclaration copy(declaration);
    // The number goes into the copy because the text function reads its value from the declaration
    // it is handed.
    copy.number.value = number;
    return FunctionText(copy);
}

template <class Base>
double ParameterFloatT<Base>::ParseParameterValueName(int32_t index, const NString& text) const {
    if (index != 0)
        return Base::ParseParameterValueName(index, text);
    const NParameterDeclaration& declaration = this->GetDeclaration();
    const double parsed =
        declaration.textFunction != nullptr ? ParsedCopy(declaration, text).number.value : text.ToDouble();
    // The parsed number may lie outside the range; the conversion limits it, so "300" in a range
    // from 20 to 220 gives the share 1.
    return NumberToNormalised(declaration.number, parsed);
}

template <class Base> int32_t ParameterFloatT<Base>::GetParameterType(int32_t) const {
    return TypeCode(NParameterType::Number);
}

template <class Base> double ParameterFloatT<Base>::GetParameterDefaultValue(int32_t index) const {
    if (index != 0)
        return Base::GetParameterDefaultValue(index);
    const auto& number = this->GetDeclaration().number;
    return NumberToNormalised(number, number.defaultValue);
}

template <class Base> bool ParameterFloatT<Base>::IsParameterInterpolated(int32_t index) const {
    // `kInterpolated` says whether the parameter takes part in interpolation; `kInterpolating`,
    // set below, says whether it is running now.
    return index == 0 && this->GetDeclaration().HasFlag(NParameterFlag::kInterpolated);
}

template <class Base> void ParameterFloatT<Base>::SetParameterInterpolating(int32_t index, bool on) {
    if (index != 0)
        return;
    NParameterDeclaration& declaration = this->GetDeclaration();
    // The target starts at the current value, so switching interpolation on changes nothing by
    // itself. Switching it off also resets the target: with value 10 and target 20, both are 10
    // afterwards.
    declaration.number.interpolationValue = declaration.number.value;
    declaration.SetFlag(NParameterFlag::kInterpolating, on);
}

// Integers.

template <class Base> void ParameterIntT<Base>::SetParameter(int32_t index, double value, bool silent) {
    if (!AcceptSet(index, value))
        return;
    NParameterDeclaration& declaration = this->GetDeclaration();
    // Only whole steps are stored, so a read may differ from what was set: in a range from 0 to
    // 10, 0.26 is stored as 3 and read back as 0.3.
    const int32_t target = IntegerFromNormalised(declaration.integer, value);
    if (declaration.HasFlag(NParameterFlag::kInterpolating))
        declaration.integer.interpolationValue = target;
    else
        declaration.integer.value = target;
    this->NotifyChanged(silent);
}

template <class Base> double ParameterIntT<Base>::GetParameter(int32_t index) const {
    if (index != 0)
        return Base::GetParameter(index);
    const auto& integer = this->GetDeclaration().integer;
    return IntegerToNormalised(integer, integer.value);
}

template <class Base> NString ParameterIntT<Base>::GetParameterValueName(int32_t index) const {
    if (index != 0)
        return NString();
    NParameterDeclaration& declaration = this->GetDeclaration();
    if (declaration.textFunction != nullptr)
        return FunctionText(declaration);
    return IntegerText(declaration, declaration.integer.value);
}

template <class Base>
NString ParameterIntT<Base>::GetParameterValueNameFrom01(int32_t index, double value) const {
    if (index != 0)
        return NString();
    const NParameterDeclaration& declaration = this->GetDeclaration();
    // Uses the same rounding as `SetParameter`, so the text names the integer that a set of this
    // value would store.
    const int32_t integer = IntegerFromNormalised(declaration.integer, Normalised(value));
    if (declaration.textFunction == nullptr)
        return IntegerText(declaration, integer);
    NParameterDeclaration copy(declaration);
    copy.integer.value = integer;
    return FunctionText(copy);
}

template <class Base>
double ParameterIntT<Base>::ParseParameterValueName(int32_t index, const NString& text) const {
    if (index != 0)
        return Base::ParseParameterValueName(index, text);
    const NParameterDeclaration& declaration = this->GetDeclaration();
    // Without a text function the trimmed text is read as a decimal integer. Both branches widen
    // to double because the conversion to a share works in double.
    const double parsed = declaration.textFunction != nullptr
                              ? static_cast<double>(ParsedCopy(declaration, text).integer.value)
                              : static_cast<double>(text.Trimmed().ToInteger(10));
    return IntegerToNormalised(declaration.integer, parsed);
}

template <class Base> int32_t ParameterIntT<Base>::GetParameterType(int32_t) const {
    return TypeCode(NParameterType::Integer);
}

template <class Base> double ParameterIntT<Base>::GetParameterDefaultValue(int32_t index) const {
    if (index != 0)
        return Base::GetParameterDefaultValue(index);
    const auto& integer = this->GetDeclaration().integer;
    return IntegerToNormalised(integer, integer.defaultValue);
}

template <class Base> bool ParameterIntT<Base>::IsParameterInterpolated(int32_t index) const {
    return index == 0 && this->GetDeclaration().HasFlag(NParameterFlag::kInterpolated);
}

template <class Base> void ParameterIntT<Base>::SetParameterInterpolating(int32_t index, bool on) {
    if (index != 0)
        return;
    NParameterDeclaration& declaration = this->GetDeclaration();
    // Copied before the flag changes, as for numbers, so that no target from an earlier
    // interpolation is left over.
    declaration.integer.interpolationValue = declaration.integer.value;
    declaration.SetFlag(NParameterFlag::kInterpolating, on);
}

// Lists.

template <class Base> void ParameterEnumT<Base>::SetParameter(int32_t index, double value, bool silent) {
    if (!AcceptSet(index, value))
        return;
    NParameterDeclaration& declaration = this->GetDeclaration();
    // Written directly to the entry index: a list has no interpolation branch, since values
    // between two entries mean nothing.
    declaration.list.index = ListIndexFromNormalised(declaration.list, value);
    this->NotifyChanged(silent);
}

template <class Base> double ParameterEnumT<Base>::GetParameter(int32_t index) const {
    if (index != 0)
        return Base::GetParameter(index);
    const auto& list = this->GetDeclaration().list;
    return ListIndexToNormalised(list, list.index);
}

template <class Base> NString ParameterEnumT<Base>::GetParameterValueName(int32_t index) const {
    if (index != 0)
        return NString();
    NParameterDeclaration& declaration = this->GetDeclaration();
    if (declaration.textFunction != nullptr)
        return FunctionText(declaration);
    return declaration.GetListName(declaration.list.index);
}

template <class Base>
NString ParameterEnumT<Base>::GetParameterValueNameFrom01(int32_t index, double value) const {
    if (index != 0)
        return NString();
    const NParameterDeclaration& declaration = this->GetDeclaration();
    // The entry found is the one a set would select, so the preview text and the later value text
    // agree when no text function is declared.
    const int32_t entry = ListIndexFromNormalised(declaration.list, Normalised(value));
    if (declaration.textFunction == nullptr)
        return declaration.GetListName(entry);
    NParameterDeclaration copy(declaration);
    copy.list.index = entry;
    return FunctionText(copy);
}

template <class Base>
double ParameterEnumT<Base>::ParseParameterValueName(int32_t index, const NString& text) const {
    if (index != 0)
        return Base::ParseParameterValueName(index, text);
    const NParameterDeclaration& declaration = this->GetDeclaration();
    if (declaration.textFunction != nullptr)
        return ListIndexToNormalised(declaration.list, ParsedCopy(declaration, text).list.index);
    const int32_t entry = declaration.FindListEntry(text);
    // A name that is not in the list yields 0, the same answer as the first entry; a caller cannot
    // tell the two apart.
    return entry >= 0 ? ListIndexToNormalised(declaration.list, entry) : 0.0;
}

template <class Base> int32_t ParameterEnumT<Base>::GetParameterType(int32_t) const {
    return TypeCode(NParameterType::Enumeration);
}

template <class Base> double ParameterEnumT<Base>::GetParameterDefaultValue(int32_t index) const {
    if (index != 0)
        return Base::GetParameterDefaultValue(index);
    const auto& list = this->GetDeclaration().list;
    return ListIndexToNormalised(list, list.defaultIndex);
}

// Switches.

template <class Base> void ParameterBoolT<Base>::SetParameter(int32_t index, double value, bool silent) {
    if (!AcceptSet(index, value))
        return;
    // Exactly 0.5 counts as on, here and in the text for a given value, so the two agree.
    this->GetDeclaration().toggle.value = value >= 0.5;
    this->NotifyChanged(silent);
}

template <class Base> double ParameterBoolT<Base>::GetParameter(int32_t index) const {
    if (index != 0)
        return Base::GetParameter(index);
    return this->GetDeclaration().toggle.value ? 1.0 : 0.0;
}

template <class Base> NString ParameterBoolT<Base>::GetParameterValueName(int32_t index) const {
    // Switches show fixed texts and do not consult the declaration's text function. `ParseSwitch`
    // reads both texts back.
    return index == 0 ? SwitchText(this->GetDeclaration().toggle.value) : NString();
}

template <class Base>
NString ParameterBoolT<Base>::GetParameterValueNameFrom01(int32_t index, double value) const {
    return index == 0 ? SwitchText(Normalised(value) >= 0.5) : NString();
}

template <class Base>
double ParameterBoolT<Base>::ParseParameterValueName(int32_t index, const NString& text) const {
    return index == 0 ? ParseSwitch(text) : Base::ParseParameterValueName(index, text);
}

template <class Base> int32_t ParameterBoolT<Base>::GetParameterType(int32_t) const {
    return TypeCode(NParameterType::Switch);
}

template <class Base> double ParameterBoolT<Base>::GetParameterDefaultValue(int32_t index) const {
    if (index != 0)
        return Base::GetParameterDefaultValue(index);
    return this->GetDeclaration().toggle.defaultValue ? 1.0 : 0.0;
}

// Group starts.

template <class Base> void ParameterGroupT<Base>::SetParameter(int32_t index, double value, bool silent) {
    // The switch is a bool outside the declaration, reached through a pointer. Without it a set is
    // dropped and nobody is notified.
    bool* enable = this->GetDeclaration().group.enable;
    if (enable == nullptr || !AcceptSet(index, value))
        return;
    *enable = value >= 0.5;
    this->NotifyChanged(silent);
}

template <class Base> double ParameterGroupT<Base>::GetParameter(int32_t index) const {
    const bool* enable = this->GetDeclaration().group.enable;
    // The pointer is tested on each call, since it is read anew from the declaration; without it
    // index 0 is answered by the base like any other index.
    if (index != 0 || enable == nullptr)
        return Base::GetParameter(index);
    return *enable ? 1.0 : 0.0;
}

template <class Base> NString ParameterGroupT<Base>::GetParameterValueName(int32_t index) const {
    const bool* enable = this->GetDeclaration().group.enable;
    return index == 0 && enable != nullptr ? SwitchText(*enable) : NString();
}

template <class Base>
NString ParameterGroupT<Base>::GetParameterValueNameFrom01(int32_t index, double value) const {
    // Needs no pointer, unlike the current value's text, because only the argument is turned into
    // words.
    return index == 0 ? SwitchText(Normalised(value) >= 0.5) : NString();
}

template <class Base>
double ParameterGroupT<Base>::ParseParameterValueName(int32_t index, const NString& text) const {
    return index == 0 ? ParseSwitch(text) : Base::ParseParameterValueName(index, text);
}

template <class Base> int32_t ParameterGroupT<Base>::GetParameterType(int32_t) const {
    // Reported as a switch, so a caller of this method cannot distinguish a group from an ordinary
    // on/off parameter.
    return TypeCode(NParameterType::Switch);
}

template <class Base> double ParameterGroupT<Base>::GetParameterDefaultValue(int32_t index) const {
    if (index != 0)
        return Base::GetParameterDefaultValue(index);
    // The default stands in the declaration itself, so it is available even when there is no
    // switch to point to.
    return this->GetDeclaration().group.defaultValue ? 1.0 : 0.0;
}

template <class Base> void ParameterGroupT<Base>::UpdateControl() {
    // Replaces the base's refresh of a single control, because a group switch affects other
    // controls too. The panel is fetched at the call and may be gone, in which case nothing
    // happens.
    if (NParameterPanel* panel = this->GetPanel())
        panel->RepaintPanel();
}

// The member definitions are visible only in this source, so each combination used elsewhere must
// be instantiated here or it fails to link. The group wrapper has no custom variant: its
// `UpdateControl` needs `GetPanel`, which `ParameterBaseCustom` lacks.
template class ParameterFloatT<ParameterBase>;
template class ParameterIntT<ParameterBase>;
template class ParameterEnumT<ParameterBase>;
template class ParameterBoolT<ParameterBase>;
template class ParameterGroupT<ParameterBase>;
template class ParameterFloatT<ParameterBaseCustom>;
template class ParameterIntT<ParameterBaseCustom>;
template class ParameterEnumT<ParameterBaseCustom>;
template class ParameterBoolT<ParameterBaseCustom>;

// Calls the text function on the given declaration itself, not on a copy as `ParsedCopy` does, so
// a parsed value lands in the caller's declaration.
NString NParameterRecordTextThunk(NParameterDeclaration& declaration, const NString& text) {
    return declaration.textFunction != nullptr ? declaration.textFunction(declaration, text) : NString();
}
