/*
 * Reads and changes the x87 control and status words and the MXCSR register of the calling thread.
 * The setters that work on raw words return the word they found, which the matching load function
 * can put back later. A second layer translates x87 words to and from abstract bits, by one
 * exception table and by shifts for rounding and precision; vkControl87, vkStatus87 and vkClear87
 * go through it and leave MXCSR alone.
 */
#include "vectorkit/dispatch/vkFpEnvironment.h"

#include <array>
#include <bit>

namespace {

constexpr uint32_t kMxcsrDazMaskOffset = 28;

// Pairs an exception's abstract bit with its x87 bit. The table is walked in both directions, so
// an entry changes reading and loading together.
struct ExceptionBit {
    uint32_t abstract;
    uint32_t x87;
};

// Mask bits of the control word and flag bits of the status word share their positions.
constexpr std::array kExceptionBits{
    ExceptionBit{vkFp87Inexact, 1u << 5},  ExceptionBit{vkFp87Underflow, 1u << 4},
    ExceptionBit{vkFp87Overflow, 1u << 3}, ExceptionBit{vkFp87ZeroDivide, 1u << 2},
    ExceptionBit{vkFp87Invalid, 1u << 0},  ExceptionBit{vkFp87Denormal, 1u << 1},
};

constexpr uint32_t kX87RoundingShift = 10;
constexpr uint32_t kX87PrecisionShift = 8;
constexpr uint32_t kX87InfinityBit = 1u << 12;

uint32_t ExceptionsToAbstract(uint32_t x87) noexcept {
    uint32_t abstract = 0;
    for (const ExceptionBit& bit : kExceptionBits) {
        if ((x87 & bit.x87) != 0)
            abstract |= bit.abstract;
    }
    return abstract;
}

} // namespace

uint32_t vkGetX87Control() noexcept {
    uint16_t control = 0;
    __asm__ volatile("fnstcw %0" : "=m"(control));
    return control;
}

uint32_t vkGetX87Status() noexcept {
    uint16_t status = 0;
    __asm__ volatile("fnstsw %0" : "=m"(status));
    return status;
}

uint32_t vkClearX87Status() noexcept {
    const uint32_t status = vkGetX87Status();
    __asm__ volatile("fnclex");
    return status;
}

void vkLoadX87Control(uint32_t control) noexcept {
    const auto word = static_cast<uint16_t>(control);
    __asm__ volatile("fldcw %0" : : "m"(word));
}

uint32_t vkSetX87ControlBits(uint32_t value, uint32_t mask) noexcept {
    const uint32_t old = vkGetX87Control();
    vkLoadX87Control((old & ~mask) | (value & mask));
    return old;
}

// `value` has to lie within `mask`: a bit outside it would make the comparison differ every time
// and would be loaded too.
uint32_t vkUpdateX87Control(uint32_t value, uint32_t mask) noexcept {
    const uint32_t old = vkGetX87Control();
    if ((old & mask) != value)
        vkLoadX87Control((old & ~mask) | value);
    return old;
}

uint32_t vkGetMxcsr() noexcept {
    uint32_t mxcsr = 0;
    __asm__ volatile("stmxcsr %0" : "=m"(mxcsr));
    return mxcsr;
}

// LDMXCSR faults on a reserved bit, so the word may set only bits that the processor supports;
// denormals-are-zero is one to check first with vkCpuHasDaz.
void vkLoadMxcsr(uint32_t mxcsr) noexcept {
    __asm__ volatile("ldmxcsr %0" : : "m"(mxcsr));
}

uint32_t vkResetMxcsr() noexcept {
    const uint32_t old = vkGetMxcsr();
    vkLoadMxcsr(vkMxcsrDefault);
    return old;
}

uint32_t vkSetMxcsrBits(uint32_t value, uint32_t mask) noexcept {
    const uint32_t old = vkGetMxcsr();
    vkLoadMxcsr((old & ~mask) | (value & mask));
    return old;
}

