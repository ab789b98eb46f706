/*
 * Supplies the base behaviour that derived adapters inherit: randomising the covered values,
 * declining whole-object morphing, and sending values to the host. Randomising works on local
 * indices through the virtual parameter operations. Sending adds the first global index and goes
 * through the owning plug-in, so the owner must be set and the parameter index rebuilt beforehand.
 */
#include "plugin/audio/NAudioPluginAutomationAdapter.h"

#include "foundation/NException.h"
#include "foundation/time/NRandom.h"

#include <algorithm>

namespace {

/// What `SendAutomationValueWithChange` sends first, beside the value.
constexpr double kNudge = 1e-10;

/// The next value of the library's shared random sequence, 0 ... 1.
double NextRandom() noexcept {
    return NRandomValue(NRandom32()) / 32767.0;
}

} // namespace

NString NAudioPlugin::AutomationAdapter::GetParameterGroup(int32_t index) const {
    (void)index;
    return groupText_;
}

void NAudioPlugin::AutomationAdapter::ConnectEvents() {}

void NAudioPlugin::AutomationAdapter::UpdateControl() {}

bool NAudioPlugin::AutomationAdapter::CanRandomize() const {
    return true;
}

// `CanRandomize` is asked once per call, so a refusal leaves the whole adapter unchanged. Because
// the sets are silent, the caller has to update the effect and the controls afterwards.
void NAudioPlugin::AutomationAdapter::Randomize(double amount) {
    NCatchAll("NAudioPlugin::AutomationAdapter::Randomize", [this, amount] {
        if (!CanRandomize())
            return;
        for (int32_t index = 0; index < count_; ++index) {
            if (amount < 1.0) {
                // Maps the draw to a signed step: with `amount` 0.2, a draw of 0.75 gives +0.1, so
                // 0.95 becomes 1.05 and is clamped to 1.
                const double moved = GetParameter(index) + (NextRandom() - 0.5) * 2.0 * amount;
                SetParameter(index, std::clamp(moved, 0.0, 1.0), true);
            } else {
                SetParameter(index, NextRandom(), true);
            }
        }
    });
}

std::unique_ptr<NAudioPlugin::AutomationAdapter::MorphSource>
NAudioPlugin::AutomationAdapter::TakeMorphSource() const {
    return nullptr;
}

std::unique_ptr<NAudioPlugin::AutomationAdapter::MorphSource>
NAudioPlugin::AutomationAdapter::BlendMorphSources(std::span<const MorphSource* const> sources,
                                                   std::span<const double> weights) const {
    (void)sources;
    (void)weights;
    return nullptr;
}

bool NAudioPlugin::AutomationAdapter::SetFromMorphSource(const MorphSource& blend) {
    (void)blend;
    return false;
}

// Reads the value back through the owner by global index: with a first index of 12, local index 3
// is read and sent as 15.
void NAudioPlugin::AutomationAdapter::SendAutomation(int32_t index) {
    NCatchAll("NAudioPlugin::AutomationAdapter::SendAutomation", [this, index] {
        if (owner_ != nullptr)
            owner_->SendAutomationToHost(firstIndex_ + index, owner_->GetParameter(firstIndex_ + index));
    });
}

void NAudioPlugin::AutomationAdapter::SendAutomationValue(int32_t index, const double& value) {
    NCatchAll("NAudioPlugin::AutomationAdapter::SendAutomationValue", [this, index, &value] {
        if (owner_ != nullptr)
            owner_->SendAutomationToHost(firstIndex_ + index, value);
    });
}

void NAudioPlugin::AutomationAdapter::SendAutomationValueWithChange(int32_t index, const double& value) {
    NCatchAll("NAudioPlugin::AutomationAdapter::SendAutomationValueWithChange", [this, index, &value] {
        // Steps towards the inside of the range, so 1 is preceded by a value just below it and 0
        // by 1e-10.
        const double nudged = value > kNudge ? value - kNudge : value + kNudge;
        SendAutomationValue(index, nudged);
        // The exact value must go last, since it is the one the host should keep.
        SendAutomationValue(index, value);
    });
}

void NAudioPlugin::AutomationAdapter::SendAllAutomation() {
    NCatchAll("NAudioPlugin::AutomationAdapter::SendAllAutomation", [this] {
        if (owner_ == nullptr)
            return;
        for (int32_t index = 0; index < count_; ++index)
            owner_->SendAutomationToHost(firstIndex_ + index, owner_->GetParameter(firstIndex_ + index));
    });
}
