#pragma once

// The frame of every vector-maths family (exponential, logarithms, square root, sine and cosine, powers):
//
// - the argument checks: the length first (below 1: -6, whatever the pointers), then the arrays in
//   argument order (-8); nothing is written and no control register is touched on these returns;
// - the control guard: round to nearest without flush to zero for the call, restored exactly on return;
// - the call record: the status (the warning of the last flagged element, 0 when none) and the arrays that
//   the error hook receives;
// - the error hook of each processor index, which raises the IEEE exception matching a warning;
// - the walk over an array in blocks, with the element path for rejected blocks and the tail.
//
// All of it is templates over the traits row T of the variant's index, so that index units instantiate
// copies of their own. docs/vectorkit.md tells how a family is built on it.
//
// A family's element paths are always inlined into its variants: 32-bit code returns a float from a call
// through the x87 unit, which would quiet a signalling NaN that a path must pass on unchanged.

#include "vectorkit/dispatch/vkChecks.h"
#include "vectorkit/dispatch/vkStatus.h"
#include "vectorkit/dispatch/vkTraits.h"
#include "vectorkit/vmath/vkMathLanes.h"

#include <xmmintrin.h>

#include <cstdint>

/// The name that the exponential, logarithm and square-root families pass to the hook: a zero word that
/// nothing writes (the hook does not read names).
extern const char vkMathEmptyName[4];

/// MXCSR: the rounding field and flush to zero, which every vector-maths call clears, and denormals are
/// zero, which the calls that must read denormal inputs as they are clear as well.
inline constexpr uint32_t vkMathMxcsrRoundingAndFlush = 0xE000;
inline constexpr uint32_t vkMathMxcsrDenormalsAreZero = 0x0040;
/// The x87 precision-and-rounding field, and its setting for the call: 53-bit precision, round to nearest.
inline constexpr uint32_t vkMathX87PrecisionAndRounding = 0x0F00;
inline constexpr uint32_t vkMathX87Double = 0x0200;

/// The x87 control word, read and loaded.
template <class T> VK_MATH_INLINE uint32_t vkMathGetX87Control() noexcept {
    uint16_t control = 0;
    __asm__ volatile("fnstcw %0" : "=m"(control) : : "memory");
    return control;
}
template <class T> VK_MATH_INLINE void vkMathLoadX87Control(uint32_t control) noexcept {
    const auto word = static_cast<uint16_t>(control);
    __asm__ volatile("fldcw %0" : : "m"(word) : "memory");
}
/// MXCSR, read and loaded; no memory access moves across either.
template <class T> VK_MATH_INLINE uint32_t vkMathGetMxcsr() noexcept {
    uint32_t mxcsr = 0;
    __asm__ volatile("stmxcsr %0" : "=m"(mxcsr) : : "memory");
    return mxcsr;
}
template <class T> VK_MATH_INLINE void vkMathLoadMxcsr(uint32_t mxcsr) noexcept {
    __asm__ volatile("ldmxcsr %0" : : "m"(mxcsr) : "memory");
}

/// What a family computes with, beyond the SSE unit of its SIMD variants.
struct VkMathUnits {
    /// The SIMD variants compute with the x87 unit too (sine-cosine and the powers): they set its
    /// control word as the plain variants do.
    bool x87InSimd = false;
    /// Denormal inputs must be read as they are: the SIMD variants clear denormals-are-zero as well (the
    /// square roots, whose split terms of small normal inputs are denormal).
    bool readDenormals = false;
};

