#pragma once

#include "foundation/containers/NList.h"
#include "foundation/events/NEvent.h"
#include "foundation/events/NEventParams.h"
#include "foundation/events/NEventTarget.h"
#include "foundation/text/NString.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

class NObject;
class NSynchronizer;
class NXMLItem;

/// What a preset manager needs of the control that shows its object: the parent of the loads it starts
/// itself, and a repaint after every successful load. The window layer implements it.
class NPresetDisplay {
public:
    virtual NObject* GetPresetParent() noexcept = 0;
    virtual void RepaintAfterPreset() = 0;

protected:
    NPresetDisplay() = default;
    NPresetDisplay(const NPresetDisplay&) = default;
    NPresetDisplay& operator=(const NPresetDisplay&) = default;
    ~NPresetDisplay() = default;
};

/// What the window layer keeps with a manager (its view: how presets are shown, the preset window, the
/// presets button). The manager owns it and deletes it first when it is destroyed, while the manager is
/// still whole.
class NPresetManagerAttachment {
public:
    virtual ~NPresetManagerAttachment() = default;

protected:
    NPresetManagerAttachment() = default;
    NPresetManagerAttachment(const NPresetManagerAttachment&) = delete;
    NPresetManagerAttachment& operator=(const NPresetManagerAttachment&) = delete;
};

/// Keeps the named presets of one object in its library file (see NPresetLibrary.h): loads a stored
/// preset into the object, stores the object's state as a new or replacing preset, steps through the
/// presets, picks or mixes random ones. `NPresetManagerT` ties it to the managed class.
///
/// The manager keeps no library in memory: every operation reads the file anew, and those that change it
/// write it back at once, by temporary file and replacement. Only `currentPreset` carries over. A library
/// that is missing starts empty; one that exists but cannot be read is never written over.
///
/// Operations run on the caller's thread and are not re-entrant for one manager. They take no lock of
/// their own: the managed object's load and store take its own, and a load that makes a preset current
/// (a step, a random selection, a load by index, `LoadPresetAsCurrent`) holds the owner's preset lock, when
/// it set one, only while the managed object takes the preset in and `currentPreset` comes to name it.
/// The library is read before, and the managed object's after-load step (its reports to others, a host
/// among them) and the announcement run after, with the lock released, so that nothing they call can wait
/// for it; after a load that the object declined or that threw, its `AfterLoadDeclined` runs there instead. A
/// step, random selection or load by index that another one overtook between its reading of `currentPreset`
/// and its commit loads nothing and reports false. They report failure by their result, except that a damaged
/// compressed preset throws the `NException` of `NExpandPresetItem` out of every load, as does a managed
/// object's load that throws on a damaged plain preset, leaving `currentPreset` as it was; a failed save
/// throws the file's `NException`.
class NPresetManagerBase : public NEventTarget {
public:
    NPresetManagerBase() = default;
    ~NPresetManagerBase() override;

    /// The start of the library file's name and of its root element's name; the owner sets it.
    const NString& GetLibraryName() const noexcept { return libraryName_; }
    void SetLibraryName(const NString& name) { libraryName_ = name; }
    /// Address of the online exchange this library takes part in; empty for none.
    const NString& GetExchangeAddress() const noexcept { return exchangeAddress_; }
    void SetExchangeAddress(const NString& address) { exchangeAddress_ = address; }
    /// Least number of whole days between two online exchanges.
    int32_t GetExchangeIntervalDays() const noexcept { return exchangeIntervalDays_; }
    void SetExchangeIntervalDays(int32_t days) noexcept { exchangeIntervalDays_ = days; }
    /// Index in library order of the preset last loaded by step, random selection or index; the preset
    /// window sets it too, -1 for a preset not in the library. Any value is accepted.
    /// Any thread: the plug-in stores it with its state from the host's thread while the GUI steps presets.
    int32_t GetCurrentPreset() const noexcept { return currentPreset_.load(std::memory_order_relaxed); }
    void SetCurrentPreset(int32_t index) noexcept { currentPreset_.store(index, std::memory_order_relaxed); }
    /// The lock under which the managed object's owner stores the object's state together with
    /// `currentPreset` (recursive, taken before the object's own locks); null for none. Borrowed: it must
    /// outlive the manager.
    void SetPresetLock(NSynchronizer* lock) noexcept { presetLock_ = lock; }
    /// Repainted after every successful load; null for none. Borrowed.
    void SetDisplay(NPresetDisplay* display) noexcept { display_ = display; }
    NPresetDisplay* GetDisplay() const noexcept { return display_; }
    /// The window layer's object kept with this manager; null until one is set. Setting one deletes the
    /// one before.
    NPresetManagerAttachment* GetAttachment() const noexcept { return attachment_.get(); }
    void SetAttachment(std::unique_ptr<NPresetManagerAttachment> attachment) noexcept;

    /// `libraryName` followed directly by "presets.xml".
    NString GetPresetFileName() const;
    /// The library file in the user's application-data folder of the maker. A library found at the older
    /// place, the application-data folder itself, is first merged into an existing library at this place;
    /// the older file is then deleted, or renamed to a backup name when presets of it were left out because
    /// their names were taken. Any failure of that merge leaves both files for the next call.
    NString GetPresetFilePath() const;

