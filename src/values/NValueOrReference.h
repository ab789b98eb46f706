#pragma once

#include <cstdint>

/// The argument of a widget's binding setters and constructors: what the widget's value is to do.
///
/// - `Bind(variable)`: the widget reads and writes the outside `variable` from then on (it must outlive
///   the widget or the next binding);
/// - a plain value (`NValueOrReference(value)`): the value is copied into the variable in use, the widget's
///   own or an outside one it is bound to;
/// - `Own()` (also the default): the widget returns to its own variable, which keeps what it held.
///
/// Widgets keep the value in an `NBoundValue`, which applies such an argument.
template <class T> class NValueOrReference {
public:
    enum class Kind : uint8_t { kOwn, kCopy, kBind };

    /// Back to the own variable.
    NValueOrReference() noexcept = default;
    /// Copies `value` into the variable in use.
    NValueOrReference(const T& value) : value_(value), kind_(Kind::kCopy) {}
    static NValueOrReference Bind(T& variable) noexcept {
        NValueOrReference argument;
        argument.variable_ = &variable;
        argument.kind_ = Kind::kBind;
        return argument;
    }
    static NValueOrReference Own() noexcept { return {}; }

    Kind GetKind() const noexcept { return kind_; }
    bool HasValue() const noexcept { return kind_ == Kind::kCopy; }
    /// The value of the copying form (a default value otherwise).
    const T& GetValue() const noexcept { return value_; }
    /// The outside variable of the binding form, null otherwise.
    T* GetVariable() const noexcept { return variable_; }

private:
    T value_{};
    T* variable_ = nullptr;
    Kind kind_ = Kind::kOwn;
};

/// A widget's value: storage of its own plus the variable in use, which is the own storage or an outside
/// variable it is bound to. Copying or moving keeps an outside binding and re-points a self-reference at
/// the new storage.
template <class T> class NBoundValue {
public:
    NBoundValue() noexcept(noexcept(T())) : current_(&own_) {}
    explicit NBoundValue(const T& initial) : own_(initial), current_(&own_) {}
    /// Own storage holding `initial`, then `argument` applied.
    NBoundValue(const T& initial, const NValueOrReference<T>& argument) : own_(initial), current_(&own_) {
        Apply(argument);
    }
    NBoundValue(const NBoundValue& other)
        : own_(other.own_), current_(other.IsBound() ? other.current_ : &own_) {}
    NBoundValue& operator=(const NBoundValue& other) {
        if (this != &other) {
            own_ = other.own_;
            current_ = other.IsBound() ? other.current_ : &own_;
        }
        return *this;
    }

    /// Binds, copies or returns to the own variable as the argument says.
    void Apply(const NValueOrReference<T>& argument) {
        switch (argument.GetKind()) {
        case NValueOrReference<T>::Kind::kBind:
            current_ = argument.GetVariable() != nullptr ? argument.GetVariable() : &own_;
            break;
        case NValueOrReference<T>::Kind::kCopy:
            *current_ = argument.GetValue();
            break;
        case NValueOrReference<T>::Kind::kOwn:
            current_ = &own_;
            break;
        }
    }

    bool IsBound() const noexcept { return current_ != &own_; }
    const T& Get() const noexcept { return *current_; }
    void Set(const T& value) { *current_ = value; }
    /// The variable in use.
    T& Ref() noexcept { return *current_; }
    /// The own storage, whichever variable is in use.
    const T& GetOwn() const noexcept { return own_; }

private:
    T own_{};
    T* current_;
};