/// Sets the control registers that a variant of index T computes under, for its lifetime, and loads the
/// caller's words back exactly as they were, only where they had to be changed:
/// - SIMD variants: MXCSR without rounding-control and flush-to-zero bits (and without denormals-are-zero
///   where the family reads denormals); the x87 control word at 53-bit precision and round to nearest
///   where the family computes with the x87 unit.
/// - Plain variants: the x87 control word as above, and, because their double arithmetic runs in the SSE
///   unit here, MXCSR as well, denormals-are-zero included, as the x87 unit knows none of these modes.
template <class T> class VkMathGuard {
public:
    explicit VK_MATH_INLINE VkMathGuard(VkMathUnits units = {}) noexcept {
        constexpr bool plain = T::kIndex == vkIndexX87;
        const uint32_t mask =
            vkMathMxcsrRoundingAndFlush | (plain || units.readDenormals ? vkMathMxcsrDenormalsAreZero : 0u);
        mxcsr_ = vkMathGetMxcsr<T>();
        if ((mxcsr_ & mask) != 0) {
            vkMathLoadMxcsr<T>(mxcsr_ & ~mask);
            changed_ |= kMxcsrChanged;
        }
        if (plain || units.x87InSimd) {
            x87_ = vkMathGetX87Control<T>();
            if ((x87_ & vkMathX87PrecisionAndRounding) != vkMathX87Double) {
                vkMathLoadX87Control<T>((x87_ & ~vkMathX87PrecisionAndRounding) | vkMathX87Double);
                changed_ |= kX87Changed;
            }
        }
    }
    VK_MATH_INLINE ~VkMathGuard() {
        if ((changed_ & kX87Changed) != 0)
            vkMathLoadX87Control<T>(x87_);
        if ((changed_ & kMxcsrChanged) != 0)
            vkMathLoadMxcsr<T>(mxcsr_);
    }
    VkMathGuard(const VkMathGuard&) = delete;
    VkMathGuard& operator=(const VkMathGuard&) = delete;

private:
    static constexpr uint32_t kX87Changed = 1;
    static constexpr uint32_t kMxcsrChanged = 2;
    uint32_t mxcsr_ = 0;
    uint32_t x87_ = 0;
    uint32_t changed_ = 0;
};

/// The patterns of floats and doubles, and back.
template <class T> VK_MATH_INLINE uint32_t vkMathBits(float x) noexcept {
    return __builtin_bit_cast(uint32_t, x);
}
template <class T> VK_MATH_INLINE float vkMathFloat(uint32_t bits) noexcept {
    return __builtin_bit_cast(float, bits);
}
template <class T> VK_MATH_INLINE uint64_t vkMathBits64(double x) noexcept {
    return __builtin_bit_cast(uint64_t, x);
}
template <class T> VK_MATH_INLINE double vkMathDouble(uint64_t bits) noexcept {
    return __builtin_bit_cast(double, bits);
}

/// scale × log2(x) by the x87 unit's own instruction, at the precision of the caller's x87 control word,
/// rounded to float. The special results are the unit's: ±0 gives -infinity, a negative number or
/// -infinity the default NaN, +infinity +infinity, a NaN the same NaN made quiet.
template <class T> VK_MATH_INLINE float vkMathX87ScaledLog2(long double scale, float x) noexcept {
    long double value = x;
    long double result;
    __asm__("fyl2x" : "=t"(result) : "0"(value), "u"(scale) : "st(1)");
    return static_cast<float>(result);
}
/// ln 2 to the x87 unit's 64 bits.
inline constexpr long double vkMathLn2Extended = 0.693147180559945309417232121458176568L;

/// The logarithms' x87 path for any input: scale × log2(x) as above, with its warning: 18 for ±0, 19 for
/// negative numbers and -infinity; positive numbers, +infinity and NaNs are none.
template <class T> VK_MATH_INLINE float vkMathX87Log(long double scale, float x, VkStatus& code) noexcept {
    const uint32_t bits = vkMathBits<T>(x);
    if ((bits & 0x7FFFFFFF) == 0)
        code = vkWarnSingularity;
    else if (bits >= 0x80000001 && bits <= 0xFF800000)
        code = vkWarnDomain;
    return vkMathX87ScaledLog2<T>(scale, x);
}

