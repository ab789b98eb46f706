/*
 * Holds the working parts of an effect's parameter declarations: set-up by type, clamping, list
 * look-up, name composition and the mapping between normalised positions and range shares. Several
 * declarations may point at one preset manager, but only the one that received it through
 * `SetOwnPresetManager` deletes it, so that owner has to keep it for as long as copies use it.
 */
#include "plugin/effect/NParameterDeclaration.h"

#include "presets/NPresetManager.h"

#include <algorithm>
#include <cmath>

NString NComposeParameterName(const NString& first, const NString& second) {
    if (first.IsEmpty())
        return second;
    if (second.IsEmpty())
        return first;
    // Reached only with two non-empty texts, so the separator never leads or trails: "Band 1" and
    // "Gain" give "Band 1 - Gain".
    return first + " - " + second;
}

// Over a range of 0 ... 100, position 0.5 lands at 50 (linear), 25 (square) or 6.25 (fourth
// power), so the higher powers give small values more of the travel.
double NMapNormalised(NValueMapping mapping, double x) noexcept {
    switch (mapping) {
    case NValueMapping::Square:
        return x * x;
    case NValueMapping::FourthPower:
        return x * x * x * x;
    case NValueMapping::Linear:
        break;
    }
    return x;
}

double NUnmapNormalised(NValueMapping mapping, double share) noexcept {
    switch (mapping) {
    case NValueMapping::Square:
        return std::sqrt(share);
    case NValueMapping::FourthPower:
        // Undoes the fourth power in two steps: 0.0625 gives 0.25, then 0.5. A negative share
        // gives NaN.
        return std::sqrt(std::sqrt(share));
    case NValueMapping::Linear:
        break;
    }
    return share;
}

double NRoundHalfUp(double y) noexcept {
    const double whole = std::floor(y);
    // Halves go towards positive infinity, unlike `std::round`: 2.5 gives 3, while -2.5 has floor
    // -3 and fraction 0.5 and gives -2.
    return y - whole >= 0.5 ? whole + 1.0 : whole;
}

// `ownsPresetManager_` is not in the list and takes its default, false, which stops a copy from
// deleting the shared manager. A new field has to be added both here and in the assignment, or
// copies lose it.
NParameterDeclaration::NParameterDeclaration(const NParameterDeclaration& other)
    : flags(other.flags), type(other.type), name(other.name), identifier(other.identifier), help(other.help),
      qualifier2(other.qualifier2), qualifier1(other.qualifier1), textFunction(other.textFunction),
      displayFormat(other.displayFormat), orderKey(other.orderKey), number(other.number),
      integer(other.integer), list(other.list), toggle(other.toggle), group(other.group),
      button(other.button), panel(other.panel), textValue(other.textValue),
      customParameter(other.customParameter), presetManager_(other.presetManager_) {}

NParameterDeclaration& NParameterDeclaration::operator=(const NParameterDeclaration& other) {
    if (this == &other)
        return *this;
    NParameterDeclaration copy(other);
    // Assigning a copy of itself keeps the manager that this declaration owns.
    if (ownsPresetManager_ && presetManager_ != copy.presetManager_) {
        delete presetManager_;
        ownsPresetManager_ = false;
    }
    flags = copy.flags;
    type = copy.type;
    name = copy.name;
    identifier = copy.identifier;
    help = copy.help;
    qualifier2 = copy.qualifier2;
    qualifier1 = copy.qualifier1;
    textFunction = copy.textFunction;
    displayFormat = copy.displayFormat;
    orderKey = copy.orderKey;
    number = copy.number;
    integer = copy.integer;
    list = copy.list;
    toggle = copy.toggle;
    group = copy.group;
    button = copy.button;
    panel = copy.panel;
    textValue = copy.textValue;
    customParameter = copy.customParameter;
    presetManager_ = copy.presetManager_;
    return *this;
}

NParameterDeclaration::~NParameterDeclaration() {
    if (ownsPresetManager_)
        delete presetManager_;
}

bool NParameterDeclaration::GetOption(int32_t k) const noexcept {
    // The option bits are not adjacent (0x80, 0x8000, 0x10000), so `k` cannot serve as a shift
    // count.
    switch (k) {
    case 0:
        return HasFlag(NParameterFlag::kOption0);
    case 1:
        return HasFlag(NParameterFlag::kOption1);
    case 2:
        return HasFlag(NParameterFlag::kOption2);
    default:
        return false;
    }
}

