/*
 * Implements the effect side of the plug-in interface: Dispatch turns numbered host commands into
 * member calls, and SendHostRequest carries requests back through the host's call-back. A load
 * first reads an item into copies, then swaps them with the live declarations under the lock,
 * swaps back when a later step throws, and ends with CompleteLoad once the lock is released.
 * Random presets are drawn, taken in and announced, in that order, which keeps reading libraries
 * apart from changing objects. The free functions at the end translate one declaration to and from
 * XML attributes for whole stores, groups and prepared loads alike.
 */
#include "plugin/effect/NPlugin.h"

#include "data/xml/NXMLItem.h"
#include "dsp/siggen/NSignalGenerator.h"
#include "foundation/NException.h"
#include "foundation/text/NFormatter.h"
#include "foundation/time/NRandom.h"
#include "plugin/effect/NParameterRandomizer.h"
#include "presets/NPresetManager.h"
#include "presets/NPresetManagerT.h"
#include "values/NStoreContext.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace {

/// A generator's presets, loaded all or nothing: the preset goes into a copy, which replaces the settings
/// only when it was read whole.
struct SignalGeneratorPresetContent {
    // When LoadFromXML throws, only trial has been touched and generator keeps its settings. The
    // generator's lock is taken after the reading and covers just the final assignment.
    static bool Load(NSignalGenerator& generator, NXMLItem& item, NObject*) {
        NSignalGenerator trial;
        trial = generator;
        trial.LoadFromXML(item);
        NSynchronizerLocker lock(generator.GetLock());
        generator = trial;
        return true;
    }
    static bool Store(NSignalGenerator&, NXMLItem&, int32_t, NObject*, bool) { return false; }
};

/// The part of a declaration that loading changes, kept to undo a load that failed half-way.
struct DeclarationValues {
    explicit DeclarationValues(const NParameterDeclaration& declaration)
        : number(declaration.number), integer(declaration.integer), list(declaration.list),
          toggle(declaration.toggle),
          groupEnable(declaration.group.enable != nullptr && *declaration.group.enable),
          textValue(declaration.textValue) {}

    /// Swaps these values with the declaration's; nothing is allocated.
    void Exchange(NParameterDeclaration& declaration) noexcept {
        // Two calls in a row cancel out; CommitLoad relies on this to undo an exchange.
        std::swap(declaration.number, number);
        std::swap(declaration.integer, integer);
        std::swap(declaration.list, list);
        std::swap(declaration.toggle, toggle);
        if (declaration.group.enable != nullptr)
            std::swap(*declaration.group.enable, groupEnable);
        std::swap(declaration.textValue, textValue);
    }

    // Copies instead of swapping, so the kept values remain available afterwards. The group switch
    // is written through the declaration's own pointer, which for the copies of a prepared load
    // leads to their private flags.
    void Restore(NParameterDeclaration& declaration) const noexcept {
        declaration.number = number;
        declaration.integer = integer;
        declaration.list = list;
        declaration.toggle = toggle;
        if (declaration.group.enable != nullptr)
            *declaration.group.enable = groupEnable;
        declaration.textValue = textValue;
    }

    NParameterDeclaration::NumberPart number;
    NParameterDeclaration::IntegerPart integer;
    NParameterDeclaration::ListPart list;
    NParameterDeclaration::SwitchPart toggle;
    // Kept by value, because the declaration holds only a pointer to its switch. Without a switch
    // this is false and is never written back, since Exchange and Restore test the pointer first.
    bool groupEnable;
    NString textValue;
};

/// The declarations of the group that starts at `first`: up to the next group start after it.
std::span<NParameterDeclaration> GroupAt(std::span<NParameterDeclaration> declarations, int32_t first) {
    // An index outside the list gives an empty span, so the loops over a group simply do nothing.
    if (first < 0 || static_cast<size_t>(first) >= declarations.size())
        return {};
    // The scan starts one past `first`, so that the group's own start does not end it. With group
    // starts at 0 and 4 among 7 declarations, first 0 gives 0 to 3 and first 4 gives 4 to 6.
    size_t end = static_cast<size_t>(first) + 1;
    while (end < declarations.size() && declarations[end].type != NDeclarationType::GroupStart)
        ++end;
    return declarations.subspan(static_cast<size_t>(first), end - static_cast<size_t>(first));
}