/// The logarithms' twins at the vector indices, for positive normal lanes: x = 2^e m with m in
/// [0.7071, 1.4142) (the mantissa halved where it is at least that of √2), t = m - 1, and
/// log x = p(t) + e log 2 with p(t) = ((((a5 t + a4) t + a3) t + a2) t + a1) t. The coefficients, a5 first,
/// and log 2 of the base are given by their patterns.
template <class T, uint32_t A5, uint32_t A4, uint32_t A3, uint32_t A2, uint32_t A1, uint32_t LogOf2, class F>
VK_MATH_INLINE F vkMathQuinticLog(F x) noexcept {
    using I = typename F::Int;
    const I pattern = vkBits(x);
    const I fraction = pattern & I::Splat(0x007FFFFF);
    const I carry = (fraction + I::Splat(0x004AFB0D)) & I::Splat(0x00800000); // set from √2's mantissa on
    const F t = vkFloats(fraction | (carry ^ I::Splat(0x3F800000))) - F::Splat(1.0f);
    const F e = vkFloats(I::Splat(0x4B000000) | vkShiftRight<23>((pattern & I::Splat(0x7F800000)) + carry)) -
                F::Splat(vkMathFloat<T>(0x4B00007F));
    const F p = ((((F::Splat(vkMathFloat<T>(A5)) * t + F::Splat(vkMathFloat<T>(A4))) * t +
                   F::Splat(vkMathFloat<T>(A3))) *
                      t +
                  F::Splat(vkMathFloat<T>(A2))) *
                     t +
                 F::Splat(vkMathFloat<T>(A1))) *
                t;
    return p + e * F::Splat(vkMathFloat<T>(LogOf2));
}

// The error hook.

/// Keeps the compiler from folding an operation whose only purpose is the exception it raises.
template <class T, class V> VK_MATH_INLINE V vkMathOpaque(V value) noexcept {
    __asm__ volatile("" : "+m"(value));
    return value;
}

/// One x87 operation on doubles whose result is stored to a local and dropped: the square of `bits`, or
/// the quotient of two values.
template <class T> VK_MATH_INLINE void vkMathX87Square(uint64_t bits) noexcept {
    long double x = __builtin_bit_cast(double, bits);
    __asm__ volatile("fmul %%st(0), %%st" : "+t"(x));
    [[maybe_unused]] volatile double stored = static_cast<double>(x);
}
template <class T> VK_MATH_INLINE void vkMathX87Divide(double numerator, double denominator) noexcept {
    long double x = numerator;
    const long double y = denominator;
    __asm__ volatile("fdiv %%st(1), %%st" : "+t"(x) : "u"(y));
    [[maybe_unused]] volatile double stored = static_cast<double>(x);
}
/// The same in SSE2 double arithmetic.
template <class T> VK_MATH_INLINE void vkMathSseSquare(uint64_t bits) noexcept {
    volatile double x = __builtin_bit_cast(double, bits);
    [[maybe_unused]] volatile double stored = x * x;
}
template <class T> VK_MATH_INLINE void vkMathSseDivide(double numerator, double denominator) noexcept {
    volatile double x = numerator;
    volatile double y = denominator;
    [[maybe_unused]] volatile double stored = x / y;
}

