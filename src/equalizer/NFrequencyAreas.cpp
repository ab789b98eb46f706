#include "equalizer/NFrequencyAreas.h"

#include "data/xml/NXMLItem.h"
#include "foundation/NNumericConstants.h"
#include "values/NStoreContext.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

/// log10 of 20 Hz and of 20 kHz: the areas' frequency range.
constexpr double kLowestFrequency = 1.3010299956639813;
constexpr double kHighestFrequency = 4.301029995663981;
/// log10 of 100 Hz.
constexpr double kNewAreaFrequency = 2.0;

/// The attribute as a decimal integer; nothing when it is missing or does not begin with a number.
std::optional<int64_t> ReadInteger(const NXMLItem& item, const NString& name) {
    const NAttribute* attribute = item.FindAttribute(name);
    if (attribute == nullptr)
        return std::nullopt;
    int32_t used = 0;
    const int64_t value = attribute->value.ToInteger(10, &used);
    if (used == 0 || (used == 1 && attribute->value[0] == u'-'))
        return std::nullopt;
    return value;
}

/// A stored integer clamped into minimum..maximum (read in 64 bits, so that a long number saturates rather
/// than wraps); `fallback` when the attribute is missing or holds no number.
int32_t ReadBoundedInteger(const NXMLItem& item, const NString& name, int32_t minimum, int32_t maximum,
                           int32_t fallback) {
    const std::optional<int64_t> value = ReadInteger(item, name);
    return value ? static_cast<int32_t>(std::clamp<int64_t>(*value, minimum, maximum)) : fallback;
}

/// A stored number clamped into minimum..maximum; `fallback` when the attribute is missing or holds no
/// finite number.
double ReadBoundedReal(NXMLItem& item, const NString& name, double minimum, double maximum, double fallback) {
    double variable = fallback;
    NValueDouble value(NValueRef<double>::Bind(variable), minimum, maximum);
    value.SetDefaultValue(fallback);
    value.SetStorageName(name);
    value.Load(item);
    return variable;
}

/// A flag is stored as "1" when set and left out when not; any number with a non-zero low byte reads as set.
void StoreFlag(NStoreContext& context, const NString& name, bool& flag) {
    NXMLItem& item = context.GetItem();
    if (context.IsStoring()) {
        if (flag)
            item.SetAttributeInt(name, 1);
        else
            item.RemoveAttribute(name);
        return;
    }
    flag = (ReadInteger(item, name).value_or(0) & 0xFF) != 0;
}

/// A frequency bound from its sub-item: the value keeps its range and keeps itself for a number that is
/// unreadable or not finite; without the sub-item (or its attribute) it returns to its default.
void LoadBound(const NXMLItem& item, const NString& name, NValueFrequencyLog& bound) {
    if (NXMLItem* boundItem = item.FindSubItem(name))
        bound.Load(*boundItem);
    else
        bound.SetDefault();
}

} // namespace

NFrequencyAreas::Item::Item()
    : name("Undefined"), minimum(NValueRef<double>(kNewAreaFrequency), kLowestFrequency, kHighestFrequency),
      maximum(NValueRef<double>(kNewAreaFrequency), kLowestFrequency, kHighestFrequency) {}

NFrequencyAreas::Item::~Item() = default;

void NFrequencyAreas::Item::SetCheckState(uint8_t check) noexcept {
    state = static_cast<uint8_t>((state & ~kCheckStateMask) | (check & kCheckStateMask));
}