// Takes 64 bits so that a value too large for int32_t is limited and not wrapped. In the reversed
// range of minimum 10 and maximum 3, the value 5 becomes 3 and then 10; std::clamp would be
// undefined there.
int32_t ClampToInt32(int64_t value, int32_t minimum, int32_t maximum) noexcept {
    // The maximum first, so that the minimum wins for a reversed range.
    return static_cast<int32_t>(std::max<int64_t>(std::min<int64_t>(value, maximum), minimum));
}

} // namespace

NPlugin::~NPlugin() = default;

// A null `args` is replaced by an empty local one, so the cases can use `a` without a test.
// Enumerated commands with no case here, such as Process or GetLatency, answer −1 like unknown
// numbers; an effect that supports them answers them in its override.
intptr_t NPlugin::Dispatch(intptr_t command, NPluginCallArgs* args) {
    NPluginCallArgs none;
    NPluginCallArgs& a = args != nullptr ? *args : none;
    switch (static_cast<NPluginCommand>(command)) {
    case NPluginCommand::SetHostCallback:
        return reinterpret_cast<intptr_t>(
            SetHostCallback(a.GetValue(0), reinterpret_cast<NPluginHostCallbackFunction>(a.GetValue(1))));
    case NPluginCommand::Destroy: {
        // Waits until no other thread is inside the effect.
        GetLock().Lock(NSynchronizer::kWaitForever);
        // Released before the delete, because the lock may be this object's own `ownLock_`, which
        // is destroyed with it. After the delete no member may be used, hence the constant answer.
        GetLock().Unlock();
        delete this;
        return 0;
    }
    case NPluginCommand::GetInfo:
        return reinterpret_cast<intptr_t>(&info_);
    case NPluginCommand::HostAttached:
        OnHostAttached();
        return 0;
    case NPluginCommand::ParameterChanged: {
        const intptr_t index = a.GetValue(0);
        const auto declarations = info_.GetDeclarations();
        // Checked at full width before the cast to int32_t below, so that a large index cannot be
        // narrowed into a valid one.
        const bool known = index >= 0 && static_cast<size_t>(index) < declarations.size();
        OnParameterChanged(known ? static_cast<int32_t>(index) : -1);
        // For an unknown index there is no flag to ask, so the update always runs. Testing
        // `!known` first also keeps the subscript inside the list.
        if (!known || declarations[static_cast<size_t>(index)].HasFlag(NParameterFlag::kNeedsUpdate))
            UpdateFromParameters();
        return 0;
    }
    case NPluginCommand::CreateEditor:
        return CreateEditor(static_cast<NPluginEditorParents*>(a.GetPointer(0))) ? 0 : kPluginEditorNotBuilt;
    case NPluginCommand::DestroyEditor:
        DestroyEditor(static_cast<NPluginEditorParents*>(a.GetPointer(0)));
        return 0;
    case NPluginCommand::Store:
        // A null item answers 0, which a host cannot tell from a store that returned false. Load
        // does the same.
        if (a.GetPointer(0) == nullptr)
            return 0;
        return Store(*static_cast<NXMLItem*>(a.GetPointer(0))) ? 1 : 0;
    case NPluginCommand::Load:
        if (a.GetPointer(0) == nullptr)
            return 0;
        return Load(*static_cast<NXMLItem*>(a.GetPointer(0))) ? 1 : 0;
    case NPluginCommand::CustomCommand:
        CustomCommand();
        return 0;
    case NPluginCommand::CustomQuery:
        return CustomQuery(a.GetValue(0));
    case NPluginCommand::Randomize:
        // The amount arrives as the address of a double. A null address answers −1, as an unknown
        // command does, whereas a finished Randomize in this class answers 0.
        if (a.GetPointer(0) == nullptr)
            return -1;
        return Randomize(*static_cast<const double*>(a.GetPointer(0)));
    case NPluginCommand::CustomQuery2:
        return CustomQuery2(a.GetValue(0), a.GetValue(1));
    default:
        return -1;
    }
}

