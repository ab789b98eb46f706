#pragma once

#include <cstdint>
#include <memory>
#include <utility>

/// How a holder, list or slot holds an object. Only `Owned` makes the holder delete the object; the stored
/// number is what saved states and callers see.
enum class NOwnership : int32_t {
    /// Nothing held, or values held in place (lists).
    None = 0,
    /// The object belongs to somebody else and outlives the holder.
    Borrowed = 1,
    /// The holder deletes the object when it lets go of it.
    Owned = 2,
};

/// A pointer with an ownership mode: {mode, object}.
///
/// When the mode is `Owned`, letting go of the object (destruction, `Reset`, a new object) deletes it through
/// its destructor, which is virtual for the library's `NObject` classes. Any other mode only refers to it.
/// After letting go the mode is `None`.
template <class T> class NOwnedPointer {
public:
    constexpr NOwnedPointer() noexcept = default;
    /// Takes the object.
    explicit NOwnedPointer(std::unique_ptr<T> object) noexcept
        : mode_(object ? NOwnership::Owned : NOwnership::None), object_(object.release()) {}
    ~NOwnedPointer() { Reset(); }

    NOwnedPointer(const NOwnedPointer&) = delete;
    NOwnedPointer& operator=(const NOwnedPointer&) = delete;
    NOwnedPointer(NOwnedPointer&& other) noexcept
        : mode_(std::exchange(other.mode_, NOwnership::None)),
          object_(std::exchange(other.object_, nullptr)) {}
    NOwnedPointer& operator=(NOwnedPointer&& other) noexcept {
        if (this != &other) {
            Reset();
            mode_ = std::exchange(other.mode_, NOwnership::None);
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }

    T* Get() const noexcept { return object_; }
    T* operator->() const noexcept { return object_; }
    NOwnership GetMode() const noexcept { return mode_; }
    bool IsOwned() const noexcept { return mode_ == NOwnership::Owned; }

    /// Lets go of the present object, then takes a new one (none: the holder is empty).
    void Own(std::unique_ptr<T> object) noexcept {
        Reset();
        mode_ = object ? NOwnership::Owned : NOwnership::None;
        object_ = object.release();
    }
    /// Lets go of the present object, then refers to one that somebody else owns.
    void Borrow(T* object) noexcept {
        Reset();
        mode_ = object ? NOwnership::Borrowed : NOwnership::None;
        object_ = object;
    }
    /// Deletes an owned object; the holder is then empty.
    void Reset() noexcept {
        if (mode_ == NOwnership::Owned)
            delete object_;
        mode_ = NOwnership::None;
        object_ = nullptr;
    }
    /// Hands the object to the caller without deleting it (the caller owns it when it was owned); the holder
    /// is then empty.
    T* Release() noexcept {
        mode_ = NOwnership::None;
        return std::exchange(object_, nullptr);
    }

private:
    NOwnership mode_ = NOwnership::None;
    T* object_ = nullptr;
};

/// A pointer with an owns flag: {object, owns}. The flag is chosen when the holder is made and outlives the
/// objects it holds: while it is set, the holder deletes every object it lets go of; while it is clear, it
/// only refers to them.
template <class T> class NFlagOwnedPointer {
public:
    constexpr explicit NFlagOwnedPointer(bool owns) noexcept : owns_(owns) {}
    ~NFlagOwnedPointer() { Reset(); }

    NFlagOwnedPointer(const NFlagOwnedPointer&) = delete;
    NFlagOwnedPointer& operator=(const NFlagOwnedPointer&) = delete;

    T* Get() const noexcept { return object_; }
    T* operator->() const noexcept { return object_; }
    bool Owns() const noexcept { return owns_; }

    /// Lets go of the present object, then holds `object` (deleted later only while the flag is set).
    void Set(T* object) noexcept {
        if (object != object_) {
            Reset();
            object_ = object;
        }
    }
    /// Deletes the object when the holder owns it; the pointer is then null, the flag unchanged.
    void Reset() noexcept {
        if (owns_ && object_ != nullptr)
            delete object_;
        object_ = nullptr;
    }

private:
    T* object_ = nullptr;
    bool owns_;
};
