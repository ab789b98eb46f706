#pragma once

#include "foundation/text/NString.h"
#include "plugin/audio/NAudioPluginAutomationAdapter.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class NParameterPanel;
class NPlugin;
class ParameterBase;
class ParameterBaseCustom;
struct NParameterDeclaration;
struct NProcessingContext;
struct NSpecialParameterDeclaration;

/// Finds the wrapper of a declaration index: eight lists by index modulo 8, each sorted by index. The
/// main parameter panel looks its controls' parameters up in it.
class NParameterControlTable {
public:
    struct Entry {
        int32_t declarationIndex;
        ParameterBase* wrapper;
    };

    /// Enters `wrapper` for `declarationIndex` (before an equal index already there).
    void Add(int32_t declarationIndex, ParameterBase* wrapper);
    /// The wrapper entered for the index (the latest for a repeated index), or null.
    ParameterBase* Find(int32_t declarationIndex) const noexcept;
    /// Removes the entries of `firstIndex` and above (the wrappers of the extra list).
    void RemoveFrom(int32_t firstIndex) noexcept;
    void Clear() noexcept;
    int32_t GetCount() const noexcept { return count_; }

private:
    static constexpr int32_t kListCount = 8;

    static size_t ListOf(int32_t declarationIndex) noexcept;

    std::array<std::vector<Entry>, kListCount> lists_;
    int32_t count_ = 0;
};

/// Makes the automation adapters of one special declaration of kind 0 to 4 (signal generator, with
/// harmonics, ADSR, envelope, envelope graph), in their order, each over the declaration's object and
/// editor references and the effect `plugin`. The special parameters provide it; the builder then gives
/// each its owner, prefix, group text, order key and temporary mark. An unknown kind gives none.
using NSpecialParameterWrapperFactory = std::vector<std::unique_ptr<NAudioPlugin::AutomationAdapter>> (*)(
    NPlugin& plugin, const NSpecialParameterDeclaration& declaration);

/// Which declarations a build turns into wrappers.
enum class NParameterBuildScope {
    /// Both lists: the first as permanent adapters, the extra ones (dynamic effects only) as temporary.
    All,
    /// Only the temporary adapters anew, after the old ones were removed and the permanent ones kept:
    /// the extra lists and, for a dynamic effect, the special declarations.
    TemporaryOnly,
};

/// Where the builder puts its wrappers and what it ties the effect to.
struct NParameterBuildTarget {
    /// Owns the wrappers; its plug-in lock becomes the effect's lock.
    NAudioPlugin& plugin;
    /// Becomes the effect's processing context.
    NProcessingContext& context;
    /// Emptied on a full build, then filled with the declaration wrappers.
    NParameterControlTable& controlTable;
    /// The field that holds the main parameter panel while it exists.
    NParameterPanel* const* mainPanel = nullptr;
    /// Makes the special declarations' wrappers; without one kinds 0 to 4 make none.
    NSpecialParameterWrapperFactory specialFactory = nullptr;
    /// The first part of every wrapper's identifier texts.
    NString idPrefix;
};

/// What the build read from the effect's information flags.
struct NParameterBuildResult {
    bool wantsTransport = false;
    bool dynamicParameters = false;
};

/// Turns the effect's declarations into wrappers added to the target's plug-in: one per active number,
/// integer, list, switch and switched group start (in declaration order, numbered across both lists),
/// then the special declarations' wrappers. Points the effect's lock reference at the plug-in's lock and
/// its processing context at the target's, and sets the plug-in's needs-transport flag from the effect's.
/// Throws `NException` "Invalid plugin parameter type." for an active declaration of type 6 or of no
/// known type; the wrappers added before stay.
NParameterBuildResult NBuildParameterWrappers(const NParameterBuildTarget& target, NPlugin& effect,
                                              NParameterBuildScope scope = NParameterBuildScope::All);

/// A wrapper of the custom family over `declaration` (type 1 to 4; any other throws "Invalid plugin
/// parameter type."), named and keyed from it, with `idPrefix` and `orderKey`, added to `owner` (which
/// owns it) and entered as the declaration's custom parameter.
ParameterBaseCustom& NCreateCustomParameter(NAudioPlugin& owner, NParameterDeclaration& declaration,
                                            const NString& idPrefix, int32_t orderKey);

/// Appends `wrapper` to the plug-in's automation adapters, which own it.
void NAddParameterWrapper(NAudioPlugin& plugin, std::unique_ptr<NAudioPlugin::AutomationAdapter> wrapper);