/// Raises the IEEE exception that matches a warning, by one double operation: 12 overflow (the largest
/// double squared), 17 underflow (the double 0x0010000000000001 squared), 18 division by zero (1/0), 19
/// invalid (0/0); any other code nothing. Indices 4 and 5 compute in the SSE unit, so the flag is set in
/// MXCSR; indices 0 to 3 in the x87 unit, so it is set in the x87 status word. A caller that unmasked the
/// exception gets the processor's trap. The element index, the arrays and the name are not read; a test
/// specialises the hook for a traits row of its own to see them.
template <class T>
void vkMathErrorHook(int32_t code, int32_t index, const float* src1, const float* src2, float* dst1,
                     float* dst2, const char* name) noexcept {
    static_cast<void>(index), static_cast<void>(src1), static_cast<void>(src2);
    static_cast<void>(dst1), static_cast<void>(dst2), static_cast<void>(name);
    constexpr bool sse = T::kIndex >= vkIndexSse41;
    switch (code) {
    case vkWarnOverflow:
        sse ? vkMathSseSquare<T>(0x7FEFFFFFFFFFFFFFull) : vkMathX87Square<T>(0x7FEFFFFFFFFFFFFFull);
        break;
    case vkWarnUnderflow:
        sse ? vkMathSseSquare<T>(0x0010000000000001ull) : vkMathX87Square<T>(0x0010000000000001ull);
        break;
    case vkWarnSingularity:
        sse ? vkMathSseDivide<T>(1.0, 0.0) : vkMathX87Divide<T>(1.0, 0.0);
        break;
    case vkWarnDomain:
        sse ? vkMathSseDivide<T>(0.0, 0.0) : vkMathX87Divide<T>(0.0, 0.0);
        break;
    default:
        break;
    }
}

/// One call of a vector-maths operation: its arrays as the hook receives them (an operation with one
/// source passes it twice, one with one destination likewise), its name, and its status.
template <class T> struct VkMathCall {
    const float* src1;
    const float* src2;
    float* dst1;
    float* dst2;
    const char* name = vkMathEmptyName;
    VkStatus status = vkOk;

    /// Sets the status to `code` and calls the hook of the index with the element's index.
    VK_MATH_INLINE void Report(VkStatus code, int32_t index) noexcept {
        status = code;
        vkMathErrorHook<T>(code, index, src1, src2, dst1, dst2, name);
    }
    /// Writes one result of a one-destination operation, then reports its warning, if any.
    VK_MATH_INLINE void Put(int32_t index, float value, VkStatus code) noexcept {
        dst1[index] = value;
        if (code != vkOk)
            Report(code, index);
    }
};

/// -6 for a length below 1, then -8 for the first null array, else 0.
template <class... P> VK_MATH_INLINE VkStatus vkMathCheck(int32_t len, const P*... arrays) noexcept {
    if (len < 1)
        return vkErrSize;
    return vkCheckPointers(arrays...);
}

// The walk.

/// Whether index T takes a block of 8 in one 32-byte register: its traits row has 8-lane floats.
template <class T> inline constexpr bool vkMathWide = requires {
    requires T::Float::kLanes == 8;
};

/// One block of 8 elements of a one-source operation: all 8 are loaded, and when `special` marks none of
/// them, `compute` of each is stored and the result is true; otherwise nothing is stored.
template <class T, class Special, class Compute>
VK_MATH_INLINE bool vkMathBlock8(const float* src, float* dst, int32_t i, Special special,
                                 Compute compute) noexcept {
    if constexpr (vkMathWide<T>) {
        const VkMathF8<T> a = VkMathF8<T>::Load(src + i);
        if (vkAny(special(a)))
            return false;
        compute(a).Store(dst + i);
    } else {
        const VkMathF4<T> a = VkMathF4<T>::Load(src + i);
        const VkMathF4<T> b = VkMathF4<T>::Load(src + i + 4);
        if (vkAny(special(a) | special(b)))
            return false;
        compute(a).Store(dst + i);
        compute(b).Store(dst + i + 4);
    }
    return true;
}

/// Where blocks resume after an element path: at the next block, or once the elements still to do are a
/// multiple of the block width (so that no tail is left).
enum class VkMathResume { NextBlock, AtMultiple };

