#pragma once

#include "values/NValue.h"

#include <memory>

/// Gives another value a curved position without changing the value itself: the scale's position is the
/// inner position to the power 1 / `Exponent`, so a slider on a square scale moves finely near the minimum.
///
/// Everything else (the stored value, its storage, texts, steps and definition) is the inner value's: every
/// operation is passed on, texts through the inner value's `GetText` and `SetText`, so the inner value's
/// text callback applies. Fine steps move the scale's own position by thousandths.
template <int Exponent> class NValueScalePower final : public NValue {
    static_assert(Exponent == 2 || Exponent == 4);

public:
    /// Owns the inner value.
    explicit NValueScalePower(std::unique_ptr<NValue> inner) noexcept
        : owned_(std::move(inner)), inner_(owned_.get()) {}
    /// Borrows the inner value, which must outlive the scale.
    explicit NValueScalePower(NValue& inner) noexcept : inner_(&inner) {}

    NValue& GetInner() const noexcept { return *inner_; }

    NString GetStorageText() const override { return inner_->GetStorageText(); }
    void SetStorageText(const NString& text) override { inner_->SetStorageText(text); }
    bool SetDefault() override { return inner_->SetDefault(); }
    bool Store(NXMLItem& item) const override { return inner_->Store(item); }
    void Load(NXMLItem& item) override { inner_->Load(item); }
    void LoadDescription(NXMLItem& item) override { inner_->LoadDescription(item); }
    NValueType GetValueType() const override { return inner_->GetValueType(); }
    NString FormatText() const override { return inner_->GetText(); }
    NString GetTextAtPosition(double position) const override;
    bool ParseText(const NString& text) override { return inner_->SetText(text); }
    void Validate() override { inner_->Validate(); }
    bool StepAccelerated(int steps, int acceleration) override {
        return inner_->StepAccelerated(steps, acceleration);
    }
    bool StepFine(int steps) override;
    double GetNormalized() const override;
    bool SetNormalized(double position) override;
    int GetStepCount() const override { return inner_->GetStepCount(); }
    NString GetStepText(int index) const override { return inner_->GetStepText(index); }
    bool SetStep(int index) override { return inner_->SetStep(index); }

private:
    std::unique_ptr<NValue> owned_;
    NValue* inner_;
};

extern template class NValueScalePower<2>;
extern template class NValueScalePower<4>;

/// The square scale: position = sqrt(inner position).
using NValueScaleSqr = NValueScalePower<2>;
