/*
 * Stores parameters in the order added, beside an index sorted by id that maps each id to its
 * position. Calls by id go through Find; the host's listing uses positions directly. Each
 * parameter also keeps the host's last value with a mark for not yet delivered, which
 * SetNormalized sets and KeepDelivered clears. Clear and Add move the storage, so they must not
 * overlap with any other call.
 */
#include "hosts/vst3/NVST3ParameterList.h"

#include "foundation/NException.h"
#include "hosts/common/NHostParameters.h"
#include "hosts/common/NHostText.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

auto ById = [](const auto& entry, vst3::ParamID id) { return entry.id < id; };

// NaN can mark an empty slot because SetNormalized refuses it. It never equals itself, so test
// with isnan, not ==.
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

} // namespace

NVST3ParameterList::KeptValue::KeptValue() noexcept : value(kNoValue) {}

// Atomics can't be copied, yet the vector must move its elements when it grows.
NVST3ParameterList::KeptValue::KeptValue(const KeptValue& other) noexcept
    : value(other.value.load(std::memory_order_relaxed)),
      undelivered(other.undelivered.load(std::memory_order_relaxed)) {}

void NVST3ParameterList::Clear() noexcept {
    parameters_.clear();
    index_.clear();
}

void NVST3ParameterList::Add(vst3::ParamID id, const NString& title, int32_t stepCount, double defaultValue,
                             int32_t flags) {
    auto at = std::lower_bound(index_.begin(), index_.end(), id, ById);
    if (at != index_.end() && at->id == id)
        throw NException("Parameter id listed twice.");
    const double value = NHostNormalizedValue(defaultValue).value_or(0.0);
    // Grown before the index changes, so push_back needs no new storage once the index names the
    // position. With ids 5 and 9 listed, adding 7 inserts {7, 2} between them.
    parameters_.reserve(parameters_.size() + 1);
    index_.insert(at, IndexEntry{id, GetCount()});
    parameters_.push_back(Parameter{id, title, stepCount, value, flags, KeptValue()});
}

bool NVST3ParameterList::GetInfo(int32_t index, vst3::ParameterInfo& info) const noexcept {
    if (index < 0 || index >= GetCount())
        return false;
    const Parameter& parameter = parameters_[static_cast<size_t>(index)];
    info = vst3::ParameterInfo{};
    info.id = parameter.id;
    NCopyHostText(info.title, static_cast<int32_t>(std::size(info.title)), parameter.title);
    info.stepCount = parameter.stepCount;
    info.defaultNormalizedValue = parameter.defaultValue;
    info.unitId = vst3::kRootUnitId;
    info.flags = parameter.flags;
    return true;
}

int32_t NVST3ParameterList::Find(vst3::ParamID id) const noexcept {
    auto at = std::lower_bound(index_.begin(), index_.end(), id, ById);
    // The search stops at the first id not below the one sought: with 5 and 9 listed, 7 lands on
    // 9, so equality must be checked.
    return at != index_.end() && at->id == id ? at->position : -1;
}

bool NVST3ParameterList::SetNormalized(vst3::ParamID id, double value) noexcept {
    const int32_t position = Find(id);
    const auto normalized = NHostNormalizedValue(value);
    if (position < 0 || !normalized)
        return false;
    KeptValue& kept = parameters_[static_cast<size_t>(position)].kept;
    // Value first, then mark: TakeUndelivered clears the mark before reading, so the other order
    // could deliver the old value and leave the new one unmarked.
    kept.value.store(*normalized);
    kept.undelivered.store(true);
    return true;
}

void NVST3ParameterList::KeepDelivered(int32_t position, double value) noexcept {
    // Position and value are taken as given; the caller must rule out the -1 of Find first.
    KeptValue& kept = parameters_[static_cast<size_t>(position)].kept;
    kept.value.store(value);
    kept.undelivered.store(false);
}

std::optional<double> NVST3ParameterList::GetKept(vst3::ParamID id) const noexcept {
    const int32_t position = Find(id);
    if (position < 0)
        return std::nullopt;
    const double value = parameters_[static_cast<size_t>(position)].kept.value.load();
    return std::isnan(value) ? std::nullopt : std::optional<double>(value);
}

void NVST3ParameterList::Forget(vst3::ParamID id) noexcept {
    const int32_t position = Find(id);
    if (position < 0)
        return;
    KeptValue& kept = parameters_[static_cast<size_t>(position)].kept;
    kept.undelivered.store(false);
    kept.value.store(kNoValue);
}

void NVST3ParameterList::ForgetAll() noexcept {
    for (Parameter& parameter : parameters_) {
        parameter.kept.undelivered.store(false);
        parameter.kept.value.store(kNoValue);
    }
}