NPlugin* NPlugin::SetHostCallback(intptr_t userData, NPluginHostCallbackFunction callback) {
    hostUserData_ = userData;
    hostCallback_ = callback;
    return this;
}

// Takes no lock of its own; CommitLoad calls it with the lock already held.
void NPlugin::SyncParameterValues() {
    for (NParameterDeclaration& declaration : info_.GetDeclarations()) {
        if (declaration.type == NDeclarationType::Number)
            declaration.number.processingValue = declaration.number.value;
    }
}

void NPlugin::OnParameterChanged(int32_t) {}

bool NPlugin::CreateEditor(NPluginEditorParents*) {
    return true;
}

void NPlugin::DestroyEditor(NPluginEditorParents*) {}

bool NPlugin::Store(NXMLItem& item) {
    // Held over the custom state as well, so that parameters and custom state in the item belong
    // to the same moment.
    NPluginLockGuard lock(*this);
    for (const NParameterDeclaration& declaration : info_.GetDeclarations())
        NStoreParameter(item, declaration, false);
    NStoreContext context(NStoreContext::Direction::Store, item);
    StoreCustomState(context);
    return true;
}

struct NPluginLoad::Declarations {
    /// The loaded values, one per declaration in order; swapped with the live ones when committed, so
    /// that they then hold the values from before.
    std::vector<DeclarationValues> values;
    /// Copies of the declarations the values were read into, with the group switches they point at:
    /// what the values are stored through.
    std::vector<NParameterDeclaration> copies;
    std::unique_ptr<bool[]> groupFlags;
};

// Allocated here, so `declarations_` is not null in any load and the functions below use it
// without a test.
NPluginLoad::NPluginLoad() : declarations_(std::make_unique<Declarations>()) {}

// Defined here and not in the header, because the unique_ptr can destroy Declarations only where
// that type is complete.
NPluginLoad::~NPluginLoad() = default;

bool NPlugin::Load(NXMLItem& item) {
    // The item is read aside; the lock that blocks hold is taken only to take the result over, so a
    // block sees either the old settings or the new ones.
    const std::unique_ptr<NPluginLoad> load = PrepareLoad(item);
    // CommitLoad has released its lock by the time either CompleteLoad call runs, whether it
    // returned or threw. `load` lives outside the try, so the replaced settings are freed only
    // after both steps.
    try {
        CommitLoad(*load);
    } catch (...) {
        CompleteLoad();
        throw;
    }
    CompleteLoad();
    return true;
}

std::unique_ptr<NPluginLoad> NPlugin::PrepareLoad(const NXMLItem& item) {
    auto load = std::make_unique<NPluginLoad>();
    std::vector<NParameterDeclaration> copies;
    std::unique_ptr<bool[]> groupFlags;
    {
        NPluginLockGuard lock(*this);
        const auto declarations = info_.GetDeclarations();
        copies.assign(declarations.begin(), declarations.end());
        // A group switch lives outside its declaration: the copy's points at a flag of its own.
        groupFlags = std::make_unique<bool[]>(copies.size());
        for (size_t i = 0; i < copies.size(); ++i) {
            if (copies[i].group.enable != nullptr) {
                // The switch must be read through the old pointer before the next line redirects
                // it. Flag i belongs to copy i; declarations without a switch leave theirs unused.
                groupFlags[i] = *copies[i].group.enable;
                copies[i].group.enable = &groupFlags[i];
            }
        }
    }
    for (NParameterDeclaration& copy : copies)
        NLoadParameter(item, copy, false);
    load->declarations_->values.reserve(copies.size());
    // The group pointers of the copies lead to their own flags by now, so the values pick up the
    // switches just loaded and not the live ones.
    for (const NParameterDeclaration& copy : copies)
        load->declarations_->values.emplace_back(copy);
    // Moving hands over the vector's and the array's buffers without relocating them, so the
    // pointers from the copies into the flags stay valid. The two must therefore stay together in
    // the load.
    load->declarations_->copies = std::move(copies);
    load->declarations_->groupFlags = std::move(groupFlags);
    PrepareCustomState(item, *load);
    return load;
}