    /// Loads one library item, plain or compressed, into the managed object; on success posts
    /// `presetLoaded` and repaints the display. The managed object's result.
    bool LoadPresetItem(const NXMLItem& item, NObject* parent);
    /// Loads one library item as `LoadPresetItem` does and makes `index` (its place in library order, -1
    /// for none) current together with it, as a step does.
    bool LoadPresetAsCurrent(const NXMLItem& item, int32_t index, NObject* parent);
    /// Writes the managed object's present state into `item`, a preset of a library the caller keeps
    /// (the preset window's copy), through the managed class's store routine: classes shown by name ask
    /// for a name (proposing `presetCount` + 1) unless `keepName`. False when nothing was stored (the
    /// prompt was cancelled, the object has nothing to store); the item may then be half filled.
    bool StorePresetItem(NXMLItem& item, int32_t presetCount, NObject* parent, bool keepName);
    /// Loads the preset `delta` places after `currentPreset`, wrapping at both ends, and makes it current.
    /// False, with `currentPreset` as it was, when the library has no preset or cannot be read and when the
    /// managed object declines the preset.
    bool StepPreset(NObject* parent, int32_t delta);
    /// Loads a preset drawn from the shared random state and makes it current; false as `StepPreset`.
    bool SelectRandomPreset(NObject* parent);
    /// The number of presets; 0 when the library cannot be read.
    int32_t GetPresetCount() const;
    /// Loads the preset at `index` in library order and makes it current. False, with `currentPreset` as it
    /// was, outside 0 to count - 1 and when the managed object declines the preset.
    bool LoadPresetByIndex(NObject* parent, int32_t index);
    /// Replaces the content of the current preset by the object's present state, keeping the preset's
    /// attributes (its name), and saves the library. False, with the file untouched, when the library
    /// cannot be read, `currentPreset` lies outside it, or the object stores nothing.
    bool StoreCurrentPreset(NObject* parent);
    /// Appends the object's present state as a new preset at the top level and saves the library; false,
    /// with the file untouched, when the object stores nothing (the name prompt was cancelled). A library
    /// that exists but cannot be read throws its load error and stays as it is.
    bool AddPreset();
    /// Mixes several stored presets into a new one and loads it (not stored). The presets come from the
    /// top-level folder "Randomizer" or, about every other time or without it, "Randomizer Multi", else
    /// from the whole library. The number of presets drawn from (squared for "Randomizer Multi"), or 0
    /// when nothing was loaded.
    int32_t LoadRandomPreset();
    /// `LoadRandomPreset` in its three steps, for an owner that takes the mixture in under locks of its
    /// own and tells others itself once they are released. First the library is read and the drawn
    /// presets are mixed into `mixture` (plain), with no lock held and nothing loaded: the number drawn
    /// from, or 0 when there is nothing to mix.
    int32_t MixRandomPreset(NXMLItem& mixture) const;
    /// Then the managed object takes the mixture in, without its after-load step; false when declined.
    bool ApplyMixedPreset(NXMLItem& mixture);
    /// Last, with the owner's locks released: posts `presetLoaded` and repaints the display.
    void AnnounceMixedPreset();
    /// Or, for an owner that leaves the managed object's after-load step to the manager: that step, then
    /// the announcement.
    void FinishMixedPreset();

    /// Posted to the library's event processor after every successful load; the sender is the managed
    /// object when it is an `NObject`, else the manager.
    NEvent<NOnNotifyParams> presetLoaded;

protected:
    /// Applies a plain preset item to the managed object (which must not keep it); false when declined.
    virtual bool LoadManaged(NXMLItem& item, NObject* parent) = 0;
    /// What the managed object does once a load of it succeeded, with no lock of the manager held (it may
    /// call out, a host for instance); nothing by default.
    virtual void AfterLoadManaged() {}
    /// The same after a load that the managed object declined or that threw: what the attempt left for
    /// others all the same (a host to be told of settings restored); nothing by default.
    virtual void AfterLoadDeclined() {}
    /// Writes the managed object's present state into `item`; false when nothing was stored.
    virtual bool StoreManaged(NXMLItem& item, int32_t presetCount, NObject* parent, bool keepName) = 0;
    virtual NObject* GetSender() noexcept = 0;

private:
    /// Reads the library and collects its presets; false on any failure.
    bool ReadLibrary(NXMLItem& library, NList<NXMLItem*>& presets) const;
    /// Reads the library for a change: a missing file gives the empty library, any other failure throws.
    void OpenForChange(NXMLItem& library, const NString& path) const;
    /// Loads `item` (plain) and announces it; a load declined or thrown runs `AfterLoadDeclined`.
    bool LoadPlain(NXMLItem& item, NObject* parent);
    /// Expands `item` and loads it with `index` under the preset lock, provided `currentPreset` still is
    /// `expected` (when given); then finishes the load, or runs `AfterLoadDeclined` for one declined or
    /// thrown.
    bool LoadAsCurrent(const NXMLItem& item, int32_t index, std::optional<int32_t> expected, NObject* parent);
    /// The managed object's after-load step, then the announcement.
    void FinishLoad();
    void AnnounceLoaded();
    /// The display's parent for the managed object's windows; null without a display.
    NObject* DisplayParent() const;

    NString libraryName_;
    NString exchangeAddress_;
    int32_t exchangeIntervalDays_ = 7;
    std::atomic<int32_t> currentPreset_{0};
    NPresetDisplay* display_ = nullptr;
    NSynchronizer* presetLock_ = nullptr;
    std::unique_ptr<NPresetManagerAttachment> attachment_;
};
