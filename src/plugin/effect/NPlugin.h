#pragma once

#include "data/module/NPluginCallArgs.h"
#include "foundation/events/NEventTarget.h"
#include "foundation/threads/NLock.h"
#include "plugin/effect/NParameterDeclaration.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class NObject;
class NStoreContext;
class NXMLItem;

/// The part of a prepared load that an effect's own data makes up (see `NPlugin::PrepareCustomState`).
class NPluginCustomLoad {
public:
    virtual ~NPluginCustomLoad() = default;
};

/// Random presets drawn for an effect's own preset-backed objects (its signal generators, its declarations
/// with presets of their own), each read from its object's library and mixed, waiting to be taken in. See
/// `NPlugin::DrawGeneratorPresets`.
class NRandomPresetDraws {
public:
    NRandomPresetDraws();
    ~NRandomPresetDraws();
    NRandomPresetDraws(NRandomPresetDraws&&) noexcept;
    NRandomPresetDraws& operator=(NRandomPresetDraws&&) noexcept;

    /// True when no object drew a preset.
    bool IsEmpty() const noexcept { return draws_.empty(); }

private:
    friend class NPlugin;
    struct Draw;
    std::vector<Draw> draws_;
    /// The effect's declaration lists as the first draw found them: a parameter-list rebuild before the
    /// take leaves the draws' objects behind.
    const void* declarations_ = nullptr;
    size_t declarationCount_ = 0;
    const void* specialDeclarations_ = nullptr;
    size_t specialDeclarationCount_ = 0;
    bool listsNoted_ = false;
};

/// Settings read from a stored item but not yet in use. `NPlugin::PrepareLoad` reads them with no lock
/// held; `NPlugin::CommitLoad` exchanges them with the live ones under the lock, which then only moves
/// values, so that afterwards the load holds the settings it replaced (and is released, with them, after
/// the lock). A load that could not be prepared is simply not committed, and the settings stay as they
/// were.
class NPluginLoad {
public:
    NPluginLoad();
    ~NPluginLoad();
    NPluginLoad(const NPluginLoad&) = delete;
    NPluginLoad& operator=(const NPluginLoad&) = delete;

    /// The effect's own data, set by its `PrepareCustomState`.
    std::unique_ptr<NPluginCustomLoad> custom;

private:
    friend class NPlugin;
    struct Declarations;
    std::unique_ptr<Declarations> declarations_;
};

/// The commands of an effect's `Dispatch`; the stored numbers are those every host sends.
enum class NPluginCommand : intptr_t {
    SetHostCallback = 0,
    Destroy = 1,
    GetInfo = 2,
    HostAttached = 3,
    ParameterChanged = 4,
    CreateEditor = 5,
    DestroyEditor = 6,
    GetEffectObject = 7,
    Store = 11,
    Load = 12,
    CustomCommand = 13,
    CustomQuery = 14,
    Randomize = 15,
    CustomQuery2 = 20,
    InitProcessing = 100,
    Process = 101,
    GetEffectStatus = 102,
    GetLatency = 103,
    ProcessSilence = 104,
    GetTailSize = 105,
    ProcessUpdate = 106,
    InitProcessingGUI = 107,
};

/// Command 5's answer when the effect could not build its own editor; 0 when it built it (or has none).
inline constexpr intptr_t kPluginEditorNotBuilt = 1;

/// The requests an effect sends to its host.
enum class NPluginRequest : intptr_t {
    HandleRequest0 = 0,
    StateChanged = 1,
    ParametersLoaded = 2,
    PresetLoaded = 3,
    DestroyTemporaryParameters = 4,
    RebuildParameters = 5,
    ReconnectParameters = 6,
    UpdateMaxBlockSize = 7,
};

/// The host's call-back: (user data, request, arguments) → answer.
using NPluginHostCallbackFunction = intptr_t (*)(intptr_t userData, intptr_t request, NPluginCallArgs* args);

/// The plug-in interface function an effect's library exports: (plug-in handle, command, arguments) →
/// answer. Everything is pointer-sized, so that answers can carry addresses.
using NPluginInterfaceFunction = intptr_t (*)(intptr_t plugin, intptr_t command, NPluginCallArgs* args);

/// The two containers an effect builds its own editor controls into (user, right); either may be null.
struct NPluginEditorParents {
    NObject* userContainer = nullptr;
    NObject* rightContainer = nullptr;
};

/// The effect-side plug-in object: a lock, the host's call-back and the plug-in information that lists
/// the effect's parameter declarations. Everything a host does with an effect goes through `Dispatch`, so
/// that the effect can live behind one plain exported function; the effect talks back through the host
/// call-back. On the declarations it stores, loads and randomizes its parameters.
///
/// The operations have no exception guard of their own: exceptions pass to the caller.
class NPlugin : public NEventTarget {
public:
    NPlugin() = default;
    ~NPlugin() override;

