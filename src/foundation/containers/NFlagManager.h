#pragma once

#include <cstdint>
#include <type_traits>

/// A flag word of 16 or 32 bits that a class keeps as a part of itself and reads and writes bit by bit.
/// The class names its flags as masks (`kEnabled = 1`, `kVisible = 2`, ...); a mask of several bits
/// tests or changes all of them at once.
template <int kBits> class NFlagManager {
    static_assert(kBits == 16 || kBits == 32, "a 16-bit or a 32-bit flag word");

public:
    using Word = std::conditional_t<kBits == 16, uint16_t, uint32_t>;

    constexpr explicit NFlagManager(Word flags = 0) noexcept : flags_(flags) {}

    /// The whole word.
    constexpr Word GetFlags() const noexcept { return flags_; }
    constexpr void SetFlags(Word flags) noexcept { flags_ = flags; }

    /// True when every bit of `mask` is set.
    constexpr bool GetFlag(Word mask) const noexcept { return (flags_ & mask) == mask; }
    /// Sets the bits of `mask`, or clears them when `on` is false.
    constexpr void SetFlag(Word mask, bool on = true) noexcept {
        flags_ = on ? static_cast<Word>(flags_ | mask) : static_cast<Word>(flags_ & ~mask);
    }
    constexpr void ClearFlag(Word mask) noexcept { SetFlag(mask, false); }

private:
    Word flags_;
};
