/*
 * Turns an effect's declarations into automation adapters and hands them to the plug-in, which
 * owns them except for the custom ones that an effect keeps itself. A build first ties the effect
 * to the plug-in's lock and the target's context, then clears the control table as far as the
 * scope asks, walks the plain declarations and ends with the special ones. The table holds bare
 * pointers to wrappers that the plug-in owns, so its entries must go when those adapters go.
 * Custom parameters over declarations held elsewhere are made one at a time and do not enter the
 * table.
 */
#include "plugin/params/NParameterBuilder.h"

#include "foundation/NException.h"
#include "plugin/effect/NPlugin.h"
#include "plugin/params/NParameterTypes.h"

#include <algorithm>

namespace {

/// Special wrappers after the first of a signal generator sort no earlier than this key.
constexpr int32_t kSignalGeneratorDetailOrderKey = 78;

// Marked noreturn so that a switch may end in this call without a value to return or a wrapper
// left null.
[[noreturn]] void ThrowInvalidType() {
    throw NException("Invalid plugin parameter type.");
}

/// The wrapper of an effect declaration's type; null for the types that make none.
std::unique_ptr<ParameterBase> MakeDeclarationWrapper(const NParameterDeclaration& declaration) {
    switch (declaration.type) {
    case NDeclarationType::None:
    case NDeclarationType::Text:
        return nullptr;
    case NDeclarationType::Number:
        return std::make_unique<ParameterFloatT<ParameterBase>>();
    case NDeclarationType::Integer:
        return std::make_unique<ParameterIntT<ParameterBase>>();
    case NDeclarationType::List:
        return std::make_unique<ParameterEnumT<ParameterBase>>();
    case NDeclarationType::Switch:
        return std::make_unique<ParameterBoolT<ParameterBase>>();
    case NDeclarationType::GroupStart:
        // A group start is a parameter only when it has a switch to write to; without one it
        // merely names its group.
        if (declaration.group.enable == nullptr)
            return nullptr;
        return std::make_unique<ParameterGroupT<ParameterBase>>();
    default:
        ThrowInvalidType();
    }
}

// Carries the current group name from one declaration to the next. One walk must therefore serve
// both lists in order: a group still open at the end of the first list also covers the extra
// declarations.
class DeclarationWalk {
public:
    DeclarationWalk(const NParameterBuildTarget& target, NPlugin& effect)
        : target_(target), effect_(effect) {}

