#pragma once

#include "foundation/containers/NOwnedPointer.h"
#include "values/NValue.h"

#include <memory>

class NSynchronizer;

/// A value that reads and writes another value (`inner`) while it holds a lock: how a control binds a
/// setting that another thread also writes under that lock (a signal generator's settings, which the
/// plug-in's parameters write from the host's thread under the generator's lock). Every operation takes
/// the lock for its own step only; a null lock locks nothing.
///
/// The wrapper takes over the inner value's storage name. Its display text is the inner value's (with the
/// inner value's text callback); a callback set on the wrapper itself replaces it. GUI thread or any thread
/// that may wait for the lock.
class NLockedValue final : public NValue {
public:
    /// `lock` must outlive the wrapper; the inner value is held as its holder says.
    NLockedValue(NOwnedPointer<NValue> inner, NSynchronizer* lock);
    /// Owns `inner`.
    NLockedValue(std::unique_ptr<NValue> inner, NSynchronizer* lock);
    ~NLockedValue() override;

    NValue& GetInner() const noexcept { return *inner_.Get(); }
    NSynchronizer* GetLockedBy() const noexcept { return lock_; }

    NString GetStorageText() const override;
    void SetStorageText(const NString& text) override;
    bool SetDefault() override;
    bool Store(NXMLItem& item) const override;
    void Load(NXMLItem& item) override;

    void LoadDescription(NXMLItem& item) override;
    NValueType GetValueType() const override;
    NString FormatText() const override;
    NString GetTextAtPosition(double position) const override;
    bool ParseText(const NString& text) override;
    void Validate() override;
    bool StepAccelerated(int steps, int acceleration) override;
    bool StepFine(int steps) override;
    double GetNormalized() const override;
    bool SetNormalized(double position) override;
    int GetStepCount() const override;
    NString GetStepText(int index) const override;
    bool SetStep(int index) override;

private:
    /// Runs `step` on the inner value under the lock.
    template <class F> auto Locked(F&& step) const;

    NOwnedPointer<NValue> inner_;
    NSynchronizer* lock_;
};
