#pragma once

#include "foundation/text/NString.h"
#include "hosts/vst3/NVST3ControllerInterfaces.h"

#include <cstdint>
#include <vector>

/// The parameters an edit controller shows its host: each with its id, title, step count, default and
/// flags, in the order added, and the normalised value the host last set.
///
/// Every parameter belongs to the root unit and has no units. Lookups by id search a sorted index and
/// allocate nothing, so the audio thread may use them; adding is for set-up.
class NVST3ParameterList {
public:
    /// Removes every parameter.
    void Clear() noexcept;
    /// Appends a parameter whose value starts at its default (limited to 0 ... 1). An id that is already
    /// listed throws `NException`.
    void Add(vst3::ParamID id, const NString& title, int32_t stepCount, double defaultValue, int32_t flags);

    int32_t GetCount() const noexcept { return static_cast<int32_t>(parameters_.size()); }
    /// Fills `info` for the parameter at `index`; false outside 0 ... count - 1.
    bool GetInfo(int32_t index, vst3::ParameterInfo& info) const noexcept;
    /// The id of the parameter at `index`, which must lie within the list.
    vst3::ParamID GetId(int32_t index) const noexcept { return parameters_[static_cast<size_t>(index)].id; }
    /// The position of `id` in the list, -1 for an id not listed.
    int32_t Find(vst3::ParamID id) const noexcept;

    /// Keeps a value for `id`, limited to 0 ... 1; false, with nothing kept, for an id not listed or NaN.
    bool SetNormalized(vst3::ParamID id, double value) noexcept;
    /// The value kept for `id`; 0 for an id not listed.
    double GetNormalized(vst3::ParamID id) const noexcept;

private:
    struct Parameter {
        vst3::ParamID id;
        NString title;
        int32_t stepCount;
        double defaultValue;
        int32_t flags;
        double value;
    };
    struct IndexEntry {
        vst3::ParamID id;
        int32_t position;
    };

    std::vector<Parameter> parameters_;
    /// Sorted by id.
    std::vector<IndexEntry> index_;
};