    /// One declaration; `index` counts every declaration walked, `add` says whether it becomes a wrapper.
    void Visit(NParameterDeclaration& declaration, int32_t index, bool add, bool temporary) {
        // The group end is handled before the active test, so an inactive declaration still closes
        // its group. An inactive group start, in contrast, opens none.
        if (declaration.HasFlag(NParameterFlag::kGroupEnd))
            groupName_ = NString();
        if (!declaration.HasFlag(NParameterFlag::kActive))
            return;
        if (declaration.type == NDeclarationType::GroupStart)
            groupName_ = declaration.name;
        // Made even when `add` is false, so a declaration that is only walked past still has its
        // type checked; the wrapper is then dropped.
        std::unique_ptr<ParameterBase> wrapper = MakeDeclarationWrapper(declaration);
        if (wrapper == nullptr || !add)
            return;
        wrapper->SetOwner(&target_.plugin);
        wrapper->Attach(effect_, declaration, index, target_.mainPanel);
        wrapper->SetName(declaration.name);
        wrapper->SetIDQualifier(declaration.GetIDQualifier());
        wrapper->SetGroupName(groupName_);
        wrapper->SetOrderKey(declaration.orderKey);
        wrapper->SetIDPrefix(target_.idPrefix);
        wrapper->SetTemporary(temporary);
        // The table takes the bare pointer before the move below empties `wrapper`; the object
        // itself stays where it is, so the entry remains valid while the plug-in keeps the
        // adapter.
        target_.controlTable.Add(index, wrapper.get());
        NAddParameterWrapper(target_.plugin, std::move(wrapper));
    }

private:
    const NParameterBuildTarget& target_;
    NPlugin& effect_;
    NString groupName_;
};

void AddSpecialWrappers(const NParameterBuildTarget& target, NPlugin& effect,
                        const NSpecialParameterDeclaration& special, bool temporary) {
    if (special.kind == NSpecialParameterKind::CustomParameter) {
        // The cast checks nothing: for this kind `object` must point to a wrapper of the custom
        // family or be null.
        auto* wrapper = static_cast<ParameterBaseCustom*>(special.object);
        if (wrapper == nullptr)
            return;
        wrapper->SetOwner(&target.plugin);
        wrapper->SetTemporary(temporary);
        wrapper->SetIDPrefix(target.idPrefix);
        wrapper->SetGroupText(special.GetGroupText());
        wrapper->SetOrderKey(special.orderKey);
        // The effect keeps it: the list only borrows.
        target.plugin.AddAutomationAdapter(*wrapper);
        return;
    }
    if (target.specialFactory == nullptr)
        return;
    const bool generator = special.kind == NSpecialParameterKind::SignalGenerator ||
                           special.kind == NSpecialParameterKind::SignalGeneratorWithHarmonics;
    auto wrappers = target.specialFactory(effect, special);
    for (size_t i = 0; i < wrappers.size(); ++i) {
        auto& wrapper = wrappers[i];
        if (wrapper == nullptr)
            continue;
        wrapper->SetOwner(&target.plugin);
        wrapper->SetTemporary(temporary);
        wrapper->SetIDPrefix(target.idPrefix);
        wrapper->SetGroupText(special.GetGroupText());
        // The first wrapper keeps the declared key and later ones are raised to at least 78: a
        // declared key of 10 gives 10, 78, 78, while 90 gives 90 throughout. A null slot still
        // counts, so the wrapper after a null first one gets the raised key.
        wrapper->SetOrderKey(generator && i > 0 ? std::max(special.orderKey, kSignalGeneratorDetailOrderKey)
                                                : special.orderKey);
        NAddParameterWrapper(target.plugin, std::move(wrapper));
    }
}

} // namespace

void NParameterControlTable::Add(int32_t declarationIndex, ParameterBase* wrapper) {
    std::vector<Entry>& list = lists_[ListOf(declarationIndex)];
    // Stopping at the first index not below the new one keeps the list sorted, which the binary
    // search in `Find` relies on. Index 10 goes to list 2, between 2 and 18.
    const auto place = std::find_if(list.begin(), list.end(), [declarationIndex](const Entry& entry) {
        return entry.declarationIndex >= declarationIndex;
    });
    list.insert(place, Entry{declarationIndex, wrapper});
    ++count_;
}

ParameterBase* NParameterControlTable::Find(int32_t declarationIndex) const noexcept {
    const std::vector<Entry>& list = lists_[ListOf(declarationIndex)];
    const auto found =
        std::lower_bound(list.begin(), list.end(), declarationIndex,
                         [](const Entry& entry, int32_t index) { return entry.declarationIndex < index; });
    return found != list.end() && found->declarationIndex == declarationIndex ? found->wrapper : nullptr;
}

void NParameterControlTable::RemoveFrom(int32_t firstIndex) noexcept {
    for (std::vector<Entry>& list : lists_) {
        const auto first = std::find_if(list.begin(), list.end(), [firstIndex](const Entry& entry) {
            return entry.declarationIndex >= firstIndex;
        });
        // The list is sorted, so everything from `first` on is to go; the count must be lowered
        // before the erase invalidates the iterator.
        count_ -= static_cast<int32_t>(list.end() - first);
        list.erase(first, list.end());
    }
}

void NParameterControlTable::Clear() noexcept {
    for (std::vector<Entry>& list : lists_)
        list = {};
    count_ = 0;
}

size_t NParameterControlTable::ListOf(int32_t declarationIndex) noexcept {
    // The cast to unsigned keeps a negative index within the eight lists; a signed remainder could
    // be negative.
    return static_cast<uint32_t>(declarationIndex) % kListCount;
}

