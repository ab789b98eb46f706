#pragma once

#include "foundation/events/NEventTarget.h"
#include "plugin/audio/NAudioPlugin.h"

#include <cstdint>
#include <memory>
#include <span>

/// Presents a run of the effect's parameters (one number, switch or enumeration, or the many values of an
/// envelope or a signal generator) to the plug-in as local indices 0 ... count - 1.
///
/// The plug-in keeps its adapters in one list sorted by order key; `NAudioPlugin::RebuildParameterIndex`
/// gives each its first global index. Derived classes answer the parameter operations for their local
/// indices and must treat an index outside 0 ... count - 1 as invalid. An adapter is an event target, so
/// that it can hold handlers of the objects it wraps and loses them when it is destroyed.
///
/// Adapters are used from the host's threads, the audio thread (sub-block interpolation) and the GUI
/// thread; the adapter itself takes no lock.
class NAudioPlugin::AutomationAdapter : public NAudioPluginAutomation<NEventTarget> {
public:
    AutomationAdapter() = default;
    ~AutomationAdapter() override = default;

    /// The number of parameters covered.
    int32_t GetParameterCount() const override { return count_; }
    void SetParameterCount(int32_t count) noexcept { count_ = count > 0 ? count : 0; }
    NString GetParameterGroup(int32_t index) const override;

    /// Global index of local index 0; valid after `NAudioPlugin::RebuildParameterIndex`.
    int32_t GetFirstIndex() const noexcept { return firstIndex_; }
    /// Whether the plug-in deletes the adapter when it leaves the list.
    bool IsOwned() const noexcept { return owned_; }
    /// A temporary adapter belongs to the supplementary parameters: hosts do not see it, and
    /// `NAudioPlugin::DestroyTemporaryAutomationAdapters` removes it.
    bool IsTemporary() const noexcept { return temporary_; }
    void SetTemporary(bool temporary) noexcept { temporary_ = temporary; }
    /// The plug-in the adapter belongs to; the send operations do nothing while it is null.
    NAudioPlugin* GetOwner() const noexcept { return owner_; }
    void SetOwner(NAudioPlugin* owner) noexcept { owner_ = owner; }
    /// The first part of the parameters' identifier texts.
    const NString& GetIDPrefix() const noexcept { return idPrefix_; }
    void SetIDPrefix(const NString& prefix) { idPrefix_ = prefix; }
    /// What `GetParameterGroup` answers for every index.
    const NString& GetGroupText() const noexcept { return groupText_; }
    void SetGroupText(const NString& group) { groupText_ = group; }
    /// The sort key of the plug-in's adapter list.
    int32_t GetOrderKey() const noexcept { return orderKey_; }
    void SetOrderKey(int32_t key) noexcept { orderKey_ = key; }

    /// Registers the adapter's change handler exactly once with the object it wraps; nothing in the base.
    virtual void ConnectEvents();
    /// Refreshes, on the GUI thread, the controls that show the adapter's parameters; nothing in the base.
    virtual void UpdateControl();
    /// Whether `Randomize` may change the values; true in the base.
    virtual bool CanRandomize() const;
    /// With `amount` below 1, moves every value by a random step of at most ± `amount`, within 0 ... 1;
    /// otherwise (1 or more, or NaN) draws every value afresh. Sets silently; draws from the library's
    /// shared random sequence.
    virtual void Randomize(double amount);

    /// A copy of the object behind an adapter's values, for blends that take the object as one whole.
    class MorphSource {
    public:
        virtual ~MorphSource() = default;
    };
    /// A copy of the object the values describe, taken under the plug-in lock, when the values blend only
    /// as that whole (a drawn curve, of which the values show the first points only); null in the base,
    /// whose values blend one by one.
    virtual std::unique_ptr<MorphSource> TakeMorphSource() const;
    /// The weighted mean of `sources` (taken from adapters of this kind; `weights[k]` is `sources[k]`'s),
    /// prepared outside the plug-in lock; null in the base, or when a source is of another kind.
    virtual std::unique_ptr<MorphSource> BlendMorphSources(std::span<const MorphSource* const> sources,
                                                           std::span<const double> weights) const;
    /// Sets the object to `blend` under the plug-in lock, notifying nobody: the caller updates the effect
    /// and the controls once for all it set. False when the object already was `blend`, and in the base.
    virtual bool SetFromMorphSource(const MorphSource& blend);

    /// Sends the current value of local index `index` to the host.
    void SendAutomation(int32_t index);
    void SendAutomationValue(int32_t index, const double& value);
    /// Sends a value slightly beside `value` first, then `value`, so that a host that drops a repeated
    /// value still records it.
    void SendAutomationValueWithChange(int32_t index, const double& value);
    /// Sends every value of the adapter.
    void SendAllAutomation();

private:
    friend class NAudioPlugin;

    int32_t count_ = 1;
    int32_t firstIndex_ = 0;
    bool owned_ = true;
    bool temporary_ = false;
    NAudioPlugin* owner_ = nullptr;
    NString idPrefix_;
    NString groupText_;
    int32_t orderKey_ = 0;
};