// Meaningful only after CommitLoad: until the exchange, `values` holds the newly read settings and
// not the replaced ones. The copies supply identifiers and types and serve as scratch space, which
// is overwritten even though `load` is const.
void NPlugin::StoreReplaced(const NPluginLoad& load, NXMLItem& item) {
    const NPluginLoad::Declarations& prepared = *load.declarations_;
    std::vector<NParameterDeclaration>& copies = load.declarations_->copies;
    for (size_t i = 0; i < copies.size() && i < prepared.values.size(); ++i) {
        prepared.values[i].Restore(copies[i]);
        NStoreParameter(item, copies[i], false);
    }
    StoreReplacedCustomState(load, item);
}

void NPlugin::CommitLoad(NPluginLoad& load) {
    NPluginLockGuard lock(*this);
    const auto declarations = info_.GetDeclarations();
    std::vector<DeclarationValues>& values = load.declarations_->values;
    // The effect's declarations cannot change between the halves of a load but for a parameter-list
    // rebuild; then the prepared values no longer belong to them.
    if (values.size() != declarations.size())
        throw NException("The parameters changed while the settings were loaded.");
    // Pairs values and declarations by position, which the size test above makes possible.
    const auto exchange = [&] {
        for (size_t i = 0; i < declarations.size(); ++i)
            values[i].Exchange(declarations[i]);
    };
    // The declarations go first, so that the custom state and the hooks after it already find the
    // new parameter values.
    exchange();
    try {
        CommitCustomState(load);
    } catch (...) {
        // CommitCustomState has to undo its own changes when it throws, so only the declarations
        // are left to swap back.
        exchange();
        throw;
    }
    try {
        OnLoaded();
        UpdateFromParameters();
        // Needed because the exchange brought over whole NumberParts, whose processingValue was
        // copied before the item was read. With 0.8 loaded over 0.2, it would still be 0.2 here.
        // It runs last to pick up changes the two hooks make to the values.
        SyncParameterValues();
    } catch (...) {
        // The settings from before go back, and what they derive is computed for them again.
        exchange();
        NCatchAll("NPlugin::CommitLoad", [&] {
            // `load.custom` has held the old custom state since the first commit, so the same call
            // puts it back. The hooks then run again in the same order, this time on the restored
            // values.
            CommitCustomState(load);
            OnLoaded();
            UpdateFromParameters();
            SyncParameterValues();
        });
        throw;
    }
}

void NPlugin::StoreCustomState(NStoreContext&) {}

namespace {

/// The base's custom state: the stored item, loaded when the load is committed.
struct StoredCustomState : NPluginCustomLoad {
    explicit StoredCustomState(const NXMLItem& stored) : item(stored) {}
    // Held by value, because the caller's item need not exist any more when the load is committed.
    NXMLItem item;
};

} // namespace

void NPlugin::PrepareCustomState(const NXMLItem& item, NPluginLoad& load) {
    load.custom = std::make_unique<StoredCustomState>(item);
}

void NPlugin::CommitCustomState(NPluginLoad& load) {
    // Null when `load.custom` is empty or of an effect's own type; such a load has nothing to
    // exchange here.
    auto* stored = dynamic_cast<StoredCustomState*>(load.custom.get());
    if (stored == nullptr)
        return;
    // Filled with the present state before anything is loaded. It serves twice: to undo a load
    // that throws, and as the replaced state once the load has succeeded.
    NXMLItem live(stored->item.GetName());
    {
        NStoreContext context(NStoreContext::Direction::Store, live);
        StoreCustomState(context);
    }
    try {
        NStoreContext context(NStoreContext::Direction::Load, stored->item);
        StoreCustomState(context);
    } catch (...) {
        // A load that threw may have changed part of the state, so all of it is loaded again from
        // `live`. Once this returns, the `throw` below passes on the exception of the load itself.
        NCatchAll("NPlugin::CommitCustomState", [&] {
            NStoreContext context(NStoreContext::Direction::Load, live);
            StoreCustomState(context);
        });
        throw;
    }
    // Last, so that a failed load leaves the prepared item in place. From here on the item holds
    // the replaced state, and a second commit loads it back.
    stored->item = std::move(live);
}