NParameterBuildResult NBuildParameterWrappers(const NParameterBuildTarget& target, NPlugin& effect,
                                              NParameterBuildScope scope) {
    NPluginInfo& info = effect.GetInfo();
    NParameterBuildResult result;
    result.wantsTransport = info.HasFlag(NPluginInfo::kWantsTransport);
    result.dynamicParameters = info.HasFlag(NPluginInfo::kDynamicParameters);
    target.plugin.SetNeedsTransport(result.wantsTransport);
    // A rebuild from the effect's request finds both shared already; writing them again would race with
    // the threads that read them meanwhile.
    if (&effect.GetLock() != &target.plugin.GetPluginLock())
        effect.SetLockReference(&target.plugin.GetPluginLock());
    if (info.context != &target.context)
        info.context = &target.context;

    const bool permanent = scope == NParameterBuildScope::All;
    // Extra declarations are numbered from the size of the first list. With 10 declarations a
    // temporary rebuild removes entries 10 and above and keeps 0 to 9, whose wrappers still exist.
    if (permanent)
        target.controlTable.Clear();
    else
        target.controlTable.RemoveFrom(static_cast<int32_t>(info.GetDeclarations().size()));

    DeclarationWalk walk(target, effect);
    int32_t index = 0;
    // A temporary rebuild walks the first list too, without adding anything, so that the numbering
    // and the group name are right when the extra list begins.
    for (NParameterDeclaration& declaration : info.GetDeclarations())
        walk.Visit(declaration, index++, permanent, false);
    if (result.dynamicParameters) {
        for (NParameterDeclaration* declaration : info.extraDeclarations) {
            // A null entry makes no wrapper but uses up its index, so the numbers of those behind
            // it match their places in the list.
            if (declaration != nullptr)
                walk.Visit(*declaration, index, true, true);
            ++index;
        }
    }

    // A dynamic effect's special wrappers are all temporary, so a rebuild makes them all anew.
    if (permanent || result.dynamicParameters) {
        for (const NSpecialParameterDeclaration& special : info.GetSpecialDeclarations())
            AddSpecialWrappers(target, effect, special, result.dynamicParameters);
    }
    if (result.dynamicParameters) {
        for (const NSpecialParameterDeclaration* special : info.extraSpecialDeclarations) {
            if (special != nullptr)
                AddSpecialWrappers(target, effect, *special, true);
        }
    }
    return result;
}

ParameterBaseCustom& NCreateCustomParameter(NAudioPlugin& owner, NParameterDeclaration& declaration,
                                            const NString& idPrefix, int32_t orderKey) {
    std::unique_ptr<ParameterBaseCustom> wrapper;
    switch (declaration.type) {
    case NDeclarationType::Number:
        wrapper = std::make_unique<ParameterFloatT<ParameterBaseCustom>>();
        break;
    case NDeclarationType::Integer:
        wrapper = std::make_unique<ParameterIntT<ParameterBaseCustom>>();
        break;
    case NDeclarationType::List:
        wrapper = std::make_unique<ParameterEnumT<ParameterBaseCustom>>();
        break;
    case NDeclarationType::Switch:
        wrapper = std::make_unique<ParameterBoolT<ParameterBaseCustom>>();
        break;
    // Thrown before anything is added, so a refused declaration leaves the owner unchanged.
    default:
        ThrowInvalidType();
    }
    wrapper->SetOwner(&owner);
    wrapper->Attach(declaration);
    wrapper->SetName(declaration.name);
    wrapper->SetIDQualifier(declaration.GetIDQualifier());
    wrapper->SetIDPrefix(idPrefix);
    wrapper->SetOrderKey(orderKey);
    // The reference is taken before the move, after which `wrapper` is null; it stays good as long
    // as the owner keeps the adapter.
    ParameterBaseCustom& made = *wrapper;
    NAddParameterWrapper(owner, std::move(wrapper));
    declaration.customParameter = &made;
    return made;
}

void NAddParameterWrapper(NAudioPlugin& plugin, std::unique_ptr<NAudioPlugin::AutomationAdapter> wrapper) {
    plugin.AddAutomationAdapter(std::move(wrapper));
}