/// Walks `len` elements from the start in blocks of `width`. `block(i)` computes elements i to
/// i + width - 1 and stores them, returning true, or stores nothing and returns false; the elements of a
/// rejected block then go one by one, in index order, through `element(k)`. The last len mod width
/// elements go through `tail(k)`.
template <int Width, VkMathResume Resume = VkMathResume::NextBlock, class Block, class Element, class Tail>
VK_MATH_INLINE void vkMathWalk(int32_t len, Block&& block, Element&& element, Tail&& tail) noexcept {
    int32_t i = 0;
    while (len - i >= Width) {
        if (block(i)) {
            i += Width;
            continue;
        }
        if constexpr (Resume == VkMathResume::NextBlock) {
            for (const int32_t end = i + Width; i < end; ++i)
                element(i);
        } else {
            do
                element(i++);
            while ((len - i) % Width != 0);
        }
    }
    for (; i < len; ++i)
        tail(i);
}

// The variants that several one-source families share.

/// A family whose index 0 computes every element alone by `Steps::Plain(x, code)`, and whose vector indices
/// take blocks of 8 by `Steps::Table(F)` where `Steps::Special(F)` marks no lane, sending every other
/// element, the tail's included, through `Steps::TableElement(x, code)`; blocks resume as `Resume` says.
/// Both element paths return the result and set `code` to the element's warning, if any.
template <class T, class Steps, VkMathResume Resume = VkMathResume::NextBlock>
VkStatus vkMathTableVariant(const float* src, float* dst, int32_t len) noexcept {
    if (const VkStatus status = vkMathCheck(len, src, dst); status != vkOk)
        return status;
    const VkMathGuard<T> guard;
    VkMathCall<T> call{src, src, dst, dst};
    if constexpr (T::kIndex == vkIndexX87) {
        for (int32_t i = 0; i < len; ++i) {
            VkStatus code = vkOk;
            const float y = Steps::Plain(src[i], code);
            call.Put(i, y, code);
        }
    } else {
        const auto element = [&](int32_t i) VK_MATH_INLINE_LAMBDA {
            VkStatus code = vkOk;
            const float y = Steps::TableElement(src[i], code);
            call.Put(i, y, code);
        };
        const auto block = [&](int32_t i) VK_MATH_INLINE_LAMBDA {
            return vkMathBlock8<T>(
                src, dst, i, [](auto x) VK_MATH_INLINE_LAMBDA { return Steps::Special(x); },
                [](auto x) VK_MATH_INLINE_LAMBDA { return Steps::Table(x); });
        };
        vkMathWalk<8, Resume>(len, block, element, element);
    }
    return call.status;
}

/// The twin of such a family (the logarithms') that runs the table variant at index 0 and, at the vector
/// indices, a polynomial `Steps::Quintic(F)`: a block of 8 with a lane that `Steps::Special(F)` marks goes
/// whole, ordinary elements included, through the x87 element path `Steps::X87Element(x, code)`; a tail
/// element takes that path only when it is special itself.
template <class T, class Steps>
VkStatus vkMathX87TwinVariant(const float* src, float* dst, int32_t len) noexcept {
    if constexpr (T::kIndex == vkIndexX87) {
        return vkMathTableVariant<T, Steps>(src, dst, len);
    } else {
        if (const VkStatus status = vkMathCheck(len, src, dst); status != vkOk)
            return status;
        const VkMathGuard<T> guard;
        VkMathCall<T> call{src, src, dst, dst};
        const auto x87 = [&](int32_t i) VK_MATH_INLINE_LAMBDA {
            VkStatus code = vkOk;
            const float y = Steps::X87Element(src[i], code);
            call.Put(i, y, code);
        };
        const auto block = [&](int32_t i) VK_MATH_INLINE_LAMBDA {
            return vkMathBlock8<T>(
                src, dst, i, [](auto x) VK_MATH_INLINE_LAMBDA { return Steps::Special(x); },
                [](auto x) VK_MATH_INLINE_LAMBDA { return Steps::Quintic(x); });
        };
        const auto tail = [&](int32_t i) VK_MATH_INLINE_LAMBDA {
            const VkMathF1<T> x{src[i]};
            if (vkAny(Steps::Special(x)))
                x87(i);
            else
                dst[i] = Steps::Quintic(x).v;
        };
        vkMathWalk<8>(len, block, x87, tail);
        return call.status;
    }
}