void NPlugin::StoreReplacedCustomState(const NPluginLoad& load, NXMLItem& item) {
    const auto* stored = dynamic_cast<const StoredCustomState*>(load.custom.get());
    if (stored == nullptr)
        return;
    // After a commit this item contains just what StoreCustomState wrote, so all its attributes
    // can be copied. Before a commit it is the whole stored item, and its parameter attributes
    // would also land in `item`.
    for (int32_t i = 0; i < stored->item.GetAttributes().GetCount(); ++i) {
        const NAttribute& attribute = *stored->item.GetAttributes()[i];
        item.SetAttribute(attribute.name, attribute.value);
    }
    // Attributes cover the top level only; nested items are copied separately, with the parent and
    // depth of `item` in place of those of the kept one.
    item.CopySubItemsFrom(stored->item, item.GetParent(), item.GetDepth());
}

void NPlugin::StoreParameterGroup(int32_t first, NXMLItem& item) {
    NPluginLockGuard lock(*this);
    for (const NParameterDeclaration& declaration : GroupAt(info_.GetDeclarations(), first))
        NStoreParameter(item, declaration, true);
}

// Unlike PrepareLoad, this reads straight into the live declarations, so the lock is held while
// the attributes are read. An index outside the list changes no value, but the hooks and the host
// request still follow.
void NPlugin::LoadParameterGroup(int32_t first, NXMLItem& item) {
    {
        NPluginLockGuard lock(*this);
        for (NParameterDeclaration& declaration : GroupAt(info_.GetDeclarations(), first))
            NLoadParameter(item, declaration, true);
    }
    OnLoaded();
    UpdateFromParameters();
    SyncParameterValues();
    // Sent last, so that a host reading parameters from within its call-back finds the processing
    // values already in step.
    NotifyHostParametersLoaded();
}

intptr_t NPlugin::CustomQuery(intptr_t) {
    return -1;
}

int32_t NPlugin::Randomize(double amount) {
    for (NParameterDeclaration& declaration : info_.GetDeclarations())
        NRandomizeDeclaration(declaration, false, amount);
    // Limited in the same way as for each declaration. Otherwise an amount of 1.5 would draw the
    // declarations afresh but leave out the presets.
    if (NIsFullRandomAmount(NLimitRandomAmount(amount)))
        RandomizePresets();
    // After the presets, so that one update covers both them and the declarations.
    // SyncParameterValues is not needed, as NRandomizeDeclaration has set the processing values.
    UpdateFromParameters();
    return 0;
}

/// One object's drawn preset: its manager (owned for a signal generator, which has none of its own) and the
/// mixture, and whether the object took it in.
struct NRandomPresetDraws::Draw {
    // For a signal generator this points at the object in `ownManager`. Moving a Draw moves only
    // the owning pointer, so the address stays valid inside the vector.
    NPresetManagerBase* manager = nullptr;
    std::unique_ptr<NPresetManagerBase> ownManager;
    NXMLItem mixture;
    // Set by TakeRandomPresets, then read and cleared by AnnounceRandomPresets.
    bool taken = false;
};

NRandomPresetDraws::NRandomPresetDraws() = default;
// The special members are defined below Draw, because a vector of it can be destroyed or moved
// only where Draw is complete.
NRandomPresetDraws::~NRandomPresetDraws() = default;
NRandomPresetDraws::NRandomPresetDraws(NRandomPresetDraws&&) noexcept = default;
NRandomPresetDraws& NRandomPresetDraws::operator=(NRandomPresetDraws&&) noexcept = default;

namespace {

/// Mixes a random preset of `manager`'s library into `mixture`. A library that cannot be read (a damaged
/// compressed preset) draws nothing: its object keeps its settings, and the others draw theirs.
bool DrawRandomPreset(const NPresetManagerBase& manager, NXMLItem& mixture) {
    try {
        // Zero counts as no draw, just as an unreadable library does. Exceptions other than
        // NException pass on to the caller.
        return manager.MixRandomPreset(mixture) != 0;
    } catch (const NException&) {
        return false;
    }
}

} // namespace

void NPlugin::RandomizePresets() {
    // Must outlive all three steps, since it owns the temporary managers that the take and the
    // announcement call.
    NRandomPresetDraws draws;
    DrawGeneratorPresets(draws);
    TakeRandomPresets(draws);
    AnnounceRandomPresets(draws);
}

