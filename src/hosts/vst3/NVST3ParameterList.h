#pragma once

#include "foundation/text/NString.h"
#include "hosts/vst3/NVST3ControllerInterfaces.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

/// The parameters an edit controller shows its host: each with its id, title, step count, default and
/// flags, in the order added, and the value the host set last, which the controller answers until the
/// plug-in changes that value itself or loads a state.
///
/// Every parameter belongs to the root unit and has no units. Lookups by id search a sorted index and
/// allocate nothing. Building the list (`Clear`, `Add`) is for set-up, on one thread; the kept values may
/// then be set, read and forgotten from any thread: each is an atomic of its own, so the audio thread keeps
/// what a block hands over and the plug-in forgets what it changed without a lock.
class NVST3ParameterList {
public:
    /// Removes every parameter.
    void Clear() noexcept;
    /// Appends a parameter, with no value kept. An id that is already listed throws `NException`.
    void Add(vst3::ParamID id, const NString& title, int32_t stepCount, double defaultValue, int32_t flags);

    int32_t GetCount() const noexcept { return static_cast<int32_t>(parameters_.size()); }
    /// Fills `info` for the parameter at `index`; false outside 0 ... count - 1.
    bool GetInfo(int32_t index, vst3::ParameterInfo& info) const noexcept;
    /// The id of the parameter at `index`, which must lie within the list.
    vst3::ParamID GetId(int32_t index) const noexcept { return parameters_[static_cast<size_t>(index)].id; }
    /// The position of `id` in the list, -1 for an id not listed.
    int32_t Find(vst3::ParamID id) const noexcept;

    /// Keeps a value that the host set on the controller, limited to 0 ... 1, as one the plug-in has not
    /// received yet (see `TakeUndelivered`); false, with nothing kept, for an id not listed or NaN.
    bool SetNormalized(vst3::ParamID id, double value) noexcept;
    /// Keeps `value` (0 ... 1) for the parameter at `position` as one the plug-in has received: what a
    /// block hands over from the host's parameter changes.
    void KeepDelivered(int32_t position, double value) noexcept;
    /// The value kept for `id`; empty for an id not listed or without a kept value.
    std::optional<double> GetKept(vst3::ParamID id) const noexcept;
    /// Drops the value kept for `id`, if any: the plug-in's own value counts again.
    void Forget(vst3::ParamID id) noexcept;
    /// Drops every kept value.
    void ForgetAll() noexcept;
    /// Calls `deliver(id, value)` for each kept value set on the controller that the plug-in has not
    /// received, in list order, and counts it as received. The values stay kept.
    template <class Deliver> void TakeUndelivered(Deliver&& deliver);
    /// Drops each kept value for which `differs(id, value)` answers true.
    template <class Differs> void ForgetIf(Differs&& differs);

private:
    /// The value the host set last: NaN for none. The two atomics are independent; a reader may see a
    /// value from one writer and the mark from another only while both race, and the next write settles it.
    struct KeptValue {
        std::atomic<double> value;
        std::atomic<bool> undelivered{false};

        KeptValue() noexcept;
        /// For building the list only, when no other thread can see it.
        KeptValue(const KeptValue& other) noexcept;
        KeptValue& operator=(const KeptValue&) = delete;
    };
    static_assert(std::atomic<double>::is_always_lock_free, "the audio thread keeps values without a lock");

    struct Parameter {
        vst3::ParamID id;
        NString title;
        int32_t stepCount;
        double defaultValue;
        int32_t flags;
        KeptValue kept;
    };
    struct IndexEntry {
        vst3::ParamID id;
        int32_t position;
    };

    std::vector<Parameter> parameters_;
    /// Sorted by id.
    std::vector<IndexEntry> index_;
};

template <class Deliver> void NVST3ParameterList::TakeUndelivered(Deliver&& deliver) {
    for (Parameter& parameter : parameters_) {
        if (!parameter.kept.undelivered.exchange(false))
            continue;
        const double value = parameter.kept.value.load();
        if (!std::isnan(value))
            deliver(parameter.id, value);
    }
}

template <class Differs> void NVST3ParameterList::ForgetIf(Differs&& differs) {
    for (Parameter& parameter : parameters_) {
        const double value = parameter.kept.value.load();
        if (!std::isnan(value) && differs(parameter.id, value)) {
            parameter.kept.undelivered.store(false);
            parameter.kept.value.store(std::numeric_limits<double>::quiet_NaN());
        }
    }
}