NString NParameterDeclaration::GetIDQualifier() const {
    return NComposeParameterName(qualifier1, qualifier2);
}

void NParameterDeclaration::Clamp() noexcept {
    switch (type) {
    case NDeclarationType::Number:
        // NaN lies in no range; it would pass both comparisons.
        if (std::isnan(number.value))
            number.value = number.defaultValue;
        number.value = std::max(std::min(number.value, number.maximum), number.minimum);
        break;
    case NDeclarationType::Integer:
        integer.value = std::max(std::min(integer.value, integer.maximum), integer.minimum);
        break;
    case NDeclarationType::List:
        // The lower bound is applied last, so an empty list ends at 0: with count 0, index 3
        // becomes -1 and then 0, for which `GetListName` still gives the empty text.
        list.index = std::max(std::min(list.index, list.count - 1), 0);
        break;
    default:
        break;
    }
}

NString NParameterDeclaration::GetListName(int32_t index) const {
    if (list.names == nullptr || index < 0 || index >= list.count || list.names[index] == nullptr)
        return NString();
    return NString::FromNarrow(list.names[index]);
}

int32_t NParameterDeclaration::FindListEntry(const NString& name) const {
    const NString wanted = name.ToLower();
    for (int32_t index = 0; index < list.count; ++index) {
        const NString entry = GetListName(index);
        // The cheaper length test spares lower-casing entries that cannot match. An empty `name`
        // finds the first entry whose text is empty, a null one included.
        if (entry.GetLength() == wanted.GetLength() && entry.ToLower() == wanted)
            return index;
    }
    return -1;
}

void NParameterDeclaration::SetOwnPresetManager(std::unique_ptr<NPresetManagerBase> manager) noexcept {
    if (ownsPresetManager_)
        delete presetManager_;
    // After `release()` the flag alone decides who deletes. A null manager clears both fields, and
    // a merely borrowed one is replaced without being deleted.
    presetManager_ = manager.release();
    ownsPresetManager_ = presetManager_ != nullptr;
}

void NDeclareNumberParameter(NParameterDeclaration& declaration, const NString& name,
                             const NString& identifier, const NString& help, double minimum, double maximum,
                             double defaultValue, const NString& displayFormat,
                             NParameterTextFunction textFunction) {
    declaration.type = NDeclarationType::Number;
    declaration.name = name;
    declaration.identifier = identifier;
    declaration.help = help;
    // Resets the whole part, mapping included, so a mapping other than linear has to be set after
    // this call. Flags, qualifiers and order key keep what they had.
    declaration.number = {};
    declaration.number.minimum = minimum;
    declaration.number.maximum = maximum;
    declaration.number.defaultValue = defaultValue;
    declaration.number.value = defaultValue;
    declaration.number.interpolationValue = defaultValue;
    declaration.number.processingValue = defaultValue;
    declaration.displayFormat = displayFormat;
    declaration.textFunction = textFunction;
}

void NDeclareBoolParameter(NParameterDeclaration& declaration, const NString& name, const NString& identifier,
                           const NString& help, bool defaultValue, bool inCaption) {
    declaration.type = NDeclarationType::Switch;
    declaration.name = name;
    declaration.identifier = identifier;
    declaration.help = help;
    declaration.toggle.defaultValue = defaultValue;
    declaration.toggle.value = defaultValue;
    declaration.toggle.inCaption = inCaption;
}

void NDeclareListParameter(NParameterDeclaration& declaration, const NString& name, const NString& identifier,
                           const NString& help, const char* const* names, int32_t count,
                           int32_t defaultIndex) {
    declaration.type = NDeclarationType::List;
    declaration.name = name;
    declaration.identifier = identifier;
    declaration.help = help;
    // Only the pointer is stored, so the array and its texts must outlive this declaration and its
    // copies.
    declaration.list.names = names;
    declaration.list.count = count;
    declaration.list.defaultIndex = defaultIndex;
    declaration.list.index = defaultIndex;
    declaration.list.loadedByName = false;
}

NString NSpecialParameterDeclaration::GetGroupText() const {
    return NComposeParameterName(groupText1, groupText2);
}