void NFrequencyAreas::Item::Store(NStoreContext& context) {
    NXMLItem& item = context.GetItem();
    if (context.IsStoring()) {
        minimum.Store(*item.GetOrCreateSubItem("Min"));
        maximum.Store(*item.GetOrCreateSubItem("Max"));
        item.SetAttribute("Color", NColorToHexText(color));
        item.SetAttributeInt("Enabled", GetCheckState());
        item.SetAttributeInt("Row", row);
        item.SetAttributeInt("Height", height);
        item.SetAttribute("Name", name);
        return;
    }
    LoadBound(item, "Min", minimum);
    LoadBound(item, "Max", maximum);
    color = NColorFromHexText(item.GetAttributeOr("Color", NString()));
    SetCheckState(static_cast<uint8_t>(ReadInteger(item, "Enabled").value_or(1) & kCheckStateMask));
    row = ReadBoundedInteger(item, "Row", 0, kMaximumRow, std::clamp(row, 0, kMaximumRow));
    height = ReadBoundedInteger(item, "Height", kMinimumHeight, kMaximumHeight,
                                std::clamp(height, kMinimumHeight, kMaximumHeight));
    if (const NAttribute* stored = item.FindAttribute("Name"))
        name = stored->value;
}

NFrequencyAreas::NFrequencyAreas() = default;

NFrequencyAreas::~NFrequencyAreas() {
    NSynchronizerLocker locker(lock_);
    items_.Clear();
}

NFrequencyAreas::Item& NFrequencyAreas::AddItem() {
    auto item = std::make_unique<Item>();
    Item& added = *item;
    items_.Add(std::move(item));
    return added;
}

void NFrequencyAreas::Store(NStoreContext& context) {
    NSynchronizerLocker locker(lock_);
    StoreItems(context);
    StoreLayout(context);
}

void NFrequencyAreas::Swap(NFrequencyAreas& other) noexcept {
    if (&other == this)
        return;
    NSynchronizerLocker locker(lock_);
    NSynchronizerLocker otherLocker(other.lock_);
    items_.Swap(other.items_);
    std::swap(rowHeight, other.rowHeight);
    std::swap(fromTop, other.fromTop);
    std::swap(invertRows, other.invertRows);
    std::swap(maximizeRows, other.maximizeRows);
    std::swap(alpha, other.alpha);
}

void NFrequencyAreas::StoreItems(NStoreContext& context) {
    NXMLItem& element = context.GetItem();
    if (context.IsStoring()) {
        for (int32_t i = 0; i < items_.GetCount(); ++i) {
            NStoreContext itemContext(NStoreContext::Direction::Store, *element.AddSubItem("Item"));
            items_[i]->Store(itemContext);
        }
        return;
    }
    // Read into a list of its own first: a load that fails half-way leaves the areas as they were.
    Items loaded;
    NXMLItem::Iterator iterator(&element, "Item");
    while (NXMLItem* itemElement = iterator.Next()) {
        auto area = std::make_unique<Item>();
        NStoreContext itemContext(NStoreContext::Direction::Load, *itemElement);
        area->Store(itemContext);
        loaded.Add(std::move(area));
    }
    items_.Swap(loaded);
}

void NFrequencyAreas::StoreLayout(NStoreContext& context) {
    NXMLItem& element = context.GetItem();
    if (context.IsStoring()) {
        if (rowHeight != kDefaultRowHeight)
            element.SetAttributeInt("RowHeight", rowHeight);
        else
            element.RemoveAttribute("RowHeight");
    } else {
        rowHeight =
            ReadBoundedInteger(element, "RowHeight", kMinimumRowHeight, kMaximumRowHeight, kDefaultRowHeight);
    }
    StoreFlag(context, "FromTop", fromTop);
    StoreFlag(context, "InvertRows", invertRows);
    StoreFlag(context, "MaximizeRows", maximizeRows);
    if (context.IsStoring()) {
        if (std::fabs(alpha - kDefaultAlpha) >= kNegligible)
            element.SetAttributeDouble("Alpha", alpha);
        else
            element.RemoveAttribute("Alpha");
        return;
    }
    alpha = ReadBoundedReal(element, "Alpha", 0.0, 1.0, kDefaultAlpha);
}

void NFrequencyAreas::NotifyChanged(NEventProcessor& processor) {
    OnChange.Post(&processor, NOnNotifyParams{nullptr, this});
}
