#pragma once

#include "foundation/threads/NThread.h"
#include "values/NEnumNames.h"
#include "values/NEnumParsers.h"
#include "values/NValueChoice.h"

/// A choice among the named items of a closed enumeration. The display and storage text is the item's
/// name, so files hold readable identifiers ("Hann", "listbox", "German") rather than numbers; text is read
/// through the enumeration's names, so an unknown name gives the enumeration's fallback.
class NValueEnumBase : public NValueChoice {
public:
    /// The index is clamped into 0..N-1 and becomes the default. `names` must outlive the value.
    NValueEnumBase(NValueRef<int> reference, const NEnumNames& names);

    const NEnumNames& GetNames() const noexcept { return names_; }

    int GetItemCount() const override;
    NString GetItemText(int index) const override;

    /// The display text (a text callback's when one is installed).
    NString GetStorageText() const override;
    /// `SetText`.
    void SetStorageText(const NString& text) override;
    /// "id"; then "default" (a name: the default and the value), then "value" (a name: the value, and the
    /// default too when "default" is absent); then validates.
    void LoadDescription(NXMLItem& item) override;
    /// The item the names give for the text (`NEnumNames::Parse`); whether the index changed.
    bool ParseText(const NString& text) override;

private:
    const NEnumNames& names_;
};

/// How a value finds the names of enumeration `T`. The layer that defines `T` specialises it with
/// `static const NEnumNames& Names()`; for the enumerations of `NEnumParsers.h` it returns
/// `NEnumNamesOf` of their kind. Enumerations of the layers below, which know no values, have theirs here.
template <class T> struct NEnumTraits;

template <> struct NEnumTraits<NThread::Priority> {
    static const NEnumNames& Names() { return NEnumNamesOf(NEnumKind::ThreadPriority); }
};

/// The enumerated value over `T`, its names found through `Traits`.
template <class T, class Traits = NEnumTraits<T>> class NValueEnum final : public NValueEnumBase {
public:
    explicit NValueEnum(NValueRef<int> reference = NValueRef<int>())
        : NValueEnumBase(reference, Traits::Names()) {}
};