    /// The command table (`NPluginCommand`); −1 for a command it does not know.
    virtual intptr_t Dispatch(intptr_t command, NPluginCallArgs* args);
    /// Stores both; returns the plug-in.
    virtual NPlugin* SetHostCallback(intptr_t userData, NPluginHostCallbackFunction callback);
    /// Called after the host has read the plug-in information.
    virtual void OnHostAttached() {}
    /// Every number declaration: processing value := value.
    virtual void SyncParameterValues();
    /// `index` is a declaration index, −1 for several or unknown.
    virtual void OnParameterChanged(int32_t index);
    /// Recomputes the effect's processing state from its parameters.
    virtual void UpdateFromParameters() {}
    /// Builds the effect's own controls into the containers; none here. False when they could not be
    /// built: the effect has reported why, and command 5 answers `kPluginEditorNotBuilt`, so that its host
    /// fails the editor's creation (closing it with command 6) without an exception crossing the plug-in's
    /// interface function.
    virtual bool CreateEditor(NPluginEditorParents* parents);
    virtual void DestroyEditor(NPluginEditorParents* parents);
    /// Writes every declaration as an attribute of `item`, then the custom state. True.
    virtual bool Store(NXMLItem& item);
    /// Reads every declaration from `item` (a missing or unreadable value restores the default), then the
    /// custom state, then runs `OnLoaded`, `UpdateFromParameters` and `SyncParameterValues`, all under
    /// the lock reference. When the custom state throws, the declarations return to the values they had
    /// and the exception passes on. True.
    virtual bool Load(NXMLItem& item);
    /// The first half of a load, for any thread and without the lock held for long: copies the current
    /// values under the lock reference, then reads every declaration and the custom state from `item` into
    /// the copy (`PrepareCustomState`) with no lock held. Changes nothing live; throws what reading throws.
    std::unique_ptr<NPluginLoad> PrepareLoad(const NXMLItem& item);
    /// The second half, under the lock reference: exchanges the prepared values with the live ones, and the
    /// custom state (`CommitCustomState`), then runs `OnLoaded`, `UpdateFromParameters` and
    /// `SyncParameterValues`. Afterwards the load holds the values from before. When any step throws,
    /// everything is exchanged back, so that the settings are as they were, and the exception passes on.
    void CommitLoad(NPluginLoad& load);
    /// The last step of a load, after `CommitLoad` (also one that threw) once no lock is held: makes aside,
    /// and swaps in under the lock, what the commit could not take over ready-made, so that the commit only
    /// swaps. Whoever commits a load calls it after releasing the lock; `Load` does. Nothing in the base.
    virtual void CompleteLoad() {}
    /// Writes the settings that a committed `load` replaced into `item`, as `Store` would have written them
    /// before the commit, with no lock held (`StoreReplacedCustomState` for the custom state).
    void StoreReplaced(const NPluginLoad& load, NXMLItem& item);
    /// Stores or loads the effect's own data in the direction of the context.
    virtual void StoreCustomState(NStoreContext& context);
    /// Reads the effect's own data from `item` into `load.custom`, with no lock held (copying what it needs
    /// of the live data under the lock reference). The base keeps a copy of the item, which
    /// `CommitCustomState` loads through `StoreCustomState`; effects with custom state read it here.
    virtual void PrepareCustomState(const NXMLItem& item, NPluginLoad& load);
    /// Exchanges `load.custom` with the live data, under the lock reference: afterwards `load.custom` holds
    /// what was live, and a second call puts it back. All or nothing: when it throws, the live data is as it
    /// was. The base stores the live custom state into an item and loads the kept one, which suits effects
    /// with little custom state; effects with more override both halves.
    virtual void CommitCustomState(NPluginLoad& load);
    /// Writes the custom state that a committed `load` holds into `item`, as `StoreCustomState` writes the
    /// live one; no lock is held.
    virtual void StoreReplacedCustomState(const NPluginLoad& load, NXMLItem& item);
    /// The group that starts at declaration `first`, up to the next group start, with short keys, so
    /// that a group stored from one band loads into another.
    virtual void StoreParameterGroup(int32_t first, NXMLItem& item);
    /// Loads such a group, then `OnLoaded`, `UpdateFromParameters`, `SyncParameterValues` and host
    /// request 2.
    virtual void LoadParameterGroup(int32_t first, NXMLItem& item);
    virtual void OnLoaded() {}
    virtual void CustomCommand() {}
    virtual intptr_t CustomQuery(intptr_t argument);
    /// Moves every randomizable declaration by a step that grows with `amount` (0 ... 1); an amount of 1
    /// draws each afresh and loads random presets into the signal generators. Then
    /// `UpdateFromParameters`. Takes no lock and tells the host nothing. 0.
    virtual int32_t Randomize(double amount);
    /// Each special declaration draws once; a signal generator whose draw hits its chance loads a random
    /// preset.
    virtual void RandomizePresets();
    /// Every declaration with its own preset manager loads a random preset.
    virtual void RandomizeParameterPresets();
    /// `RandomizePresets` and `RandomizeParameterPresets` in steps, for a holder that takes the presets in
    /// under locks of its own and reads no file under them. First each draws as the operation would, in
    /// the same order of draws, and reads and mixes the presets drawn into `draws`: the declaration lists
    /// are read under the plug-in lock, briefly, and the libraries with no lock held; nothing changes yet.
    /// An object whose library cannot be read (a damaged compressed preset) draws nothing and keeps its
    /// settings; the others draw theirs. A rebuild of the lists while a library is read must keep the
    /// objects drawn alive until the take, which then drops the draws.
    void DrawGeneratorPresets(NRandomPresetDraws& draws);
    void DrawParameterPresets(NRandomPresetDraws& draws);
    /// Then, under the holder's locks, each object takes its mixture in, in the order drawn. A preset that
    /// an object cannot read throws its `NException` and leaves that object and those after it as they were.
    /// When the declaration lists changed since the draws (a parameter-list rebuild), the draws are dropped
    /// and every object keeps its settings.
    void TakeRandomPresets(NRandomPresetDraws& draws);
    /// Last, with the holder's locks released: the after-load steps and announcements of the objects that
    /// took theirs in.
    void AnnounceRandomPresets(NRandomPresetDraws& draws);
    virtual intptr_t CustomQuery2(intptr_t first, intptr_t second);