void NPlugin::RandomizeParameterPresets() {
    NRandomPresetDraws draws;
    DrawParameterPresets(draws);
    TakeRandomPresets(draws);
    AnnounceRandomPresets(draws);
}

void NPlugin::NoteDeclarationLists(NRandomPresetDraws& draws) const {
    // Under the plug-in lock, which a rebuild of the lists holds.
    if (draws.listsNoted_)
        return;
    // Address and length together identify a list. When both draw functions fill the same `draws`,
    // the notes of the first stay, so a changed address or length between the two is noticed by
    // the take as well.
    draws.declarations_ = info_.GetDeclarations().data();
    draws.declarationCount_ = info_.GetDeclarations().size();
    draws.specialDeclarations_ = info_.GetSpecialDeclarations().data();
    draws.specialDeclarationCount_ = info_.GetSpecialDeclarations().size();
    draws.listsNoted_ = true;
}

void NPlugin::DrawGeneratorPresets(NRandomPresetDraws& draws) {
    // The lists are read under the plug-in lock, the libraries without it.
    struct Candidate {
        NSignalGenerator* generator;
        int32_t chance;
    };
    std::vector<Candidate> candidates;
    {
        NPluginLockGuard lock(*this);
        NoteDeclarationLists(draws);
        for (const NSpecialParameterDeclaration& special : info_.GetSpecialDeclarations()) {
            // Other kinds stay in the list with a null generator, because they too use up a random
            // number below.
            const bool generator = special.kind == NSpecialParameterKind::SignalGenerator ||
                                   special.kind == NSpecialParameterKind::SignalGeneratorWithHarmonics;
            candidates.push_back({generator ? static_cast<NSignalGenerator*>(special.object) : nullptr,
                                  special.randomPresetChance});
        }
    }
    for (const Candidate& candidate : candidates) {
        // Drawn before the tests, so that each special declaration advances the shared state, even
        // one without a generator or a chance. Moving it below them would change the numbers that
        // later declarations get.
        const uint32_t state = NRandom32();
        if (candidate.generator == nullptr || candidate.chance <= 0)
            continue;
        if (NRandomChoice(state, candidate.chance) != 0)
            continue;
        auto manager = std::make_unique<NPresetManagerT<NSignalGenerator, SignalGeneratorPresetContent>>();
        manager->SetLibraryName("NSignalGenerator");
        manager->SetManagedObject(candidate.generator);
        NRandomPresetDraws::Draw draw;
        if (!DrawRandomPreset(*manager, draw.mixture))
            continue;
        // Taken before the next line empties `manager`; the object itself does not move.
        draw.manager = manager.get();
        draw.ownManager = std::move(manager);
        draws.draws_.push_back(std::move(draw));
    }
}

void NPlugin::DrawParameterPresets(NRandomPresetDraws& draws) {
    // The lists are read under the plug-in lock, the libraries without it.
    std::vector<NPresetManagerBase*> managers;
    {
        NPluginLockGuard lock(*this);
        NoteDeclarationLists(draws);
        for (NParameterDeclaration& declaration : info_.GetDeclarations())
            if (NPresetManagerBase* manager = declaration.GetPresetManager())
                managers.push_back(manager);
    }
    // No chance is asked here: each manager noted above draws, and one that yields no mixture is
    // left out.
    for (NPresetManagerBase* manager : managers) {
        NRandomPresetDraws::Draw draw;
        if (!DrawRandomPreset(*manager, draw.mixture))
            continue;
        draw.manager = manager;
        draws.draws_.push_back(std::move(draw));
    }
}

void NPlugin::TakeRandomPresets(NRandomPresetDraws& draws) {
    // The draws point into the lists they were made from; a rebuild since has taken those objects away.
    if (draws.listsNoted_ && (draws.declarations_ != info_.GetDeclarations().data() ||
                              draws.declarationCount_ != info_.GetDeclarations().size() ||
                              draws.specialDeclarations_ != info_.GetSpecialDeclarations().data() ||
                              draws.specialDeclarationCount_ != info_.GetSpecialDeclarations().size())) {
        // Emptied and not just skipped, so that AnnounceRandomPresets finds nothing to announce.
        draws.draws_.clear();
        return;
    }
    // When one object throws, those before it keep their `taken` mark, so an announcement
    // afterwards still reaches them and no later one.
    for (NRandomPresetDraws::Draw& draw : draws.draws_)
        draw.taken = draw.manager->ApplyMixedPreset(draw.mixture);
}

