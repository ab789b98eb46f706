#pragma once

/// Where a value lives: in storage of its own, or in a variable of its owner that the value then reads and
/// writes directly (so that, for example, a processing object's member variable is the value).
///
/// A self-contained reference carries its number with it, and copying it copies the number. A bound
/// reference only points at the owner's variable, which must outlive every value made from it.
/// The assigned flag tells whether the storage has been given a value; it only ever goes from false to true.
template <class T> class NValueRef {
public:
    /// Own storage holding zero, not yet assigned.
    NValueRef() noexcept : storage_(&own_) {}
    /// Own storage holding `value`.
    NValueRef(T value) noexcept : own_(value), storage_(&own_), assigned_(true) {}
    /// Bound to the owner's `variable`.
    static NValueRef Bind(T& variable) noexcept {
        NValueRef reference;
        reference.storage_ = &variable;
        reference.assigned_ = true;
        return reference;
    }

    NValueRef(const NValueRef& other) noexcept
        : own_(other.own_), storage_(other.IsBound() ? other.storage_ : &own_), assigned_(other.assigned_) {}
    NValueRef& operator=(const NValueRef& other) noexcept {
        own_ = other.own_;
        storage_ = other.IsBound() ? other.storage_ : &own_;
        assigned_ = other.assigned_;
        return *this;
    }

    bool IsBound() const noexcept { return storage_ != &own_; }
    bool IsAssigned() const noexcept { return assigned_; }

    T Get() const noexcept { return *storage_; }
    /// Writes the storage and marks it assigned.
    void Set(T value) noexcept {
        *storage_ = value;
        assigned_ = true;
    }
    void MarkAssigned() noexcept { assigned_ = true; }

private:
    T own_{};
    T* storage_;
    bool assigned_ = false;
};
