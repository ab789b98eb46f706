/*
 * Finds the creator for an element's name or a value's "type" in a registry filled once, and uses
 * it to build objects under a parent control. Control goes round in a circle: `CreateChildren`
 * calls a creator, which makes the object and passes it to `FinishControl` or `FinishLayout`;
 * these let it read its element, and that leads back to `CreateChildren` for the level below. A
 * per-thread counter ends this recursion. `NRegisterGuiDescriptionElements` must have run before
 * controls can build children through `LoadFromXml`.
 */
#include "gui/description/NGuiDescriptionLoader.h"

#include "data/xml/NXMLItem.h"
#include "foundation/text/NBaseLetter.h"
#include "gui/controls/NControlChildLoader.h"
#include "gui/controls/NControlValue.h"
#include "gui/layout/NLayout.h"
#include "values/NValue.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <vector>

namespace {

/// Creators of one kind, hashed by name into `N` buckets (a power of two), each kept in name order.
template <class C, size_t N> class CreatorTable {
public:
    // `N - 1` serves as a bit mask, which covers every bucket only for a power of two: with 32
    // buckets a hash of 77 goes to 77 & 31 = 13.
    static_assert((N & (N - 1)) == 0);

    void Insert(std::unique_ptr<C> creator) {
        Bucket& bucket = BucketOf(creator->GetName());
        // `std::move` is only a cast here, so `creator` still holds its object while `LowerBound`
        // reads the name. The new creator goes in front of equal names, which is why `Find`
        // returns the latest one.
        bucket.insert(LowerBound(bucket, creator->GetName()), std::move(creator));
        ++count_;
    }

    const C* Find(const NString& name) const {
        const Bucket& bucket = BucketOf(name);
        const auto found = LowerBound(bucket, name);
        // The lower bound may be a greater name, so equality has to be checked as well.
        if (found == bucket.end() || NCompareNoCase((*found)->GetName(), name) != 0)
            return nullptr;
        return found->get();
    }

    int32_t GetCount() const noexcept { return count_; }

private:
    using Bucket = std::vector<std::unique_ptr<C>>;

    // Hash and comparison must both ignore case, or "Grid" and "grid" could end up in different
    // buckets.
    Bucket& BucketOf(const NString& name) { return buckets_[name.HashNoCase() & (N - 1)]; }
    const Bucket& BucketOf(const NString& name) const { return buckets_[name.HashNoCase() & (N - 1)]; }

    /// The first creator whose name is not below `name`.
    template <class B> static auto LowerBound(B& bucket, const NString& name) {
        return std::lower_bound(bucket.begin(), bucket.end(), name,
                                [](const auto& creator, const NString& key) {
                                    return NCompareNoCase(creator->GetName(), key) < 0;
                                });
    }

    std::array<Bucket, N> buckets_;
    int32_t count_ = 0;
};

/// The one registry: made empty when the library loads, emptied when it unloads.
struct Registry {
    CreatorTable<NGuiDescriptionLoader::Creator, 32> creators;
    CreatorTable<NGuiDescriptionLoader::ValueCreator, 8> values;
    std::once_flag built;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

/// Levels of `CreateChildren` running on this thread, which bound the recursion through the readers.
thread_local int32_t gCreationLevels = 0;

// Counts down in the destructor, so the level is also given back when an exception leaves a
// reader.
class CreationLevel {
public:
    CreationLevel() noexcept { ++gCreationLevels; }
    ~CreationLevel() { --gCreationLevels; }
    CreationLevel(const CreationLevel&) = delete;
    CreationLevel& operator=(const CreationLevel&) = delete;
};

void LoadChildren(NControl& control, const NXMLItem& element) {
    // `false`, because these are the direct children of a control's element; only `FinishLayout`
    // passes `true`.
    NGuiDescriptionLoader::CreateChildren(control, element, false);
}

std::unique_ptr<NValue> LoadValue(const NXMLItem& element) {
    return NGuiDescriptionLoader::CreateValue(element);
}

} // namespace

void NGuiDescriptionLoader::BuildRegistry() {
    // If a registration throws, the flag stays unset and the next call starts over.
    std::call_once(TheRegistry().built, &NGuiDescriptionLoader::RegisterToolkitElements);
}

const NGuiDescriptionLoader::Creator* NGuiDescriptionLoader::FindCreator(const NXMLItem& element) {
    BuildRegistry();
    return TheRegistry().creators.Find(element.Name());
}

const NGuiDescriptionLoader::ValueCreator* NGuiDescriptionLoader::FindValueCreator(const NString& type) {
    BuildRegistry();
    return TheRegistry().values.Find(type);
}

std::unique_ptr<NValue> NGuiDescriptionLoader::CreateValue(const NXMLItem& element) {
    const ValueCreator* creator = FindValueCreator(element.GetRequiredAttribute("type"));
    return creator != nullptr ? creator->Create(element) : nullptr;
}

void NGuiDescriptionLoader::CreateChildren(NControl& parent, const NXMLItem& element, bool placeInLayout) {
    // Tested before the level is counted, so exactly `kMaxLevels` levels can run; a deeper one
    // returns without building anything.
    if (gCreationLevels >= NXMLItem::kMaxLevels)
        return;
    const CreationLevel level;
    const NXMLItem::SubItems& children = element.GetSubItems();
    for (int32_t i = 0; i < children.GetCount(); ++i) {
        const NXMLItem& child = *children[i];
        if (const Creator* creator = FindCreator(child))
            creator->Create(parent, child, placeInLayout);
    }
}

int32_t NGuiDescriptionLoader::GetCreatorCount() {
    BuildRegistry();
    return TheRegistry().creators.GetCount();
}

int32_t NGuiDescriptionLoader::GetValueCreatorCount() {
    BuildRegistry();
    return TheRegistry().values.GetCount();
}

void NGuiDescriptionLoader::Insert(std::unique_ptr<Creator> creator) {
    TheRegistry().creators.Insert(std::move(creator));
}

void NGuiDescriptionLoader::Insert(std::unique_ptr<ValueCreator> creator) {
    TheRegistry().values.Insert(std::move(creator));
}

void NGuiDescriptionLoader::FinishLayout(NControl& parent, NLayout& layout, const NXMLItem& element) {
    layout.LoadFromXml(element);
    CreateChildren(parent, element, true);
}

void NGuiDescriptionLoader::FinishControl(NControl& parent, NControl& control, const NXMLItem& element,
                                          bool placeInLayout) {
    // Reads first, so the control's own children exist before a layout receives it.
    control.LoadFromXml(element);
    if (!placeInLayout || parent.GetLinkedControl() == &control || parent.GetLayouts().IsEmpty())
        return;
    // Last means last at this moment: a control that follows a nested layout element goes into
    // that nested layout.
    NLayout& layout = *parent.GetLayouts()[parent.GetLayouts().GetCount() - 1];
    layout.AddControl(control);
    layout.LoadControlPlacement(control, element);
}

void NGuiDescriptionLoader::Describe(NValue& value, const NXMLItem& element) {
    // A value reads its keys through an item's look-up cache, which a const element cannot offer: it reads
    // a copy of the element's attributes.
    NXMLItem keys(element.Name());
    const NXMLItem::Attributes& attributes = element.GetAttributes();
    for (int32_t i = 0; i < attributes.GetCount(); ++i)
        keys.SetAttribute(attributes[i]->name, attributes[i]->value);
    value.LoadDescription(keys);
    // A "format" the formatter refuses fails the description here, not every time the value is shown
    // (which would stop every layout and paint of its window).
    value.GetText();
}

void NRegisterGuiDescriptionElements() {
    // The registry is filled before the two hooks are installed, so a hook never meets an empty
    // one.
    NGuiDescriptionLoader::BuildRegistry();
    NSetControlChildLoader(&LoadChildren);
    NSetValueElementLoader(&LoadValue);
}