void NPlugin::AnnounceRandomPresets(NRandomPresetDraws& draws) {
    for (NRandomPresetDraws::Draw& draw : draws.draws_) {
        if (draw.taken)
            draw.manager->FinishMixedPreset();
        // Cleared so that a second call does not announce the same preset again.
        draw.taken = false;
    }
}

intptr_t NPlugin::CustomQuery2(intptr_t, intptr_t) {
    return -1;
}

void NPlugin::NotifyHostStateChanged() {
    SendHostRequest(NPluginRequest::StateChanged, nullptr);
}

void NPlugin::NotifyHostParametersLoaded() {
    SendHostRequest(NPluginRequest::ParametersLoaded, nullptr);
}

void NPlugin::NotifyHostPresetLoaded(intptr_t index) {
    // Lives only for the duration of the request, so a host must not keep its address.
    NPluginCallArgs args(NPluginCallArgs::Kind::Plain, index);
    SendHostRequest(NPluginRequest::PresetLoaded, &args);
}

intptr_t NPlugin::SendHostRequest(NPluginRequest request, NPluginCallArgs* args) {
    if (hostCallback_ == nullptr)
        return 0;
    NPluginCallArgs none;
    // The call-back gets an empty argument object in place of a null pointer, so it can read
    // `args` without a test.
    return hostCallback_(hostUserData_, static_cast<intptr_t>(request), args != nullptr ? args : &none);
}

// Keeps the lock itself and not the plug-in, so the destructor releases the lock that was taken
// even if SetLockReference has pointed the plug-in at another since. When the constructor throws,
// the destructor does not run, and a lock that was not acquired is not released.
NPluginLockGuard::NPluginLockGuard(const NPlugin& plugin, int waitMs) : lock_(plugin.GetLock()) {
    if (lock_.Lock(waitMs) != 0)
        throw NException("Could not acquire mutex.");
}

NPluginLockGuard::~NPluginLockGuard() {
    lock_.Unlock();
}

NString NParameterStoreKey(const NParameterDeclaration& declaration, bool shortKey) {
    NString key = "parameter" + declaration.identifier;
    if (shortKey) {
        // The key begins with a letter, so only the right trim has an effect: "parameterGain2" and
        // "parameterGain3" both become "parameterGain". Identifiers within one group must
        // therefore differ in more than their trailing digits.
        key.TrimLeftBlanksAndDigits();
        key.TrimRightBlanksAndDigits();
    }
    return key;
}

void NStoreParameter(NXMLItem& item, const NParameterDeclaration& declaration, bool shortKey) {
    const NString key = NParameterStoreKey(declaration, shortKey);
    switch (declaration.type) {
    case NDeclarationType::Number:
        item.SetAttribute(key, NDoubleToString(declaration.number.value, 12));
        break;
    case NDeclarationType::Integer:
        item.SetAttributeInt(key, declaration.integer.value);
        break;
    case NDeclarationType::List:
        // Stored by name, so that LoadList still finds an entry whose position in the list has
        // changed. The suffix keeps the name apart from an index under the plain key.
        item.SetAttribute(key + "Enum", declaration.GetListName(declaration.list.index));
        break;
    case NDeclarationType::Switch:
        item.SetAttributeInt(key, declaration.toggle.value ? 1 : 0);
        break;
    case NDeclarationType::GroupStart:
        if (declaration.group.enable != nullptr)
            item.SetAttributeInt(key, *declaration.group.enable ? 1 : 0);
        break;
    case NDeclarationType::Text:
        item.SetAttribute(key, declaration.textValue);
        break;
    default:
        break;
    }
}

