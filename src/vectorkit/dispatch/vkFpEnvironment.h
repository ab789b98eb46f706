#pragma once

#include <cstdint>

/// Queries and settings of the floating-point units that the kit carries beside its operations.

/// The x87 control word and status word.
uint32_t vkGetX87Control() noexcept;
uint32_t vkGetX87Status() noexcept;
/// Returns the x87 status word, then clears its exception flags.
uint32_t vkClearX87Status() noexcept;
/// Loads (old & ~mask) | (value & mask); returns the old control word.
uint32_t vkSetX87ControlBits(uint32_t value, uint32_t mask) noexcept;
/// Loads (old & ~mask) | value unless (old & mask) already equals value; returns the old control word.
uint32_t vkUpdateX87Control(uint32_t value, uint32_t mask) noexcept;
void vkLoadX87Control(uint32_t control) noexcept;

inline constexpr uint32_t vkMxcsrDefault = 0x1F80;       ///< all exceptions masked, nearest, no flush
inline constexpr uint32_t vkMxcsrRoundingField = 0x6000; ///< bits 13-14
inline constexpr uint32_t vkMxcsrDenormalsAreZero = 0x40;

uint32_t vkGetMxcsr() noexcept;
/// Loads `vkMxcsrDefault`; returns the old MXCSR.
uint32_t vkResetMxcsr() noexcept;
/// Loads (old & ~mask) | (value & mask); returns the old MXCSR.
uint32_t vkSetMxcsrBits(uint32_t value, uint32_t mask) noexcept;
/// Loads (old & ~0x6000) | rounding unless the rounding field already holds it; `rounding` is already in
/// bits 13-14. Returns the old MXCSR.
uint32_t vkSetMxcsrRounding(uint32_t rounding) noexcept;
void vkLoadMxcsr(uint32_t mxcsr) noexcept;
/// 1 when the processor supports denormals-are-zero: the MXCSR mask that FXSAVE stores has bit 6 set.
int vkCpuHasDaz() noexcept;

/// The abstract control word of `vkControl87` and the abstract status bits of `vkStatus87`.
enum VkFp87 : uint32_t {
    vkFp87Inexact = 0x00001, ///< exception masked (control) or raised (status)
    vkFp87Underflow = 0x00002,
    vkFp87Overflow = 0x00004,
    vkFp87ZeroDivide = 0x00008,
    vkFp87Invalid = 0x00010,
    vkFp87Denormal = 0x80000,
    vkFp87RoundingField = 0x00300, ///< 0 nearest, 0x100 down, 0x200 up, 0x300 toward zero
    vkFp87RoundDown = 0x00100,
    vkFp87RoundUp = 0x00200,
    vkFp87RoundTowardZero = 0x00300,
    vkFp87PrecisionField = 0x30000, ///< 0 64-bit, 0x10000 53-bit, 0x20000 24-bit (0x30000 loads 24-bit too)
    vkFp87Precision53 = 0x10000,
    vkFp87Precision24 = 0x20000,
    vkFp87InfinityAffine = 0x40000,
};

/// The x87 control word in abstract bits, and back; the x87 word is built from these fields alone.
uint32_t vkAbstractFromX87Control(uint32_t control) noexcept;
uint32_t vkX87ControlFromAbstract(uint32_t abstract) noexcept;
/// The exception flags of an x87 status word in abstract bits.
uint32_t vkAbstractFromX87Status(uint32_t status) noexcept;

/// Loads the x87 translation of (old & ~mask) | (value & mask), where old is the current control word in
/// abstract bits, and returns that new abstract word.
uint32_t vkControl87(uint32_t value, uint32_t mask) noexcept;
/// The x87 exception flags in abstract bits.
uint32_t vkStatus87() noexcept;
/// As `vkStatus87`, then clears the x87 exception flags.
uint32_t vkClear87() noexcept;

/// 1 for any NaN (exponent all ones, fraction non-zero), else 0.
int vkIsNan(double value) noexcept;
/// 1 unless the exponent is all ones, else 0.
int vkIsFinite(double value) noexcept;
