#pragma once

#include "values/NValue.h"
#include "values/NValueRef.h"

/// A value that chooses one of a number of items with texts: the value is the item's index 0..count - 1.
/// The common part of enumerations and lists; the classes give the items and the reading of text.
///
/// Every operation keeps the index in 0..count - 1 (0 when there are no items). Positions map to items
/// evenly: item i stands at i / (count - 1).
class NValueChoice : public NValue {
public:
    int Get() const noexcept { return reference_.Get(); }
    /// Sets and validates the index; whether it changed.
    bool Set(int index);
    /// Points the value at other storage; the index found there is not validated.
    void SetReference(NValueRef<int> reference) noexcept { reference_ = reference; }
    bool IsBound() const noexcept { return reference_.IsBound(); }
    int GetDefaultValue() const noexcept { return default_; }
    void SetDefaultValue(int index) noexcept { default_ = index; }

    virtual int GetItemCount() const = 0;
    /// The text of item `index`; empty outside 0..count - 1.
    virtual NString GetItemText(int index) const = 0;

    /// Restores the default index and validates; whether the default differed from the index.
    bool SetDefault() override;
    /// As `NStorable`, then validated.
    void Load(NXMLItem& item) override;

    NValueType GetValueType() const override;
    /// The text of the chosen item.
    NString FormatText() const override;
    /// The text of the item nearest to the position.
    NString GetTextAtPosition(double position) const override;
    void Validate() override;
    /// `steps` items on, kept in range; `acceleration` does not matter.
    bool StepAccelerated(int steps, int acceleration) override;
    bool StepFine(int steps) override;
    /// index / (count - 1); 0 with fewer than two items.
    double GetNormalized() const override;
    /// The item nearest to the position, validated; whether it differed from the index.
    bool SetNormalized(double position) override;
    /// The number of items.
    int GetStepCount() const override;
    /// The text of item `index`.
    NString GetStepText(int index) const override;
    /// Chooses item `index` (kept in range); whether the index changed.
    bool SetStep(int index) override;

protected:
    /// The index is kept in range by the class's constructor through `InitialiseIndex`.
    explicit NValueChoice(NValueRef<int> reference) noexcept : reference_(reference) {}
    /// Clamps the index into range and makes it the default; called by the constructors of the classes
    /// once their items are known.
    void InitialiseIndex();
    /// Writes `index`, marks the storage assigned; whether it differed.
    bool Assign(int index);
    bool AssignValidated(int index);
    int ClampIndex(long long index) const;
    int IndexAtPosition(double position) const;

    NValueRef<int> reference_;
    int default_ = 0;
};