namespace {

// The fallback covers only a missing attribute. The result stays 64 bits wide until ClampToInt32
// has limited it, as narrowing 3000000000 first could make it negative.
int64_t ReadInteger(const NXMLItem& item, const NString& key, int64_t fallback) {
    const NAttribute* attribute = item.FindAttribute(key);
    return attribute != nullptr ? attribute->value.ToInteger(10) : fallback;
}

/// Whether a stored number's text names infinity or NaN as C runtimes print them: "inf", "nan", "-nan(ind)",
/// "1.#INF", "-1.#IND", "1.#QNAN". Such a text would otherwise read as 0 or as its leading digits.
bool NamesNonFiniteNumber(const NString& text) {
    const NString trimmed = text.Trimmed();
    // Steps over one sign, so that "-nan(ind)" is compared from position 1.
    const int32_t start = !trimmed.IsEmpty() && (trimmed[0] == u'-' || trimmed[0] == u'+') ? 1 : 0;
    // A match counts only right at `start`, so a name further inside the text is ignored. A '#'
    // counts anywhere, because it follows the leading digit in "1.#INF".
    return trimmed.FindNoCase("inf", start) == start || trimmed.FindNoCase("nan", start) == start ||
           trimmed.Find(u'#') >= 0;
}

void LoadNumber(const NXMLItem& item, const NString& key, NParameterDeclaration::NumberPart& number) {
    const NAttribute* attribute = item.FindAttribute(key);
    double value = attribute != nullptr ? attribute->value.ToDouble() : number.defaultValue;
    // A number that is not finite, or is stored as such, must not reach the processing.
    if (!std::isfinite(value) || (attribute != nullptr && NamesNonFiniteNumber(attribute->value)))
        value = number.defaultValue;
    // The minimum is applied last and wins for a reversed range, as in ClampToInt32.
    number.value = std::max(std::min(value, number.maximum), number.minimum);
}

void LoadList(const NXMLItem& item, const NString& key, NParameterDeclaration& declaration) {
    auto& list = declaration.list;
    // A stored name takes precedence; the plain key is read as an index only when there is none.
    if (const NAttribute* named = item.FindAttribute(key + "Enum")) {
        const int32_t entry = declaration.FindListEntry(named->value);
        list.index = entry >= 0 ? entry : list.defaultIndex;
        // Also true when the name matched no entry and the default index was taken.
        list.loadedByName = true;
    } else {
        list.loadedByName = false;
        // With 4 entries a stored 9 becomes 3. An empty list gives the range 0 to 0, so the index
        // is 0 and not −1.
        list.index = ClampToInt32(ReadInteger(item, key, list.defaultIndex), 0, std::max(list.count - 1, 0));
    }
    declaration.Clamp();
}

} // namespace

void NLoadParameter(const NXMLItem& item, NParameterDeclaration& declaration, bool shortKey) {
    const NString key = NParameterStoreKey(declaration, shortKey);
    switch (declaration.type) {
    case NDeclarationType::Number:
        LoadNumber(item, key, declaration.number);
        break;
    case NDeclarationType::Integer: {
        auto& integer = declaration.integer;
        integer.value =
            ClampToInt32(ReadInteger(item, key, integer.defaultValue), integer.minimum, integer.maximum);
        break;
    }
    case NDeclarationType::List:
        LoadList(item, key, declaration);
        break;
    case NDeclarationType::Switch:
        // Only the low byte decides: a stored 256 reads as off, 257 as on. Group switches follow
        // the same rule.
        declaration.toggle.value =
            (ReadInteger(item, key, declaration.toggle.defaultValue ? 1 : 0) & 0xFF) != 0;
        break;
    case NDeclarationType::GroupStart:
        // Writes through the pointer: into the copy's private flag during PrepareLoad, into the
        // live switch during LoadParameterGroup.
        if (declaration.group.enable != nullptr)
            *declaration.group.enable =
                (ReadInteger(item, key, declaration.group.defaultValue ? 1 : 0) & 0xFF) != 0;
        break;
    case NDeclarationType::Text: {
        const NAttribute* attribute = item.FindAttribute(key);
        // A text has no declared default to fall back on here, so a missing attribute empties it.
        declaration.textValue = attribute != nullptr ? attribute->value : NString();
        break;
    }
    default:
        break;
    }
}