uint32_t vkSetMxcsrRounding(uint32_t rounding) noexcept {
    const uint32_t old = vkGetMxcsr();
    if ((old & vkMxcsrRoundingField) != rounding)
        vkLoadMxcsr((old & ~vkMxcsrRoundingField) | rounding);
    return old;
}

int vkCpuHasDaz() noexcept {
    alignas(16) unsigned char image[512] = {};
    __asm__ volatile("fxsave %0" : "+m"(image));
    uint32_t mask = 0;
    // Assembles the little-endian mask from its highest byte down: stored bytes FF FF 00 00 give
    // 0x0000FFFF, with bit 6 set.
    for (int i = 3; i >= 0; --i)
        mask = mask << 8 | image[kMxcsrDazMaskOffset + i];
    // A stored zero stands for the default mask 0xFFBF, whose bit 6 is clear, so it gives 0 as
    // well.
    return mask != 0 && (mask & vkMxcsrDenormalsAreZero) != 0 ? 1 : 0;
}

uint32_t vkAbstractFromX87Control(uint32_t control) noexcept {
    uint32_t abstract = ExceptionsToAbstract(control);
    // Both encodings number the rounding modes alike, so the field only moves: 0x0F7F holds 3 in
    // bits 10-11 and gives 0x300.
    abstract |= (control >> kX87RoundingShift & 3u) << 8;
    switch (control >> kX87PrecisionShift & 3u) {
    case 2:
        abstract |= vkFp87Precision53;
        break;
    case 0:
        abstract |= vkFp87Precision24;
        break;
    default: // 3 is 64-bit; the reserved 1 reads as 64-bit too
        break;
    }
    if ((control & kX87InfinityBit) != 0)
        abstract |= vkFp87InfinityAffine;
    return abstract;
}

// Starts from zero, so bits without an abstract counterpart are lost on a round trip: 0x037F reads
// as 0x8001F and comes back as 0x033F.
uint32_t vkX87ControlFromAbstract(uint32_t abstract) noexcept {
    uint32_t control = 0;
    for (const ExceptionBit& bit : kExceptionBits) {
        if ((abstract & bit.abstract) != 0)
            control |= bit.x87;
    }
    control |= (abstract >> 8 & 3u) << kX87RoundingShift;
    uint32_t precision = 0;
    switch (abstract & vkFp87PrecisionField) {
    case 0:
        precision = 3;
        break;
    case vkFp87Precision53:
        precision = 2;
        break;
    default: // 24-bit, also for the whole field set
        precision = 0;
        break;
    }
    control |= precision << kX87PrecisionShift;
    if ((abstract & vkFp87InfinityAffine) != 0)
        control |= kX87InfinityBit;
    return control;
}

uint32_t vkAbstractFromX87Status(uint32_t status) noexcept {
    return ExceptionsToAbstract(status);
}

// The result is the requested word, not one read back: with both precision bits set it reports
// 0x30000, while the next call finds 0x20000 in the register.
uint32_t vkControl87(uint32_t value, uint32_t mask) noexcept {
    const uint32_t old = vkAbstractFromX87Control(vkGetX87Control());
    const uint32_t updated = (old & ~mask) | (value & mask);
    vkLoadX87Control(vkX87ControlFromAbstract(updated));
    return updated;
}

uint32_t vkStatus87() noexcept {
    return vkAbstractFromX87Status(vkGetX87Status());
}

uint32_t vkClear87() noexcept {
    return vkAbstractFromX87Status(vkClearX87Status());
}

// The fraction test separates NaN from infinity: 0x7FF0000000000000 gives 0, 0x7FF8000000000000
// gives 1.
int vkIsNan(double value) noexcept {
    const auto bits = std::bit_cast<uint64_t>(value);
    return (bits & 0x7FF0000000000000ull) == 0x7FF0000000000000ull && (bits & 0x000FFFFFFFFFFFFFull) != 0;
}

int vkIsFinite(double value) noexcept {
    return (std::bit_cast<uint64_t>(value) & 0x7FF0000000000000ull) != 0x7FF0000000000000ull ? 1 : 0;
}