    NPluginInfo& GetInfo() noexcept { return info_; }
    const NPluginInfo& GetInfo() const noexcept { return info_; }

    /// The lock every locking operation of the effect takes: the own lock until the parameter builder
    /// points it at the adapter's plug-in lock, so that effect and adapter share one.
    NSynchronizer& GetLock() const noexcept { return *lockReference_; }
    /// Null restores the own lock. Then `OnLockReferenceChanged`.
    void SetLockReference(NSynchronizer* lock) noexcept {
        lockReference_ = lock != nullptr ? lock : &ownLock_;
        OnLockReferenceChanged();
    }

    /// Request 1 (the effect's state changed); nothing without a call-back.
    void NotifyHostStateChanged();
    /// Request 2 (a parameter group was loaded).
    void NotifyHostParametersLoaded();
    /// Request 3 with `index` (a preset was loaded; preset managers send −1).
    void NotifyHostPresetLoaded(intptr_t index);
    /// Sends a request with `args` (may be null); 0 without a call-back.
    intptr_t SendHostRequest(NPluginRequest request, NPluginCallArgs* args);

protected:
    /// The lock reference was set (to the lock it had, perhaps): an effect that lends its lock to objects
    /// of its own lends the new one here, before any other thread can reach them. Nothing here.
    virtual void OnLockReferenceChanged() noexcept {}

private:
    /// Notes the declaration lists in `draws` before its first draw, for `TakeRandomPresets` to check;
    /// under the plug-in lock.
    void NoteDeclarationLists(NRandomPresetDraws& draws) const;

    intptr_t hostUserData_ = 0;
    NPluginHostCallbackFunction hostCallback_ = nullptr;
    NLock ownLock_;
    NSynchronizer* lockReference_ = &ownLock_;
    NPluginInfo info_;
};

/// Holds an effect's lock reference for its lifetime. `waitMs` −1 waits without limit, 0 makes one try;
/// a lock not acquired throws `NException` "Could not acquire mutex.".
class NPluginLockGuard {
public:
    explicit NPluginLockGuard(const NPlugin& plugin, int waitMs = NSynchronizer::kWaitForever);
    ~NPluginLockGuard();
    NPluginLockGuard(const NPluginLockGuard&) = delete;
    NPluginLockGuard& operator=(const NPluginLockGuard&) = delete;

private:
    NSynchronizer& lock_;
};

/// The XML attribute key of a declaration: "parameter" + identifier; with `shortKey` the trailing blanks,
/// control characters and digits are removed, so that the bands of a group share their keys.
NString NParameterStoreKey(const NParameterDeclaration& declaration, bool shortKey);
/// Writes one declaration's value as an attribute of `item` (a list by the name of its entry, under the key
/// + "Enum"). Types 0 and 6 write nothing.
void NStoreParameter(NXMLItem& item, const NParameterDeclaration& declaration, bool shortKey);
/// Reads one declaration's value from `item`. A missing attribute, a list name that matches no entry and
/// a number that does not read as a finite number restore the default; values are clamped into range.
void NLoadParameter(const NXMLItem& item, NParameterDeclaration& declaration, bool shortKey);
