#pragma once

#include "plugin/special/NSpecialParameterBase.h"

#include <cstdint>

class NADSR;
struct NOnSpecialEditorChangeParams;

/// The eleven parameters of an ADSR (special declaration kind 2): its ten stage values, then one value
/// that the adapter only keeps.
///
/// | index | names                                       | stored value v   | normalised  | text         |
/// |-------|---------------------------------------------|------------------|-------------|--------------|
/// | 0-4   | "Delay", "Attack", "Hold", "Decay", "Release" | seconds 0 ... 10 | (v/10)^(1/4)| milliseconds |
/// | 5, 6  | "Sustain", "Smoothing"                      | 0 ... 1          | v           | percent      |
/// | 7-9   | "Attack shape", "Decay shape", "Release shape" | −1 ... 1      | (v + 1)/2   | percent      |
/// | 10    | "Reserved"                                  | the kept value   | v           | 6 decimals   |
///
/// A set of 0 ... 9 regenerates the ADSR's curve (which allocates: hosts set parameters off the audio
/// thread, and the ADSR's values do not glide); index 10 only keeps its value and tells nobody.
class ParameterADSR final : public ParameterSpecialMainBase {
public:
    static constexpr int32_t kCount = 11;
    static constexpr int32_t kReservedIndex = 10;
    /// The longest stage, in seconds.
    static constexpr double kMaxStageSeconds = 10.0;

    ParameterADSR(const NString& name, NPlugin& plugin, NADSR& adsr, NObject** editorReference) noexcept;

    void SetParameter(int32_t index, double value, bool silent) override;
    double GetParameter(int32_t index) const override;
    NString GetParameterName(int32_t index) const override;
    NString GetParameterValueName(int32_t index) const override;
    /// The text of the value that a set with `value` would store.
    NString GetParameterValueNameFrom01(int32_t index, double value) const override;
    double ParseParameterValueName(int32_t index, const NString& text) const override;

    /// While the editor exists: its change event sends every value to the host.
    void ConnectEvents() override;
    /// The editor re-reads the ADSR.
    void UpdateControl() override;
    /// Draws new stage times, levels and shapes (Delay stays; `amount` is not used), then regenerates.
    void Randomize(double amount) override;

    /// The value that index 10 keeps; 0.5 at creation.
    double GetReservedValue() const noexcept { return reserved_; }

private:
    static double StoredFromNormalised(int32_t index, double x) noexcept;
    static double NormalisedFromStored(int32_t index, double v) noexcept;
    static NString TextOfStored(int32_t index, double v);
    double StoredValue(int32_t index) const noexcept;
    void OnEditorChange(NOnSpecialEditorChangeParams& params);

    NADSR& adsr_;
    double reserved_ = 0.5;
};
